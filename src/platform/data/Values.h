#pragma once

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace db {

enum class FieldType { Unknown, Integer, LargeInt, Float, Decimal, Text, Date, DateTime, Boolean };

FieldType fieldTypeOf(QMetaType type);

// Conversions shared by fields and parameters. A null or unconvertible value reads as 0, "" or
// an invalid date, as the windows expect of an empty field.
QString toText(const QVariant& v);
qint64 toLargeInt(const QVariant& v);
double toFloat(const QVariant& v);
QDate toDate(const QVariant& v);
QDateTime toDateTime(const QVariant& v);

// Three-way comparison of two non-null values: numbers as numbers, dates as dates, texts
// without regard to letter case.
int compareValues(const QVariant& a, const QVariant& b);

bool isNullValue(const QVariant& v);

// Reads a date typed or stored as text, day first: "01.3.2024", "9.12.2026 00:00:00", "2024-03-01".
QDate parseDayFirstDate(const QString& text);

// A floating number in the general format of the program: up to 15 significant digits, no
// trailing zeros, a point as separator ("10.5", "24", "0.125").
QString floatToStr(double v);

// A number rounded to the given count of decimal places, halves away from zero on the digits a
// person reads (2.00005 to 4 places is 2.0001, although the double holds 2.0000499…).
double roundTo(double v, int decimals);

// A number shaped by a display mask of the "#0.00#" kind: digits after the point are fixed by
// the count of '0' and optional up to the count of '0' and '#'.
QString formatFloat(const QString& mask, double v);

// What a value shows as wherever the program shows one (grids, dialogs' number displays, printed
// reports, spreadsheet exports), so that a figure reads the same everywhere: empty for NULL; a
// number through its display mask when one is given, else in the general format, with the
// decimal separator of the default locale ("12,5" in Russian; no digit grouping); otherwise its
// text. Statements never take it: they carry a point (floatToStr, formatFloat).
QString displayText(const QVariant& value, const QString& mask = QString());

}  // namespace db
