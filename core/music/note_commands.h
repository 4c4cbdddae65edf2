#pragma once
// The undoable edits of the Music page. A drag of a note is one step: it keeps only the run of
// notes of its channel that it changed, as they were and as they became. An import of an ".imf"
// file into a song slot is one step that keeps the slot's previous chunk, model and edits.

#include "music/song_edits.h"
#include "undo/undo_command.h"

#include <memory>
#include <string>
#include <vector>

class NoteListCommand : public UndoCommand {
public:
    NoteListCommand(SongEdits& songs, size_t song, int channel, size_t first,
                    std::vector<Note> before, std::vector<Note> after, std::string name);

    // The edit that turns the channel's notes `before` into `after`, keeping only the changed
    // middle of the list; null when nothing changed.
    static std::unique_ptr<NoteListCommand> between(SongEdits& songs, size_t song, int channel,
                                                    const std::vector<Note>& before,
                                                    const std::vector<Note>& after,
                                                    std::string name);

    void apply() override;
    void revert() override;
    std::string name() const override { return m_name; }

    size_t song() const { return m_song; }
    int channel() const { return m_channel; }
    size_t first() const { return m_first; }
    const std::vector<Note>& before() const { return m_before; }
    const std::vector<Note>& after() const { return m_after; }

private:
    void replace(const std::vector<Note>& out, const std::vector<Note>& in, int step);

    SongEdits& m_songs;
    size_t m_song;
    int m_channel;
    size_t m_first;
    std::vector<Note> m_before;
    std::vector<Note> m_after;
    std::string m_name;
};

class ImportSongCommand : public UndoCommand {
public:
    // chunk: a song chunk checked by songChunkFromImfFile().
    ImportSongCommand(SongEdits& songs, size_t song, Bytes chunk);

    void apply() override;
    void revert() override { apply(); }
    std::string name() const override { return "Import song"; }

private:
    SongEdits& m_songs;
    size_t m_song;
    SongEdits::Slot m_other; // the slot's state that is not in it now
};
