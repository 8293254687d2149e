#pragma once

#include <QString>

// The statements of the nomenclature groups (cmn_classifier.item), built as text from the
// values typed; the name is quoted.

QString InsertGroupSql(const QString& name, bool excluded);
QString UpdateGroupSql(qint64 id, const QString& name, bool excluded);
QString DeleteGroupSql(qint64 id);
// A group as the card shows it (id, s_caption, b_excluded); the same row locked for a change.
QString GroupRowSql(qint64 id);
QString LockedGroupSql(qint64 id);
