#pragma once

#include <QString>

namespace db {

// The lexical forms that the client-side filter expressions and the reports' expressions share:
// quoted texts (a quote inside doubled), numbers (digits with a decimal point), names
// (a letter or "_", then letters, digits and "_", parts joined by dots: t_Report.fio; or any
// text in square brackets), the comparison operators (= <> != < > <= >=, "!=" read as "<>") and
// the single-character symbols a language adds. Each language words its own messages: a text the
// lexer cannot read comes as an Error lexeme naming the fault.
struct Lexeme {
    enum class Kind { End, Number, Text, Name, Symbol, Error };
    enum class Fault { None, UnclosedText, UnclosedName, UnknownCharacter, MalformedNumber };

    Kind kind = Kind::End;
    // A name as written, a text's value, a number as written, a symbol; the character or the
    // number an error is about.
    QString text;
    double number = 0;  // a number's value
    int position = 0;   // 1-based, where it starts
    Fault fault = Fault::None;

    bool isSymbol(const char* symbol) const { return kind == Kind::Symbol && text == QLatin1String(symbol); }
    bool isWord(const char* word) const
    {
        return kind == Kind::Name && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isComparison() const;
};

class Lexer {
public:
    // symbols: the single characters the language takes as symbols besides the comparisons.
    Lexer(const QString& text, const QString& symbols);

    Lexeme next();

private:
    Lexeme error(Lexeme::Fault fault, int start, QChar character = QChar());

    const QString& m_text;
    QString m_symbols;
    int m_at = 0;
};

}  // namespace db
