#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace report {

// A value of the report's expressions: empty (a field without a value), a number, a text, or
// undefined (what a division by zero gives). Empty and undefined both print as nothing; in
// arithmetic an empty field counts as 0, while undefined stays undefined to the end.
class Value {
public:
    enum class Kind { Null, Number, Text, Undefined };

    Value() = default;
    static Value number(double n);
    static Value text(const QString& t);
    static Value undefined();
    // A field's value: numbers stay numbers, dates and everything else become their text.
    static Value fromVariant(const QVariant& v);

    Kind kind() const { return m_kind; }
    bool isNumber() const { return m_kind == Kind::Number; }
    bool isText() const { return m_kind == Kind::Text; }
    bool isUndefined() const { return m_kind == Kind::Undefined; }
    bool isNull() const { return m_kind == Kind::Null; }
    double asNumber() const { return m_number; }
    const QString& asText() const { return m_text; }

    // The printed text: a number as db::displayText shows it (through the display mask "#0.00",
    // or in the general format without one); nothing for an empty or undefined value.
    QString display(const QString& mask = QString()) const;

private:
    Kind m_kind = Kind::Null;
    double m_number = 0;
    QString m_text;
};

// What an expression reads while it is evaluated: the current row's fields, the page being
// made and the running sums.
class Scope {
public:
    virtual ~Scope() = default;
    virtual QVariant field(int column) const = 0;
    virtual int pageNumber() const = 0;
    virtual Value sum(int slot) const = 0;
};

// An expression of a report item, parsed once and evaluated for every row or page:
//   numbers, 'texts' ('' inside is one quote), field names (optionally after the data's name:
//   t_Report.fio), + - * / (+ joins texts), = <> < > <= >=, and, or, not, parentheses,
//   sum(x) (x over the rows the band covers), IF(condition, a, b), STR(n), PAGENUMBER.
// Names of functions and words are read without regard to letter case.
class Expression {
public:
    struct Node;

    Expression();
    ~Expression();
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;

    // Throws ReportError saying what is wrong and where.
    static Expression parse(const QString& text);
    // An expression of one field.
    static Expression ofField(const QString& name);

    const QString& text() const { return m_text; }

    // Finds the columns of the field names (columnOf gives -1 for an unknown name; a prefix
    // must be dataName) and numbers the sums from firstSlot on. Throws ReportError.
    void bind(const std::function<int(const QString&)>& columnOf, const QString& dataName, int firstSlot);

    // sum(...) terms, in the order of the text, with the slots bind gave them.
    int sumCount() const { return int(m_sums.size()); }
    int sumSlot(int index) const;
    Value evaluateSumArgument(int index, const Scope& scope) const;

    Value evaluate(const Scope& scope) const;

private:
    QString m_text;
    std::unique_ptr<Node> m_root;
    std::vector<Node*> m_sums;
};

}  // namespace report
