/*
 * Arranges a card: the group box above a right-aligned row of save and cancel. The card's layout
 * owns both layouts, and cancel closes the card through Close.
 */
#include "CardLayout.h"

#include "Form.h"

#include <QBoxLayout>
#include <QPushButton>

namespace ui {

void layOutCard(Form* card, QWidget* groupBox, QPushButton* save, QPushButton* cancel)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout(card);
    column->addWidget(groupBox);
    column->addLayout(buttons);
    card->setDefaultButton(save);
    card->setCancelButton(cancel);
    QObject::connect(cancel, &QPushButton::clicked, card, [card] { card->Close(); });
}

}  // namespace ui
