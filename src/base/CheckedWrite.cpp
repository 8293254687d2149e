#include "CheckedWrite.h"

#include "Unit6.h"
#include "platform/data/DbError.h"
#include "platform/ui/Messages.h"

bool WriteUnlessExists(const QString& lockKey, const QString& countSql, const QString& duplicateMessage,
                       const QString& uniqueConstraint, const std::function<void()>& write)
{
    try {
        auto transaction = DataModule6->ADO_DB.transaction();
        DataModule6->ADO_DB.lockKey(lockKey);
        if (DataModule6->CheckExists(countSql, duplicateMessage))
            return false;
        write();
        transaction.commit();
        return true;
    } catch (const db::DbError& e) {
        if (!e.isUniqueViolation() || e.constraintName() != uniqueConstraint)
            throw;
        ui::showError(duplicateMessage);
        return false;
    }
}
