#pragma once

class QPushButton;
class QWidget;

namespace ui {

class Form;

// The usual card of reference data: its group box above a row of the save and the cancel button
// on the right. The save button is the default (Enter); the cancel button (also Esc) closes the
// card unsaved.
void layOutCard(Form* card, QWidget* groupBox, QPushButton* save, QPushButton* cancel);

}  // namespace ui
