#pragma once
// The songs as the editor holds them while they are edited. Each song slot keeps its chunk (as
// read, or imported), the model the Music page edits (parsed the first time it is shown, kept
// while other songs are shown) and how many edits of its notes are applied. A save writes an
// unedited song as its chunk, byte for byte, and an edited one rebuilt from its model.

#include "common/signal.h"
#include "music/music_archive.h"
#include "music/song_model.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class SongEdits {
public:
    explicit SongEdits(MusicArchive& archive) : m_archive(archive) {}
    SongEdits(const SongEdits&) = delete;
    SongEdits& operator=(const SongEdits&) = delete;

    const MusicArchive& archive() const { return m_archive; }
    size_t songCount() const { return m_archive.songCount(); }

    // Forgets every model and edit (after a load).
    void reset();

    // The song's model, parsed from its chunk when first asked for.
    SongModel& model(size_t song);
    bool edited(size_t song) const;
    bool anyEdited() const;
    // The note commands count their edits: +1 when applied, -1 when reverted.
    void countEdit(size_t song, int step);

    // Everything a song slot holds; an import swaps it in and an undo swaps it back.
    struct Slot {
        Bytes chunk;
        std::unique_ptr<SongModel> model; // null: parsed again when asked for
        int edits = 0;
    };
    Slot swapSlot(size_t song, Slot slot);

    // The bytes a save writes for the song: its chunk while unedited, else the model rebuilt,
    // behind its length word, with what the chunk kept behind its events (the song's name).
    // Nothing, with *error, when the rebuilt events do not fit behind a length word.
    std::optional<Bytes> chunkToSave(size_t song, std::string* error) const;
    // The same for every song; nothing after the first that fails.
    std::optional<std::vector<Bytes>> chunksToSave(std::string* error) const;

    // A song's notes or chunk changed (an edit, an undo, a redo, an import).
    Signal<size_t> songChanged;

private:
    void grow();

    MusicArchive& m_archive;
    std::vector<std::unique_ptr<SongModel>> m_models;
    std::vector<int> m_edits;
};
