/*
 * Reads a report expression into a tree of Nodes by recursive descent, binds that tree to a data
 * set's columns and sum slots, and evaluates it against a Scope for each row or page. The parser's
 * levels set the precedence from loosest to tightest: or, and, not, one comparison, + and -, * and
 * /, unary signs, then single values. A tree must go through bind before evaluate, because field
 * nodes keep column -1 until bind sets it and sum nodes get their slots only there. Every fault,
 * whether in the text or in binding, is thrown as a ReportError that quotes the expression.
 */
#include "Expression.h"

#include "ReportError.h"
#include "platform/data/Lexer.h"
#include "platform/data/Values.h"

#include <optional>

namespace report {

// ---- values -----------------------------------------------------------------------------------

Value Value::number(double n)
{
    Value v;
    v.m_kind = Kind::Number;
    v.m_number = n;
    return v;
}

Value Value::text(const QString& t)
{
    Value v;
    v.m_kind = Kind::Text;
    v.m_text = t;
    return v;
}

Value Value::undefined()
{
    Value v;
    v.m_kind = Kind::Undefined;
    return v;
}

// A null becomes the default Null kind. Integers, decimals and booleans all become numbers through
// db::toFloat, so they take part in arithmetic and truth tests like any number. Dates and
// everything else become their text.
Value Value::fromVariant(const QVariant& v)
{
    if (db::isNullValue(v))
        return Value();
    switch (db::fieldTypeOf(v.metaType())) {
    case db::FieldType::Integer:
    case db::FieldType::LargeInt:
    case db::FieldType::Float:
    case db::FieldType::Decimal:
    case db::FieldType::Boolean:
        return number(db::toFloat(v));
    default:
        return text(db::toText(v));
    }
}

// Null and Undefined both come out empty, which is why an undefined result such as a division by
// zero prints as nothing.
QString Value::display(const QString& mask) const
{
    switch (m_kind) {
    case Kind::Number:
        return db::displayText(m_number, mask);
    case Kind::Text:
        return m_text;
    default:
        return QString();
    }
}

// ---- the tree ---------------------------------------------------------------------------------

struct Expression::Node {
    enum class Op {
        Number,
        Text,
        Field,
        PageNumber,
        Sum,
        If,
        Str,
        Negate,
        Not,
        Add,
        Subtract,
        Multiply,
        Divide,
        Equal,
        NotEqual,
        Less,
        Greater,
        LessOrEqual,
        GreaterOrEqual,
        And,
        Or,
    };
    Op op = Op::Number;
    double number = 0;
    QString name;  // a text's value, a field's name
    // The field's column in the bound data; it is -1 until Expression::bind fills it in.
    int column = -1;
    // Set by bind only on Sum nodes: the index under which Scope::sum keeps that term's running
    // total.
    int slot = -1;
    // Children in reading order: two for the binary operators, three for If (condition, then,
    // else), and one for Sum, Str, Negate and Not.
    std::vector<std::unique_ptr<Node>> args;
};

namespace {

using Node = Expression::Node;
using Op = Node::Op;

std::unique_ptr<Node> makeNode(Op op)
{
    auto n = std::make_unique<Node>();
    n->op = op;
    return n;
}

// ---- reading the text -------------------------------------------------------------------------

using Token = db::Lexeme;

// Keeps one token of lookahead in m_token, and the constructor already reads the first one. m_text
// is declared before m_lexer, so it is built first and the lexer is given the parser's stored
// copy.
class Parser {
public:
    explicit Parser(const QString& text) : m_text(text), m_lexer(m_text, QStringLiteral("+-*/(),")) { advance(); }

    // An empty text is refused at once. After the top level is read, any token left over is an
    // error, so "1 2" fails on the "2".
    std::unique_ptr<Node> parseWhole()
    {
        if (m_token.kind == Token::Kind::End)
            fail(QStringLiteral("выражение пусто"));
        auto root = parseOr();
        if (m_token.kind != Token::Kind::End)
            fail(QStringLiteral("лишнее «%1»").arg(m_token.text));
        return root;
    }

private:
    // The position defaults to the current token's position, and the function never returns. That
    // is why the switch cases in advance need no break and why parseCall and parsePrimary can end
    // without a return.
    [[noreturn]] void fail(const QString& what, int position = -1) const
    {
        const int at = position >= 0 ? position : m_token.position;
        throw ReportError(QStringLiteral("Выражение «%1»: %2 (позиция %3).").arg(m_text, what).arg(at));
    }

    // Faults the lexer reports become ReportErrors at the moment the bad token is read, so no rule
    // of the grammar ever sees a faulty token.
    void advance()
    {
        m_token = m_lexer.next();
        switch (m_token.fault) {
        case Token::Fault::UnclosedText:
            fail(QStringLiteral("текст не закрыт кавычкой"));
        case Token::Fault::UnclosedName:
            fail(QStringLiteral("имя не закрыто скобкой"));
        case Token::Fault::UnknownCharacter:
            fail(QStringLiteral("непонятный знак «%1»").arg(m_token.text));
        case Token::Fault::MalformedNumber:
            fail(QStringLiteral("число «%1» записано неверно").arg(m_token.text));
        case Token::Fault::None:
            break;
        }
    }

    bool isSymbol(const char* s) const { return m_token.isSymbol(s); }
    bool isWord(const char* w) const { return m_token.isWord(w); }

    void expect(const char* symbol, const QString& what)
    {
        if (!isSymbol(symbol))
            fail(m_token.kind == Token::Kind::End ? what + QStringLiteral(", а выражение кончилось")
                                                  : what + QStringLiteral(", а стоит «%1»").arg(m_token.text));
        advance();
    }

    std::unique_ptr<Node> binary(Op op, std::unique_ptr<Node> left, std::unique_ptr<Node> right)
    {
        auto n = makeNode(op);
        n->args.push_back(std::move(left));
        n->args.push_back(std::move(right));
        return n;
    }

    // The loop makes "or" left-associative: "a or b or c" reads as (a or b) or c.
    std::unique_ptr<Node> parseOr()
    {
        auto left = parseAnd();
        while (isWord("or")) {
            advance();
            left = binary(Op::Or, std::move(left), parseAnd());
        }
        return left;
    }

    std::unique_ptr<Node> parseAnd()
    {
        auto left = parseNot();
        while (isWord("and")) {
            advance();
            left = binary(Op::And, std::move(left), parseNot());
        }
        return left;
    }

    // Recursing lets "not not x" read. Because "not" sits above comparison, "not a = b" means not
    // (a = b).
    std::unique_ptr<Node> parseNot()
    {
        if (isWord("not")) {
            advance();
            auto n = makeNode(Op::Not);
            n->args.push_back(parseNot());
            return n;
        }
        return parseComparison();
    }

    // Only one comparison is taken, so comparisons don't chain. In "a < b < c" the second "<" is
    // left unread, and parseWhole then fails with "лишнее".
    std::unique_ptr<Node> parseComparison()
    {
        auto left = parseAdditive();
        static const std::pair<const char*, Op> comparisons[] = {
            {"=", Op::Equal},   {"<>", Op::NotEqual},    {"<", Op::Less},
            {">", Op::Greater}, {"<=", Op::LessOrEqual}, {">=", Op::GreaterOrEqual},
        };
        for (const auto& [symbol, op] : comparisons) {
            if (isSymbol(symbol)) {
                advance();
                return binary(op, std::move(left), parseAdditive());
            }
        }
        return left;
    }

    // Left-associative, so "10 - 3 - 2" is (10 - 3) - 2 = 5.
    std::unique_ptr<Node> parseAdditive()
    {
        auto left = parseTerm();
        for (;;) {
            if (isSymbol("+")) {
                advance();
                left = binary(Op::Add, std::move(left), parseTerm());
            } else if (isSymbol("-")) {
                advance();
                left = binary(Op::Subtract, std::move(left), parseTerm());
            } else {
                return left;
            }
        }
    }

    std::unique_ptr<Node> parseTerm()
    {
        auto left = parseUnary();
        for (;;) {
            if (isSymbol("*")) {
                advance();
                left = binary(Op::Multiply, std::move(left), parseUnary());
            } else if (isSymbol("/")) {
                advance();
                left = binary(Op::Divide, std::move(left), parseUnary());
            } else {
                return left;
            }
        }
    }

    // Unary signs bind tighter than * and /, so "-2 * 3" is (-2) * 3. A leading "+" leaves no node
    // behind.
    std::unique_ptr<Node> parseUnary()
    {
        if (isSymbol("-")) {
            advance();
            auto n = makeNode(Op::Negate);
            n->args.push_back(parseUnary());
            return n;
        }
        if (isSymbol("+")) {
            advance();
            return parseUnary();
        }
        return parsePrimary();
    }

    // Called while the current token is "(". Each argument is a full expression, and "f()" gives
    // an empty list.
    std::vector<std::unique_ptr<Node>> parseArguments(const QString& function)
    {
        advance();  // the opening parenthesis
        std::vector<std::unique_ptr<Node>> args;
        if (isSymbol(")")) {
            advance();
            return args;
        }
        for (;;) {
            args.push_back(parseOr());
            if (isSymbol(",")) {
                advance();
                continue;
            }
            expect(")", QStringLiteral("после значений %1 ожидается «)»").arg(function));
            return args;
        }
    }

    // The name is upper-cased, so "sum", "Sum" and "SUM" match alike. An unknown name fails before
    // its arguments are read. A wrong count fails only after every argument is parsed, and the
    // error points at the name: "IF(a, b)" reports 3 expected and 2 given.
    std::unique_ptr<Node> parseCall(const Token& name)
    {
        const QString function = name.text.toUpper();
        struct Known {
            const char* name;
            Op op;
            int arity;
        };
        static const Known known[] = {{"SUM", Op::Sum, 1}, {"IF", Op::If, 3}, {"STR", Op::Str, 1}};
        for (const Known& k : known) {
            if (function != QLatin1String(k.name))
                continue;
            auto n = makeNode(k.op);
            n->args = parseArguments(function);
            if (int(n->args.size()) != k.arity)
                fail(QStringLiteral("%1 принимает значений: %2, а дано %3")
                         .arg(function)
                         .arg(k.arity)
                         .arg(n->args.size()),
                     name.position);
            return n;
        }
        fail(QStringLiteral("неизвестная функция «%1»").arg(name.text), name.position);
    }

    // The token is copied before advance, which overwrites m_token. A name followed by "(" is a
    // call. PAGENUMBER is recognised only without parentheses, because "PAGENUMBER()" goes to
    // parseCall and fails as unknown. Any other name is a field, kept whole with any "data."
    // prefix for bind to split. Parentheses produce no node of their own.
    std::unique_ptr<Node> parsePrimary()
    {
        const Token token = m_token;
        switch (token.kind) {
        case Token::Kind::Number: {
            advance();
            auto n = makeNode(Op::Number);
            n->number = token.number;
            return n;
        }
        case Token::Kind::Text: {
            advance();
            auto n = makeNode(Op::Text);
            n->name = token.text;
            return n;
        }
        case Token::Kind::Name: {
            advance();
            if (isSymbol("("))
                return parseCall(token);
            if (token.text.compare(QLatin1String("PAGENUMBER"), Qt::CaseInsensitive) == 0)
                return makeNode(Op::PageNumber);
            auto n = makeNode(Op::Field);
            n->name = token.text;
            return n;
        }
        case Token::Kind::Symbol:
            if (isSymbol("(")) {
                advance();
                auto inner = parseOr();
                expect(")", QStringLiteral("ожидается «)»"));
                return inner;
            }
            fail(QStringLiteral("ожидается значение, а стоит «%1»").arg(token.text));
        case Token::Kind::End:
        case Token::Kind::Error:
            break;
        }
        fail(QStringLiteral("ожидается значение, а выражение кончилось"));
    }

    QString m_text;
    db::Lexer m_lexer;
    Token m_token;
};

// ---- evaluation -------------------------------------------------------------------------------

// A value as a number for arithmetic: empty counts as 0, a text as the number it reads as.
std::optional<double> numberOf(const Value& v)
{
    // Null reads as 0. A text is trimmed and its comma becomes a point, so " 12,5" gives 12.5 and
    // "abc" gives nothing. Undefined gives nothing as well.
    switch (v.kind()) {
    case Value::Kind::Null:
        return 0.0;
    case Value::Kind::Number:
        return v.asNumber();
    case Value::Kind::Text: {
        bool ok = false;
        const double d = QString(v.asText()).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Null and Undefined are false, a number is true when it is nonzero, and a text is true when it is
// non-empty, so the text "0" counts as true.
bool truthOf(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Number:
        return v.asNumber() != 0;
    case Value::Kind::Text:
        return !v.asText().isEmpty();
    default:
        return false;
    }
}

// Conditions yield the numbers 1 and 0, so a comparison's result can be added or summed.
Value truth(bool b)
{
    return Value::number(b ? 1 : 0);
}

// -1, 0, 1; nothing when either side is undefined.
std::optional<int> compare(const Value& a, const Value& b)
{
    if (a.isUndefined() || b.isUndefined())
        return std::nullopt;
    // If exactly one side is a text and both read as numbers, they compare as numbers: "10"
    // against 9 gives 1. Two texts compare by their text, with case counting, so "10" against "9"
    // gives -1. A number against a text that doesn't read as a number also compares by display
    // text, with Null showing as "".
    if (a.isText() || b.isText()) {
        const std::optional<double> x = numberOf(a), y = numberOf(b);
        if (!a.isText() || !b.isText()) {
            if (x && y)
                return *x < *y ? -1 : (*x > *y ? 1 : 0);
        }
        const int c = a.display().compare(b.display());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Neither side is a text or undefined here, so each is a number or Null (read as 0), and the
    // dereferences are always filled.
    const double x = *numberOf(a), y = *numberOf(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Undefined spreads through every operator. + with any text operand joins the display texts, so
// "Page " + 3 gives "Page 3". The other cases need both sides to read as numbers, and the default
// branch is division, where a zero divisor gives undefined.
Value arithmetic(Op op, const Value& a, const Value& b)
{
    if (a.isUndefined() || b.isUndefined())
        return Value::undefined();
    if (op == Op::Add && (a.isText() || b.isText()))
        return Value::text(a.display() + b.display());
    const std::optional<double> x = numberOf(a), y = numberOf(b);
    if (!x || !y)
        return Value::undefined();
    switch (op) {
    case Op::Add:
        return Value::number(*x + *y);
    case Op::Subtract:
        return Value::number(*x - *y);
    case Op::Multiply:
        return Value::number(*x * *y);
    default:
        return *y == 0 ? Value::undefined() : Value::number(*x / *y);
    }
}

// Only the chosen branch of IF is evaluated. And and Or stop early through C++'s && and ||. A
// comparison with an undefined side is false for every operator, including <>.
Value evaluateNode(const Node& n, const Scope& scope)
{
    switch (n.op) {
    case Op::Number:
        return Value::number(n.number);
    case Op::Text:
        return Value::text(n.name);
    case Op::Field:
        return Value::fromVariant(scope.field(n.column));
    case Op::PageNumber:
        return Value::number(scope.pageNumber());
    // The scope holds the running total for this slot. The caller feeds it through
    // evaluateSumArgument.
    case Op::Sum:
        return scope.sum(n.slot);
    case Op::If:
        return evaluateNode(*n.args[truthOf(evaluateNode(*n.args[0], scope)) ? 1 : 2], scope);
    case Op::Str: {
        const Value v = evaluateNode(*n.args[0], scope);
        // STR keeps undefined as it is and shows anything else with no mask, so a number comes out
        // in the general format with the locale's separator.
        return v.isUndefined() ? v : Value::text(v.display());
    }
    case Op::Negate: {
        const Value v = evaluateNode(*n.args[0], scope);
        const std::optional<double> x = numberOf(v);
        return x && !v.isUndefined() ? Value::number(-*x) : Value::undefined();
    }
    case Op::Not:
        return truth(!truthOf(evaluateNode(*n.args[0], scope)));
    case Op::And:
        return truth(truthOf(evaluateNode(*n.args[0], scope)) && truthOf(evaluateNode(*n.args[1], scope)));
    case Op::Or:
        return truth(truthOf(evaluateNode(*n.args[0], scope)) || truthOf(evaluateNode(*n.args[1], scope)));
    case Op::Add:
    case Op::Subtract:
    case Op::Multiply:
    case Op::Divide:
        return arithmetic(n.op, evaluateNode(*n.args[0], scope), evaluateNode(*n.args[1], scope));
    default: {
        const std::optional<int> c = compare(evaluateNode(*n.args[0], scope), evaluateNode(*n.args[1], scope));
        if (!c)
            return truth(false);
        switch (n.op) {
        case Op::Equal:
            return truth(*c == 0);
        case Op::NotEqual:
            return truth(*c != 0);
        case Op::Less:
            return truth(*c < 0);
        case Op::Greater:
            return truth(*c > 0);
        case Op::LessOrEqual:
            return truth(*c <= 0);
        default:
            return truth(*c >= 0);
        }
    }
    }
}

}  // namespace

// ---- Expression -------------------------------------------------------------------------------

Expression::Expression() = default;
// Defined here rather than in the header because destroying or moving the std::unique_ptr<Node>
// needs Node complete.
Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

// The result has no sums and no columns until bind is called.
Expression Expression::parse(const QString& text)
{
    Expression e;
    e.m_text = text;
    e.m_root = Parser(text).parseWhole();
    return e;
}

// Builds the field node directly without lexing, so the name may hold any character. A dot in it
// is still split as a data prefix by bind.
Expression Expression::ofField(const QString& name)
{
    Expression e;
    e.m_text = name;
    e.m_root = makeNode(Op::Field);
    e.m_root->name = name;
    return e;
}

// Clearing m_sums lets a second bind renumber from a new firstSlot. The walk handles each node
// before its children, going left to right, so sums get slots in the order of the text: "sum(a) +
// sum(b)" with firstSlot 4 gives slots 4 and 5. Only the text before the first dot is taken as a
// prefix, matched to dataName regardless of case. The first fault throws, possibly leaving m_sums
// partly filled.
void Expression::bind(const std::function<int(const QString&)>& columnOf, const QString& dataName, int firstSlot)
{
    m_sums.clear();
    const auto fail = [this](const QString& what) {
        throw ReportError(QStringLiteral("Выражение «%1»: %2.").arg(m_text, what));
    };
    std::function<void(Node&, bool)> visit = [&](Node& n, bool insideSum) {
        if (n.op == Op::Field) {
            QString name = n.name;
            const int dot = name.indexOf(QLatin1Char('.'));
            if (dot >= 0) {
                const QString prefix = name.left(dot);
                if (prefix.compare(dataName, Qt::CaseInsensitive) != 0)
                    fail(QStringLiteral("неизвестный набор данных «%1»").arg(prefix));
                name = name.mid(dot + 1);
            }
            n.column = columnOf(name);
            if (n.column < 0)
                fail(QStringLiteral("в данных нет поля «%1»").arg(name));
        } else if (n.op == Op::Sum) {
            if (insideSum)
                fail(QStringLiteral("sum внутри sum"));
            n.slot = firstSlot + int(m_sums.size());
            m_sums.push_back(&n);
        } else if (n.op == Op::PageNumber && insideSum) {
            fail(QStringLiteral("PAGENUMBER внутри sum"));
        }
        for (auto& arg : n.args)
            visit(*arg, insideSum || n.op == Op::Sum);
    };
    if (m_root)
        visit(*m_root, false);
}

// An index outside 0..sumCount()-1 makes vector::at throw std::out_of_range.
int Expression::sumSlot(int index) const
{
    return m_sums.at(index)->slot;
}

// Evaluates only the inner expression of that sum for the current row. The caller adds the result
// into the slot's total.
Value Expression::evaluateSumArgument(int index, const Scope& scope) const
{
    return evaluateNode(*m_sums.at(index)->args[0], scope);
}

// An expression that was default-constructed or moved from has no root and gives Null.
Value Expression::evaluate(const Scope& scope) const
{
    return m_root ? evaluateNode(*m_root, scope) : Value();
}

}  // namespace report
