#pragma once
// An edit that knows how to apply and revert itself on the document it was made for. It keeps
// what it touched and the values it found there, never a copy of the whole document.

#include <memory>
#include <string>
#include <vector>

class UndoCommand {
public:
    virtual ~UndoCommand() = default;

    // Does the edit again after an undo (and the first time, unless it was pushed as applied).
    virtual void apply() = 0;
    // Puts back what apply() changed.
    virtual void revert() = 0;
    // Shown in the history ("Pen", "Fill", "Insert map").
    virtual std::string name() const = 0;

    // Commands with the same id >= 0 may merge into one step (pieces of one gesture).
    virtual int mergeId() const { return -1; }
    // Takes `next` (already applied) into this command; false keeps them two steps.
    virtual bool mergeWith(const UndoCommand& next) { return false; }
    // A command that changed nothing is dropped instead of becoming a step.
    virtual bool empty() const { return false; }
};

// Several commands as one step: applied in order, reverted in reverse order.
class CompoundCommand : public UndoCommand {
public:
    explicit CompoundCommand(std::string name) : m_name(std::move(name)) {}

    void add(std::unique_ptr<UndoCommand> command) { m_children.push_back(std::move(command)); }
    size_t childCount() const { return m_children.size(); }

    void apply() override {
        for (auto& child : m_children)
            child->apply();
    }
    void revert() override {
        for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
            (*it)->revert();
    }
    std::string name() const override { return m_name; }
    bool empty() const override {
        for (const auto& child : m_children)
            if (!child->empty())
                return false;
        return true;
    }

private:
    std::string m_name;
    std::vector<std::unique_ptr<UndoCommand>> m_children;
};
