/*
 * Undo commands of the Music page, working on a SongEdits. NoteListCommand swaps one run of a
 * channel's notes, starting at m_first, between its before and after contents; each step reports
 * to SongEdits through countEdit and songChanged. ImportSongCommand swaps a whole slot's state in
 * and out.
 */
#include "music/note_commands.h"

#include <algorithm>

NoteListCommand::NoteListCommand(SongEdits& songs, size_t song, int channel, size_t first,
                                 std::vector<Note> before, std::vector<Note> after,
                                 std::string name)
    : m_songs(songs), m_song(song), m_channel(channel), m_first(first), m_before(std::move(before)),
      m_after(std::move(after)), m_name(std::move(name)) {}

std::unique_ptr<NoteListCommand> NoteListCommand::between(SongEdits& songs, size_t song,
                                                          int channel,
                                                          const std::vector<Note>& before,
                                                          const std::vector<Note>& after,
                                                          std::string name) {
    // The common start and end of the two lists are trimmed. Before {A, B, C, D} and after {A, X,
    // D} give head 1 and tail 1, so first is 1, before is {B, C} and after is {X}. The tail stops
    // at shorter - head so that no note counts twice: {A, A} to {A} gives head 1, tail 0, before
    // {A}, after {}.
    const size_t shorter = std::min(before.size(), after.size());
    size_t head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    if (head == before.size() && head == after.size())
        return nullptr;
    size_t tail = 0;
    while (tail < shorter - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return std::make_unique<NoteListCommand>(
        songs, song, channel, head,
        std::vector<Note>(before.begin() + ptrdiff_t(head), before.end() - ptrdiff_t(tail)),
        std::vector<Note>(after.begin() + ptrdiff_t(head), after.end() - ptrdiff_t(tail)),
        std::move(name));
}

void NoteListCommand::replace(const std::vector<Note>& out, const std::vector<Note>& in, int step) {
    std::vector<Note>& notes = m_songs.model(m_song).notes(m_channel);
    // The history is linear, so the run is where it was left; never cut past the list's end.
    const size_t first = std::min(m_first, notes.size());
    const size_t count = std::min(out.size(), notes.size() - first);
    notes.erase(notes.begin() + ptrdiff_t(first), notes.begin() + ptrdiff_t(first + count));
    notes.insert(notes.begin() + ptrdiff_t(first), in.begin(), in.end());
    // step is +1 on apply and -1 on revert.
    m_songs.countEdit(m_song, step);
    m_songs.songChanged.notify(m_song);
}

void NoteListCommand::apply() {
    replace(m_before, m_after, +1);
}

void NoteListCommand::revert() {
    replace(m_after, m_before, -1);
}

ImportSongCommand::ImportSongCommand(SongEdits& songs, size_t song, Bytes chunk)
    : m_songs(songs), m_song(song) {
    m_other.chunk = std::move(chunk);
}

void ImportSongCommand::apply() {
    // Swaps the held state with the slot's. The first apply puts the imported chunk in and keeps
    // what the slot had; revert runs the same swap, which puts that back.
    m_other = m_songs.swapSlot(m_song, std::move(m_other));
}
