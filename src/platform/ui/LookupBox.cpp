/*
 * Combo box filled from a dataset: each item shows the list field and carries the key field as its
 * data. m_key remembers the wanted key apart from the current item, so reload, run when the
 * dataset is reset or closed, can choose the same entry again once its row is present.
 */
#include "LookupBox.h"

#include "platform/data/Values.h"

namespace ui {

LookupBox::LookupBox(QWidget* parent) : QComboBox(parent)
{
    setMaxVisibleItems(10);
    // A cleared selection (-1) leaves the remembered key as it is.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_key = itemData(index);
    });
}

void LookupBox::setDataset(db::Dataset* dataset, const QString& keyField, const QString& listField)
{
    // Drops the connections to the previous dataset so its signals no longer reload this box.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    m_keyField = keyField;
    m_listField = listField;
    if (m_dataset) {
        connect(m_dataset, &db::Dataset::rowsReset, this, &LookupBox::reload);
        connect(m_dataset, &db::Dataset::closed, this, &LookupBox::reload);
    }
    reload();
}

void LookupBox::reload()
{
    const QVariant key = m_key;
    // Signals stay blocked while the box is cleared and refilled, so listeners see no selection
    // changes during the rebuild.
    const QSignalBlocker block(this);
    clear();
    if (m_dataset && m_dataset->active()) {
        const int keyColumn = m_dataset->fieldIndex(m_keyField);
        const int listColumn = m_dataset->fieldIndex(m_listField);
        // If either field is missing, the list stays empty.
        if (keyColumn >= 0 && listColumn >= 0) {
            const int rows = m_dataset->recordCount();
            for (int row = 0; row < rows; ++row)
                addItem(db::toText(m_dataset->valueAt(row, listColumn)), m_dataset->valueAt(row, keyColumn));
        }
    }
    // The key is kept even when no entry matches, so a later reload can choose it once the row
    // appears.
    m_key = key;
    setCurrentIndex(-1);
    if (!db::isNullValue(key)) {
        for (int i = 0; i < count(); ++i) {
            if (db::compareValues(itemData(i), key) == 0) {
                setCurrentIndex(i);
                break;
            }
        }
    }
}

QVariant LookupBox::keyValue() const
{
    return currentIndex() >= 0 ? itemData(currentIndex()) : QVariant();
}

void LookupBox::setKeyValue(const QVariant& key)
{
    m_key = key;
    // Cleared first, so a key with no matching entry leaves nothing chosen. Entries whose key is
    // null never match.
    setCurrentIndex(-1);
    if (db::isNullValue(key))
        return;
    for (int i = 0; i < count(); ++i) {
        if (!db::isNullValue(itemData(i)) && db::compareValues(itemData(i), key) == 0) {
            setCurrentIndex(i);
            return;
        }
    }
}

void LookupBox::setShownText(const QString& text)
{
    // findText would take an empty text for the first entry.
    setCurrentIndex(text.isEmpty() ? -1 : findText(text, Qt::MatchExactly));
    // With no match the remembered key is dropped as well, so a later reload does not bring back
    // the old choice.
    if (currentIndex() < 0)
        m_key = QVariant();
}

}  // namespace ui
