#pragma once

#include "LegacyPairs.h"
#include "LegacyValues.h"
#include "RefusedRows.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

// The check of every legacy row before anything is written: each row is taken as the target's
// columns and checks take it (db/schema.sql; the server stays the last judge), its references
// followed, its keys compared with the rows before it and the rows the target keeps. A row
// that cannot be written as it is is refused with its reason, and so is every row that names a
// refused row. What is left is ready to be written.

// A row the target keeps (ids 0 or less, the hourly kinds with their products and operations),
// with the key that tells it apart (an upper-case kind name; empty where its table has none).
struct KeptRow {
    qint64 id;
    QString key;
};

// What of the target the legacy rows are checked against.
struct ImportTargetState {
    QHash<QString, QList<KeptRow>> keptRows;  // by legacy table
    QSet<qint64> personIds;                   // accounts_dep.person: a record may name them
    QSet<qint64> takenNumbers;                // numbers other persons of the enterprise carry
    QHash<QString, QString> closedMonths;     // MonthKey -> the refusal in the program's words
};

// A month as ImportTargetState::closedMonths names it.
QString MonthKey(qint64 year, qint64 month);

// The key of a row of a legacy table's target (a kind, a product, an operation, a time-sheet
// row) as the target's unique index compares it, from the row's values by target column; an empty
// text where the table has no such index or a null leaves the row out of it.
QString RowKey(const QString& source, const std::function<QVariant(const char* column)>& valueOf);

// The rows of one legacy table that are to be written.
struct RowsToWrite {
    QStringList values;   // per row: its literals in the pair's field order, joined by ", "
    QList<qint64> keys;   // per row: its legacy id, or its number in a table without ids
    QStringList groups;   // products: per row the literal of its group's caption
    QStringList persons;  // workers: per row the literals "id, fio" of the worker's person
};

// A legacy row under an id the target keeps, which gets another.
struct Renumbering {
    QString table;
    qint64 legacyId;
    qint64 newId;
};

class LegacyCheck {
public:
    explicit LegacyCheck(ImportTargetState target);

    // The rows of a table in the order read, the tables in CheckingOrder(). columns are the legacy
    // table's as the source names them; fieldColumns gives for each of the pair's fields its
    // column.
    void beginTable(const LegacyPair& pair, const QStringList& columns, const QList<int>& fieldColumns);
    void checkRow(int rowNumber, const QVector<db::TextValue>& row);
    void endTable();

    const RowsToWrite& toWrite(const QString& table) const;
    const RefusedRows& refused() const { return m_refused; }
    const QList<Renumbering>& renumbered() const { return m_renumbered; }
    // Legacy rows taken as the target's kept rows: "VID_OPER 7777".
    const QStringList& takenAsKept() const { return m_takenAsKept; }

private:
    // What became of a legacy table's ids.
    struct Ids {
        QHash<qint64, qint64> written;   // legacy id -> the id it is written or taken under
        QHash<qint64, QString> refused;  // legacy id -> its name in a message
        QSet<qint64> seen;
    };
    struct Pending {
        QStringList literals;
        qint64 legacyId;
    };

    void refuse(const QString& rowName, const Refusal& reason, const QVector<db::TextValue>& row);
    std::optional<Refusal> followReferences(QVector<LegacyValue>& values);
    std::optional<Refusal> checkRowItself(const QVector<LegacyValue>& values, qint64 id);
    QString uniqueKey(const QVector<LegacyValue>& values) const;
    const KeptRow* keptRowAt(qint64 id) const;
    bool existsInTarget(const QString& table, qint64 id) const;
    void accept(const QStringList& literals, qint64 key);
    QString columnOf(const char* field) const;

    ImportTargetState m_target;
    QHash<QString, Ids> m_ids;
    QHash<QString, RowsToWrite> m_toWrite;
    RefusedRows m_refused;
    QList<Renumbering> m_renumbered;
    QStringList m_takenAsKept;

    // The table under way.
    const LegacyPair* m_pair = nullptr;
    QStringList m_columns;
    QList<int> m_fieldColumns;
    QHash<QString, QString> m_keyOwners;  // key -> who holds it, for a message
    QList<Pending> m_pending;
    qint64 m_largestLegacyId = 0;  // of the rows written under their own ids
};
