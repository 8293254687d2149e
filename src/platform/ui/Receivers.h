#pragma once

#include <QHash>
#include <memory>

namespace ui {

// Where a picker list hands its choice: each dialog that uses the list as a picker registers
// itself under the Tag it gives the list before showing it. A Tag nobody registered receives
// nothing.
template <class Receiver>
class Receivers {
    using Table = QHash<int, Receiver*>;

public:
    // A dialog's registration for as long as it lives: made in its constructor, taken back when
    // it is destroyed (unless another receiver took the Tag meanwhile, or the list is gone).
    class Registration {
    public:
        Registration(Receivers& receivers, int tag, Receiver* receiver)
            : m_table(receivers.m_table), m_tag(tag), m_receiver(receiver)
        {
            receivers.set(tag, receiver);
        }
        ~Registration()
        {
            if (const std::shared_ptr<Table> table = m_table.lock(); table && table->value(m_tag) == m_receiver)
                table->remove(m_tag);
        }
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        std::weak_ptr<Table> m_table;
        int m_tag;
        Receiver* m_receiver;
    };

    // nullptr removes the receiver of the Tag.
    void set(int tag, Receiver* receiver)
    {
        if (receiver)
            m_table->insert(tag, receiver);
        else
            m_table->remove(tag);
    }
    Receiver* of(int tag) const { return m_table->value(tag, nullptr); }

private:
    std::shared_ptr<Table> m_table = std::make_shared<Table>();
};

}  // namespace ui
