/*
 * Converts between QVariant values and the field types, texts, numbers and dates the data layer
 * uses, and compares and formats them. Null and invalid values give an empty text, 0 or an invalid
 * date. Texts are read leniently: a comma counts as a decimal point, and dates are read day first
 * or as ISO. compareValues() and displayText() build on the same conversions, so a change in
 * toText() or toFloat() shows in sorting and on screen.
 */
#include "Values.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace db {

// Decimal is never produced here; any type not listed is Unknown.
FieldType fieldTypeOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return FieldType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return FieldType::LargeInt;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        return FieldType::Text;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::Bool:
        return FieldType::Boolean;
    default:
        return FieldType::Unknown;
    }
}

QString floatToStr(double v)
{
    // Also catches -0.0, which gives "0" rather than "-0".
    if (v == 0)
        return QStringLiteral("0");
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as 0.3.
    return QString::number(v, 'g', 15);
}

double roundTo(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = v * scale;
    // The nudge lifts values held just below a half: 2.005 × 100 is 200.4999…, which with 1e-7
    // added rounds to 201, so 2.01; negatives are nudged downward.
    return std::round(scaled + (scaled >= 0 ? 1e-7 : -1e-7)) / scale;
}

QString toText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return floatToStr(v.toDouble());
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A midnight time shows as the date alone.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
        return dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    default:
        return v.toString();
    }
}

qint64 toLargeInt(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return qRound64(v.toDouble());
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        bool ok = false;
        // "12" reads directly; "12,6" fails as an integer, reads as 12.6 and rounds to 13; "abc"
        // gives 0.
        const qint64 n = s.toLongLong(&ok);
        if (ok)
            return n;
        const double d = QString(s).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? qRound64(d) : 0;
    }
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v.toLongLong();
    }
}

double toFloat(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.metaType().id() == QMetaType::QString) {
        bool ok = false;
        // "1,5" gives 1.5; a text that is no number gives 0.
        const double d = v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? d : 0;
    }
    return v.toDouble();
}

QDate parseDayFirstDate(const QString& text)
{
    static const QRegularExpression dayFirst(QStringLiteral("^\\s*(\\d{1,2})[./-](\\d{1,2})[./-](\\d{4})"));
    static const QRegularExpression isoDate(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})"));
    // An ISO text fails the day-first pattern, whose first group of one or two digits must be
    // followed by a separator, and so falls to the second; out-of-range parts such as month 13
    // give an invalid date. Only the start is matched, so a time may follow.
    if (const auto m = dayFirst.match(text); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (const auto m = isoDate.match(text); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return QDate();
}

QDate toDate(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QDate();
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QDateTime:
        return v.toDateTime().date();
    case QMetaType::QString:
        return parseDayFirstDate(v.toString());
    default:
        // Numbers are not read as dates.
        return QDate();
    }
}

QDateTime toDateTime(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QDateTime();
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        const QDate d = parseDayFirstDate(s);
        if (!d.isValid())
            return QDateTime();
        // The time is taken only from the end of the text, hours and minutes with optional
        // seconds; missing seconds read as 0, and no time at all as midnight.
        static const QRegularExpression timePart(QStringLiteral("(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*$"));
        const auto m = timePart.match(s);
        const QTime t = m.hasMatch() ? QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt())
                                     : QTime(0, 0);
        return QDateTime(d, t);
    }
    default:
        return QDateTime();
    }
}

bool isNullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

namespace {

// Booleans count as numbers, so they compare as 0 and 1.
bool isNumeric(const QVariant& v)
{
    switch (fieldTypeOf(v.metaType())) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Decimal:
    case FieldType::Boolean:
        return true;
    default:
        return false;
    }
}

bool isDateLike(const QVariant& v)
{
    const FieldType t = fieldTypeOf(v.metaType());
    return t == FieldType::Date || t == FieldType::DateTime;
}

}  // namespace

int compareValues(const QVariant& a, const QVariant& b)
{
    // A number against a text compares numerically only when the text reads as a number with a
    // point: 10 against "9" gives 1, while 10 against "abc" falls through to text. A null is no
    // number and reads as none, so it compares as an empty text.
    if (isNumeric(a) || isNumeric(b)) {
        bool okA = true, okB = true;
        const double x = isNumeric(a) ? toFloat(a) : a.toString().trimmed().toDouble(&okA);
        const double y = isNumeric(b) ? toFloat(b) : b.toString().trimmed().toDouble(&okB);
        if (okA && okB)
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isDateLike(a) || isDateLike(b)) {
        const QDateTime x = toDateTime(a), y = toDateTime(b);
        if (x.isValid() && y.isValid())
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    return toText(a).compare(toText(b), Qt::CaseInsensitive);
}

QString formatFloat(const QString& mask, double v)
{
    // Only the mask's part after its first point counts: each '0' is a fixed decimal and each '#'
    // an optional one; a mask without a point rounds to a whole number.
    const int point = mask.indexOf(QLatin1Char('.'));
    int fixed = 0;
    int optional = 0;
    if (point >= 0) {
        for (int i = point + 1; i < mask.size(); ++i) {
            if (mask[i] == QLatin1Char('0'))
                ++fixed;
            else if (mask[i] == QLatin1Char('#'))
                ++optional;
        }
    }
    // 2.005 shows as 2.01, although the double holds 2.00499999….
    const double rounded = roundTo(v, fixed + optional);
    QString text = QString::number(rounded, 'f', fixed + optional);
    if (optional > 0) {
        int keep = text.size();
        // Trailing zeros are cut only among the optional places: mask "0.0#" gives 2.5 for 2.5 and
        // 3.0 for 3; mask "0.##" gives 3 for 3, with the point dropped too.
        const int minimal = text.indexOf(QLatin1Char('.')) + 1 + fixed;
        while (keep > minimal && text[keep - 1] == QLatin1Char('0'))
            --keep;
        if (fixed == 0 && keep == minimal)
            --keep;  // no digits left after the point: drop it too
        text.truncate(keep);
    }
    // A text such as "-0.00" loses its sign.
    if (text.startsWith(QLatin1Char('-')) && text.mid(1).toDouble() == 0)
        text.remove(0, 1);
    return text;
}

QString displayText(const QVariant& value, const QString& mask)
{
    if (isNullValue(value))
        return QString();
    // Non-numbers ignore the mask; numbers without a mask show through toText().
    if (!isNumeric(value))
        return toText(value);
    QString text = mask.isEmpty() ? toText(value) : formatFloat(mask, toFloat(value));
    // Shown in the number format of the locale (a comma in Russian); statements keep the point.
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

}  // namespace db
