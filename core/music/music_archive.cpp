/*
 * Splits AUDIOT into the chunks AUDIOHED lists, picks out the ones that look like songs, and loads
 * copies of them into a MusicArchive together with both files' bytes and paths. audioChunks()
 * keeps one entry per listed chunk, empty where the offsets are unusable, so chunk numbers stay
 * those of the header; isSongChunk() and songEventSpan() read a chunk with or without a length
 * word.
 */
#include "music/music_archive.h"

#include "common/file_io.h"
#include "music/music_text.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>

namespace {

const char* const kLoadTitle = "CTessarandDlg::LoadMusic()";

constexpr size_t kMinSongChunk = 62;
constexpr int kTestedWords = 30;
constexpr int kBadWordLimit = 15;

} // namespace

ImfSpan songEventSpan(ByteView song) {
    if (song.size() < 2)
        return {};
    // A length word of 0 means no word at all and the events are the whole chunk; otherwise the
    // length is capped by what follows, so a 100-byte chunk claiming 200 gives offset 2, length
    // 98.
    size_t length = readU16At(song, 0);
    if (length == 0)
        return {0, song.size()};
    return {2, std::min(length, song.size() - 2)};
}

ByteView songEvents(ByteView song) {
    ImfSpan span = songEventSpan(song);
    return song.subspan(span.offset, span.length);
}

bool isSongChunk(ByteView chunk) {
    if (chunk.size() < kMinSongChunk)
        return false;
    ByteReader reader(chunk);
    // First word 0 means events start at byte 0, so the reader goes back; otherwise testing starts
    // after the length word.
    if (reader.u16() == 0)
        reader.seek(0);
    int bad = 0;
    // Up to 14 of the first 30 words may be zero or have a high word set; the 15th such word
    // rejects the chunk, and so does running out of bytes before 30 words.
    for (int word = 0; word < kTestedWords; ++word) {
        if (reader.remaining() < 4)
            return false; // a song has more than this; never read into the next chunk
        uint32_t event = reader.u32();
        // A zero word, or one with a delay, is unlikely in the opening events of a song.
        if (event == 0 || event > 0xFFFF)
            if (++bad >= kBadWordLimit)
                return false;
    }
    return true;
}

std::vector<ByteView> audioChunks(ByteView header, ByteView audio) {
    std::vector<ByteView> chunks;
    // AUDIOHED is read as 32-bit offsets, chunk i running from offset i to offset i + 1, so n
    // offsets give n - 1 chunks; a trailing partial offset is ignored.
    size_t offsets = header.size() / 4;
    if (offsets < 2)
        return chunks;
    chunks.reserve(offsets - 1);
    for (size_t i = 0; i + 1 < offsets; ++i) {
        uint32_t start = readU32At(header, i * 4);
        uint32_t end = readU32At(header, i * 4 + 4);
        // A pair that runs backwards or past AUDIOT gives an empty view in its place, keeping
        // later indices right: offsets 0, 100, 250 with 200 bytes of audio give [0, 100) and an
        // empty chunk.
        if (start > end || end > audio.size())
            chunks.emplace_back();
        else
            chunks.push_back(audio.subspan(start, end - start));
    }
    return chunks;
}

void MusicArchive::setSong(size_t index, Bytes chunk) {
    // at() throws for an index outside either list.
    m_songSizes.at(index) = uint32_t(chunk.size());
    m_songs.at(index) = std::move(chunk);
}

void MusicArchive::clear() {
    m_songs.clear();
    m_songSizes.clear();
    m_songChunks.clear();
    m_headerBytes.clear();
    m_audioBytes.clear();
    m_loaded = false;
    m_complete = true;
    m_audioData = {};
    m_audioHeader = {};
}

bool LoadMusic(MusicArchive& archive, const GameFilePath& audioData, Prompter& prompter) {
    // Cleared first, and again by fail(), so a failed load leaves an empty archive rather than a
    // partial one.
    archive.clear();
    auto fail = [&](const std::string& title, const std::string& text) {
        prompter.tell(title, text, PromptIcon::Exclamation);
        archive.clear();
        return false;
    };

    GameFilePath audioHeader = audioData.sibling("AUDIOHED");
    std::optional<Bytes> header = readWholeFile(audioHeader.fullPath());
    if (!header)
        return fail("CTessarandDlg::OnLoadMusic(): Unable to open audio head file:",
                    audioHeader.fullPath().string());
    std::optional<Bytes> audio = readWholeFile(audioData.fullPath());
    if (!audio)
        return fail("CTessarandDlg::OnLoadMusic(): Unable to open audio file:",
                    audioData.fullPath().string());

    std::vector<ByteView> chunks = audioChunks(*header, *audio);
    int unreadable = 0;
    // Repeats audioChunks()' test to count the chunks it replaced with empty views.
    for (size_t i = 0; i + 1 < header->size() / 4; ++i) {
        const uint32_t start = readU32At(*header, i * 4), end = readU32At(*header, i * 4 + 4);
        unreadable += start > end || end > audio->size();
    }
    // Songs are counted first so each list can be reserved once, each reserve with its own
    // message.
    size_t songs = 0;
    for (ByteView chunk : chunks)
        if (isSongChunk(chunk))
            ++songs;
    if (songs == 0)
        return fail(kLoadTitle, "Unable to find first song!");

    try {
        archive.m_songs.reserve(songs);
    } catch (const std::bad_alloc&) {
        return fail(kLoadTitle, "Unable to allocate memory for music array!");
    }
    try {
        archive.m_songSizes.reserve(songs);
    } catch (const std::bad_alloc&) {
        return fail(kLoadTitle, "Unable to allocate memory for music lengths!");
    }
    try {
        archive.m_songChunks.reserve(songs);
    } catch (const std::bad_alloc&) {
        return fail(kLoadTitle, "Unable to allocate memory for music chunk list!");
    }

    for (size_t i = 0; i < chunks.size(); ++i) {
        if (!isSongChunk(chunks[i]))
            continue;
        // Songs are numbered from 1 in the order their chunks appear; m_songChunks keeps each
        // one's chunk index.
        int number = int(archive.m_songs.size()) + 1;
        try {
            archive.m_songs.emplace_back(chunks[i].begin(), chunks[i].end());
        } catch (const std::bad_alloc&) {
            return fail(kLoadTitle, musicText("Unable to allocate memory for song %i (chunk %i, %i "
                                              "bytes)!",
                                              number, int(i), int(chunks[i].size())));
        }
        archive.m_songSizes.push_back(uint32_t(chunks[i].size()));
        archive.m_songChunks.push_back(uint32_t(i));
    }
    if (archive.m_songs.size() < songs)
        return fail(kLoadTitle, "Didn't find next song!");

    archive.m_audioData = audioData;
    archive.m_audioHeader = audioHeader;
    archive.m_headerBytes = std::move(*header);
    archive.m_audioBytes = std::move(*audio);
    archive.m_loaded = true;
    // Unreadable chunks do not fail the load: it returns true, but marks the archive incomplete
    // after telling the user.
    if (unreadable > 0) {
        archive.m_complete = false;
        prompter.tell(
            kLoadTitle,
            musicText("%i chunk(s) that AUDIOHED lists lie beyond the end of AUDIOT or run "
                      "backwards; any songs among them were left out.",
                      unreadable, 0, 0),
            PromptIcon::Exclamation);
    }
    return true;
}
