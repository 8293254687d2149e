/*
 * Checks db::Lexer, which splits a text into lexemes that each have a kind, a text and a position
 * counted from 1, stopping at the first error. The symbols it accepts, apart from the comparison
 * signs, come from the set it is built with.
 */
#include "QtPrinters.h"
#include "platform/data/Lexer.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The lexemes of a text as "kind:text@position", up to the end or the first fault.
QStringList lexemes(const QString& text, const QString& symbols = QStringLiteral("()-+*/,"))
{
    // The array is indexed by int(l.kind), so its order has to follow the order of Lexeme::Kind.
    const char* kinds[] = {"end", "number", "text", "name", "symbol", "error"};
    db::Lexer lexer(text, symbols);
    QStringList out;
    for (;;) {
        const db::Lexeme l = lexer.next();
        if (l.kind == db::Lexeme::Kind::End)
            return out;
        out << QStringLiteral("%1:%2@%3").arg(QLatin1String(kinds[int(l.kind)]), l.text).arg(l.position);
        if (l.kind == db::Lexeme::Kind::Error)
            return out;
    }
}

}  // namespace

TEST(Lexer, ReadsTheFormsTheFiltersAndTheReportsShare)
{
    struct Case {
        const char* text;
        QStringList expected;
    };
    // In the expected texts a doubled quote inside a text becomes one quote and brackets hold a
    // name with spaces. != reads as <>, and a text with no closing quote is an error at its start
    // with no text.
    const Case cases[] = {
        {"fio like 'О''Брайен%'", {"name:fio@1", "name:like@5", "text:О'Брайен%@10"}},
        {"t_Report.fio+1.5", {"name:t_Report.fio@1", "symbol:+@13", "number:1.5@14"}},
        {"[Итого (р.)]>=.5", {"name:Итого (р.)@1", "symbol:>=@13", "number:.5@15"}},
        {"a!=b<>c<=d", {"name:a@1", "symbol:<>@2", "name:b@4", "symbol:<>@5", "name:c@7", "symbol:<=@8", "name:d@10"}},
        {"-(x)", {"symbol:-@1", "symbol:(@2", "name:x@3", "symbol:)@4"}},
        {"''", {"text:@1"}},
        // A dot after a name joins it to a following name only.
        {"fio.", {"name:fio@1", "error:.@4"}},
        {"'без конца", {"error:@1"}},
        {"[fio", {"error:@1"}},
        {"x # 2", {"name:x@1", "error:#@3"}},
        {"1.2.3", {"error:1.2.3@1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lexemes(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(Lexer, TakesOnlyTheSymbolsOfItsLanguage)
{
    // '*' is outside the given set, so it is an error; with an empty set, '=' is still read as a
    // symbol.
    EXPECT_EQ(lexemes(QStringLiteral("a*b"), QStringLiteral("()-")), (QStringList{"name:a@1", "error:*@2"}));
    EXPECT_EQ(lexemes(QStringLiteral("a=b"), QString()), (QStringList{"name:a@1", "symbol:=@2", "name:b@3"}));
}
