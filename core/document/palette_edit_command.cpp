/*
 * Keeps only the palette entries that differ, as a map from index to a before/after pair. On apply
 * or revert it shows a changed copy of the current palette. A merge folds later edits in: new
 * entries are added, an entry returned to its starting colour is dropped, and the others take the
 * later colour.
 */
#include "document/palette_edit_command.h"

#include "document/document.h"

PaletteEditCommand::PaletteEditCommand(Document& document, const Palette& after, std::string name,
                                       int mergeId)
    : m_doc(document), m_name(std::move(name)), m_mergeId(mergeId) {
    for (size_t i = 0; i < 256; ++i)
        if (document.palette[i] != after[i])
            m_entries[i] = {document.palette[i], after[i]};
}

void PaletteEditCommand::write(bool after) {
    // Entries that were never recorded keep whatever the document's palette holds now.
    Palette palette = m_doc.palette;
    for (const auto& [index, change] : m_entries)
        palette[index] = after ? change.after : change.before;
    m_doc.showPalette(palette);
}

void PaletteEditCommand::apply() {
    write(true);
}

void PaletteEditCommand::revert() {
    write(false);
}

bool PaletteEditCommand::mergeWith(const UndoCommand& next) {
    const auto* other = dynamic_cast<const PaletteEditCommand*>(&next);
    if (!other)
        return false;
    for (const auto& [index, change] : other->m_entries) {
        auto it = m_entries.find(index);
        if (it == m_entries.end())
            m_entries[index] = change;
        else if (change.after == it->second.before)
            m_entries.erase(it); // back where the gesture started
        else
            it->second.after = change.after;
    }
    return true;
}
