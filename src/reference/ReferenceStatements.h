#pragma once

#include <QString>
#include <QStringList>

// The statements of the reference cards and lists, built as text from the values typed or
// chosen. Each builder reads as the statement it returns; texts typed by the user are quoted.

// ---- workers (accounts_dep.person) ---------------------------------------------------------

QString InsertWorkerSql(const QString& fio, const QString& position);
QString UpdateWorkerSql(int id, const QString& fio, const QString& position);
QString DeleteWorkerSql(int id);
// A worker as the card shows him (id, fio, s_staffpos_hl); the same row locked for a change.
QString WorkerRowSql(int id);
QString LockedWorkerSql(int id);

// ---- products (written to cmn_gds_and_srv.gds_and_srv, read through accounts_dep.izdel) ----

// The duplicate test of a mark, in any letter case; a product being changed (excludedId not 0)
// is left out.
QString ProductMarkCountSql(const QString& mark, qint64 excludedId = 0);
// massa is a number literal with a point.
QString InsertProductSql(const QString& mark, const QString& massa, qint64 groupId);
QString UpdateProductSql(qint64 id, const QString& mark, const QString& massa, qint64 groupId);
// A product as the card shows it (id, marka, massa, id_class_item, as the products list reads
// them); the same values of its row in gds_and_srv, locked for a change.
QString ProductRowSql(qint64 id);
QString LockedProductSql(qint64 id);

// The stored counts of a product's records (from a date on) and operations (parameter id_ii).
extern const QString kProductRecordsCountSql;
extern const QString kProductOperationsCountSql;

// What deleting a product deletes, in this order: its records, its operations, the product;
// each only when asked for.
QStringList DeleteProductSql(qint64 id, bool withRecords, bool withOperations, bool product);

// ---- operation kinds (accounts_dep.vid_oper) -----------------------------------------------

QString KindNameCountSql(const QString& name, int excludedId = 0);
// A kind as it is now.
QString KindRowSql(int id);

// ---- operations (accounts_dep.oper) and their norms (accounts_dep.norm) --------------------

// An operation is one kind of work on one product in one category (0 finished products,
// 1 blanks).
struct OperationKey {
    int kind = 0;      // vid
    int category = 0;  // naimen
    int item = 0;      // i_id
};

QString OperationCountSql(const OperationKey& key, int excludedId = 0);
QString InsertOperationSql(const OperationKey& key);
QString OperationIdSql(const OperationKey& key);
QString UpdateOperationSql(int id, const OperationKey& key);
// An operation as the card shows it (id, marka, vid, naimen, i_id, oper_vid, as the operations
// list reads them); its own columns locked for a change (id, oper_vid, naimen, i_id).
QString OperationRowSql(int id);
QString LockedOperationSql(int id);
// The first norm a new operation gets: norm 0, bonus 0, the price asked for in the card (a
// literal with a point), so that no new operation is priced 0.
QString InsertFirstNormSql(int operationId, const QString& price);
QString NormCountSql(int operationId);

// The keys under which copies of the program take turns to test and write.
extern const QString kOperationsLockKey;
QString OperationNormsLockKey(int operationId);
