/*
 * Turns an expression's text into lexemes, one call of next() at a time, reading from a cursor
 * into a text the lexer only refers to, so that text must outlive it. Each call skips white space,
 * then tries, in this order, a number, a quoted text, a bracketed name, a dotted name, a
 * two-character comparison and a single-character symbol; anything else is an UnknownCharacter
 * error. An error moves the cursor to the end, so the caller gets the Error lexeme and then End.
 */
#include "Lexer.h"

namespace db {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

}  // namespace

bool Lexeme::isComparison() const
{
    if (kind != Kind::Symbol)
        return false;
    // Only Symbol lexemes count; "!=" never reaches here because next() already rewrites it to
    // "<>".
    for (const char* op : {"=", "<>", "<", ">", "<=", ">="})
        if (text == QLatin1String(op))
            return true;
    return false;
}

Lexer::Lexer(const QString& text, const QString& symbols) : m_text(text), m_symbols(symbols)
{}

// Positions are 1-based as in next(): a fault at index 4 reports position 5.
Lexeme Lexer::error(Lexeme::Fault fault, int start, QChar character)
{
    Lexeme e;
    e.kind = Lexeme::Kind::Error;
    e.fault = fault;
    e.position = start + 1;
    if (!character.isNull())
        e.text = character;
    m_at = int(m_text.size());  // nothing after a fault is read
    return e;
}

Lexeme Lexer::next()
{
    const int size = int(m_text.size());
    while (m_at < size && m_text[m_at].isSpace())
        ++m_at;
    Lexeme l;
    // Set before the end test, so End carries the length plus one: for "a " it is 3.
    l.position = m_at + 1;
    if (m_at >= size)
        return l;
    const int start = m_at;
    const QChar c = m_text[m_at];
    const auto digitAt = [&](int i) { return i < size && m_text[i].isDigit(); };

    // A point opens a number only before a digit: ".5" is 0.5, while a lone "." goes on to the
    // symbols.
    if (c.isDigit() || (c == QLatin1Char('.') && digitAt(m_at + 1))) {
        // Digits and points as they stand, so that 1.2.3 is one number written wrongly.
        while (m_at < size && (m_text[m_at].isDigit() || m_text[m_at] == QLatin1Char('.')))
            ++m_at;
        bool ok = false;
        l.kind = Lexeme::Kind::Number;
        l.text = m_text.mid(start, m_at - start);
        l.number = l.text.toDouble(&ok);
        if (!ok) {
            Lexeme e = error(Lexeme::Fault::MalformedNumber, start);
            e.text = l.text;
            return e;
        }
        return l;
    }
    // 'it''s' gives it's; with no closing quote the fault points at the opening quote.
    if (c == QLatin1Char('\'')) {
        ++m_at;
        for (;;) {
            if (m_at >= size)
                return error(Lexeme::Fault::UnclosedText, start);
            if (m_text[m_at] == QLatin1Char('\'')) {
                if (m_at + 1 < size && m_text[m_at + 1] == QLatin1Char('\'')) {
                    l.text += QLatin1Char('\'');
                    m_at += 2;
                    continue;
                }
                ++m_at;
                break;
            }
            l.text += m_text[m_at++];
        }
        l.kind = Lexeme::Kind::Text;
        return l;
    }
    // Everything up to the first ']' is the name, blanks included and without escapes: "[a b]" is
    // a b.
    if (c == QLatin1Char('[')) {
        const int end = int(m_text.indexOf(QLatin1Char(']'), m_at));
        if (end < 0)
            return error(Lexeme::Fault::UnclosedName, start);
        l.kind = Lexeme::Kind::Name;
        l.text = m_text.mid(m_at + 1, end - m_at - 1);
        m_at = end + 1;
        return l;
    }
    if (isNameStart(c)) {
        // A dot joins parts only before a name start: in "a.1" the name is a, and ".1" then reads
        // as a number.
        for (;;) {
            ++m_at;  // the part's first character
            while (m_at < size && isNamePart(m_text[m_at]))
                ++m_at;
            // Another part after a dot: t_Report.fio.
            if (m_at + 1 >= size || m_text[m_at] != QLatin1Char('.') || !isNameStart(m_text[m_at + 1]))
                break;
            ++m_at;  // the dot
        }
        l.kind = Lexeme::Kind::Name;
        l.text = m_text.mid(start, m_at - start);
        return l;
    }
    // Pairs are tried before single characters so that "<=" is not split into "<" and "=".
    for (const char* op : {"<>", "!=", "<=", ">="}) {
        if (m_text.mid(m_at, 2) == QLatin1String(op)) {
            l.kind = Lexeme::Kind::Symbol;
            l.text = op[0] == '!' ? QStringLiteral("<>") : QString::fromLatin1(op);
            m_at += 2;
            return l;
        }
    }
    // The three comparison characters are always symbols; the language's own list adds the rest.
    if (QStringLiteral("=<>").contains(c) || m_symbols.contains(c)) {
        l.kind = Lexeme::Kind::Symbol;
        l.text = c;
        ++m_at;
        return l;
    }
    return error(Lexeme::Fault::UnknownCharacter, start, c);
}

}  // namespace db
