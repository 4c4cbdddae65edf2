#include "imf_fixture.h"
#include "imf_sequencer.h"
#include "music/music_archive.h"
#include "music/song_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace {

using imf::Event;

// Channel 1: a note, then frequency and block writes while its key is up (the last of them as
// the next note starts), then a second note. Channel 2: a note cut by a key-on in another block.
Bytes fixture() {
    return imf::withLengthWord(imf::join(imf::sineInstrument(1), {{0xA1, 0x44, 0},
                                                                  {0xB1, 0x32, 0},
                                                                  {0xA2, 0x44, 0},
                                                                  {0xB2, 0x32, 200},
                                                                  {0xB2, 0x36, 150},
                                                                  {0xB1, 0x12, 10},
                                                                  {0xA1, 0x80, 5},
                                                                  {0xB1, 0x11, 35},
                                                                  {0xA1, 0x90, 0},
                                                                  {0xB1, 0x32, 100},
                                                                  {0xB1, 0x12, 0},
                                                                  {0xB2, 0x16, 0}}));
}

// The register writes of an IMF stream by the tick they fall on.
std::multimap<uint32_t, std::pair<int, int>> writesByTick(ByteView events) {
    std::multimap<uint32_t, std::pair<int, int>> out;
    uint32_t tick = 0;
    for (size_t i = 0; i + 4 <= events.size(); i += 4) {
        out.insert({tick, {events[i], events[i + 1]}});
        tick += readU16At(events, i + 2);
    }
    return out;
}

TEST(SongRebuild, WritesWhileTheKeyIsUpBelongToTheNoteBefore) {
    SongModel model = ParseSong(fixture());
    ASSERT_EQ(model.notes(1).size(), 2u);
    EXPECT_EQ(model.notes(1)[0].end(), 350u);
    // Counted from the note's end; the one at the next note's start is that note's own.
    EXPECT_EQ(model.notes(1)[0].afterRelease,
              (std::vector<RegisterWrite>{{0xA1, 0x80, 10}, {0xB1, 0x11, 15}}));
    EXPECT_TRUE(model.notes(1)[1].afterRelease.empty());
    ASSERT_EQ(model.notes(2).size(), 2u);
    EXPECT_TRUE(model.notes(2)[0].endedByRetrigger);
}

TEST(SongRebuild, AsPlayedSoundsTheSameAndUpdateImfDoesNot) {
    const Bytes song = fixture();
    SongModel model = ParseSong(song);
    const Bytes asPlayed = buildImfSong(model, RebuildStyle::AsPlayed);
    const Bytes updated = buildImfSong(model, RebuildStyle::UpdateImf);
    EXPECT_EQ(ParseSong(asPlayed).notes(1), model.notes(1));
    EXPECT_EQ(ParseSong(asPlayed).notes(2), model.notes(2));
    EXPECT_TRUE(renderImf(songEvents(song)) == renderImf(songEvents(asPlayed)));

    auto played = writesByTick(songEvents(asPlayed));
    auto update = writesByTick(songEvents(updated));
    auto has = [](const auto& writes, uint32_t tick, int reg, int value) {
        auto [from, to] = writes.equal_range(tick);
        return std::any_of(from, to, [&](const auto& w) {
            return w.second == std::pair{reg, value};
        });
    };
    EXPECT_TRUE(has(played, 360, 0xA1, 0x80));
    EXPECT_TRUE(has(played, 365, 0xB1, 0x11));
    EXPECT_FALSE(has(update, 360, 0xA1, 0x80));
    // The cut note of channel 2 keeps its key down as played; "Update IMF" releases it first.
    EXPECT_FALSE(has(played, 200, 0xB2, 0x12));
    EXPECT_TRUE(has(update, 200, 0xB2, 0x12));

    // Moved, a note takes its writes along; moved over them, the next note drops them.
    model.notes(1)[0].start = 20;
    played = writesByTick(songEvents(buildImfSong(model, RebuildStyle::AsPlayed)));
    EXPECT_TRUE(has(played, 380, 0xA1, 0x80));
    EXPECT_TRUE(has(played, 385, 0xB1, 0x11));
    model.notes(1)[1].start = 375;
    played = writesByTick(songEvents(buildImfSong(model, RebuildStyle::AsPlayed)));
    EXPECT_FALSE(has(played, 380, 0xA1, 0x80));
    EXPECT_EQ(std::count_if(played.begin(), played.end(),
                            [](const auto& w) {
                                return w.second == std::pair{0xB1, 0x11};
                            }),
              0);
}

TEST(SongRebuild, AnyParsedStreamRebuiltAsPlayedGivesTheSameModelAndSound) {
    // Random writes to the note registers make every kind of cut, retrigger and write while the
    // key is up; an instrument first so that there is something to hear.
    const uint8_t registers[] = {0xA1, 0xB1, 0xA2, 0xB2, 0xB2, 0xA8, 0xB8, 0x21, 0xC3, 0xA0};
    std::mt19937 random(4321);
    for (int round = 0; round < 30; ++round) {
        std::vector<Event> events = imf::sineInstrument(1);
        for (const Event& e : imf::sineInstrument(2))
            events.push_back(e);
        for (int i = 0; i < 300; ++i)
            events.push_back({registers[random() % std::size(registers)],
                              uint8_t(random() % 4 == 0 ? 0 : random()),
                              uint16_t(random() % 3 == 0 ? 0 : random() % 60)});
        const Bytes song = imf::withLengthWord(imf::join(events, {}));
        const SongModel model = ParseSong(song);
        const Bytes rebuilt = buildImfSong(model, RebuildStyle::AsPlayed);
        const SongModel again = ParseSong(rebuilt);
        const std::string name = "round " + std::to_string(round);
        for (int c = kFirstSongChannel; c <= kLastSongChannel; ++c)
            EXPECT_EQ(again.notes(c), model.notes(c)) << name << " channel " << c;
        EXPECT_EQ(again.totalTime, model.totalTime) << name;
        EXPECT_TRUE(renderImf(songEvents(song), 8000) == renderImf(songEvents(rebuilt), 8000))
            << name;
    }
}

} // namespace
