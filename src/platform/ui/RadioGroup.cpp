/*
 * Builds a RadioGroup's radio buttons from their texts and gives each its position as its button
 * group id. That makes the chosen index simply the group's checked id. Every change of choice
 * reaches itemIndexChanged through the group's idToggled signal.
 */
#include "RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ui {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this))
{
    auto* column = new QVBoxLayout(this);
    for (const QString& text : items) {
        auto* button = new QRadioButton(text, this);
        // The id is the button's position in m_buttons, which is what itemIndex and button(index)
        // rely on.
        m_group->addButton(button, int(m_buttons.size()));
        m_buttons << button;
        column->addWidget(button);
    }
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // A change of choice toggles two buttons, and only the newly checked one is reported; the
        // one losing its check arrives with checked false.
        if (checked)
            emit itemIndexChanged(id);
    });
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (QRadioButton* chosen = button(index)) {
        chosen->setChecked(true);
        return;
    }
    // None chosen: an exclusive group keeps one button checked unless it lets go for a moment.
    if (QAbstractButton* checked = m_group->checkedButton()) {
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
        // The -1 is emitted by hand because unchecking only produces idToggled with checked false,
        // which the connection above ignores.
        emit itemIndexChanged(-1);
    }
}

}  // namespace ui
