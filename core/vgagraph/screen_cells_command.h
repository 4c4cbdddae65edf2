#pragma once
// One edit of a text screen as one undo step: the cell bytes it changed, with the values before
// and after. A pen stroke's pieces merge into one step.

#include "undo/undo_command.h"
#include "vgagraph/screen_tools.h"

#include <string>
#include <vector>

class ScreenCellsCommand : public UndoCommand {
public:
    // Keeps the bytes of screen `screen` that differ between before and after; applying writes
    // `after` there.
    ScreenCellsCommand(std::vector<TextScreen>& screens, int screen, std::string name,
                       const ScreenCells& before, const ScreenCells& after, int mergeId = -1);

    void apply() override { write(true); }
    void revert() override { write(false); }
    std::string name() const override { return m_name; }
    int mergeId() const override { return m_mergeId; }
    bool mergeWith(const UndoCommand& next) override;
    bool empty() const override { return m_changes.empty(); }

    int screen() const { return m_screen; }
    size_t changedBytes() const { return m_changes.size(); }

private:
    struct Change {
        uint16_t offset;
        uint8_t before;
        uint8_t after;
    };
    void write(bool after);

    std::vector<TextScreen>& m_screens;
    int m_screen;
    std::string m_name;
    int m_mergeId;
    std::vector<Change> m_changes; // by offset
};
