#pragma once

#include <QHash>

namespace ui {

// Where a picker list hands its choice: each dialog that uses the list as a picker registers
// itself under the Tag it gives the list before showing it. A Tag nobody registered receives
// nothing.
template <class Receiver>
class Receivers {
public:
    // nullptr removes the receiver of the Tag.
    void set(int tag, Receiver* receiver)
    {
        if (receiver)
            m_byTag.insert(tag, receiver);
        else
            m_byTag.remove(tag);
    }
    Receiver* of(int tag) const { return m_byTag.value(tag, nullptr); }

private:
    QHash<int, Receiver*> m_byTag;
};

}  // namespace ui
