#pragma once

#include "platform/data/Dataset.h"

#include <QComboBox>
#include <QPointer>

namespace ui {

// A drop-down list over a dataset: shows the list field, holds the key field of the choice.
// The list follows the dataset as it opens, closes and refilters.
class LookupBox : public QComboBox {
    Q_OBJECT
public:
    explicit LookupBox(QWidget* parent = nullptr);

    void setDataset(db::Dataset* dataset, const QString& keyField, const QString& listField);
    db::Dataset* dataset() const { return m_dataset; }

    // The key of the chosen entry; an invalid value when nothing is chosen.
    QVariant keyValue() const;
    void setKeyValue(const QVariant& key);  // no entry with that key: nothing chosen
    // Chooses the entry whose shown text is this text; nothing chosen when there is none.
    void setShownText(const QString& text);
    QString shownText() const { return currentIndex() >= 0 ? currentText() : QString(); }

    void reload();

private:
    QPointer<db::Dataset> m_dataset;
    QString m_keyField;
    QString m_listField;
    QVariant m_key;  // kept across reloads
};

}  // namespace ui
