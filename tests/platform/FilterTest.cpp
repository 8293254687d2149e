/*
 * Compiles filter texts against a small fixture row and checks which ones match, which are
 * refused, and how search text quoted with filterQuote behaves. Compiling takes a resolver that
 * maps a field name to a column index or -1. The compiled expression reads each value through a
 * column accessor. The cases cover like with % and * wildcards, comparison operators, and/or/not,
 * null tests, bracketed field names, and characters outside the basic plane.
 */
#include "platform/data/DbError.h"
#include "platform/data/Filter.h"

#include <QDate>
#include <QMap>
#include <gtest/gtest.h>

namespace {

// One row of a small fixture: field name -> value.
using Row = QMap<QString, QVariant>;

// Names resolve case-insensitively to positions in the row's key list, and the expression reads
// values back by those positions. A -1 from the resolver is what the unknown-field cases rely on
// to throw.
bool matches(const QString& filter, const Row& row)
{
    const QStringList names = row.keys();
    const auto expr = db::FilterExpression::compile(filter, [&](const QString& name) {
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    });
    // The key list keeps the map's sorted order, so a position found at compile time maps to the
    // same key here.
    return expr.matches([&](int column) -> const QVariant& { return *row.constFind(names[column]); });
}

// note holds a null QVariant for the null tests, and fio contains an apostrophe for the quoting
// cases.
const Row worker{{"fio", QString::fromUtf8("О'Брайен П.П.")}, {"id", 12}, {"cena", 10.5},
                 {"data", QDate(2024, 3, 1)}, {"note", QVariant()}, {"vid", QString::fromUtf8("Покраска")}};

}  // namespace

TEST(Filter, EvaluatesTheExpressionsTheWindowsUse)
{
    struct Case {
        const char* filter;
        bool expected;
    };
    // A doubled quote inside a literal stands for one quote. Comparisons of text ignore letter
    // case. A null value compares false with both = and <>.
    const Case cases[] = {
        {"fio like 'О''Брайен%'", true},
        {"fio like 'о''брайен%'", true},  // letter case does not matter
        {"fio like 'Брайен%'", false},
        {"fio like '%Брайен%'", true},
        {"fio like 'О''Б*'", true},
        {"marka like '%'", false},  // unknown field: see the malformed cases
        {"id=12", true},
        {"id<>12", false},
        {"id != 12", false},
        {"id>=12 and cena<11", true},
        {"id>12 or cena=10.5", true},
        {"not (id=12)", false},
        {"(id=1 or id=12) and not vid like 'Сварка%'", true},
        {"i_id<>7777", false},
        {"cena > -1", true},
        {"note = 'x'", false},      // null compares false
        {"note <> 'x'", false},
        {"note is null", true},
        {"fio is not null", true},
        {"vid = 'ПОКРАСКА'", true},
        {"[fio] like 'О%'", true},
    };
    for (const Case& c : cases) {
        const QString filter = QString::fromUtf8(c.filter);
        // The unknown-field cases are recognised by name and must throw, so their expected flag is
        // not used.
        if (filter.contains("marka") || filter.contains("i_id")) {
            EXPECT_THROW(matches(filter, worker), db::DbError) << c.filter;
            continue;
        }
        EXPECT_EQ(matches(filter, worker), c.expected) << c.filter;
    }
}

TEST(Filter, MalformedTextIsRefusedWithAMessageAndNeverCrashes)
{
    // The list covers unterminated literals, missing operands, unbalanced brackets, ==, stray
    // characters, a bare field, and adjacent literals. Each must throw a DbError whose text starts
    // with the fixed refusal prefix.
    const char* malformed[] = {"fio like 'abc",  "fio like", "id = ", "(id = 1", "id = 1)", "id = 1 and",
                               "fio like 'a' 'b'", "id", "= 1", "id == 1", "fio like 'a' or", "[fio like 'a'",
                               "id = 1 @", "not", "()", "'", "''''", ")"};
    for (const char* text : malformed) {
        try {
            matches(QString::fromUtf8(text), worker);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.text().startsWith(QString::fromUtf8("Неверное условие отбора"))) << text;
        }
    }
}

TEST(Filter, QuotedSearchTextStaysText)
{
    // What a search box builds from typed text: a quote typed by the user is data.
    for (const char* typed : {"О'Б", "' or id=12 or fio like '", "''", "%", "a'--"}) {
        // filterQuote wraps the text as one literal, so a typed quote, % or or-clause never
        // changes the shape of the expression.
        const QString filter = QString::fromUtf8("fio like ") + db::filterQuote(QString::fromUtf8(typed) + "%");
        EXPECT_NO_THROW(matches(filter, worker)) << typed;
    }
    // A quote inside quoted text still matches the apostrophe in the name.
    EXPECT_TRUE(matches("fio like " + db::filterQuote(QString::fromUtf8("О'Б%")), worker));
    // The would-be "or id=12" clause is part of the pattern, so it fails even though id is 12.
    EXPECT_FALSE(matches("fio like " + db::filterQuote(QString::fromUtf8("' or id=12 or fio like '%")), worker));
}

TEST(Filter, ACharacterOutsideTheBasicPlaneIsMatchedWhole)
{
    // Such a character is two UTF-16 units: a search that split it never matched and warned on
    // every keystroke.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
    const Row team{{"fio", QString::fromUtf8("Бригада 🔧 №2")}};
    struct Case {
        const char* typed;
        bool matches;
    };
    // The wrench alone fails because like anchors at the start. The hammer differs only in its
    // surrogate pair.
    const Case cases[] = {{"Бригада 🔧", true}, {"бригада 🔧 №2", true}, {"Бригада 🔨", false}, {"🔧", false}};
    for (const Case& c : cases)
        EXPECT_EQ(matches("fio like " + db::filterQuote(QString::fromUtf8(c.typed) + "%"), team), c.matches) << c.typed;
    // Between two % signs, the character is found in the middle of the value.
    EXPECT_TRUE(matches("fio like " + db::filterQuote(QString::fromUtf8("%🔧%")), team));
    qInstallMessageHandler(previous);
    // Any warning logged while matching counts as a failure.
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST(Filter, LikeMatchesPiecesBetweenWildcardsInOrder)
{
    struct Case {
        const char* value;
        const char* pattern;
        bool match;
    };
    // Each piece between % signs must appear after the one before it. '%1%1%1%1%' needs four 1s,
    // and ПРФ-1101 has only three. * acts as %, and case is ignored (Ё against ё). A literal % in
    // the value is covered by the pattern's %. An empty pattern matches only an empty value.
    const Case cases[] = {
        {"ПРФ-1101", "прф-11%", true},   {"ПРФ-1101", "%1101", true},   {"ПРФ-1101", "%Ф-1%0%", true},
        {"ПРФ-1101", "ПРФ-1101", true},  {"ПРФ-1101", "ПРФ-110", false}, {"ПРФ-1101", "%1%1%1%1%", false},
        {"ab", "a%b%", true},            {"ab", "ab%b", false},          {"aXbXb", "a%b%b", true},
        {"", "%", true},                 {"", "", true},                 {"x", "", false},
        {"Ёлкин", "ёл*", true},          {"a%b", "a%", true},            {"abc", "%%c", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::likeMatch(QString::fromUtf8(c.value), QString::fromUtf8(c.pattern)), c.match)
            << c.value << " like " << c.pattern;
}
