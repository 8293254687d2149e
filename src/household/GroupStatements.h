#pragma once

#include <QString>

// The statements of the nomenclature groups (cmn_classifier.item), built as text from the
// values typed; the name is quoted.

QString InsertGroupSql(const QString& name, bool excluded);
QString UpdateGroupSql(qint64 id, const QString& name, bool excluded);
QString DeleteGroupSql(qint64 id);
