#pragma once

#include <QString>
#include <functional>

// A duplicate test followed by the write it guards, as one transaction that holds when another
// copy of the program writes the same at the same moment:
//  - the test and the write run under a lock of lockKey, so copies that write the same table
//    take turns and the test sees what the other copy committed;
//  - a unique violation of the constraint that backs the test (a copy that did not take the
//    lock) is shown as the same duplicate message.
// The test is a count statement for CheckExists. Returns true when the write was committed;
// false when a duplicate was found and said, nothing written. Other errors reach the caller.
bool WriteUnlessExists(const QString& lockKey, const QString& countSql, const QString& duplicateMessage,
                       const QString& uniqueConstraint, const std::function<void()>& write);
