#pragma once

#include <QString>

// The role a login word fixes for the run.
enum class LoginRole {
    None,                    // not a word of the office: refused
    FullAccess,              // everything available
    Supervisor,              // accepts records by double-click; no changes, no reference data
    Viewer,                  // looks at today's journal only
    FinishedProductsViewer,  // like the supervisor in the reports, finished products only
};

// The supervisor's word: the journal's double-click acceptance is his alone.
inline const QString kSupervisorWord = QStringLiteral("quelbir");

// The role of a word already trimmed; the comparison heeds letter case.
LoginRole RoleOfWord(const QString& word);

// The role as the change history names it ("полный доступ", "мастер", …); empty for None.
QString RoleName(LoginRole role);
