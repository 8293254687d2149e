#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <stdexcept>

namespace db {
class Dataset;
}

// An edit window (a dialog or a card) that changes one row keeps what it was filled from; its save
// reads the row again under the row's lock, inside the save's transaction, and writes only when
// the row still holds those values. A change another copy of the program made meanwhile is thus
// never overwritten unseen: the save writes nothing, the window shows the row as it is now and
// says so, and the user decides again.

// The values of the columns a save writes, as the window was filled with them.
class FilledFrom {
public:
    FilledFrom() = default;
    // The current row's values of the given columns.
    FilledFrom(db::Dataset& row, const QStringList& columns);

    // Whether the current row of a dataset holds the same values in those columns (numbers as
    // numbers, dates as dates, texts as they are). Always true for a window filled with nothing.
    bool sameAs(db::Dataset& now) const;

private:
    QStringList m_columns;
    QVector<QVariant> m_values;
};

// The row changed since the window was filled. Thrown inside the save's transaction, which rolls
// back as the exception leaves it; SaveUnlessChangedMeanwhile speaks afterwards.
class ChangedMeanwhile : public std::runtime_error {
public:
    ChangedMeanwhile();
};

// "Позиция изменена другим пользователем: …"
QString ChangedMeanwhileMessage();

// "Позиция удалена из журнала, пока её изменяли: …", for a journal's dialog whose record another
// copy deleted meanwhile.
QString DeletedFromJournalMessage();

// Reads the row with lockingSql (a select of one row "… for update") through the data module's
// Control, inside the caller's transaction, so that the row stays as read until that transaction
// ends. False when the row is gone. Throws ChangedMeanwhile when it does not hold what the window
// was filled from; otherwise hands the row to read, when given, and returns true.
bool ReadLockedRow(const QString& lockingSql, const FilledFrom& filledFrom,
                   const std::function<void(db::Dataset&)>& read = {});

// Runs a save that may find the row changed meanwhile. When it does, the save's transaction has
// rolled back by the time reload runs: reload fills the window with the row as it is now (and
// takes that as what the window is filled from), then the user is told. True when the save ran
// through, false when it found the row changed. Other errors reach the caller.
bool SaveUnlessChangedMeanwhile(const std::function<void()>& save, const std::function<void()>& reload);

// Runs a statement through the data module's Control and hands its first row to fill; false
// when there is none. For a window filled from the row as it is now.
bool FillFromRow(const QString& sql, const std::function<void(db::Dataset&)>& fill);

// A card's change, inside its save's transaction: the row read under its lock must still exist
// (a DbError "Позиция удалена другим пользователем, …" otherwise) and hold what the card was
// filled from (ChangedMeanwhile otherwise).
void RequireUnchangedRow(const QString& lockingSql, const FilledFrom& filledFrom);

// Fills a card from the row as it is now (FillFromRow); the same DbError when it is gone.
void RefillFromRow(const QString& sql, const std::function<void(db::Dataset&)>& fill);

// The row a window was filled from, as it stands now: read with sql (no lock, no transaction)
// and compared with what the window was filled from.
enum class RowNow { Unchanged, Changed, Gone };
RowNow CompareWithRowNow(const QString& sql, const FilledFrom& filledFrom);
