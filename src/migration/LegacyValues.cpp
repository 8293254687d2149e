/*
 * Turns each value read from a legacy table as text into either a literal for an insert statement
 * or a Refusal that keeps its row out. TakeLegacyValue resets the value, handles read errors and
 * nulls, and hands the text to one taker per LegacyKind. The number and date takers check the
 * text's form with the hand-written scanners here, and every taker checks the field's bounds. Each
 * taker sets the literal last, so a refused value carries no literal. Refusals hold a short text
 * without the value and a long one with it, shown up to 40 characters.
 */
#include "LegacyValues.h"

#include "platform/data/SqlText.h"

#include <QDate>
#include <QTime>
#include <cmath>
#include <limits>

namespace {

constexpr qsizetype kShownChars = 40;

enum class Shape { None, Whole, Decimal };

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// What a text is as a number in the plain notation of a statement: [sign]digits[.digits][e[sign]
// digits], no blanks, a point as the only separator. Scanned by hand: every number of every
// legacy row passes here.
Shape shapeOf(QStringView t)
{
    // Examples: 12 is Whole; -3.5, .5, 5. and 1e3 are Decimal; a point alone, 1e, a sign alone, an
    // empty text and any text with a blank are None.
    qsizetype i = 0;
    auto digits = [&] {
        const qsizetype start = i;
        while (i < t.size() && isDigit(t[i]))
            ++i;
        return i - start;
    };
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    const qsizetype whole = digits();
    bool decimal = false;
    qsizetype fraction = 0;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        decimal = true;
        fraction = digits();
    }
    // A sign or point with no digits on either side is no number.
    if (whole == 0 && fraction == 0)
        return Shape::None;
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        decimal = true;
        if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            ++i;
        if (digits() == 0)
            return Shape::None;
    }
    if (i != t.size())
        return Shape::None;
    return decimal ? Shape::Decimal : Shape::Whole;
}

QString numberText(double v)
{
    // Fifteen significant digits print a bound without binary noise.
    return QString::number(v, 'g', 15);
}

Refusal refusal(const QString& column, const QString& kind, const QString& shown)
{
    // The first text leaves the value out and the second shows it.
    return {column + QStringLiteral(": ") + kind, column + QStringLiteral(": ") + shown + QLatin1Char(' ') + kind};
}

// Digits of a date or time part at a position.
int digitsAt(QStringView t, qsizetype at, qsizetype count, bool& ok)
{
    // This never sets ok back to true, so a failure in one part carries through later calls that
    // share the same flag.
    int n = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        if (i >= t.size() || !isDigit(t[i])) {
            ok = false;
            return 0;
        }
        n = n * 10 + (t[i].unicode() - '0');
    }
    return n;
}

// A date "yyyy-MM-dd", with or without a time of day "hh:mm[:ss[.fraction]]" after a blank or a
// "T", as ODBC writes a date-time in text. Gives the date and the time as the insert writes them.
bool readDateTime(QStringView t, QString& date, QString& time)
{
    // The date needs at least 10 characters with dashes at positions 4 and 7 and digits around
    // them.
    bool ok = t.size() >= 10 && t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-');
    const int year = digitsAt(t, 0, 4, ok);
    const int month = digitsAt(t, 5, 2, ok);
    const int day = digitsAt(t, 8, 2, ok);
    // QDate rejects impossible dates such as month 13 or a 30th of February.
    if (!ok || !QDate(year, month, day).isValid())
        return false;
    date = t.first(10).toString();
    time.clear();
    if (t.size() == 10)
        return true;
    // Exactly 10 characters is a date alone. Otherwise at least 16 are needed, with a blank or T
    // at 10 and a colon at 13. Lengths 17 and 18 fail because seconds need two digits after a
    // colon at 16, and a fraction needs a point and at least one digit.
    if (t.size() < 16 || (t[10] != QLatin1Char(' ') && t[10] != QLatin1Char('T')) || t[13] != QLatin1Char(':'))
        return false;
    const int hour = digitsAt(t, 11, 2, ok);
    const int minute = digitsAt(t, 14, 2, ok);
    int second = 0;
    qsizetype end = 16;
    if (t.size() > 16) {
        ok = ok && t[16] == QLatin1Char(':');
        second = digitsAt(t, 17, 2, ok);
        end = 19;
        if (ok && t.size() > 19) {
            ok = t[19] == QLatin1Char('.') && t.size() > 20;
            for (qsizetype i = 20; ok && i < t.size(); ++i)
                ok = isDigit(t[i]);
            end = t.size();
        }
    }
    // QTime rejects an hour above 23 or a minute or second above 59.
    if (!ok || !QTime(hour, minute, second).isValid())
        return false;
    time = t.sliced(11, end - 11).toString();
    // A time without seconds gets them, so hh:mm becomes hh:mm:00.
    if (end == 16)
        time += QStringLiteral(":00");
    return true;
}

// Characters as the server counts them (a pair of surrogates is one), trailing blanks left out:
// a column of n characters takes a longer text whose excess is blanks, cutting them.
qsizetype lengthWithoutTrailingBlanks(const QString& text)
{
    // Example: "ab  " counts 2, and a character outside the basic plane counts 1 although it takes
    // two QChars.
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    qsizetype length = end;
    for (qsizetype i = 0; i < end; ++i)
        if (text[i].isHighSurrogate())
            --length;
    return length;
}

std::optional<Refusal> takeWhole(const QString& t, const LegacyField& field, const QString& column, LegacyValue& value)
{
    const Shape shape = shapeOf(t);
    if (shape == Shape::None)
        return refusal(column, QStringLiteral("не число"), ShownValue(t));
    bool ok = false;
    double number = 0;
    if (shape == Shape::Whole) {
        // An overflow of qint64 makes ok false; the number then becomes plus or minus infinity, so
        // the range check refuses it instead of wrapping.
        value.whole = t.toLongLong(&ok);
        number = ok ? double(value.whole) : (t.startsWith(QLatin1Char('-')) ? -HUGE_VAL : HUGE_VAL);
    } else {
        number = t.toDouble(&ok);
        // A decimal form is taken when it is whole: 1e3 gives 1000, while 2.5 is refused.
        if (ok && number != std::floor(number))
            return refusal(column, QStringLiteral("не целое число"), ShownValue(t));
        if (!ok)
            number = t.startsWith(QLatin1Char('-')) ? -HUGE_VAL : HUGE_VAL;
    }
    const double typeLeast = field.smallInteger ? -32768.0 : -2147483648.0;
    const double typeMost = field.smallInteger ? 32767.0 : 2147483647.0;
    // Field bounds are clamped to the type's range: a smallint with no most ends at 32767, so
    // 40000 is refused as above it.
    const double least = std::max(field.least.value_or(typeLeast), typeLeast);
    const double most = std::min(field.most.value_or(typeMost), typeMost);
    if (number < least)
        return refusal(column, QStringLiteral("меньше ") + QString::number(qint64(least)), t.left(kShownChars));
    if (number > most)
        return refusal(column, QStringLiteral("больше ") + QString::number(qint64(most)), t.left(kShownChars));
    value.whole = qint64(number);
    // A whole number written plainly is its own literal; any other is written anew.
    const bool plain = shape == Shape::Whole && !t.startsWith(QLatin1Char('+')) && !t.startsWith(QLatin1String("-0"))
        && (t.size() == 1 || !t.startsWith(QLatin1Char('0')));
    // Examples: 42 stays 42, while 007, +5, -0 and 1e3 are written as 7, 5, 0 and 1000.
    value.literal = plain ? t : QString::number(value.whole);
    return std::nullopt;
}

std::optional<Refusal> takeNumber(const QString& t, const LegacyField& field, const QString& column, LegacyValue& value)
{
    if (shapeOf(t) == Shape::None)
        return refusal(column, QStringLiteral("не число"), ShownValue(t));
    bool ok = false;
    value.number = t.toDouble(&ok);
    // Without a most, only values that are not finite are refused as too big. The test is on
    // magnitude, so -1e19 fails a most of 1e19 just as 1e19 does.
    const double most = field.most.value_or(std::numeric_limits<double>::max());
    if (!ok || !std::isfinite(value.number) || std::fabs(value.number) >= most)
        return refusal(column, QStringLiteral("слишком велико"), t.left(kShownChars));
    if (field.least && value.number < *field.least)
        return refusal(column, QStringLiteral("меньше ") + numberText(*field.least), t.left(kShownChars));
    // The text as the source wrote it: a decimal column keeps every digit of it.
    value.literal = t;
    return std::nullopt;
}

std::optional<Refusal> takeText(const db::TextValue& read, const LegacyField& field, const QString& column,
                                LegacyValue& value)
{
    // A NUL character refuses the value whatever the field's length.
    if (read.text.contains(QChar(0)))
        return refusal(column, QStringLiteral("содержит символ с кодом 0"), ShownValue(read.text));
    // A length above the kept text's size means the source held more than the reader kept, so that
    // count stands; otherwise the kept text is counted. A maxLength of 0 sets no limit.
    const qsizetype length = read.length > read.text.size() ? read.length : lengthWithoutTrailingBlanks(read.text);
    if (field.maxLength > 0 && length > field.maxLength)
        return Refusal{column + QStringLiteral(": длиннее %1 знаков").arg(field.maxLength),
                       column + QStringLiteral(": длиннее %1 знаков (%2)").arg(field.maxLength).arg(length)};
    value.text = read.text;
    value.literal = db::sqlQuote(read.text);
    return std::nullopt;
}

std::optional<Refusal> takeDate(const QString& t, const LegacyField& field, const QString& column, LegacyValue& value)
{
    QString date;
    QString time;
    if (!readDateTime(t, date, time))
        return refusal(column, QStringLiteral("не дата"), ShownValue(t));
    // A Date field keeps only the date. A DateTime keeps the time when one was given, and
    // otherwise the date alone.
    value.text = field.kind == LegacyKind::Date || time.isEmpty() ? date : date + QLatin1Char(' ') + time;
    value.literal = db::sqlQuote(value.text);
    return std::nullopt;
}

}  // namespace

QString ShownValue(const QString& text)
{
    // Example: a 50-character text shows its first 40 characters and an ellipsis, inside single
    // quotes.
    return QLatin1Char('\'') + (text.size() > kShownChars ? text.left(kShownChars) + QStringLiteral("…") : text)
        + QLatin1Char('\'');
}

std::optional<Refusal> TakeLegacyValue(const db::TextValue& read, const LegacyField& field, const QString& column,
                                       LegacyValue& value)
{
    // The value is reset first, so nothing from the previous value survives a refusal or a null.
    value = LegacyValue();
    // A read error refuses the value before its nullness is looked at.
    if (!read.error.isEmpty())
        return Refusal{column + QStringLiteral(": не прочитано"),
                       column + QStringLiteral(": не прочитано: ") + read.error};
    if (read.isNull) {
        if (field.required)
            return Refusal{column + QStringLiteral(": пусто"), column + QStringLiteral(": пусто")};
        // A null keeps the reset value except for this literal; only non-null values clear isNull.
        value.literal = QStringLiteral("NULL");
        return std::nullopt;
    }
    value.isNull = false;
    switch (field.kind) {
    case LegacyKind::Integer:
        return takeWhole(read.text, field, column, value);
    case LegacyKind::Float:
        return takeNumber(read.text, field, column, value);
    case LegacyKind::Text:
        return takeText(read, field, column, value);
    case LegacyKind::Date:
    case LegacyKind::DateTime:
        return takeDate(read.text, field, column, value);
    }
    return std::nullopt;
}
