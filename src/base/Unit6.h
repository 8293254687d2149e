#pragma once

#include "ConnectionString.h"
#include "LiveChanges.h"
#include "LoginRole.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <QObject>

// The shared data module: the program's one connection and the datasets several windows use.
class TDataModule6 : public QObject {
    Q_OBJECT
public:
    explicit TDataModule6(QObject* owner = nullptr);

    // Closes the connection, sets its connection string for the database, opens it and sets up
    // the session (dates read day first, no JIT compilation for the short month queries, the
    // session named after the computer, see Session.h); then listens beside it for what other
    // copies change in that database (Live).
    void OpenConnection(const DatabaseAddress& address);

    // Names the session after the login role as well, now and whenever the connection opens
    // again: the change history writes it down with every change.
    void NameSession(LoginRole role);

    // Runs a statement through Control and reads one column of its first row (null without one).
    QVariant ControlValue(const QString& sql, const QString& column);

    // Runs a count statement (its column "cnt") through Control: whether the count is above 0.
    bool Exists(const QString& sql);
    // Exists, and a count above 0 shows the message (caption "Ошибка") and returns true. Not for
    // use inside a transaction, which would stay open while the message waits for the user:
    // WriteUnlessExists (CheckedWrite.h) tests under a lock and speaks after releasing it.
    bool CheckExists(const QString& sql, const QString& message = QString());

    // The first "," of a number text, or else its first ".", replaced by the database's decimal
    // separator (a point while the database names none).
    QString ServerDecimal(const QString& text) const;

    db::Connection ADO_DB;
    // Other copies' changes as they happen, for the windows that keep themselves current.
    LiveChanges Live{ADO_DB};
    QString DecimalDelim;
    // The login role the session is named with; None before the login.
    LoginRole SessionRole = LoginRole::None;

    // General statement holders: clear, add one statement, run or open, read, close.
    db::Query Control{ADO_DB};
    db::Command DelSmena{ADO_DB};
    db::Command SQL_exec{ADO_DB};
    db::Command H_Tabel_ins{ADO_DB};

    db::Query Workers{ADO_DB};
    db::Query Izdel{ADO_DB};
    db::Query Vid_oper{ADO_DB};
    db::Query Oper{ADO_DB};
    db::Query Smena1{ADO_DB};
    db::Query Smena2{ADO_DB};
    db::Query Smena3{ADO_DB};
    db::Query Smena4{ADO_DB};
    db::Query H_Tabel_1{ADO_DB};
    db::Query H_Tabel_2{ADO_DB};
    db::Query H_Tabel_3{ADO_DB};

    db::Command Oper_ins{ADO_DB};
    db::Command Oper_ed{ADO_DB};
    db::Command Oper_del{ADO_DB};

    // The exclusion mark of the four shift queries set at login: a value never written, so every
    // record whose mark is set is listed.
    void SetShiftExclusionMarks();

    // The shift query of a journal shift: Smena1 … Smena4, Smena1 for any other number.
    db::Query& ShiftQuery(int shift);
    // The time-sheet query of a shift tab: H_Tabel_1 … H_Tabel_3.
    db::Query& HTabelQuery(int shift);

private:
    void SetUpStatements();
};

extern TDataModule6* DataModule6;
