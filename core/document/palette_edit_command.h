#pragma once
// A change of the current palette made on the Palette page, as one step of the palette history:
// the entries it changed with their colours before and after. Pieces of one gesture (a slider
// dragged, a colour typed) share a merge id and become one step.

#include "image/palette.h"
#include "undo/undo_command.h"

#include <map>
#include <string>

class Document;

class PaletteEditCommand : public UndoCommand {
public:
    // Records the difference between the document's palette now and `after`; nothing is
    // changed until apply().
    PaletteEditCommand(Document& document, const Palette& after, std::string name,
                       int mergeId = -1);

    void apply() override;
    void revert() override;
    std::string name() const override { return m_name; }
    int mergeId() const override { return m_mergeId; }
    bool mergeWith(const UndoCommand& next) override;
    bool empty() const override { return m_entries.empty(); }

    size_t changedEntries() const { return m_entries.size(); }

private:
    struct Change {
        Rgb before, after;
    };
    void write(bool after);

    Document& m_doc;
    std::string m_name;
    int m_mergeId;
    std::map<size_t, Change> m_entries;
};
