#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace db {

// A client-side filter expression over a dataset's rows:
//   = <> != < > <= >=, like (with % or * for any run of characters), is [not] null,
//   and, or, not, parentheses, numbers, 'quoted texts' ('' inside is one quote), field names
//   (bare or in [brackets]). Texts compare without regard to letter case.
class FilterExpression {
public:
    using FieldResolver = std::function<int(const QString&)>;  // field name -> column, -1 unknown
    using RowReader = std::function<const QVariant&(int column)>;

    // Throws DbError with a readable text when the expression is malformed or names an
    // unknown field.
    static FilterExpression compile(const QString& text, const FieldResolver& resolve);

    bool matches(const RowReader& row) const;

    struct Node;

private:
    std::shared_ptr<const Node> m_root;
};

// Quotes a text for a filter expression: a quote inside is doubled, so typed text never becomes
// syntax.
QString filterQuote(const QString& text);

bool likeMatch(const QString& value, const QString& pattern);

}  // namespace db
