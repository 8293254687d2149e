/*
 * Builds the import's failure message: a heading that names the place when one is given, then the
 * reason and a note that nothing changed.
 */
#include "ImportFailure.h"

QString ImportFailure::message() const
{
    return QStringLiteral("Импорт не выполнен")
        + (where.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + where + QLatin1Char('.')) + QLatin1Char('\n')
        + reason + QStringLiteral("\nДанные не изменены.");
}
