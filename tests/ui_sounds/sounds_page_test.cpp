// The Sounds page driven through its widgets on the shareware sounds: stepping through them,
// the rate, playing without an audio output, insert, remove, import and export with undo and
// redo, and the bytes Save Sounds writes.

#include "app/commands.h"
#include "app/load_all_scan.h"
#include "common/file_io.h"
#include "common/lazy_page.h"
#include "common/pcm_player.h"
#include "pagefile/prop13_sounds.h"
#include "pagefile/sound_edit_ctrl.h"
#include "pagefile/sound_wave.h"
#include "pagefile/wav.h"
#include "support/wav_builder.h"
#include "ui/shell_fixture.h"

#include <QAction>
#include <QAudioDevice>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>

namespace fs = std::filesystem;

namespace {

// The main window with the shareware sounds loaded and its Sounds page in front.
struct SoundsShell : ShellFixture {
    // The Sounds page inside the Audio sheet's first tab, set once by the constructor; every
    // helper below reads through it.
    CProp13Sounds* page = nullptr;

    // With loadSounds false, or with no game data folder configured, the page starts with no
    // sounds, which the empty-state tests rely on; tests that need sounds call REQUIRE_GAME_DATA
    // first. The prompter is cleared first so that only messages raised after construction are
    // counted.
    explicit SoundsShell(bool loadSounds = true) {
        prompter.clear();
        if (loadSounds && !testdata::gameDataDir().empty()) {
            EXPECT_TRUE(dialog->files().LoadSounds(file("VSWAP.WL1")));
        }
        // Tab 0 of the nested Audio sheet is the Sounds tab. The outer sheet is switched to the
        // widget holding that sheet, so both levels show it.
        QTabWidget* audio = dialog->nestedSheet("Audio");
        dialog->sheet()->setCurrentWidget(audio->parentWidget());
        audio->setCurrentIndex(0);
        // The tab widget is a CLazyPage wrapper. A reference dynamic_cast throws std::bad_cast if
        // it is not one, and qobject_cast yields null if the wrapped content is not a
        // CProp13Sounds.
        page = qobject_cast<CProp13Sounds*>(dynamic_cast<CLazyPage&>(*audio->widget(0)).content());
        // Only the test that is about playing plays.
        if (page->action(command::PlaySoundOnScrolling)->isChecked())
            click(command::PlaySoundOnScrolling);
    }

    // The sound list the page edits, owned by the dialog's page file; tests compare it directly
    // with the expected contents.
    SoundSet& sounds() { return dialog->pageFile().sounds; }
    // Clicks the toolbar button of the action rather than triggering the action, so a disabled
    // button swallows the click just as it would for a user.
    void click(int commandId) {
        QTest::mouseClick(page->toolbar()->widgetForAction(page->action(commandId)),
                          Qt::LeftButton);
    }
    QString counter() const { return page->counterLabel()->text(); }
    QString size() const { return page->sizeLabel()->text(); }
    QString duration() const { return page->durationLabel()->text(); }
    // Selecting all first makes the typed text replace the old rate instead of being appended.
    // Return is what submits it, and a refusal shows up as a prompt.
    void typeRate(const QString& text) {
        page->rateEdit()->selectAll();
        QTest::keyClicks(page->rateEdit(), text);
        QTest::keyClick(page->rateEdit(), Qt::Key_Return);
    }
    // Titles of every message recorded so far, in the order shown; used where a test expects an
    // exact sequence of messages.
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (const Prompt& p : prompter.prompts())
            out.push_back(p.title);
        return out;
    }
};

// Sends a vertical wheel event synchronously with angle delta delta. 120 is one standard notch,
// and a negative value rolls towards the user, which the page treats as moving forward.
void wheel(QWidget* widget, int delta) {
    const QPointF at(10, 10);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// Counts the pixels whose QRgb, alpha included, equals colour exactly; used to tell an empty,
// absent or drawn waveform apart by its fill.
size_t countPixels(const QImage& picture, uint32_t colour) {
    size_t n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += picture.pixel(x, y) == colour;
    return n;
}

// Snapshot of every stored sound in order, kept in a vector of its own, so a later edit does not
// change a snapshot it is compared with.
std::vector<StoredSound> contents(const SoundSet& sounds) {
    std::vector<StoredSound> all;
    for (size_t k = 0; k < sounds.count(); ++k)
        all.push_back(sounds.stored(k));
    return all;
}

// Parses a page file from disk as the program would, with its own progress and prompter; the parse
// must succeed without a single message.
SoundSet readSoundsOf(const fs::path& path) {
    SoundSet sounds;
    NullProgress progress;
    RecordingPrompter prompter;
    JobContext context(progress, prompter);
    EXPECT_EQ(readSounds(readWholeFile(path).value(), sounds, context), JobResult::Success);
    EXPECT_TRUE(prompter.empty());
    return sounds;
}

} // namespace

// With nothing loaded, only the tools that create sounds are usable; the tooltips are checked for
// all five tools.
TEST(SoundsPage, IsTheSoundsTabOfTheAudioPageWithItsTools) {
    SoundsShell shell(false);
    EXPECT_EQ(shell.page->parentWidget()->objectName(), "Sounds");
    const std::vector<std::pair<int, QString>> tooltips = {
        {command::InsertSound, "Insert a new sound after the current one"},
        {command::RemoveSound, "Remove the current sound"},
        {command::ImportSound, "Import"},
        {command::ExportSound, "Export"},
        {command::PlaySoundOnScrolling, "Play Sound on Scrolling"},
    };
    for (const auto& [id, tooltip] : tooltips)
        EXPECT_EQ(shell.page->action(id)->toolTip(), tooltip) << id;
    // Nothing loaded: only Insert and Import work.
    EXPECT_EQ(shell.counter(), "");
    // Size and duration show N/A rather than zero when there is no current sound, while the rate
    // field already holds its default of 7042.
    EXPECT_EQ(shell.size(), "Size: N/A");
    EXPECT_EQ(shell.duration(), "Duration: N/A");
    EXPECT_EQ(shell.page->rateEdit()->text(), "7042");
    EXPECT_FALSE(shell.page->playButton()->isEnabled());
    EXPECT_FALSE(shell.page->action(command::RemoveSound)->isEnabled());
    EXPECT_FALSE(shell.page->action(command::ExportSound)->isEnabled());
    EXPECT_TRUE(shell.page->action(command::InsertSound)->isEnabled());
    EXPECT_TRUE(shell.page->action(command::ImportSound)->isEnabled());
    // With no sounds, the whole view is filled with the no-sound colour, every one of its
    // kSoundViewWidth × kSoundViewHeight pixels.
    EXPECT_EQ(countPixels(shell.page->waveform()->picture(), kSoundWaveNoSound),
              size_t(kSoundViewWidth * kSoundViewHeight));
}

TEST(SoundsPage, StepsThroughTheSharewareSoundsShowingTheAbsentOnesEmpty) {
    REQUIRE_GAME_DATA();
    SoundsShell shell;
    // Sound 0 is 5996 bytes of 8-bit samples. At the default rate of 7042 it lasts 5996 / 7042 =
    // 0.8515 s, shown to three decimals as 0.851.
    EXPECT_EQ(shell.counter(), "1/46");
    EXPECT_EQ(shell.size(), "Size: 5996 bytes");
    EXPECT_EQ(shell.duration(), "Duration: 0.851 secs");
    // A present sound draws its line, giving more than 1000 pixels of the line colour, and shows
    // no note over the view.
    EXPECT_GT(countPixels(shell.page->waveform()->picture(), kSoundWaveLine), 1000u);
    EXPECT_TRUE(shell.page->waveform()->note().isEmpty());

    QScrollBar* bar = shell.page->scrollBar();
    // One input and the zero-based index it must leave current; the counter shows that index plus
    // one over 46.
    struct Step {
        const char* name;
        std::function<void()> action;
        size_t current;
    };
    // The steps as traced: Right goes 0→1, and PageDown moves two, 1→3. End and Home change
    // nothing. Each wheel half-notch of −30 accumulates, so two of them make one step, 2→3. On the
    // bar a full notch of +120 moves back two, 3→1, so 60 of delta is one sound, and −14 × 60
    // therefore moves 14, 1→15. Finally the bar's arrow button moves one, 15→16.
    const std::vector<Step> steps = {
        {"right", [&] { QTest::keyClick(bar, Qt::Key_Right); }, 1},
        {"pageDown", [&] { QTest::keyClick(bar, Qt::Key_PageDown); }, 3},
        {"endDoesNothing", [&] { QTest::keyClick(bar, Qt::Key_End); }, 3},
        {"left", [&] { QTest::keyClick(bar, Qt::Key_Left); }, 2},
        {"homeDoesNothing", [&] { QTest::keyClick(bar, Qt::Key_Home); }, 2},
        {"wheelHalfAStep", [&] { wheel(shell.page, -30); }, 2},
        {"wheelTheOtherHalf", [&] { wheel(shell.page, -30); }, 3},
        {"wheelAwayTwoSounds", [&] { wheel(bar, 120); }, 1},
        {"wheelTowardsFourteen", [&] { wheel(bar, -14 * 60); }, 15},
        {"arrowButton",
         [&] {
             // Three pixels in from the right edge at mid-height is on the horizontal bar's
             // increment arrow.
             QTest::mouseClick(bar, Qt::LeftButton, {},
                               QPoint(bar->width() - 3, bar->height() / 2));
         },
         16},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.action();
        EXPECT_EQ(shell.page->current(), step.current);
        EXPECT_EQ(shell.counter(), QString("%1/46").arg(step.current + 1));
    }
    // Sound 16 is one the shareware edition left out.
    EXPECT_EQ(shell.size(), "Size: 0 bytes");
    EXPECT_FALSE(shell.page->waveform()->note().isEmpty());
    EXPECT_EQ(countPixels(shell.page->waveform()->picture(), kSoundWaveBackground),
              size_t(kSoundViewWidth * kSoundViewHeight));
    EXPECT_FALSE(shell.page->playButton()->isEnabled());
    EXPECT_FALSE(shell.page->action(command::ExportSound)->isEnabled());
    EXPECT_TRUE(shell.page->action(command::RemoveSound)->isEnabled());
    // Stepping, wheeling and showing an absent sound raise no message.
    EXPECT_TRUE(shell.prompter.empty());
}

TEST(SoundsPage, WithoutAnAudioOutputPlayingIsToldOnceAndThePageGoesOn) {
    REQUIRE_GAME_DATA();
    SoundsShell shell;
    // As on machines without a sound card; the page's own player is the same when the default
    // output is missing.
    CPcmPlayer noOutput(shell.prompter, QAudioDevice());
    // A second page on the same document, given the player built on a default-constructed, null
    // QAudioDevice. Messages go to the shell's prompter, so one count covers both pages.
    CProp13Sounds page(shell.dialog->document(), &noOutput);
    page.show();
    // Unlike shell.page, this page was not switched off by the fixture, so it starts with Play
    // Sound on Scrolling checked and every step below also tries to play.
    ASSERT_TRUE(page.action(command::PlaySoundOnScrolling)->isChecked());
    QTest::mouseClick(page.playButton(), Qt::LeftButton);
    // The first attempt to play tells the user, once, that there is no output device.
    ASSERT_EQ(shell.prompter.prompts().size(), 1u);
    EXPECT_EQ(shell.prompter.prompts()[0].text,
              "No audio output device was found, so sounds cannot be played.");
    // Three steps that would each play, then another Play click. The counter moves to 4/46, but
    // the message is not repeated, since the player records that it has already told.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(page.scrollBar(), Qt::Key_Right);
    QTest::mouseClick(page.playButton(), Qt::LeftButton);
    EXPECT_EQ(page.counterLabel()->text(), "4/46");
    EXPECT_EQ(shell.prompter.prompts().size(), 1u);
    EXPECT_TRUE(noOutput.toldNoOutput());
    EXPECT_FALSE(noOutput.playing());

    // shell.page made its own player from the default output, so the rest of this test only checks
    // something on a machine where that output is null.
    if (!QMediaDevices::defaultAudioOutput().isNull())
        return; // the default output exists here: nothing more to see without one
    shell.prompter.clear();
    // Two plays through the fixture's page raise one message between them.
    QTest::mouseClick(shell.page->playButton(), Qt::LeftButton);
    QTest::mouseClick(shell.page->playButton(), Qt::LeftButton);
    EXPECT_EQ(shell.prompter.prompts().size(), 1u);
}

TEST(SoundsPage, RateOutside4000To44100IsRefused) {
    REQUIRE_GAME_DATA();
    SoundsShell shell;
    // A typed rate, whether the page takes it, and the duration of sound 0 shown afterwards.
    struct Case {
        QString typed;
        bool taken;
        QString duration; // of sound 0, 5996 bytes
    };
    // The cases run in order, each starting from the rate the previous one left. 3999 is refused
    // at 7042 (5996 / 7042 = 0.851 s). 4000 is taken, 5996 / 4000 = 1.499 s. 44101 is refused, so
    // 1.499 stays. 44100 is taken, 5996 / 44100 = 0.136 s. abc is not a number and is refused.
    const std::vector<Case> cases = {
        {"3999", false, "Duration: 0.851 secs"},  {"4000", true, "Duration: 1.499 secs"},
        {"44101", false, "Duration: 1.499 secs"}, {"44100", true, "Duration: 0.136 secs"},
        {"abc", false, "Duration: 0.136 secs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        shell.prompter.clear();
        const int before = shell.page->rate();
        shell.typeRate(c.typed);
        // A refused rate leaves the page's rate as it was, and the field is put back to that
        // number rather than keeping the typed text.
        EXPECT_EQ(shell.page->rate(), c.taken ? c.typed.toInt() : before);
        EXPECT_EQ(shell.page->rateEdit()->text(), QString::number(shell.page->rate()));
        EXPECT_EQ(shell.duration(), c.duration);
        ASSERT_EQ(shell.prompter.prompts().size(), c.taken ? 0u : 1u);
        // Each refusal raises exactly one message, with the same title and text for out-of-range
        // and non-numeric input.
        if (!c.taken) {
            EXPECT_EQ(shell.prompter.prompts()[0].title, "Illegal sample rate!");
            EXPECT_EQ(shell.prompter.prompts()[0].text,
                      "Only sample rates between 4000 and 44100 allowed!");
        }
    }
    // An operation asks first, and stops on a refused rate.
    shell.prompter.clear();
    int asked = 0;
    // Counts requests for a file; the count must stay at zero.
    shell.page->setFileChooser([&](bool) {
        ++asked;
        return QString();
    });
    // The rate is only set in the field, not submitted with Return. Import and Export each check
    // the field first and stop on the refusal, so no file is asked for and each raises one
    // message.
    for (int tool : {command::ImportSound, command::ExportSound}) {
        shell.page->rateEdit()->setText("44101");
        shell.click(tool);
    }
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(shell.titles(),
              (std::vector<std::string>{"Illegal sample rate!", "Illegal sample rate!"}));
}

// Each edit through the tool bar, undone and redone with the keys, then saved: the file holds
// the edited list, and the sounds the shareware file leaves out are still left out.
TEST(SoundsPage, InsertRemoveImportUndoRedoAndSave) {
    REQUIRE_GAME_DATA();
    SoundsShell shell;
    // The window is shown and made active so that the Ctrl+Z and Ctrl+Y key clicks below reach the
    // shortcuts through the focused scroll bar.
    shell.dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell.dialog.get()));
    const std::vector<StoredSound> loaded = contents(shell.sounds());
    testdata::TempDir dir;
    // 22050 Hz stereo for one second: 7042 samples at 7042 Hz, from the left channel.
    ASSERT_TRUE(
        writeWholeFile(dir / "stereo.wav",
                       testdata::riffWave({{"fmt ", testdata::pcmFormat(2, 22050, 16)},
                                           {"data", testdata::stereo16(22050, 0x4000, -32768)}})));
    // Every file request, open or save, is answered with the stereo file.
    shell.page->setFileChooser(
        [&](bool) { return QString::fromStdString((dir / "stereo.wav").string()); });

    QScrollBar* bar = shell.page->scrollBar();
    bar->setFocus();
    // Checks an edit in both directions: the list equals after and is marked changed, Ctrl+Z gives
    // before, and Ctrl+Y gives after again.
    auto undoRedo = [&](const std::vector<StoredSound>& before,
                        const std::vector<StoredSound>& after) {
        EXPECT_EQ(contents(shell.sounds()), after);
        EXPECT_TRUE(shell.dialog->state().changed(DataKind::Sounds));
        QTest::keyClick(bar, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(contents(shell.sounds()), before);
        QTest::keyClick(bar, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(contents(shell.sounds()), after);
    };

    // A new silent sound after sound 1.
    QTest::keyClick(bar, Qt::Key_Right);
    // Inserting after index 1 puts the new sound at index 2, a single byte 128 (the midpoint of
    // unsigned 8-bit samples) with no second member, and the total goes to 47.
    std::vector<StoredSound> expected = loaded;
    expected.insert(expected.begin() + 2, StoredSound{{128}, std::nullopt});
    shell.click(command::InsertSound);
    EXPECT_EQ(shell.counter(), "3/47");
    EXPECT_EQ(shell.size(), "Size: 1 bytes");
    undoRedo(loaded, expected);
    EXPECT_EQ(shell.page->current(), 2u);

    // Remove sound 17 (the shareware file's sound 16, which it leaves out).
    for (int i = 0; i < 15; ++i)
        QTest::keyClick(bar, Qt::Key_Right);
    // Fifteen steps from index 2 reach 17; after the insert, that is the file's index 16, one of
    // the absent sounds.
    ASSERT_EQ(shell.page->current(), 17u);
    ASSERT_TRUE(shell.sounds().absent(17));
    std::vector<StoredSound> before = expected;
    // Removing it brings the total back to 46 and keeps 17 as the current index, so the counter
    // reads 18/46.
    expected.erase(expected.begin() + 17);
    shell.click(command::RemoveSound);
    EXPECT_EQ(shell.counter(), "18/46");
    undoRedo(before, expected);

    // Import over sound 3 (the shareware file's sound 2).
    QTest::keyClick(bar, Qt::Key_PageUp);
    // Eight PageUps of two from 17 reach exactly 1 (17 − 16), and one PageDown then gives 3.
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(bar, Qt::Key_PageUp);
    ASSERT_EQ(shell.page->current(), 1u);
    QTest::keyClick(bar, Qt::Key_PageDown);
    ASSERT_EQ(shell.page->current(), 3u);
    before = expected;
    shell.click(command::ImportSound);
    // One second of audio at rate 7042 gives 7042 one-byte samples.
    ASSERT_EQ(shell.sounds().sounds[3].size(), 7042u);
    // The left channel throughout; the last sample meets the silence after the file's end.
    for (size_t i = 0; i + 1 < 7042; ++i)
        ASSERT_EQ(shell.sounds().sounds[3][i], 0x40 + 128) << i;
    // The imported bytes, the last one included, become the expected content of index 3.
    expected[3] = StoredSound{shell.sounds().sounds[3], std::nullopt};
    // 7042 bytes at 7042 Hz last exactly 1.000 s.
    EXPECT_EQ(shell.size(), "Size: 7042 bytes");
    EXPECT_EQ(shell.duration(), "Duration: 1.000 secs");
    undoRedo(before, expected);
    // Import converted the stereo file without asking anything.
    EXPECT_TRUE(shell.prompter.empty());

    // Save Sounds: the file holds exactly that list; the pages left out stay left out.
    const fs::path vswap = shell.game / "VSWAP.WL1";
    // The file as loaded; Save Sounds must leave exactly these bytes in VSWAP.WL1.bak.
    const Bytes original = readWholeFile(vswap).value();
    ASSERT_TRUE(shell.dialog->files().SaveSounds(shell.file("VSWAP.WL1")));
    EXPECT_FALSE(shell.dialog->state().changed(DataKind::Sounds));
    EXPECT_EQ(readWholeFile(vswap.string() + ".bak"), original);
    // Read back through the parser, the saved file yields the edited list.
    const SoundSet saved = readSoundsOf(vswap);
    EXPECT_EQ(contents(saved), expected);
    // Counts the sounds the saved file leaves out; removing one absent sound must not make any
    // other sound absent or present.
    size_t absent = 0;
    for (size_t k = 0; k < saved.count(); ++k)
        absent += saved.absent(k);
    EXPECT_EQ(absent, 25u); // 26 in the game's file, one removed

    // Undo after the save makes the sounds changed again; a load forgets the history.
    QTest::keyClick(bar, Qt::Key_Z, Qt::ControlModifier);
    // Undoing after the save makes the sounds differ from the saved file, so they count as changed
    // again.
    EXPECT_TRUE(shell.dialog->state().changed(DataKind::Sounds));
    // Loading replaces the sounds with the saved list from disk, so the undone step is gone from
    // both history and contents, and the page goes back to the first sound.
    ASSERT_TRUE(shell.dialog->files().LoadSounds(shell.file("VSWAP.WL1")));
    EXPECT_FALSE(shell.dialog->document().soundHistory.canUndo());
    EXPECT_FALSE(shell.page->undoAction()->isEnabled());
    EXPECT_EQ(shell.counter(), "1/46");
    EXPECT_EQ(contents(shell.sounds()), expected);
}

TEST(SoundsPage, ImportEdgeCasesAndBadFiles) {
    REQUIRE_GAME_DATA();
    SoundsShell shell;
    testdata::TempDir dir;
    // A valid 8-bit mono file of three samples at 7042 Hz; the patched cases alter single fields
    // of it.
    const Bytes good = encodeWav8(Bytes{100, 110, 120}, 7042);
    // 70000 samples, 4465 over the 65535-byte limit, filled with the repeating pattern i × 7 mod
    // 256 so that a cut can be checked byte for byte.
    Bytes longSound(70000);
    for (size_t i = 0; i < longSound.size(); ++i)
        longSound[i] = uint8_t(i * 7);
    // A LIST chunk of odd length sits between fmt and data, so the reader must step over it to
    // find the four data bytes.
    Bytes withList = testdata::riffWave({{"fmt ", testdata::pcmFormat(1, 7042, 8)},
                                         {"LIST", Bytes(7, 'i')},
                                         {"data", {1, 2, 3, 4}}});
    // fmt and LIST but no data chunk.
    Bytes noData =
        testdata::riffWave({{"fmt ", testdata::pcmFormat(1, 7042, 8)}, {"LIST", Bytes(8, 'i')}});
    using testdata::patched;
    // 300 bytes of the pattern i × 151 + 3 mod 256, which is not a RIFF file.
    Bytes garbage(300);
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = uint8_t(i * 151 + 3);
    // answers are queued for the questions the import asks; imported is the sound expected at the
    // current index afterwards.
    struct Case {
        const char* name;
        Bytes file;
        std::vector<PromptAnswer> answers;
        std::optional<Bytes> imported; // nothing: the list stays as it was
        std::string message;           // the text of the one message, if any
    };
    // The cut keeps the first 65535 bytes, the most a sound can hold here.
    Bytes cut(longSound.begin(), longSound.begin() + 65535);
    // patched writes a value of the given byte width at an offset in the valid file; the case
    // names tell which header field each offset holds. A length of 0x7FFFFFFF at offset 16 is
    // reported as a missing data chunk.
    const std::vector<Case> cases = {
        {"longSoundCut",
         encodeWav8(longSound, 7042),
         {PromptAnswer::Ok},
         cut,
         "This wave file will result in a sound bigger than 64K!\nDo you want it to be cut at 64K "
         "or do you want to cancel ?"},
        {"longSoundCancelled",
         encodeWav8(longSound, 7042),
         {PromptAnswer::Cancel},
         std::nullopt,
         "This wave file will result in a sound bigger than 64K!\nDo you want it to be cut at 64K "
         "or do you want to cancel ?"},
        {"listBeforeData", withList, {}, Bytes{1, 2, 3, 4}, ""},
        {"noData", noData, {}, std::nullopt, "Data chunk not found!"},
        {"empty", {}, {}, std::nullopt, "Not a PCM wave file!"},
        {"truncated",
         Bytes(good.begin(), good.begin() + 20),
         {},
         std::nullopt,
         "Not a PCM wave file!"},
        {"garbage", garbage, {}, std::nullopt, "Not a PCM wave file!"},
        {"hugeHeader", patched(good, 16, 0x7FFFFFFF, 4), {}, std::nullopt, "Data chunk not found!"},
        {"noChannels", patched(good, 22, 0, 2), {}, std::nullopt, "Not a PCM wave file!"},
        {"noRate", patched(good, 24, 0, 4), {}, std::nullopt, "Not a PCM wave file!"},
        {"float",
         patched(good, 20, 3, 2),
         {},
         std::nullopt,
         "Sorry, but compressed waves are not supported."},
    };
    // The cases share one page and one history, and each is compared with the list and history
    // count taken just before it, so a case that imports changes the starting point of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / (std::string(c.name) + ".wav");
        ASSERT_TRUE(writeWholeFile(path, c.file));
        shell.prompter.clear();
        // Answers are queued before the click; the 64K question takes Ok to cut and Cancel to
        // leave the list alone.
        for (PromptAnswer answer : c.answers)
            shell.prompter.script(answer);
        // The chooser captures path by reference; that stays valid because the chooser is replaced
        // in each iteration before the click that calls it.
        shell.page->setFileChooser([&](bool) { return QString::fromStdString(path.string()); });
        const std::vector<StoredSound> before = contents(shell.sounds());
        const size_t steps = shell.dialog->document().soundHistory.count();
        shell.click(command::ImportSound);
        // Each case raises either one message with exactly that text or none at all.
        ASSERT_EQ(shell.prompter.prompts().size(), c.message.empty() ? 0u : 1u);
        if (!c.message.empty()) {
            EXPECT_EQ(shell.prompter.prompts()[0].text, c.message);
        }
        // Only a successful import replaces the current sound; every failure leaves the whole list
        // as it was.
        std::vector<StoredSound> after = before;
        if (c.imported)
            after[shell.page->current()] = StoredSound{*c.imported, std::nullopt};
        EXPECT_EQ(contents(shell.sounds()), after);
        // A successful import adds one history step; a failed or cancelled one adds none.
        EXPECT_EQ(shell.dialog->document().soundHistory.count(), steps + (c.imported ? 1 : 0));
        if (c.imported) {
            shell.page->undoAction()->trigger();
            EXPECT_EQ(contents(shell.sounds()), before);
            shell.page->redoAction()->trigger();
            EXPECT_EQ(contents(shell.sounds()), after);
        }
    }
}

TEST(SoundsPage, ExportWritesTheCurrentSoundAtTheUsedRate) {
    REQUIRE_GAME_DATA();
    SoundsShell shell;
    testdata::TempDir dir;
    // Export writes at the rate in use, set to 11025 first, not at the default.
    shell.typeRate("11025");
    QTest::keyClick(shell.page->scrollBar(), Qt::Key_Right);
    fs::path target = dir / "one.wav";
    shell.page->setFileChooser([&](bool) { return QString::fromStdString(target.string()); });
    shell.click(command::ExportSound);
    // The file is byte for byte what encodeWav8 gives for sound 1 at 11025 Hz.
    EXPECT_EQ(readWholeFile(target), encodeWav8(shell.sounds().sounds[1], 11025));
    EXPECT_TRUE(shell.prompter.empty());

    // A file that cannot be created: a message, nothing written.
    target = dir / "missing" / "two.wav";
    // The chooser reads target by reference, so this click asks for the new path inside a folder
    // that does not exist.
    shell.click(command::ExportSound);
    // Writing fails with one message titled Cannot Write; the prompter was empty before it.
    EXPECT_EQ(shell.titles(), std::vector<std::string>{"Cannot Write"});
    EXPECT_FALSE(fs::exists(target));
}

TEST(SoundsPage, NewSoundWithoutLoadedSoundsHasOneSilentSample) {
    // No sounds are loaded, so Save Sounds starts disabled.
    SoundsShell shell(false);
    QAction* saveSounds = shell.dialog->commandAction(command::SaveSounds);
    EXPECT_FALSE(saveSounds->isEnabled());
    // Insert with an empty list creates sound 0 as a single silent byte 128 and makes saving and
    // playing possible.
    shell.click(command::InsertSound);
    ASSERT_EQ(shell.sounds().count(), 1u);
    EXPECT_EQ(shell.sounds().sounds[0], Bytes{128});
    EXPECT_EQ(shell.counter(), "1/1");
    EXPECT_EQ(shell.size(), "Size: 1 bytes");
    EXPECT_TRUE(saveSounds->isEnabled());
    EXPECT_TRUE(shell.page->playButton()->isEnabled());
    // A one-byte sound draws no line, so the whole view is background.
    EXPECT_EQ(countPixels(shell.page->waveform()->picture(), kSoundWaveBackground),
              size_t(kSoundViewWidth * kSoundViewHeight));

    // Undo removes the only sound and returns to the empty state, including the changed flag, as
    // if nothing had been inserted.
    shell.page->undoAction()->trigger();
    EXPECT_EQ(shell.sounds().count(), 0u);
    EXPECT_EQ(shell.size(), "Size: N/A");
    EXPECT_FALSE(shell.page->playButton()->isEnabled());
    EXPECT_FALSE(shell.dialog->state().changed(DataKind::Sounds));
    shell.page->redoAction()->trigger();
    EXPECT_EQ(shell.sounds().sounds, std::vector<Bytes>{Bytes{128}});

    // Saved where there is no file: a page file of that one sound.
    ASSERT_TRUE(shell.dialog->files().SaveSounds(shell.file("VSWAP.NEW")));
    EXPECT_EQ(readSoundsOf(shell.game / "VSWAP.NEW").sounds, std::vector<Bytes>{Bytes{128}});
}

TEST(SoundsPage, AfterLoadAllASoundEditIsWrittenBySaveAll) {
    REQUIRE_GAME_DATA();
    SoundsShell shell(false);
    // Scans the game folder and picks the files with extension WL1 for Load All, without
    // compressing.
    const LoadAllSelection selection =
        selectFilesForExtension(*scanFolder(shell.game.path()), shell.game.path().string(), "WL1");
    shell.dialog->files().LoadAllFiles(selection, /*compressAll*/ false);
    EXPECT_EQ(shell.counter(), "1/46");
    QAction* saveAll = shell.dialog->commandAction(command::SaveAll);
    // Save All is off right after loading. Removing sound 0 turns it on, undo turns it off again,
    // and redo turns it back on.
    EXPECT_FALSE(saveAll->isEnabled());
    shell.click(command::RemoveSound);
    EXPECT_TRUE(saveAll->isEnabled());
    shell.page->undoAction()->trigger();
    EXPECT_FALSE(saveAll->isEnabled());
    shell.page->redoAction()->trigger();
    EXPECT_TRUE(saveAll->isEnabled());
    // Save All writes only what changed: VSWAP.WL1 gets a backup, and GAMEMAPS.WL1 does not, since
    // its maps were untouched.
    shell.dialog->runCommand(command::SaveAll);
    EXPECT_FALSE(saveAll->isEnabled());
    EXPECT_TRUE(fs::exists(shell.game / "VSWAP.WL1.bak"));
    EXPECT_FALSE(fs::exists(shell.game / "GAMEMAPS.WL1.bak"));
    // The saved file reads back as the 45 sounds that are left.
    EXPECT_EQ(contents(readSoundsOf(shell.game / "VSWAP.WL1")), contents(shell.sounds()));
    EXPECT_EQ(shell.sounds().count(), 45u);
}
