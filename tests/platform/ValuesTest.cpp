/*
 * Checks the value helpers that turn numbers, dates and variants into text and back, and the
 * cleanup of driver error text. Number masks and the general float format are compared with fixed
 * strings. NaN and infinity must print as empty and read as zero. Dates are read day first and
 * printed without a midnight time. DbError must strip the driver's prefixes and tails while
 * keeping the server's own wording.
 */
#include "platform/data/DbError.h"
#include "platform/data/Values.h"

#include <gtest/gtest.h>
#include <limits>

TEST(Values, DisplayMasksAndGeneralFormat)
{
    struct Case {
        const char* mask;
        double value;
        const char* text;
    };
    // With "#0.00#" the two zeros are always printed and the trailing "#" only when needed, so
    // 12.5 becomes "12.50" and 12.125 keeps its third digit. 2.005 must round up to "2.01", and
    // -0.001 must show as "0.00" with no minus sign.
    const Case cases[] = {
        {"#0.00#", 12.5, "12.50"}, {"#0.00#", 12.125, "12.125"}, {"#0.00#", 3, "3.00"}, {"#0.00", 2.005, "2.01"},
        {"#0.000", 1.5, "1.500"},  {"#0.00", -0.001, "0.00"},    {"#0", 7.4, "7"},       {"#0.##", 2.5, "2.5"},
        {"#0.##", 2, "2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::formatFloat(c.mask, c.value), QString::fromLatin1(c.text)) << c.mask << " " << c.value;

    // Results of multiplications print as whole numbers when their value is whole, as 24 and 30
    // here.
    EXPECT_EQ(db::floatToStr(10.5), "10.5");
    EXPECT_EQ(db::floatToStr(2.4 * 10), "24");
    EXPECT_EQ(db::floatToStr(12.5 * 2 * 1.2), "30");
    EXPECT_EQ(db::floatToStr(0), "0");
}

TEST(Values, NanAndInfinityAreNeverShownNorReadAsNumbers)
{
    // The product exceeds the largest double, so it becomes positive infinity.
    const double huge = 1e300 * 2147483647.0;  // a sum beyond a double
    EXPECT_EQ(db::floatToStr(huge), "");
    EXPECT_EQ(db::floatToStr(std::numeric_limits<double>::quiet_NaN()), "");
    EXPECT_EQ(db::formatFloat("#0.00", -huge), "");
    EXPECT_EQ(db::displayText(QVariant(huge), "#0.00#"), "");
    EXPECT_EQ(db::displayText(QVariant(huge)), "");
    // Text spellings of NaN and infinity read as 0, both as a float and as an integer.
    for (const char* text : {"nan", "inf", "-inf", "Infinity"}) {
        EXPECT_EQ(db::toFloat(QVariant(QString::fromLatin1(text))), 0.0) << text;
        EXPECT_EQ(db::toLargeInt(QVariant(QString::fromLatin1(text))), 0) << text;
    }
    EXPECT_EQ(db::toLargeInt(QVariant(huge)), 0);
}

TEST(Values, DatesAreReadDayFirst)
{
    // Single-digit day or month is accepted, a time part is ignored, ISO order is read too, and an
    // impossible date such as 31 February gives an invalid date.
    EXPECT_EQ(db::parseDayFirstDate("01.3.2024"), QDate(2024, 3, 1));
    EXPECT_EQ(db::parseDayFirstDate("9.12.2026 00:00:00"), QDate(2026, 12, 9));
    EXPECT_EQ(db::parseDayFirstDate("2024-03-01"), QDate(2024, 3, 1));
    EXPECT_FALSE(db::parseDayFirstDate("31.02.2024").isValid());
    EXPECT_FALSE(db::parseDayFirstDate("завтра").isValid());
    // A midnight time is left out; any other time is printed with seconds.
    EXPECT_EQ(db::toText(QDateTime(QDate(2026, 12, 9), QTime(0, 0))), "09.12.2026");
    EXPECT_EQ(db::toText(QDateTime(QDate(2026, 12, 9), QTime(8, 30))), "09.12.2026 08:30:00");
}

TEST(Values, EmptyValuesReadAsZeroOrEmpty)
{
    EXPECT_EQ(db::toLargeInt(QVariant()), 0);
    // A null double reads as 0, and a comma decimal separator is accepted, so "12,5" gives 12.5.
    EXPECT_EQ(db::toFloat(QVariant(QMetaType(QMetaType::Double))), 0.0);
    EXPECT_EQ(db::toText(QVariant()), QString());
    EXPECT_EQ(db::toLargeInt(QVariant(7777.0)), 7777);
    EXPECT_EQ(db::toFloat(QVariant(QString("12,5"))), 12.5);
}

TEST(Values, ServerMessagesLoseTheDriverDecorations)
{
    // The "ERROR: " prefix and the driver's ";\nError while executing the query" tail are removed,
    // with trailing spaces.
    EXPECT_EQ(db::DbError::cleanServerText("ERROR: relation \"nosuch\" does not exist;\nError while executing the query "),
              "relation \"nosuch\" does not exist");
    EXPECT_EQ(db::DbError::cleanServerText(QString::fromUtf8("ERROR: Удаление невозможно: есть записи.;\nError while executing the query")),
              QString::fromUtf8("Удаление невозможно: есть записи."));
    // fromDriver joins the server lines, drops the "DETAIL: " prefix and takes the quoted
    // constraint name. With empty server text the driver text is shown as it is.
    const db::DbError e = db::DbError::fromDriver(
        "ERROR: duplicate key value violates unique constraint \"t_pkey\"\nDETAIL: Key (id)=(1) already exists.;\n"
        "Error while executing the query",
        "QODBC: Unable to execute statement");
    EXPECT_EQ(e.text(), "duplicate key value violates unique constraint \"t_pkey\"\nKey (id)=(1) already exists.");
    EXPECT_EQ(e.constraintName(), "t_pkey");
    EXPECT_EQ(db::DbError::fromDriver("", "QODBC: Unable to connect").text(), "QODBC: Unable to connect");
}

TEST(Values, EveryTailOfTheDriverIsStripped)
{
    struct Case {
        const char* driverText;
        const char* shown;
    };
    // Tails follow ";\n" or "; ", may repeat, and may end in a space; "FATAL: " is stripped like
    // "ERROR: ". A ";" followed by other text is kept.
    const Case cases[] = {
        {"ERROR: invalid input syntax for type integer: \"x\";\nError while preparing parameters", "invalid input syntax for type integer: \"x\""},
        {"ERROR: value too long; Error while preparing parameters ", "value too long"},
        {"FATAL: terminating connection due to administrator command;\nThe connection has been lost ",
         "terminating connection due to administrator command"},
        {"ERROR: x;\nError while executing the query;\nError while preparing parameters", "x"},
        {"ERROR: a; b", "a; b"},  // the server's own ";" stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::DbError::cleanServerText(QString::fromUtf8(c.driverText)), QString::fromUtf8(c.shown)) << c.driverText;
}
