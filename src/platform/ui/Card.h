#pragma once

#include "Form.h"

namespace ui {

// A card of reference data: it adds one entry or changes the current one, as its Tag says. The
// card's entries set the Tag, the caption and the boxes, so a list only calls them.
class Card : public Form {
public:
    using Form::Form;

    static constexpr int AddTag = 1;
    static constexpr int ChangeTag = 2;

    bool adding() const { return Tag == AddTag; }
};

}  // namespace ui
