/*
 * Tests ImfPlayerBinding against the IMF player library built next to the tests. load opens the
 * library and resolves the functions listed in kFunctions; bind does the same through a resolver
 * callback, which lets a test hide one function at a time. Any failure gives exactly one prompt
 * and leaves driverLoaded false, after which calls such as start and mute do nothing and position
 * reads 0. A loaded binding plays at 700 ticks a second and delivers one custom event of type
 * kSongEndedMessage to the receiver when a song ends.
 */
#include "music/imf_player_binding.h"
#include "wait_for.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QObject>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// Stands in for the music page: counts the song-ended events it receives.
class EndedListener : public QObject {
public:
    int ended = 0;

protected:
    // Only the song-ended type is counted, so other custom events leave the count unchanged.
    void customEvent(QEvent* event) override {
        if (event->type() == QEvent::Type(ImfPlayerBinding::kSongEndedMessage))
            ++ended;
    }
};

const char* const kFunctions[] = {"InitIMFPlayer",  "SetIMFEndedEvent", "StartIMFMusic",
                                  "PlayIMFMusicAt", "PauseIMFMusic",    "StopIMFMusic",
                                  "GetIMFPosition", "MuteIMFChannel",   "ShutdownIMFPlayer"};

// A song of a held note on channel 1 and nothing else: ticks long.
Bytes shortSong(uint16_t ticks) {
    // The last two bytes carry ticks, low byte first, so the song lasts as many ticks as asked.
    return {0x21,
            0x21,
            0,
            0,
            0x24,
            0x21,
            0,
            0,
            0x44,
            0x00,
            0,
            0,
            0x64,
            0xF0,
            0,
            0,
            0xA1,
            0x44,
            0,
            0,
            0xB1,
            0x32,
            uint8_t(ticks),
            uint8_t(ticks >> 8)};
}

TEST(ImfPlayerBinding, MissingLibraryLeavesThePageWithoutDriver) {
    RecordingPrompter prompter;
    EndedListener page;
    ImfPlayerBinding binding;
    EXPECT_FALSE(
        binding.load(prompter, &page, QCoreApplication::applicationDirPath() + "/nothing"));
    EXPECT_FALSE(binding.driverLoaded());
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].title, "Tessarand");
    EXPECT_EQ(prompter.prompts()[0].text, "IMFLIB.DLL not found!");
    // Without driver the calls do nothing.
    Bytes song = shortSong(100);
    binding.start(song);
    binding.mute(3, true);
    EXPECT_EQ(binding.position(), 0u);
}

TEST(ImfPlayerBinding, MissingFunctionIsToldAndLeavesNoDriver) {
    QLibrary library(ImfPlayerBinding::defaultLibraryPath());
    ASSERT_TRUE(library.load()) << "imflib must be built next to the tests: "
                                << library.errorString().toStdString();
    // Each name in turn resolves to null while the rest resolve from the real library; a fresh
    // binding per name keeps the prompts apart.
    for (const char* hidden : kFunctions) {
        RecordingPrompter prompter;
        EndedListener page;
        ImfPlayerBinding binding;
        EXPECT_FALSE(binding.bind(prompter, &page, [&](const char* name) -> QFunctionPointer {
            return std::strcmp(name, hidden) == 0 ? nullptr : library.resolve(name);
        })) << hidden;
        EXPECT_FALSE(binding.driverLoaded()) << hidden;
        ASSERT_EQ(prompter.prompts().size(), 1u) << hidden;
        EXPECT_EQ(prompter.prompts()[0].title, std::string(hidden) + " not found in IMFLib!");
        EXPECT_EQ(prompter.prompts()[0].text, "Please download a new version of IMFLib!");
        EXPECT_EQ(prompter.prompts()[0].icon, PromptIcon::Exclamation);
        EXPECT_EQ(binding.position(), 0u) << hidden;
    }
}

TEST(ImfPlayerBinding, PlaysAtSevenHundredTicksAndReportsTheEnd) {
    RecordingPrompter prompter;
    EndedListener page;
    ImfPlayerBinding binding;
    ASSERT_TRUE(binding.load(prompter, &page)) << "imflib must be built next to the tests";
    EXPECT_TRUE(prompter.empty());
    EXPECT_TRUE(binding.driverLoaded());

    // 350 ticks at 700 a second is half a second, and 140 ticks is a fifth of a second.
    Bytes song = shortSong(350); // half a second
    QElapsedTimer clock;
    clock.start();
    binding.start(song);
    ASSERT_TRUE(waitFor([&] { return binding.position() >= 140; }, 2000));
    EXPECT_LT(binding.position(), 350u);

    ASSERT_TRUE(waitFor([&] { return page.ended > 0; }, 3000)) << "no end event";
    qint64 elapsed = clock.elapsed();
    // 450 ms leaves 50 ms of slack below the half second.
    EXPECT_GE(elapsed, 450) << "ended before the song had played";
    EXPECT_EQ(binding.position(), 350u);
    QTest::qWait(100);
    // The extra wait would catch a second end event for the same song.
    EXPECT_EQ(page.ended, 1) << "one event per song";

    // Started in the middle it ends sooner, and a paused song keeps its place.
    binding.playAt(song, 175);
    EXPECT_GE(binding.position(), 175u);
    binding.pause();
    uint32_t paused = binding.position();
    QTest::qWait(150);
    EXPECT_EQ(binding.position(), paused);
    // A second pause resumes the song, which must then reach its end.
    binding.pause();
    ASSERT_TRUE(waitFor([&] { return page.ended == 2; }, 3000));

    binding.mute(1, true);
    binding.start(song);
    binding.stop();
    EXPECT_EQ(binding.position(), 0u);
    // 600 ms is past the song's 500, so a stopped song that still ran would have ended by now.
    QTest::qWait(600);
    EXPECT_EQ(page.ended, 2) << "a stopped song does not end";
}

} // namespace
