#pragma once

#include <QString>
#include <QVariant>
#include <QVector>
#include <vector>

class QSqlQuery;

namespace db {

// Reads the rest of an executed QODBC select a block of rows at a time, through the ODBC API
// under QtSql: QtSql asks the driver for each value separately, which for large results costs
// several times the query itself. The values are those QtSql gives (same types, same nulls).
//
// Returns false, having fetched nothing, when the result cannot be read this way (another
// driver, a column type it does not know); the caller then reads it value by value. Throws
// DbError when the driver fails part-way.
bool fetchInBlocks(QSqlQuery& query, std::vector<QVector<QVariant>>& rows);

// One value as the driver writes it in text.
struct TextValue {
    bool isNull = true;
    QString text;          // the value, or its first characters up to the reader's bound
    qsizetype length = 0;  // characters of the whole value
    QString error;         // the driver's message when it could not give this value
};

// Reads the next row of an executed QODBC select through the ODBC API, every value converted
// into text by the driver itself: a value comes as the source holds it whatever its column
// declares (a text in a number column stays that text, a date that is none stays its text).
// Values are read one by one, so a value the driver cannot give is known by its column and the
// rest of the row is still read. Texts keep at most maxChars characters. Returns false at the
// end of the result; throws DbError when the driver cannot fetch the row itself.
bool fetchRowAsText(QSqlQuery& query, QVector<TextValue>& row, qsizetype maxChars);

}  // namespace db
