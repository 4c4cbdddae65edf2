/*
 * Keeps, for each song of the archive, a lazily parsed model and a count of applied edits, and
 * turns them back into chunk bytes for a save. Each call that indexes the per-song vectors runs
 * grow() first, since the archive may hold more songs than the vectors do. swapSlot moves chunk,
 * model and count in and out together, then signals the change.
 */
#include "music/song_edits.h"

#include "music/music_text.h"

#include <algorithm>

void SongEdits::reset() {
    m_models.clear();
    m_edits.clear();
}

void SongEdits::grow() {
    // Vectors only grow; new slots get a null model and an edit count of 0.
    if (m_models.size() < m_archive.songCount()) {
        m_models.resize(m_archive.songCount());
        m_edits.resize(m_archive.songCount(), 0);
    }
}

SongModel& SongEdits::model(size_t song) {
    grow();
    std::unique_ptr<SongModel>& model = m_models.at(song);
    // Parsed once; later calls return the same object until reset or swapSlot replaces it.
    if (!model)
        model = std::make_unique<SongModel>(ParseSong(m_archive.song(song)));
    return *model;
}

bool SongEdits::edited(size_t song) const {
    return song < m_edits.size() && m_edits[song] != 0;
}

bool SongEdits::anyEdited() const {
    return std::any_of(m_edits.begin(), m_edits.end(), [](int edits) { return edits != 0; });
}

void SongEdits::countEdit(size_t song, int step) {
    grow();
    m_edits.at(song) += step;
}

SongEdits::Slot SongEdits::swapSlot(size_t song, Slot slot) {
    grow();
    ByteView current = m_archive.song(song);
    Slot old{Bytes(current.begin(), current.end()), std::move(m_models.at(song)), m_edits.at(song)};
    m_archive.setSong(song, std::move(slot.chunk));
    m_models.at(song) = std::move(slot.model);
    m_edits.at(song) = slot.edits;
    songChanged.notify(song);
    return old;
}

std::optional<Bytes> SongEdits::chunkToSave(size_t song, std::string* error) const {
    ByteView chunk = m_archive.song(song);
    // edited() is false past m_edits, so the at() is never reached for a song the vectors lack; an
    // edited slot without a model saves its chunk unchanged.
    if (!edited(song) || !m_models.at(song))
        return Bytes(chunk.begin(), chunk.end());
    Bytes rebuilt = buildImfSong(*m_models[song], RebuildStyle::AsPlayed);
    const size_t events = rebuilt.size() - 2;
    // buildImfSong writes a zero event instead of a length word when events exceed 65532 bytes, so
    // the word then differs from size minus 2.
    if (readU16At(rebuilt, 0) != events) {
        if (error)
            *error = musicText("Song %zu has grown to %zu bytes of events; at most 65532 fit "
                               "behind the length word a song in AUDIOT needs.",
                               song + 1, rebuilt.size() - 4);
        return std::nullopt;
    }
    const ImfSpan span = songEventSpan(chunk);
    // Only a chunk with a length word keeps trailing bytes past its events; those are appended
    // after the rebuilt ones.
    if (span.offset == 2)
        rebuilt.insert(rebuilt.end(), chunk.begin() + ptrdiff_t(span.offset + span.length),
                       chunk.end());
    return rebuilt;
}

std::optional<std::vector<Bytes>> SongEdits::chunksToSave(std::string* error) const {
    std::vector<Bytes> chunks;
    chunks.reserve(m_archive.songCount());
    for (size_t song = 0; song < m_archive.songCount(); ++song) {
        std::optional<Bytes> chunk = chunkToSave(song, error);
        if (!chunk)
            return std::nullopt;
        chunks.push_back(std::move(*chunk));
    }
    return chunks;
}
