/*
 * Each change to the text re-parses it and refreshes the parameter list; run() binds parameters by
 * position, in order of occurrence.
 */
#include "Statement.h"

#include "Connection.h"
#include "DbError.h"
#include "DriverError.h"

#include <QSqlError>
#include <QSqlQuery>

namespace db {

Statement::Statement() : m_sql([this] { m_params.refresh(parseParameters(m_sql.text()).order); }) {}

void Statement::run(Connection& connection, QSqlQuery& query) const
{
    const QString text = m_sql.text();
    if (text.trimmed().isEmpty())
        throw DbError(QStringLiteral("Текст запроса пуст"));
    const ParsedStatement parsed = parseParameters(text);
    bool ok;
    // Without parameters the text runs as written, unprepared.
    if (parsed.order.isEmpty()) {
        ok = query.exec(text);
    } else {
        if (!query.prepare(parsed.positionalText))
            raiseErrorOf(query);
        for (const QString& name : parsed.order) {
            const Parameter* p = m_params.find(name);
            // A repeated name is bound once per occurrence; an unknown name binds a null text.
            query.addBindValue(p ? p->bindValue() : QVariant(QMetaType(QMetaType::QString)));
        }
        ok = query.exec();
    }
    if (!ok)
        raiseErrorOf(query);
}

}  // namespace db
