/*
 * Compiles a filter text into an immutable tree of shared nodes and evaluates it against rows.
 * Parser reads Lexer tokens by recursive descent and resolves each field name to a column once, at
 * compile time, so evaluation only reads values by column through the RowReader. A like with a
 * literal pattern has its pattern split into pieces when compiled. A malformed text stops
 * compiling with a DbError that quotes it.
 */
#include "Filter.h"

#include "DbError.h"
#include "Lexer.h"
#include "Values.h"

#include <QStringView>
#include <vector>

namespace db {

namespace {

// A like pattern: literal pieces between the wildcards (% or *), matched without regard to
// letter case. A search box refilters thousands of rows at every keystroke, so this is plain
// text search rather than a regular expression.
class LikePattern {
public:
    // The pattern is split at every wildcard: "ab%cd*ef" gives ab, cd and ef, "%" gives two empty
    // pieces, and a pattern without a wildcard gives one piece.
    explicit LikePattern(const QString& pattern)
    {
        QString piece;
        for (const QChar c : pattern) {
            if (c == QLatin1Char('%') || c == QLatin1Char('*')) {
                m_pieces.push_back(piece);
                piece.clear();
            } else {
                piece += c;
            }
        }
        m_pieces.push_back(piece);
    }

    bool matches(QStringView value) const
    {
        constexpr auto cs = Qt::CaseInsensitive;
        const QString& head = m_pieces.front();
        // Without a wildcard the whole value must equal the pattern, ignoring letter case.
        if (m_pieces.size() == 1)
            return value.compare(head, cs) == 0;
        const QString& tail = m_pieces.back();
        // The length test keeps the head and the tail from sharing characters: "aba" fails "ab%ba"
        // because 3 is less than 2 + 2.
        if (value.size() < head.size() + tail.size() || !value.startsWith(head, cs) || !value.endsWith(tail, cs))
            return false;
        // The middle pieces in order, each as early as it occurs, between the head and the tail.
        qsizetype from = head.size();
        // Middle pieces are searched only after the head and before the tail. For "ab%cd%ef"
        // against "abXcdYef" the middle is "abXcdY"; the search starts at 2, finds cd at 3 and
        // moves on to 5. Taking each piece at its earliest place leaves the most room for the
        // pieces after it.
        const QStringView middle = value.first(value.size() - tail.size());
        for (size_t i = 1; i + 1 < m_pieces.size(); ++i) {
            const QString& piece = m_pieces[i];
            // Empty pieces come from adjacent wildcards, as in "a%%b", and match anywhere.
            if (piece.isEmpty())
                continue;
            const qsizetype at = middle.indexOf(piece, from, cs);
            if (at < 0)
                return false;
            from = at + piece.size();
        }
        return true;
    }

private:
    std::vector<QString> m_pieces;  // two or more when the pattern has a wildcard
};

}  // namespace

struct FilterExpression::Node {
    enum Kind { Or, And, Not, Compare, Like, IsNull, Field, Literal } kind;
    QString op;  // comparison operator
    bool negate = false;
    int column = -1;   // Field
    QVariant literal;  // Literal
    std::shared_ptr<const Node> left, right;
    std::shared_ptr<const LikePattern> pattern;  // Like with a literal pattern
};

namespace {

using NodePtr = std::shared_ptr<const FilterExpression::Node>;
using Node = FilterExpression::Node;

DbError filterError(const QString& text, const QString& why)
{
    return DbError(QStringLiteral("Неверное условие отбора \"%1\": %2").arg(text, why));
}

class Parser {
public:
    // The first token is read here, so m_tok always holds the next token not yet consumed.
    Parser(const QString& text, const FilterExpression::FieldResolver& resolve)
        : m_text(text), m_lexer(text, QStringLiteral("()-")), m_resolve(resolve)
    {
        advance();
    }

    // Anything left after a full expression, such as a stray ")", is refused.
    NodePtr parse()
    {
        NodePtr root = parseOr();
        if (m_tok.kind != Lexeme::Kind::End)
            throw filterError(m_text, QStringLiteral("лишнее \"%1\"").arg(m_tok.text));
        return root;
    }

private:
    bool isWord(const char* word) const { return m_tok.isWord(word); }

    void advance()
    {
        m_tok = m_lexer.next();
        // Lexer faults become errors at once, so the grammar below never sees a faulty token.
        switch (m_tok.fault) {
        case Lexeme::Fault::UnclosedText:
            throw filterError(m_text, QStringLiteral("не закрыта кавычка"));
        case Lexeme::Fault::UnclosedName:
            throw filterError(m_text, QStringLiteral("не закрыта скобка ["));
        case Lexeme::Fault::UnknownCharacter:
            throw filterError(m_text, QStringLiteral("недопустимый знак '%1'").arg(m_tok.text));
        case Lexeme::Fault::MalformedNumber:
            throw filterError(m_text, QStringLiteral("неверное число %1").arg(m_tok.text));
        case Lexeme::Fault::None:
            break;
        }
    }

    NodePtr binary(Node::Kind kind, NodePtr l, NodePtr r)
    {
        auto n = std::make_shared<Node>();
        n->kind = kind;
        n->left = std::move(l);
        n->right = std::move(r);
        return n;
    }

    // Precedence rises from or through and and not to comparisons, each level grouping to the
    // left: "a = 1 or b = 2 and c = 3" gives Or(a = 1, And(b = 2, c = 3)).
    NodePtr parseOr()
    {
        NodePtr left = parseAnd();
        while (isWord("or")) {
            advance();
            left = binary(Node::Or, left, parseAnd());
        }
        return left;
    }

    NodePtr parseAnd()
    {
        NodePtr left = parseNot();
        while (isWord("and")) {
            advance();
            left = binary(Node::And, left, parseNot());
        }
        return left;
    }

    NodePtr parseNot()
    {
        if (isWord("not")) {
            advance();
            return binary(Node::Not, parseNot(), nullptr);
        }
        return parseComparison();
    }

    NodePtr parseComparison()
    {
        NodePtr left = parseOperand();
        if (m_tok.isComparison()) {
            auto n = std::make_shared<Node>();
            n->kind = Node::Compare;
            n->op = m_tok.text;
            advance();
            n->left = left;
            n->right = parseOperand();
            return n;
        }
        bool negate = false;
        // A not after an operand belongs only to "not like"; any other word after it is an error.
        if (isWord("not")) {
            negate = true;
            advance();
            if (!isWord("like"))
                throw filterError(m_text, QStringLiteral("ожидалось like после not"));
        }
        if (isWord("like")) {
            advance();
            auto n = std::make_shared<Node>();
            n->kind = Node::Like;
            n->negate = negate;
            n->left = left;
            n->right = parseOperand();
            // Only a literal pattern is split here; a pattern taken from a field is split again
            // for each row in evalBool.
            if (n->right->kind == Node::Literal)
                n->pattern = std::make_shared<LikePattern>(toText(n->right->literal));
            return n;
        }
        if (isWord("is")) {
            advance();
            auto n = std::make_shared<Node>();
            n->kind = Node::IsNull;
            if (isWord("not")) {
                n->negate = true;
                advance();
            }
            if (!isWord("null"))
                throw filterError(m_text, QStringLiteral("ожидалось null"));
            advance();
            n->left = left;
            return n;
        }
        // An operand with no operator is accepted only when it is already a condition, as a
        // parenthesised one is; a bare field or number is refused.
        if (left->kind != Node::Compare && left->kind != Node::Like && left->kind != Node::IsNull
            && left->kind != Node::And && left->kind != Node::Or && left->kind != Node::Not)
            throw filterError(m_text, QStringLiteral("нет условия"));
        return left;
    }

    NodePtr parseOperand()
    {
        auto n = std::make_shared<Node>();
        if (m_tok.isSymbol("(")) {
            advance();
            NodePtr inner = parseOr();
            if (!m_tok.isSymbol(")"))
                throw filterError(m_text, QStringLiteral("не закрыта скобка"));
            advance();
            return inner;
        }
        // A minus sign is taken only before a number and folds into the literal, so "-5" is the
        // number -5 and "-x" is refused.
        if (m_tok.isSymbol("-")) {
            advance();
            if (m_tok.kind != Lexeme::Kind::Number)
                throw filterError(m_text, QStringLiteral("ожидалось число"));
            n->kind = Node::Literal;
            n->literal = -m_tok.number;
            advance();
            return n;
        }
        switch (m_tok.kind) {
        case Lexeme::Kind::Text:
            n->kind = Node::Literal;
            n->literal = m_tok.text;
            advance();
            return n;
        case Lexeme::Kind::Number:
            n->kind = Node::Literal;
            n->literal = m_tok.number;
            advance();
            return n;
        case Lexeme::Kind::Name: {
            // null becomes a literal with no value, an invalid QVariant.
            if (isWord("null")) {
                n->kind = Node::Literal;
                advance();
                return n;
            }
            const int column = m_resolve(m_tok.text);
            if (column < 0)
                throw filterError(m_text, QStringLiteral("нет поля %1").arg(m_tok.text));
            n->kind = Node::Field;
            n->column = column;
            advance();
            return n;
        }
        default:
            break;
        }
        throw filterError(m_text,
                          m_tok.kind == Lexeme::Kind::End ? QStringLiteral("условие не закончено")
                                                          : QStringLiteral("неожиданное \"%1\"").arg(m_tok.text));
    }

private:
    // The text and the resolver are held by reference, so a Parser must not outlive the arguments
    // it was built from; compile uses it only as a temporary.
    const QString& m_text;
    Lexer m_lexer;
    const FilterExpression::FieldResolver& m_resolve;
    Lexeme m_tok;
};

// A row's value or a literal, by reference: a search box evaluates thousands of rows a keystroke.
const QVariant& evalValue(const Node& n, const FilterExpression::RowReader& row)
{
    // The reader returns a reference, so the value is not copied here; what it refers to must stay
    // valid while the node is evaluated.
    if (n.kind == Node::Field)
        return row(n.column);
    return n.literal;
}

bool evalBool(const Node& n, const FilterExpression::RowReader& row)
{
    switch (n.kind) {
    case Node::Or:
        return evalBool(*n.left, row) || evalBool(*n.right, row);
    case Node::And:
        return evalBool(*n.left, row) && evalBool(*n.right, row);
    case Node::Not:
        return !evalBool(*n.left, row);
    case Node::IsNull:
        // negate turns the test into is not null.
        return isNullValue(evalValue(*n.left, row)) != n.negate;
    case Node::Like: {
        const QVariant& v = evalValue(*n.left, row);
        // A null value never matches, with or without not: "x not like 'a%'" is false where x is
        // null.
        if (isNullValue(v))
            return false;
        bool match;
        // A value already held as a QString is matched in place, without going through toText.
        if (n.pattern && v.metaType().id() == QMetaType::QString) {
            match = n.pattern->matches(*static_cast<const QString*>(v.constData()));
        } else if (n.pattern) {
            match = n.pattern->matches(toText(v));
        } else {
            match = likeMatch(toText(v), toText(evalValue(*n.right, row)));
        }
        return match != n.negate;
    }
    case Node::Compare: {
        const QVariant& a = evalValue(*n.left, row);
        const QVariant& b = evalValue(*n.right, row);
        // Any comparison with a null side is false, <> included, so "x <> 1" leaves out rows where
        // x is null.
        if (isNullValue(a) || isNullValue(b))
            return false;
        // compareValues gives a three-way result, which the operator text below turns into the
        // answer.
        const int c = compareValues(a, b);
        if (n.op == QLatin1String("="))
            return c == 0;
        if (n.op == QLatin1String("<>"))
            return c != 0;
        if (n.op == QLatin1String("<"))
            return c < 0;
        if (n.op == QLatin1String(">"))
            return c > 0;
        if (n.op == QLatin1String("<="))
            return c <= 0;
        return c >= 0;
    }
    case Node::Field:
    case Node::Literal:
        return toLargeInt(evalValue(n, row)) != 0;
    }
    return false;
}

}  // namespace

FilterExpression FilterExpression::compile(const QString& text, const FieldResolver& resolve)
{
    FilterExpression e;
    e.m_root = Parser(text, resolve).parse();
    return e;
}

bool FilterExpression::matches(const RowReader& row) const
{
    // A default-constructed expression has no root and matches no row.
    return m_root && evalBool(*m_root, row);
}

// "O'Neil" becomes 'O''Neil', which a filter reads back as one text.
QString filterQuote(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

bool likeMatch(const QString& value, const QString& pattern)
{
    // Splits the pattern anew at each call; this is how like nodes whose pattern comes from a
    // field are matched.
    return LikePattern(pattern).matches(value);
}

}  // namespace db
