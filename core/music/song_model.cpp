#include "music/song_model.h"

#include "common/file_io.h"
#include "music/music_archive.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>

namespace {

constexpr int kUnusedCell = -1;
// Operator cells 0..31 by the OPL2 layout.
constexpr int kCellChannel[32] = {0, 1, 2, 0, 1, 2, -1, -1, 3,  4,  5,  3,  4,  5,  -1, -1,
                                  6, 7, 8, 6, 7, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// Written where the stream needs an event but the song has none to offer: the frequency of
// channel 0 is not part of the music and not kept by the model.
constexpr uint8_t kFillerRegister = 0xA0;

bool isOperatorRegister(uint8_t reg) {
    uint8_t group = reg & 0xE0;
    return group == 0x20 || group == 0x40 || group == 0x60 || group == 0x80 || group == 0xE0;
}

uint32_t addTicks(uint32_t time, uint32_t delay) {
    uint64_t sum = uint64_t(time) + delay;
    return sum > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                      : uint32_t(sum);
}

struct ChannelState {
    uint16_t frequency = 0;
    uint8_t block = 0;
    bool keyOn = false;
};

} // namespace

int operatorChannel(uint8_t reg) {
    return kCellChannel[reg & 31];
}

ByteView SongModel::events() const {
    return ByteView(m_song).subspan(m_eventsOffset, m_eventsLength);
}

void SongModel::setSong(Bytes song) {
    m_song = std::move(song);
    const ImfSpan span = songEventSpan(m_song);
    m_eventsOffset = span.offset;
    m_eventsLength = span.length;
}

SongModel ParseSong(ByteView song) {
    SongModel model;
    model.m_song.assign(song.begin(), song.end());
    ImfSpan span = songEventSpan(model.m_song);
    model.m_eventsOffset = span.offset;
    model.m_eventsLength = span.length;
    ByteView events = model.events();

    std::array<ChannelState, 9> state{};
    uint32_t time = 0;
    auto startNote = [&](int channel) {
        Note note;
        note.frequency = state[size_t(channel)].frequency;
        note.block = state[size_t(channel)].block;
        note.start = time;
        model.m_notes[size_t(channel)].push_back(note);
    };
    auto cutNote = [&](int channel) -> Note& {
        Note& note = model.m_notes[size_t(channel)].back();
        note.endedByRetrigger = true;
        note.length = time - note.start;
        return note;
    };
    // A frequency or block write while the key is up belongs to the note that faded last.
    auto afterRelease = [&](int channel, uint8_t reg, uint8_t value) {
        std::vector<Note>& notes = model.m_notes[size_t(channel)];
        if (!notes.empty())
            notes.back().afterRelease.push_back({reg, value, time - notes.back().end()});
    };
    auto apply = [&](uint8_t reg, uint8_t value, size_t pos) {
        if (isOperatorRegister(reg)) {
            int channel = operatorChannel(reg);
            if (channel == kUnusedCell) {
                char text[80];
                std::snprintf(text, sizeof text, "illegal cell %i at time %u, offs %.8X\n",
                              reg & 31, time, unsigned(span.offset + pos));
                model.diagnostics.push_back(text);
            } else if (channel != 0) {
                model.m_generators[size_t(channel)].push_back({reg, value, time});
            }
        } else if (reg >= 0xA1 && reg <= 0xA8) {
            int channel = reg - 0xA0;
            ChannelState& ch = state[size_t(channel)];
            ch.frequency = uint16_t((ch.frequency & 0x300) | value);
            if (ch.keyOn) {
                cutNote(channel);
                startNote(channel);
            } else {
                afterRelease(channel, reg, value);
            }
        } else if (reg >= 0xB1 && reg <= 0xB8) {
            int channel = reg - 0xB0;
            ChannelState& ch = state[size_t(channel)];
            ch.frequency = uint16_t((ch.frequency & 0xFF) | ((value & 3) << 8));
            ch.block = (value >> 2) & 7;
            bool keyOn = value & 0x20;
            if (keyOn) {
                if (ch.keyOn) {
                    Note& cut = cutNote(channel);
                    if (cut.length != 0)
                        startNote(channel);
                    else
                        cut.endedByRetrigger = false; // still sounding: it stays the current note
                } else {
                    startNote(channel);
                }
                Note& current = model.m_notes[size_t(channel)].back();
                current.frequency = ch.frequency;
                current.block = ch.block;
            } else if (ch.keyOn) {
                Note& note = model.m_notes[size_t(channel)].back();
                note.length = time - note.start;
                // A release that also changed the pitch bends the fading sound.
                if (value != (((note.frequency >> 8) & 3) | ((note.block & 7) << 2)))
                    afterRelease(channel, reg, value);
            } else {
                afterRelease(channel, reg, value);
            }
            ch.keyOn = keyOn;
        } else if (reg >= 0xC1 && reg <= 0xC8) {
            model.m_generators[size_t(reg - 0xC0)].push_back({reg, value, time});
        } else if (reg != 0xA0 && reg != 0xB0 && reg != 0xC0) {
            model.m_misc.push_back({reg, value, time});
        }
    };

    for (size_t pos = 0; pos + 2 <= events.size(); pos += 4) {
        uint16_t delay = pos + 4 <= events.size() ? readU16At(events, pos + 2) : 0;
        // Without a length word the first event is the zero marker, not a register write.
        if (pos > 0 || span.offset > 0)
            apply(events[pos], events[pos + 1], pos);
        time = addTicks(time, delay);
    }
    model.totalTime = time;
    // What is written as the next note starts is written again by that note's own start.
    for (std::vector<Note>& notes : model.m_notes)
        for (size_t i = 0; i + 1 < notes.size(); ++i)
            std::erase_if(notes[i].afterRelease, [&](const RegisterWrite& write) {
                return uint64_t(notes[i].end()) + write.time >= notes[i + 1].start;
            });
    return model;
}

namespace {

struct TimedWrite {
    uint8_t reg;
    uint8_t value;
    uint32_t time;
};

// The 17 lists merged by time in the order of the music driver: miscellaneous writes, then
// the generators of channels 1..8, then their notes.
std::vector<TimedWrite> mergeLists(const SongModel& model, RebuildStyle style) {
    enum class Phase { Start, End, AfterRelease };
    struct NoteCursor {
        size_t index = 0;
        Phase phase = Phase::Start;
        size_t write = 0; // the next write after the release
    };
    std::array<size_t, 9> registerCursor{}; // 0 = miscellaneous, 1..8 = generators
    std::array<NoteCursor, 9> noteCursor{};
    std::array<int, 9> lastA, lastB;
    lastA.fill(-1);
    lastB.fill(-1);

    auto registerList = [&](int list) -> const std::vector<RegisterWrite>& {
        return list == 0 ? model.miscellaneous() : model.generators(list);
    };
    // A list that went out of order while editing is caught up at the current time rather than
    // running the clock backwards.
    auto nextRegisterTime = [&](int list, uint64_t now) -> std::optional<uint64_t> {
        const auto& writes = registerList(list);
        if (registerCursor[size_t(list)] >= writes.size())
            return std::nullopt;
        return std::max<uint64_t>(now, writes[registerCursor[size_t(list)]].time);
    };
    // Cut by the next note as it was played: the key stays down.
    auto cutByNext = [&](const std::vector<Note>& notes, size_t index) {
        return style == RebuildStyle::AsPlayed && notes[index].endedByRetrigger &&
               index + 1 < notes.size() && notes[index + 1].start == notes[index].end();
    };
    auto afterReleaseTime = [](const Note& note, size_t write) {
        return uint64_t(note.start) + note.length + note.afterRelease[write].time;
    };
    // Past the writes after a release that are not to be written: all of them in "Update IMF",
    // and those an edit has moved into the next note.
    auto settle = [&](int channel) {
        const auto& notes = model.notes(channel);
        NoteCursor& cursor = noteCursor[size_t(channel)];
        if (cursor.phase != Phase::AfterRelease || cursor.index >= notes.size())
            return;
        const Note& note = notes[cursor.index];
        const bool more = style == RebuildStyle::AsPlayed &&
                          cursor.write < note.afterRelease.size() &&
                          (cursor.index + 1 == notes.size() ||
                           afterReleaseTime(note, cursor.write) < notes[cursor.index + 1].start);
        if (!more)
            cursor = {cursor.index + 1, Phase::Start, 0};
    };
    auto nextNoteTime = [&](int channel, uint64_t now) -> std::optional<uint64_t> {
        const auto& notes = model.notes(channel);
        NoteCursor cursor = noteCursor[size_t(channel)];
        if (cursor.index >= notes.size())
            return std::nullopt;
        const Note& note = notes[cursor.index];
        uint64_t time = note.start;
        if (cursor.phase == Phase::End)
            time = uint64_t(note.start) + note.length;
        else if (cursor.phase == Phase::AfterRelease)
            time = afterReleaseTime(note, cursor.write);
        return std::max<uint64_t>(now, time);
    };

    std::vector<TimedWrite> out;
    auto write = [&](uint8_t reg, uint8_t value, uint64_t time) {
        out.push_back({reg, value, uint32_t(std::min<uint64_t>(time, UINT32_MAX))});
    };
    auto writeIfChanged = [&](std::array<int, 9>& last, int channel, uint8_t reg, uint8_t value,
                              uint64_t time) {
        if (last[size_t(channel)] == value)
            return false;
        last[size_t(channel)] = value;
        write(reg, value, time);
        return true;
    };

    uint64_t now = 0;
    while (true) {
        for (int list = 0; list <= kLastSongChannel; ++list) {
            const auto& writes = registerList(list);
            while (nextRegisterTime(list, now) == now) {
                const RegisterWrite& entry = writes[registerCursor[size_t(list)]++];
                write(entry.reg, entry.value, now);
            }
        }
        for (int channel = kFirstSongChannel; channel <= kLastSongChannel; ++channel) {
            const auto& notes = model.notes(channel);
            NoteCursor& cursor = noteCursor[size_t(channel)];
            while (nextNoteTime(channel, now) == now) {
                const Note& note = notes[cursor.index];
                uint8_t high = uint8_t(((note.frequency >> 8) & 3) | ((note.block & 7) << 2));
                switch (cursor.phase) {
                case Phase::Start: {
                    const uint8_t low = uint8_t(note.frequency & 0xFF);
                    // A note cut by this one was cut by a write while its key was down. Only a
                    // frequency write cuts a note of no length, and only a write cuts at all:
                    // when nothing else would be written, the frequency is written again.
                    bool writeAgain = false;
                    if (cursor.index > 0 && cutByNext(notes, cursor.index - 1)) {
                        const bool keyWriteCuts = lastB[size_t(channel)] != (high | 0x20) &&
                                                  notes[cursor.index - 1].length != 0;
                        writeAgain = lastA[size_t(channel)] == low && !keyWriteCuts;
                    }
                    if (writeAgain)
                        write(uint8_t(0xA0 + channel), low, now);
                    else
                        writeIfChanged(lastA, channel, uint8_t(0xA0 + channel), low, now);
                    writeIfChanged(lastB, channel, uint8_t(0xB0 + channel), high | 0x20, now);
                    if (note.length != 0) {
                        cursor.phase = Phase::End;
                        break;
                    }
                    // Only the last note may still be held; an earlier one without length was
                    // released at once, or it would sound on into the next.
                    const bool held = cursor.index + 1 == notes.size() && note.afterRelease.empty();
                    if (held || cutByNext(notes, cursor.index)) {
                        cursor = {cursor.index + 1, Phase::Start, 0};
                        break;
                    }
                    writeIfChanged(lastB, channel, uint8_t(0xB0 + channel), high, now);
                    cursor.phase = Phase::AfterRelease;
                    cursor.write = 0;
                    break;
                }
                case Phase::End:
                    if (!cutByNext(notes, cursor.index))
                        writeIfChanged(lastB, channel, uint8_t(0xB0 + channel), high, now);
                    cursor.phase = Phase::AfterRelease;
                    cursor.write = 0;
                    break;
                case Phase::AfterRelease: {
                    // Written even when it repeats a value, as it was played.
                    const RegisterWrite& entry = note.afterRelease[cursor.write++];
                    (entry.reg >= 0xB0 ? lastB : lastA)[size_t(channel)] = entry.value;
                    write(entry.reg, entry.value, now);
                    break;
                }
                }
                settle(channel);
            }
        }
        std::optional<uint64_t> next;
        for (int list = 0; list <= kLastSongChannel; ++list)
            if (auto time = nextRegisterTime(list, now); time && (!next || *time < *next))
                next = time;
        for (int channel = kFirstSongChannel; channel <= kLastSongChannel; ++channel)
            if (auto time = nextNoteTime(channel, now); time && (!next || *time < *next))
                next = time;
        if (!next)
            break;
        now = *next;
    }
    return out;
}

void appendEvent(Bytes& out, uint8_t reg, uint8_t value, uint16_t delay) {
    ByteWriter writer(out);
    writer.u8(reg);
    writer.u8(value);
    writer.u16(delay);
}

} // namespace

Bytes buildImfSong(const SongModel& model, RebuildStyle style) {
    std::vector<TimedWrite> writes = mergeLists(model, style);
    if (writes.empty() && model.totalTime > 0)
        writes.push_back({kFillerRegister, 0, 0});
    // A song whose first entry comes later needs an event at tick 0 to carry the wait.
    if (!writes.empty() && writes.front().time > 0)
        writes.insert(writes.begin(), TimedWrite{kFillerRegister, 0, 0});

    Bytes events;
    events.reserve(writes.size() * 4 + 64);
    for (size_t i = 0; i < writes.size(); ++i) {
        uint32_t until =
            i + 1 < writes.size() ? writes[i + 1].time : std::max(writes[i].time, model.totalTime);
        uint32_t wait = until - writes[i].time;
        // A delay holds 16 bits; longer waits continue on filler events.
        uint16_t delay = uint16_t(std::min<uint32_t>(wait, 0xFFFF));
        appendEvent(events, writes[i].reg, writes[i].value, delay);
        for (wait -= delay; wait > 0; wait -= delay) {
            delay = uint16_t(std::min<uint32_t>(wait, 0xFFFF));
            appendEvent(events, kFillerRegister, 0, delay);
        }
    }

    Bytes song;
    if (events.size() <= kMaxImfLengthWord) {
        song.reserve(events.size() + 2);
        ByteWriter(song).u16(uint16_t(events.size()));
    } else {
        // Too long for a length word: the zero event marks a song of events alone.
        song.reserve(events.size() + 4);
        appendEvent(song, 0, 0, 0);
    }
    song.insert(song.end(), events.begin(), events.end());
    return song;
}

bool RebuildImf(SongModel& model, Prompter& prompter, const std::filesystem::path& folder) {
    Bytes song = buildImfSong(model);
    model = ParseSong(song);
    std::filesystem::path path = folder / "test.imf";
    if (!writeWholeFile(path, song)) {
        prompter.tell("Cannot Open", path.string(), PromptIcon::Exclamation);
        return false;
    }
    return true;
}

bool RebuildImf(SongModel& model, Prompter& prompter) {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::current_path(error);
    return RebuildImf(model, prompter, error ? std::filesystem::path(".") : folder);
}

std::string songLengthText(uint32_t totalTicks, size_t songBytes) {
    uint32_t seconds = totalTicks / kImfTicksPerSecond;
    char text[96];
    std::snprintf(text, sizeof text, "Song length: %i:%.2i mins (%i bytes)", int(seconds / 60),
                  int(seconds % 60), int(songBytes));
    return text;
}
