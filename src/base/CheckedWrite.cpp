#include "CheckedWrite.h"

#include "Unit6.h"
#include "platform/data/DbError.h"
#include "platform/ui/Messages.h"

namespace {

// Whether a duplicate was found: tested and, when there is none, written under the lock, in one
// transaction that ends before this returns.
bool FoundDuplicate(const QString& lockKey, const QString& countSql, const QString& uniqueConstraint,
                    const std::function<void()>& write)
{
    try {
        auto transaction = DataModule6->ADO_DB.transaction();
        DataModule6->ADO_DB.lockKey(lockKey);
        if (DataModule6->Exists(countSql))
            return true;  // rolled back as the scope ends
        write();
        transaction.commit();
        return false;
    } catch (const db::DbError& e) {
        if (!e.isUniqueViolation() || e.constraintName() != uniqueConstraint)
            throw;
        return true;
    }
}

}  // namespace

bool WriteUnlessExists(const QString& lockKey, const QString& countSql, const QString& duplicateMessage,
                       const QString& uniqueConstraint, const std::function<void()>& write)
{
    if (!FoundDuplicate(lockKey, countSql, uniqueConstraint, write))
        return true;
    ui::showError(duplicateMessage);
    return false;
}
