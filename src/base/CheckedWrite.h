#pragma once

#include <QString>
#include <functional>

// A duplicate test followed by the write it guards, as one transaction that holds when another
// copy of the program writes the same at the same moment:
//  - the test and the write run under a lock of lockKey, so copies that write the same table
//    take turns and the test sees what the other copy committed;
//  - a unique violation of the constraint that backs the test (a copy that did not take the
//    lock) counts as a duplicate too.
// A duplicate is said (caption "Ошибка") only after the transaction has been rolled back and the
// lock released, so that no other copy waits while the message waits for the user. The test is
// a count statement named cnt. Returns true when the write was committed; false when a duplicate
// was found and said, nothing written. Other errors reach the caller. Called outside any
// transaction of the caller's, which would keep the lock past the message.
bool WriteUnlessExists(const QString& lockKey, const QString& countSql, const QString& duplicateMessage,
                       const QString& uniqueConstraint, const std::function<void()>& write);
