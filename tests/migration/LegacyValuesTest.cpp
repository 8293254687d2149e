/*
 * Checks TakeLegacyValue, which turns one value read from the legacy source as text into an SQL
 * literal for its target field, or returns a refusal. The field's kind, required flag,
 * small-integer width, least and most bounds and maxLength decide the outcome, and each refusal
 * detail starts with the column name passed in. read builds the input, and taken flattens the
 * outcome to one string, so each case is a single table row.
 */
#include "QtPrinters.h"
#include "migration/LegacyValues.h"

#include <gtest/gtest.h>

// Legacy values, read as the source holds them, taken as their fields take them or refused with
// the legacy column's name: nothing is converted to make a value fit.

namespace {

// A null pointer leaves the default-constructed value, which the cases expect to come out as NULL;
// otherwise length is the text's size in UTF-16 units.
db::TextValue read(const char* text)
{
    db::TextValue v;
    if (text) {
        v.isNull = false;
        v.text = QString::fromUtf8(text);
        v.length = v.text.size();
    }
    return v;
}

// The literal of a value taken, or the detail of its refusal after "refused: ".
QString taken(const db::TextValue& value, const LegacyField& field)
{
    LegacyValue out;
    // The literal in out is read only when no refusal comes back.
    if (const auto refusal = TakeLegacyValue(value, field, QStringLiteral("COL"), out))
        return QStringLiteral("refused: ") + refusal->detail;
    return out.literal;
}

}  // namespace

TEST(LegacyValues, TakenAsTheirFieldsTakeThemOrRefused)
{
    using K = LegacyKind;
    // With no bounds of its own, an integer field is held to the 32-bit range, so 99999999999 is
    // refused above 2147483647; smallInteger narrows that to 32767.
    const LegacyField whole{.name = "kol_vo", .kind = K::Integer};
    const LegacyField quantity{.name = "kol_vo", .kind = K::Integer, .least = 0};
    const LegacyField shift{
        .name = "smena", .kind = K::Integer, .required = true, .smallInteger = true, .least = 1, .most = 4};
    const LegacyField small{.name = "naimen", .kind = K::Integer, .smallInteger = true};
    const LegacyField price{.name = "cena", .kind = K::Float, .least = 0, .most = 1e19};
    const LegacyField mark{.name = "ok", .kind = K::Text, .maxLength = 2};
    const LegacyField day{.name = "data", .kind = K::Date, .required = true};
    const LegacyField stamp{.name = "vvod", .kind = K::DateTime};
    struct Case {
        const char* text;
        const LegacyField& field;
        const char* expected;
    };
    // Integers take a sign, leading zeros and a zero fraction such as 3.0, but not 8.5, commas,
    // blanks or an empty text; floats refuse Inf and NaN as texts and values past most or past the
    // double range; texts keep trailing blanks; a date drops a midnight time; a timestamp turns T
    // into a blank and fills in missing seconds.
    const Case cases[] = {
        {"12", whole, "12"},
        {"-3", whole, "-3"},
        {"007", whole, "7"},
        {"+5", whole, "5"},
        {"-0", whole, "0"},
        {"3.0", whole, "3"},
        {nullptr, whole, "NULL"},
        {"abc", whole, "refused: COL: 'abc' не число"},
        {"8,5", whole, "refused: COL: '8,5' не число"},
        {" 40 ", whole, "refused: COL: ' 40 ' не число"},
        {"", whole, "refused: COL: '' не число"},
        {"8.5", whole, "refused: COL: '8.5' не целое число"},
        {"X'0102'", whole, "refused: COL: 'X'0102'' не число"},
        {"99999999999", whole, "refused: COL: 99999999999 больше 2147483647"},
        {"-3", quantity, "refused: COL: -3 меньше 0"},
        {"4", shift, "4"},
        {"9", shift, "refused: COL: 9 больше 4"},
        {"0", shift, "refused: COL: 0 меньше 1"},
        {nullptr, shift, "refused: COL: пусто"},
        {"40000", small, "refused: COL: 40000 больше 32767"},
        {"12.5", price, "12.5"},
        {"1.0e+20", price, "refused: COL: 1.0e+20 слишком велико"},
        {"1e400", price, "refused: COL: 1e400 слишком велико"},
        {"Inf", price, "refused: COL: 'Inf' не число"},
        {"NaN", price, "refused: COL: 'NaN' не число"},
        {"2,75", price, "refused: COL: '2,75' не число"},
        {"-0.5", price, "refused: COL: -0.5 меньше 0"},
        {"ok", mark, "'ok'"},
        {"no   ", mark, "'no   '"},
        {"д'А", mark, "refused: COL: длиннее 2 знаков (3)"},
        {"", mark, "''"},
        {"2024-03-05 00:00:00", day, "'2024-03-05'"},
        {"2024-03-05", day, "'2024-03-05'"},
        {"2024-13-45", day, "refused: COL: '2024-13-45' не дата"},
        {"45000", day, "refused: COL: '45000' не дата"},
        {nullptr, day, "refused: COL: пусто"},
        {"2024-03-05 14:07:09.250", stamp, "'2024-03-05 14:07:09.250'"},
        {"2024-03-05T01:02", stamp, "'2024-03-05 01:02:00'"},
        {"2024-03-05 25:00:00", stamp, "refused: COL: '2024-03-05 25:00:00' не дата"},
        {"2024-03-05", stamp, "'2024-03-05'"},
    };
    // Streaming the input text names the failing case, with NULL for a null pointer.
    for (const Case& c : cases)
        EXPECT_EQ(taken(read(c.text), c.field).toStdString(), c.expected) << (c.text ? c.text : "NULL");
}

TEST(LegacyValues, ATextLongerThanItsColumnOrUnreadableIsRefused)
{
    const LegacyField address{.name = "addr", .kind = LegacyKind::Text, .maxLength = 128};
    db::TextValue megabyte = read("abab");
    // The length is counted past the text held, and the refusal reports that length, 1000000
    // against 128, not the size of the text.
    megabyte.length = 1000000;  // read in part: the rest counted
    EXPECT_EQ(taken(megabyte, address), QStringLiteral("refused: COL: длиннее 128 знаков (1000000)"));
    auto refused = [&](const QString& text) {
        return taken(read(text.toUtf8().constData()), address).startsWith(QStringLiteral("refused"));
    };
    // 128 two-byte Cyrillic letters pass and 129 fail, so the limit counts characters, not UTF-8
    // bytes.
    EXPECT_FALSE(refused(QString(128, QChar(0x0416))));
    EXPECT_TRUE(refused(QString(129, QChar(0x0416))));
    // A pair of surrogates is one character for the server; blanks beyond the column are cut.
    EXPECT_FALSE(refused(QString(100, QChar(0x2603)).replace(QChar(0x2603), QStringLiteral("\U0001F600"))));
    // Blanks past the limit are not counted, but a non-blank after them is: 128 letters plus "  b"
    // is refused.
    EXPECT_FALSE(refused(QString(128, QLatin1Char('a')) + QStringLiteral("   ")));
    EXPECT_TRUE(refused(QString(128, QLatin1Char('a')) + QStringLiteral("  b")));
    db::TextValue withZero = read("ab");
    // A text with an embedded NUL character is refused, and its detail still begins with the text
    // before the NUL.
    withZero.text = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    EXPECT_TRUE(taken(withZero, address).startsWith(QStringLiteral("refused: COL: 'a")));
    // A value with a read error is refused whatever its field; kind leaves out the driver message
    // and detail adds it after the column name.
    db::TextValue unreadable;
    unreadable.isNull = false;
    unreadable.error = QStringLiteral("[SQLite]incompatible statement");
    LegacyValue out;
    const auto refusal = TakeLegacyValue(unreadable, address, QStringLiteral("ADDR"), out);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->kind, QStringLiteral("ADDR: не прочитано"));
    EXPECT_EQ(refusal->detail, QStringLiteral("ADDR: не прочитано: [SQLite]incompatible statement"));
}
