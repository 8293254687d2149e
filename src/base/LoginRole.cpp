/*
 * Turns a trimmed login word into its role by exact, case-sensitive comparison, and names each
 * role for the change history.
 */
#include "LoginRole.h"

LoginRole RoleOfWord(const QString& word)
{
    // Two words give full access; a word that matches none of the checks gives None.
    if (word == QLatin1String("53726148") || word == QLatin1String("6283"))
        return LoginRole::FullAccess;
    if (word == kSupervisorWord)
        return LoginRole::Supervisor;
    if (word == QLatin1String("tarbun"))
        return LoginRole::Viewer;
    if (word == QLatin1String("vormi"))
        return LoginRole::FinishedProductsViewer;
    return LoginRole::None;
}

QString RoleName(LoginRole role)
{
    switch (role) {
    case LoginRole::FullAccess:
        return QStringLiteral("полный доступ");  // the words the database lets close months
    case LoginRole::Supervisor:
        return QStringLiteral("мастер");
    case LoginRole::Viewer:
        return QStringLiteral("просмотр");
    case LoginRole::FinishedProductsViewer:
        return QStringLiteral("просмотр готовой продукции");
    case LoginRole::None:
        break;
    }
    // None, and any value the switch does not name, give an empty name.
    return QString();
}
