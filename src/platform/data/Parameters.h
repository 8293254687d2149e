#pragma once

#include "Values.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {

// A statement's text with its named parameters found: ":name" outside quoted texts, quoted
// identifiers and comments, and not part of a "::" cast.
struct ParsedStatement {
    QString positionalText;  // the text with every parameter replaced by "?"
    QStringList order;       // parameter names in order of occurrence, repeats included
};

ParsedStatement parseParameters(const QString& sql);

class Parameter {
public:
    Parameter() = default;
    Parameter(QString name, FieldType type) : m_name(std::move(name)), m_type(type) {}

    const QString& name() const { return m_name; }
    FieldType dataType() const { return m_type; }
    void setDataType(FieldType type) { m_type = type; }

    // The value is kept as given and converted to the declared type when it is bound.
    void setValue(const QVariant& value) { m_value = value; }
    void setInteger(qint64 v) { m_value = v; }
    void setFloat(double v) { m_value = v; }
    void setText(const QString& v) { m_value = v; }
    void setDate(const QDate& v) { m_value = v; }
    void setDateTime(const QDateTime& v) { m_value = v; }
    void clear() { m_value = QVariant(); }

    const QVariant& value() const { return m_value; }
    QVariant bindValue() const;

private:
    QString m_name;
    FieldType m_type = FieldType::Unknown;
    QVariant m_value;
};

class Parameters {
public:
    // Re-reads the parameter list from a statement; parameters that keep their name keep their
    // type and value.
    void refresh(const QStringList& names);

    // Declares a parameter's type ahead of the statement (a stored query's parameter list).
    void declare(const QString& name, FieldType type);

    Parameter& byName(const QString& name);  // throws DbError for an unknown name
    const Parameter* find(const QString& name) const;
    Parameter& operator[](const QString& name) { return byName(name); }

    int count() const { return int(m_list.size()); }
    const QList<Parameter>& list() const { return m_list; }

private:
    QList<Parameter> m_list;
};

}  // namespace db
