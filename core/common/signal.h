#pragma once
// A list of callbacks to tell about a change, for core objects that the UI watches. Qt-free;
// the UI forwards what it needs into Qt signals.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

template <class... Args> class Signal {
public:
    using Slot = std::function<void(Args...)>;

    // Returns a number that disconnect() takes.
    size_t connect(Slot slot) {
        m_slots.push_back({++m_lastId, std::move(slot)});
        return m_lastId;
    }
    void disconnect(size_t id) {
        for (auto& entry : m_slots)
            if (entry.id == id)
                entry.slot = nullptr;
    }
    // Not "emit": Qt takes that word for a macro.
    void notify(Args... args) const {
        // Slots connected while emitting are not called this time.
        const size_t count = m_slots.size();
        for (size_t i = 0; i < count; ++i)
            if (Slot slot = m_slots[i].slot) // a copy: the slot may connect others
                slot(args...);
    }
    void operator()(Args... args) const { notify(args...); }

private:
    struct Entry {
        size_t id;
        Slot slot;
    };
    std::vector<Entry> m_slots;
    size_t m_lastId = 0;
};

// Connections that end with their owner: a window that watches the document disconnects when it
// goes (the signals must outlive it).
class SignalConnections {
public:
    SignalConnections() = default;
    SignalConnections(const SignalConnections&) = delete;
    SignalConnections& operator=(const SignalConnections&) = delete;
    ~SignalConnections() {
        for (auto& disconnect : m_disconnects)
            disconnect();
    }

    template <class... Args, class Slot> void connect(Signal<Args...>& signal, Slot slot) {
        const size_t id = signal.connect(std::move(slot));
        m_disconnects.push_back([&signal, id] { signal.disconnect(id); });
    }

private:
    std::vector<std::function<void()>> m_disconnects;
};
