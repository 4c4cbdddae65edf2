/*
 * Drives the Music page, CPPMusic, end to end on a copy of the shareware audio files. MusicShell
 * loads AUDIOT.WL1, takes the page out of the lazy page at index 1 of the Audio sheet, and keeps
 * the original header and audio bytes so that saves can be compared chunk by chunk. The tests drag
 * notes on the channel editor, whose PianoRoll maps ticks to pixels, and follow each change
 * through the music history, the changed state, Save Music, Save All and the closing prompt.
 * Playback, solo and mute, the BPM grid, jukebox, import and export are checked as well, along
 * with the prompts given when the player or the songs are missing.
 */
#include "app/commands.h"
#include "app/load_all_dialog.h"
#include "common/lazy_page.h"
#include "music/channel_view_render.h"
#include "music/imf_fixture.h"
#include "music/music_ch_edit.h"
#include "music/music_channel_dlg.h"
#include "music/pp_music.h"
#include "ui/shell_fixture.h"
#include "wait_for.h"

#include <QAction>
#include <QAudioDevice>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Shown once when no audio output exists; playback then continues without sound.
const char* const kSilentText =
    "No audio device was found: songs play silently, and the playback cursor still follows them.";

// The editor on a copy of the shareware files with the music loaded and the Music page built.
struct MusicShell : ShellFixture {
    CPPMusic* page = nullptr;
    // Read before LoadMusicFile so later saves can be compared with the files as shipped.
    Bytes header, audio; // the files as they were before any save

    MusicShell() {
        header = imf::readFile(game / "AUDIOHED.WL1");
        audio = imf::readFile(game / "AUDIOT.WL1");
        EXPECT_TRUE(dialog->files().LoadMusicFile(file("AUDIOT.WL1")));
        QTabWidget* sheet = dialog->nestedSheet("Audio");
        auto* lazy = static_cast<CLazyPage*>(sheet->widget(1));
        page = static_cast<CPPMusic*>(lazy->content());
        // Loading may prompt; clearing here makes each test count only its own prompts.
        prompter.clear();
    }
    MusicChEdit* edit() const { return page->channelEdit(); }
    std::vector<Note>& notes(int channel) {
        return dialog->document().songs.model(page->currentSong()).notes(channel);
    }
    // A note of the shown channel with `room` ticks free behind it, scrolled into view.
    size_t noteWithRoom(uint32_t room) {
        const std::vector<Note>& list = notes(page->currentChannel());
        size_t i = 0;
        while (i + 1 < list.size() && list[i + 1].start < list[i].end() + room)
            ++i;
        // At 20 ticks per pixel this places the note 100 pixels from the left edge: a note at tick
        // 40000 gives 1900, whose edge is tick 38000.
        edit()->horizontalBar()->setValue(int(list[i].start / 20) - 100);
        return i;
    }
    // Where the mouse grabs the note in its first third.
    QPoint grabPoint(const Note& note) const {
        const PianoRoll& view = edit()->view();
        // One pixel inside the note's left edge, so the press grabs the note rather than landing
        // outside it.
        return {view.xOfTick(note.start) + 1, view.yOfNote(note)};
    }
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(edit(), Qt::LeftButton, {}, from);
        QTest::mouseMove(edit(), to);
        QTest::mouseRelease(edit(), Qt::LeftButton, {}, to);
    }
    // Splits a header and audio pair into per-chunk views, for comparing saves chunk by chunk.
    std::vector<ByteView> chunks(const Bytes& h, const Bytes& a) const { return audioChunks(h, a); }
};

TEST(MusicPage, ShowsSongZeroOnChannelOne) {
    REQUIRE_GAME_DATA();
    MusicShell shell;
    CPPMusic& page = *shell.page;
    EXPECT_TRUE(page.driverLoaded()) << "imflib must be built next to the tests";
    page.selectChannel(1);
    // Labels count from 1: song 0 shows as 1/11 and channel 1 as 2/9.
    EXPECT_EQ(page.songLabel()->text(), "1/11");
    EXPECT_EQ(page.chunkLabel()->text(), "Chunk 261");
    EXPECT_EQ(page.channelLabel()->text(), "2/9");
    EXPECT_EQ(page.songLengthLabel()->text(), "Song length: 1:01 mins (7546 bytes)");
    EXPECT_EQ(page.channelView()->timeLabel()->text(), "00:00");
    EXPECT_EQ(page.songBar()->maximum(), 10);

    // The first note of channel 1 is drawn where the view puts it.
    const Note& first = shell.notes(1).front();
    const ChannelViewPicture& picture = shell.edit()->picture();
    const PianoRoll& view = shell.edit()->view();
    // Two pixels in from the note's start lands on its body.
    EXPECT_EQ(picture.at(view.xOfTick(first.start) + 2, view.yOfNote(first)), channelview::kNote);

    // The zoom buttons change the ticks per pixel and the scroll range; the label follows the
    // view's left edge.
    page.channelView()->action(CMusicChannelDlg::kZoomOut)->trigger();
    // Zoom out goes from 20 to 30 ticks per pixel.
    EXPECT_EQ(view.zoom(), 30);
    EXPECT_EQ(shell.edit()->horizontalBar()->maximum(), int(view.songEnd() / 30) - 535);
    shell.edit()->horizontalBar()->setValue(700);
    EXPECT_EQ(view.scroll(), 700);
    // 700 pixels at 30 ticks each is tick 21000, which is 30 seconds at 700 ticks a second.
    EXPECT_EQ(page.channelView()->timeLabel()->text(), "00:30");
    page.channelView()->action(CMusicChannelDlg::kVerticalZoomIn)->trigger();
    EXPECT_EQ(view.verticalZoom(), 7);
    EXPECT_EQ(shell.edit()->verticalBar()->maximum(), 1);

    // The song bar picks song 3 and its chunk; the channel bar channel 5.
    page.songBar()->setValue(3);
    // The bars are zero-based, while the labels add one.
    EXPECT_EQ(page.currentSong(), 3u);
    EXPECT_EQ(page.songLabel()->text(), "4/11");
    EXPECT_EQ(page.chunkLabel()->text(),
              QString("Chunk %1").arg(shell.dialog->music().songChunk(3)));
    page.channelBar()->setValue(5);
    EXPECT_EQ(page.currentChannel(), 5);
    EXPECT_EQ(page.channelLabel()->text(), "6/9");
    EXPECT_EQ(view.channel(), 5);
}

TEST(MusicPage, ADragIsOneStepThatUndoRedoAndSaveMusicFollow) {
    REQUIRE_GAME_DATA();
    MusicShell shell;
    shell.page->selectChannel(1);
    Document& doc = shell.dialog->document();
    QAction* saveMusic = shell.dialog->commandAction(command::SaveMusic);
    EXPECT_FALSE(saveMusic->isEnabled());

    // 220 ticks of room leave space for the 200-tick move below without reaching the next note.
    const size_t index = shell.noteWithRoom(220);
    const std::vector<Note> before = shell.notes(1);
    const QPoint from = shell.grabPoint(before[index]);
    QTest::mousePress(shell.edit(), Qt::LeftButton, {}, from);
    EXPECT_EQ(shell.page->noteTimeLabel()->text(),
              QString("Note time: %1").arg(before[index].start));
    EXPECT_EQ(shell.page->noteLengthLabel()->text(),
              QString("Note length: %1").arg(before[index].length));
    // A press on a note shows the horizontal-resize cursor, which goes back to the cross on
    // release.
    EXPECT_EQ(shell.edit()->cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseMove(shell.edit(), from + QPoint(5, 0));
    QTest::mouseMove(shell.edit(), from + QPoint(10, 0));
    // Moves change only the drawn drag; the song is written once, on release, which makes the
    // whole drag a single history step.
    EXPECT_EQ(shell.notes(1), before) << "the song changes when the note is let go";
    QTest::mouseRelease(shell.edit(), Qt::LeftButton, {}, from + QPoint(10, 0));
    EXPECT_EQ(shell.edit()->cursor().shape(), Qt::CrossCursor);

    std::vector<Note> moved = before;
    // 10 pixels at 20 ticks each.
    moved[index].start += 200; // 10 pixels at 20 ticks each
    EXPECT_EQ(shell.notes(1), moved);
    EXPECT_EQ(doc.musicHistory.count(), 1u) << "one drag, one step";
    EXPECT_TRUE(doc.state.changed(DataKind::Music));
    EXPECT_TRUE(saveMusic->isEnabled());
    EXPECT_EQ(shell.page->undoAction()->text(), "Undo Move note");

    // Ctrl+Z and Ctrl+Y on the page walk the music history, not the maps'.
    shell.edit()->setFocus();
    QTest::keyClick(shell.edit(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shell.notes(1), before);
    // Undoing back to the loaded state clears the changed mark and disables Save Music.
    EXPECT_FALSE(doc.state.changed(DataKind::Music));
    EXPECT_FALSE(saveMusic->isEnabled());
    QTest::keyClick(shell.edit(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(shell.notes(1), moved);
    EXPECT_TRUE(doc.state.changed(DataKind::Music));

    // Save music over the copy: only song 0's chunk changes.
    shell.dialog->setFileChooser([&](int kind, const QString& start) {
        EXPECT_EQ(start, shell.file("AUDIOT.WL1"));
        return shell.file("AUDIOT.WL1");
    });
    shell.dialog->runCommand(command::SaveMusic);
    EXPECT_TRUE(shell.prompter.empty()) << shell.prompter.prompts()[0].text;
    EXPECT_FALSE(doc.state.changed(DataKind::Music));
    EXPECT_FALSE(saveMusic->isEnabled());
    // The previous file is kept as .bak before it is overwritten.
    EXPECT_EQ(imf::readFile(shell.game / "AUDIOT.WL1.bak"), shell.audio);
    const Bytes header = imf::readFile(shell.game / "AUDIOHED.WL1");
    const Bytes audio = imf::readFile(shell.game / "AUDIOT.WL1");
    const std::vector<ByteView> oldChunks = shell.chunks(shell.header, shell.audio);
    const std::vector<ByteView> newChunks = shell.chunks(header, audio);
    ASSERT_EQ(newChunks.size(), oldChunks.size());
    const uint32_t song0 = shell.dialog->music().songChunk(0);
    // Every chunk except song 0's must be byte for byte as before.
    for (size_t i = 0; i < oldChunks.size(); ++i)
        if (i != song0) {
            EXPECT_TRUE(std::ranges::equal(newChunks[i], oldChunks[i])) << "chunk " << i;
        }

    // Read again, the page shows the moved note and the history starts afresh.
    ASSERT_TRUE(shell.dialog->files().LoadMusicFile(shell.file("AUDIOT.WL1")));
    EXPECT_EQ(shell.page->currentSong(), 0u);
    EXPECT_EQ(shell.notes(1)[index].start, moved[index].start);
    EXPECT_EQ(shell.notes(1).size(), moved.size());
    EXPECT_EQ(doc.musicHistory.count(), 0u);
}

TEST(MusicPage, EscapeGivesTheNoteBackAndMakesNoStep) {
    REQUIRE_GAME_DATA();
    MusicShell shell;
    shell.page->selectChannel(1);
    // With room 0 any note will do, since this drag is abandoned.
    const size_t index = shell.noteWithRoom(0);
    const std::vector<Note> before = shell.notes(1);
    const QPoint from = shell.grabPoint(before[index]);
    QTest::mousePress(shell.edit(), Qt::LeftButton, {}, from);
    QTest::mouseMove(shell.edit(), from + QPoint(40, 0));
    // 40 pixels at 20 ticks each is 800 ticks, applied to the dragged copy only.
    EXPECT_EQ(shell.edit()->view().draggedNote().start, before[index].start + 800);
    QTest::keyClick(shell.edit(), Qt::Key_Escape);
    EXPECT_FALSE(shell.edit()->view().dragging());
    // The release after Escape must not finish a drag that no longer exists.
    QTest::mouseRelease(shell.edit(), Qt::LeftButton, {}, from + QPoint(40, 0));
    EXPECT_EQ(shell.notes(1), before);
    EXPECT_EQ(shell.dialog->document().musicHistory.count(), 0u);
    EXPECT_FALSE(shell.dialog->state().changed(DataKind::Music));
}

TEST(MusicPage, PlayMovesTheCursorFromThePlayersTicksAndStopEndsIt) {
    REQUIRE_GAME_DATA();
    MusicShell shell;
    CPPMusic& page = *shell.page;
    ASSERT_TRUE(page.driverLoaded());
    page.action(CPPMusic::kPlay)->trigger();
    EXPECT_TRUE(page.playing());
    // The cursor follows the player's position; 140 ticks is a fifth of a second.
    ASSERT_TRUE(waitFor([&] { return shell.edit()->playbackPosition().value_or(0) >= 140; }, 3000))
        << "the cursor never moved";
    const uint32_t position = *shell.edit()->playbackPosition();
    const PianoRoll& view = shell.edit()->view();
    // The picture holds the cursor in the column of the played tick.
    EXPECT_EQ(shell.edit()->picture().at(view.xOfTick(position), 5), channelview::kPlaybackCursor);
    ASSERT_TRUE(waitFor([&] { return *shell.edit()->playbackPosition() > position; }, 2000));

    page.action(CPPMusic::kStop)->trigger();
    EXPECT_FALSE(page.playing());
    // Stop clears the position at once, and the wait shows that no late tick brings it back.
    EXPECT_FALSE(shell.edit()->playbackPosition());
    QTest::qWait(50);
    EXPECT_FALSE(shell.edit()->playbackPosition());

    // A press on an empty place plays from there.
    QTest::mouseClick(shell.edit(), Qt::LeftButton, {}, QPoint(209, 20));
    EXPECT_TRUE(page.playing());
    ASSERT_TRUE(waitFor([&] { return shell.edit()->playbackPosition().has_value(); }, 2000));
    EXPECT_GE(*shell.edit()->playbackPosition(), 4000u);
    page.Stop();

    // Without a sound device the page says so once and keeps going.
    const bool silent = QMediaDevices::defaultAudioOutput().isNull();
    size_t told = 0;
    for (const Prompt& prompt : shell.prompter.prompts())
        told += prompt.text == kSilentText;
    EXPECT_EQ(told, silent ? 1u : 0u);
    EXPECT_EQ(shell.prompter.prompts().size(), told);
}

TEST(MusicPage, WithoutThePlayerEditingWorksAndPlaybackSaysWhy) {
    REQUIRE_GAME_DATA();
    MusicShell shell;
    Document& doc = shell.dialog->document();
    // A second page on the same document, given a library path that does not exist, so its load
    // fails while the shell's page is left as it is.
    CPPMusic page(doc, nullptr, QCoreApplication::applicationDirPath() + "/no-such-imflib");
    ASSERT_EQ(shell.prompter.prompts().size(), 1u);
    EXPECT_EQ(shell.prompter.prompts()[0].title, "Tessarand");
    EXPECT_EQ(shell.prompter.prompts()[0].text, "IMFLIB.DLL not found!");
    EXPECT_FALSE(page.driverLoaded());

    // Play without a driver prompts to say why; Stop, Pause and a click on the editor then give no
    // further prompt and start nothing.
    page.Play();
    ASSERT_EQ(shell.prompter.prompts().size(), 2u);
    EXPECT_EQ(shell.prompter.prompts()[1].title, "No music driver found!");
    EXPECT_EQ(shell.prompter.prompts()[1].text, "IMFLib not loaded!");
    EXPECT_EQ(shell.prompter.prompts()[1].icon, PromptIcon::Exclamation);
    page.Stop();
    page.Pause();
    QTest::mouseClick(page.channelEdit(), Qt::LeftButton, {}, QPoint(300, 20));
    EXPECT_FALSE(page.playing());
    EXPECT_EQ(shell.prompter.prompts().size(), 2u);

    // "Update IMF" rebuilds the song and writes test.imf in the current folder.
    testdata::TempDir folder;
    const fs::path previous = fs::current_path();
    // test.imf is written to the current folder, so the working folder is moved into a temporary
    // one and restored before any assertion can end the test.
    fs::current_path(folder.path());
    page.updateButton()->click();
    fs::current_path(previous);
    ASSERT_TRUE(fs::exists(folder / "test.imf"));
    const Bytes written = imf::readFile(folder / "test.imf");
    EXPECT_EQ(written, doc.songs.model(0).song());
    // The file starts with a 16-bit count of the bytes that follow it.
    EXPECT_EQ(readU16At(written, 0), written.size() - 2);
    EXPECT_EQ(page.songLengthLabel()->text(),
              QString("Song length: 1:01 mins (%1 bytes)").arg(written.size()));
}

TEST(MusicPage, NoSongsLoadedPlayTellsToLoadOne) {
    // A shell with no game files loaded, though the player library is still found.
    ShellFixture shell(false);
    QTabWidget* sheet = shell.dialog->nestedSheet("Audio");
    auto* page = static_cast<CPPMusic*>(static_cast<CLazyPage*>(sheet->widget(1))->content());
    shell.prompter.clear();
    ASSERT_TRUE(page->driverLoaded());
    page->Play();
    ASSERT_EQ(shell.prompter.prompts().size(), 1u);
    EXPECT_EQ(shell.prompter.prompts()[0].title, "No music loaded!");
    EXPECT_EQ(shell.prompter.prompts()[0].text, "You need to load a song first!");
    EXPECT_EQ(page->songLabel()->text(), "0/0");
    EXPECT_FALSE(page->songBar()->isEnabled());
}

TEST(MusicPage, SoloAndMuteFollowTheShownChannel) {
    REQUIRE_GAME_DATA();
    MusicShell shell;
    CPPMusic& page = *shell.page;
    page.selectChannel(3);
    // Solo mutes every channel except the shown one.
    page.soloBox()->click();
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(page.channelMix().muted(c), c != 3) << c;
    EXPECT_FALSE(page.muteBox()->isChecked());
    // The boxes show the state of the newly shown channel: channel 5 is muted by the solo but is
    // not soloed.
    page.selectChannel(5);
    EXPECT_FALSE(page.soloBox()->isChecked());
    EXPECT_TRUE(page.muteBox()->isChecked());
    page.muteBox()->click();
    EXPECT_FALSE(page.channelMix().muted(5));
    page.selectChannel(3);
    EXPECT_TRUE(page.soloBox()->isChecked());
    // Turning solo off unmutes all nine channels, channel 5 included.
    page.soloBox()->click();
    for (int c = 0; c < 9; ++c)
        EXPECT_FALSE(page.channelMix().muted(c)) << c;
    EXPECT_FALSE(page.muteBox()->isChecked());
}

TEST(MusicPage, BpmFieldTakesOnlyOneTo21000) {
    REQUIRE_GAME_DATA();
    MusicShell shell;
    QLineEdit* field = shell.page->bpmEdit();
    struct Case {
        const char* typed;
        const char* shown;
        uint32_t grid;
    } cases[] = {{"0", "120", 350},     {"21001", "120", 350}, {"1", "1", 42000},
                 {"21000", "21000", 2}, {"fast", "21000", 2},  {"120", "120", 350}};
    // grid is 42000 divided by bpm, the ticks per beat at 700 ticks a second: 120 gives 350, 1
    // gives 42000 and 21000 gives 2. A value outside 1 to 21000, or text that is not a number,
    // keeps the previous value, so "fast" typed after 21000 still shows 21000.
    for (const Case& c : cases) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, c.typed);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(field->text(), c.shown) << c.typed;
        EXPECT_EQ(shell.edit()->view().grid(), c.grid) << c.typed;
    }
    shell.page->snapBox()->click();
    EXPECT_TRUE(shell.edit()->view().snap());
}

TEST(MusicPage, AtTheSongsEndJukeboxPlaysTheNextOneElseTheSameAgain) {
    REQUIRE_GAME_DATA();
    MusicShell shell;
    CPPMusic& page = *shell.page;
    page.selectSong(10);
    page.Play();
    // The end event is sent by hand, so the test does not have to wait for song 10 to finish.
    QEvent end(QEvent::Type(ImfPlayerBinding::kSongEndedMessage));
    QCoreApplication::sendEvent(&page, &end);
    // Without jukebox, the same song starts again.
    EXPECT_EQ(page.currentSong(), 10u);
    EXPECT_TRUE(page.playing());
    page.jukeboxBox()->click();
    QCoreApplication::sendEvent(&page, &end);
    // Song 10 is the last of 11, so the next one wraps round to 0.
    EXPECT_EQ(page.currentSong(), 0u) << "after the last song comes the first";
    EXPECT_TRUE(page.playing());
    EXPECT_EQ(page.songLabel()->text(), "1/11");
    page.Stop();
}

TEST(MusicPage, ImportAndExportOfOneSongAreUndoable) {
    REQUIRE_GAME_DATA();
    MusicShell shell;
    CPPMusic& page = *shell.page;
    Document& doc = shell.dialog->document();
    testdata::TempDir folder;
    const QString exported = QString::fromStdString((folder / "song0.imf").string());
    // Song 0 is exported to a file here and imported over song 1 below.
    ASSERT_TRUE(page.ExportSong(exported));
    const Bytes song0(doc.music.song(0).begin(), doc.music.song(0).end());
    EXPECT_EQ(imf::readFile(folder / "song0.imf"), song0);

    page.selectSong(1);
    const Bytes song1(doc.music.song(1).begin(), doc.music.song(1).end());
    page.setFileChooser([&](bool save, const QString& title) {
        EXPECT_FALSE(save);
        EXPECT_EQ(title, "Import song...");
        return exported;
    });
    page.action(CPPMusic::kImportSong)->trigger();
    EXPECT_TRUE(shell.prompter.empty());
    EXPECT_EQ(Bytes(doc.music.song(1).begin(), doc.music.song(1).end()), song0);
    EXPECT_EQ(page.songLengthLabel()->text(), "Song length: 1:01 mins (7546 bytes)");
    EXPECT_TRUE(doc.state.changed(DataKind::Music));
    // Undoing the import gives back song 1 and clears the changed mark.
    page.undoAction()->trigger();
    EXPECT_EQ(Bytes(doc.music.song(1).begin(), doc.music.song(1).end()), song1);
    EXPECT_FALSE(doc.state.changed(DataKind::Music));
    page.redoAction()->trigger();
    EXPECT_EQ(Bytes(doc.music.song(1).begin(), doc.music.song(1).end()), song0);
    // Left undone so the bad imports start from the original song 1, with the history at index 0.
    page.undoAction()->trigger();

    // A file that cannot be a song is refused and changes nothing.
    struct Bad {
        const char* name;
        Bytes bytes;
    } bad[] = {{"empty.imf", {}}, {"odd.imf", {0, 0, 1, 2, 3}}, {"big.imf", Bytes(65536, 0)}};
    // Each bad file is refused with one prompt titled with the import handler's name, and song 1
    // and the history index stay as they were.
    for (const Bad& b : bad) {
        imf::writeFile(folder / b.name, b.bytes);
        shell.prompter.clear();
        EXPECT_FALSE(page.ImportSong(QString::fromStdString((folder / b.name).string()))) << b.name;
        ASSERT_EQ(shell.prompter.prompts().size(), 1u) << b.name;
        EXPECT_EQ(shell.prompter.prompts()[0].title, "CPPMusic::OnImportSong()") << b.name;
        EXPECT_EQ(Bytes(doc.music.song(1).begin(), doc.music.song(1).end()), song1) << b.name;
        EXPECT_EQ(doc.musicHistory.index(), 0u) << b.name;
    }
}

TEST(MusicPage, SaveAllAndTheClosingPromptIncludeMusic) {
    REQUIRE_GAME_DATA();
    MusicShell shell;
    std::optional<FolderScan> scan = scanFolder(shell.game.path());
    ASSERT_TRUE(scan);
    // Load All over the same folder loads the maps too, so Save All has more than the music to
    // consider.
    CLoadAllDlg loadAll(*scan, QString::fromStdString(shell.game.path().string()), "WL1");
    shell.dialog->files().LoadAllFiles(loadAll.selection(), /*compressAll*/ false);
    shell.prompter.clear();
    QAction* saveAll = shell.dialog->commandAction(command::SaveAll);
    EXPECT_FALSE(saveAll->isEnabled());

    shell.page->selectChannel(1);
    const size_t index = shell.noteWithRoom(220);
    const QPoint from = shell.grabPoint(shell.notes(1)[index]);
    shell.drag(from, from + QPoint(10, 0));
    EXPECT_TRUE(saveAll->isEnabled());
    shell.dialog->runCommand(command::SaveAll);
    EXPECT_TRUE(shell.prompter.empty()) << shell.prompter.prompts()[0].text;
    EXPECT_FALSE(shell.dialog->state().changed(DataKind::Music));
    EXPECT_EQ(imf::readFile(shell.game / "AUDIOT.WL1.bak"), shell.audio);
    // Only the changed music is written; the maps file gets no backup.
    EXPECT_FALSE(fs::exists(shell.game / "GAMEMAPS.WL1.bak")) << "only what changed is saved";

    // Changed again: closing asks first, and No closes without saving.
    shell.drag(shell.grabPoint(shell.notes(1)[index]),
               shell.grabPoint(shell.notes(1)[index]) + QPoint(-5, 0));
    ASSERT_TRUE(shell.dialog->state().changed(DataKind::Music));
    // Answering No at the unsaved prompt closes without saving.
    shell.prompter.script(PromptAnswer::No);
    shell.dialog->show();
    // close returns true, meaning the window closes after No.
    EXPECT_TRUE(shell.dialog->close());
    ASSERT_EQ(shell.prompter.prompts().size(), 1u);
    EXPECT_EQ(shell.prompter.prompts()[0].title, "Changes unsaved!");
}

} // namespace
