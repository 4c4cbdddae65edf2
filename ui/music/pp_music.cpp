/*
 * Shows one song of the document at a time on the Music page. It builds a tool bar, song and
 * channel scroll bars, mix check boxes and the channel view, and keeps them in step with the
 * document's songs. Playback goes through m_player, and a precise timer polls its position for the
 * channel editor's cursor. The player posts a custom event when a song ends, which restarts
 * playback or, in jukebox mode, moves to the next song. Finished note drags become
 * NoteListCommands and imports become ImportSongCommands on the document's music history, and the
 * document's songChanged signal brings the view back to the changed song.
 */
#include "music/pp_music.h"

#include "common/file_dialogs.h"
#include "common/file_io.h"
#include "common/safe_write.h"
#include "common/undo_bridge.h"
#include "document/document.h"
#include "music/imf_file.h"
#include "music/music_ch_edit.h"
#include "music/music_channel_dlg.h"
#include "music/note_commands.h"
#include "music/song_model.h"

#include <QAction>
#include <QAudioDevice>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Passed as the filter field of FileDialogOptions in chooseFile, for both opening and saving.
const char* const kImfFilter = "IMF songs (*.imf)|*.imf|All files (*.*)|*.*||";

QString noteTimeText(uint32_t start) {
    return QString("Note time: %1").arg(start);
}
QString noteLengthText(uint32_t length) {
    return QString("Note length: %1").arg(length);
}

// Names the undo step after the kind of drag that produced it; the fallback covers any GrabMode
// value outside the four listed.
const char* stepName(GrabMode mode) {
    switch (mode) {
    case GrabMode::Move:
        return "Move note";
    case GrabMode::Pitch:
        return "Change pitch";
    case GrabMode::Length:
        return "Change length";
    case GrabMode::PitchAndLength:
        return "Change pitch and length";
    }
    return "Edit note";
}

} // namespace

// build() runs first because showSongs and selectChannel reach the channel editor through
// m_channelView, which build() creates. The player is loaded before showSongs so the first song is
// shown with a player in place.
CPPMusic::CPPMusic(Document& document, QWidget* parent, const QString& libraryPath)
    : QWidget(parent), m_doc(document) {
    setObjectName("Music");
    build();
    m_player.load(m_doc.prompter(), this, libraryPath);
    m_cursorTimer.setInterval(kCursorIntervalMs);
    m_cursorTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_cursorTimer, &QTimer::timeout, this, &CPPMusic::onCursorTimer);
    // The returned ids are kept so the destructor can disconnect both handlers; otherwise the
    // document could call into a destroyed page.
    m_songConnection =
        m_doc.songs.songChanged.connect([this](size_t song) { onSongChanged(song); });
    // Only a load of music data resets the page to song 0; loads of other data kinds are ignored
    // here.
    m_loadedConnection = m_doc.loadedChanged.connect([this](DataKind kind) {
        if (kind == DataKind::Music)
            showSongs();
    });
    showSongs();
}

// The document connections are dropped first so no song or load notice reaches the page while it
// is torn down, then the cursor timer and the player are shut down.
CPPMusic::~CPPMusic() {
    m_doc.songs.songChanged.disconnect(m_songConnection);
    m_doc.loadedChanged.disconnect(m_loadedConnection);
    m_cursorTimer.stop();
    m_player.unload();
}

void CPPMusic::build() {
    m_toolBar = new QToolBar(this);
    m_toolBar->setIconSize(QSize(16, 15));
    // The three playback buttons; each action stores its command id in data(), which action(int)
    // searches later.
    const struct {
        int id;
        const char* text;
        const char* tip;
        void (CPPMusic::*run)();
    } buttons[] = {{kPlay, "Play", "Play", &CPPMusic::Play},
                   {kStop, "Stop", "Stop", &CPPMusic::Stop},
                   {kPause, "Pause", "Pause", &CPPMusic::Pause}};
    for (const auto& button : buttons) {
        QAction* action = m_toolBar->addAction(button.text);
        action->setData(button.id);
        action->setToolTip(button.tip);
        connect(action, &QAction::triggered, this, button.run);
    }
    m_toolBar->addSeparator();
    // A drag in progress ends before the history moves.
    const auto endDrag = [this] { channelEdit()->cancelDrag(); };
    m_undo = makeUndoAction(m_doc.musicHistory, this, endDrag);
    m_redo = makeRedoAction(m_doc.musicHistory, this, endDrag);
    // Ctrl+Z and Ctrl+Y on this page are taken in keyPressEvent, ahead of the window's map
    // history; the buttons cancel a drag first as the keys do.
    for (QAction* action : {m_undo, m_redo}) {
        action->setShortcuts({});
        m_toolBar->addAction(action);
    }
    m_toolBar->addSeparator();
    QAction* import = m_toolBar->addAction("Import...");
    import->setData(kImportSong);
    import->setToolTip("Replaces the current song with an IMF file");
    // An empty path from the chooser leaves the current song untouched.
    connect(import, &QAction::triggered, this, [this] {
        QString path = chooseFile(false, "Import song...");
        if (!path.isEmpty())
            ImportSong(path);
    });
    QAction* exportSong = m_toolBar->addAction("Export...");
    exportSong->setData(kExportSong);
    exportSong->setToolTip("Writes the current song as an IMF file");
    connect(exportSong, &QAction::triggered, this, [this] {
        QString path = chooseFile(true, "Export song...");
        if (!path.isEmpty())
            ExportSong(path);
    });

    // The song bar's range is set on each load in showSongs; single and page steps of 1 make every
    // click move exactly one song.
    m_songBar = new QScrollBar(Qt::Horizontal, this);
    m_songBar->setObjectName("SongBar");
    m_songBar->setFixedWidth(160);
    m_songBar->setSingleStep(1);
    m_songBar->setPageStep(1);
    m_songNumber = new QLabel(this);
    m_chunk = new QLabel(this);
    m_channelBar = new QScrollBar(Qt::Horizontal, this);
    m_channelBar->setObjectName("ChannelBar");
    m_channelBar->setFixedWidth(120);
    // The bar is limited to the song channels; selectChannel clamps direct calls to the same
    // range.
    m_channelBar->setRange(kFirstSongChannel, kLastSongChannel);
    m_channelBar->setPageStep(1);
    m_channelNumber = new QLabel(this);
    m_solo = new QCheckBox("Solo", this);
    m_mute = new QCheckBox("Mute this channel", this);
    m_jukebox = new QCheckBox("JukeBox-Mode", this);
    m_snap = new QCheckBox("Snap (in BPM)", this);
    // Starts at the piano roll's start BPM; onBpmTyped checks anything typed and puts back the
    // editor's value when it is refused.
    m_bpm = new QLineEdit(QString::number(pianoroll::kStartBpm), this);
    m_bpm->setFixedWidth(50);
    m_update = new QPushButton("Update IMF", this);
    m_update->setToolTip("Updates the IMF in memory and saves it in the current directory as "
                         "\"test.imf\"");
    m_noteTime = new QLabel(noteTimeText(0), this);
    m_noteLength = new QLabel(noteLengthText(0), this);
    m_songLength = new QLabel(this);
    m_channelView = new CMusicChannelDlg(this);

    // Row 0 holds the song bar, its number and chunk; row 1 holds the channel. Column 4 stretches
    // and carries the song length on row 0 and the note time and length on row 1, pushed right by
    // the leading stretch.
    auto* bars = new QGridLayout;
    bars->addWidget(new QLabel("Song", this), 0, 0);
    bars->addWidget(m_songBar, 0, 1);
    bars->addWidget(m_songNumber, 0, 2);
    bars->addWidget(m_chunk, 0, 3);
    bars->addWidget(new QLabel("Channel", this), 1, 0);
    bars->addWidget(m_channelBar, 1, 1);
    bars->addWidget(m_channelNumber, 1, 2);
    bars->setColumnStretch(4, 1);
    bars->addWidget(m_songLength, 0, 4, Qt::AlignRight);
    auto* notes = new QHBoxLayout;
    notes->addStretch(1);
    notes->addWidget(m_noteTime);
    notes->addSpacing(20);
    notes->addWidget(m_noteLength);
    bars->addLayout(notes, 1, 4);
    auto* checks = new QHBoxLayout;
    for (QWidget* widget : {static_cast<QWidget*>(m_solo), static_cast<QWidget*>(m_mute),
                            static_cast<QWidget*>(m_jukebox), static_cast<QWidget*>(m_snap),
                            static_cast<QWidget*>(m_bpm)})
        checks->addWidget(widget);
    checks->addStretch(1);
    checks->addWidget(m_update);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(m_toolBar);
    layout->addLayout(bars);
    layout->addLayout(checks);
    layout->addWidget(m_channelView);
    layout->addStretch(1);

    // The bars drive selection; selectSong and selectChannel set the bar values back under a
    // QSignalBlocker so they do not re-enter through these connections.
    connect(m_songBar, &QScrollBar::valueChanged, this,
            [this](int value) { selectSong(size_t(value)); });
    connect(m_channelBar, &QScrollBar::valueChanged, this,
            [this](int value) { selectChannel(value); });
    connect(m_solo, &QCheckBox::toggled, this, &CPPMusic::onSolo);
    connect(m_mute, &QCheckBox::toggled, this, &CPPMusic::onMute);
    connect(m_snap, &QCheckBox::toggled, this, [this](bool on) { channelEdit()->setSnap(on); });
    connect(m_bpm, &QLineEdit::editingFinished, this, &CPPMusic::onBpmTyped);
    connect(m_update, &QPushButton::clicked, this, &CPPMusic::UpdateImf);

    MusicChEdit* edit = channelEdit();
    connect(edit, &MusicChEdit::playFrom, this, &CPPMusic::onPlayFrom);
    connect(edit, &MusicChEdit::noteGrabbed, this, &CPPMusic::onNoteGrabbed);
    // Grabbing and moving a note both only refresh the note time and length labels; only a release
    // records an edit.
    connect(edit, &MusicChEdit::noteMoved, this, &CPPMusic::onNoteGrabbed);
    connect(edit, &MusicChEdit::notesReleased, this, &CPPMusic::onNotesReleased);
    // Gives the channel label, editor and check boxes a valid channel before any song is shown.
    selectChannel(kFirstSongChannel);
}

MusicChEdit* CPPMusic::channelEdit() const {
    return m_channelView->edit();
}

// Returns the first tool bar action whose stored id matches, or null if none does.
QAction* CPPMusic::action(int commandId) const {
    for (QAction* action : m_toolBar->actions())
        if (action->data().toInt() == commandId)
            return action;
    return nullptr;
}

int CPPMusic::currentChannel() const {
    return channelEdit()->view().channel();
}

// Null when no music is loaded or m_song is past the song count, so every caller checks before
// touching the model; the pointer is into the document's own models.
SongModel* CPPMusic::currentModel() {
    if (!m_doc.state.loaded(DataKind::Music) || m_song >= m_doc.songs.songCount())
        return nullptr;
    return &m_doc.songs.model(m_song);
}

// Resets to song 0. The bar's signals are blocked while its range changes so setValue(0) cannot
// call selectSong early. With 5 songs the range becomes 0..4; with none it is 0..0 and the bar is
// disabled.
void CPPMusic::showSongs() {
    stopPlayback();
    const size_t count = m_doc.state.loaded(DataKind::Music) ? m_doc.songs.songCount() : 0;
    {
        const QSignalBlocker block(m_songBar);
        m_songBar->setRange(0, count > 0 ? int(count) - 1 : 0);
        m_songBar->setValue(0);
    }
    m_songBar->setEnabled(count > 0);
    m_song = 0;
    // The empty case is handled here because selectSong would return early for slot 0 with no
    // songs, leaving the old model in the editor.
    if (count == 0) {
        channelEdit()->setSong(nullptr);
        m_songNumber->setText("0/0");
        m_chunk->clear();
        m_songLength->setText(QString::fromStdString(songLengthText(0, 0)));
        return;
    }
    selectSong(0);
}

// Playback stops even when the index is refused. The label is 1-based: slot 2 of 4 shows "3/4".
void CPPMusic::selectSong(size_t song) {
    stopPlayback();
    if (song >= m_doc.songs.songCount() || !m_doc.state.loaded(DataKind::Music))
        return;
    m_song = song;
    {
        const QSignalBlocker block(m_songBar);
        m_songBar->setValue(int(song));
    }
    m_songNumber->setText(QString("%1/%2").arg(song + 1).arg(m_doc.songs.songCount()));
    m_chunk->setText(QString("Chunk %1").arg(m_doc.music.songChunk(song)));
    // currentModel cannot be null here since both checks above passed.
    channelEdit()->setSong(currentModel());
    showSongState();
}

void CPPMusic::showSongState() {
    const SongModel* model = currentModel();
    m_songLength->setText(QString::fromStdString(
        model ? songLengthText(model->totalTime, model->song().size()) : songLengthText(0, 0)));
}

// Clamped so a direct call outside the bar's range still selects a song channel. The label adds
// one, so channel 1 shows "2/9".
void CPPMusic::selectChannel(int channel) {
    channel = std::clamp(channel, kFirstSongChannel, kLastSongChannel);
    {
        const QSignalBlocker block(m_channelBar);
        m_channelBar->setValue(channel);
    }
    m_channelNumber->setText(QString("%1/9").arg(channel + 1));
    channelEdit()->setChannel(channel);
    // Signals are blocked so showing this channel's stored solo and mute state does not toggle the
    // player through onSolo or onMute.
    const QSignalBlocker blockSolo(m_solo), blockMute(m_mute);
    m_solo->setChecked(m_mix.soloChecked(channel));
    m_mute->setChecked(m_mix.muteChecked(channel));
}

// Clearing the editor's playback position with nullopt removes the cursor; the guard lets this run
// when the channel view does not exist.
void CPPMusic::stopPlayback() {
    m_player.stop();
    m_playing = false;
    m_cursorTimer.stop();
    if (m_channelView)
        channelEdit()->showPlayback(std::nullopt);
}

// Warns at most once per page when there is no default audio output; playback goes on either way.
void CPPMusic::tellIfSilent() {
    if (m_toldSilent || !QMediaDevices::defaultAudioOutput().isNull())
        return;
    m_toldSilent = true;
    m_doc.prompter().tell("Tessarand",
                          "No audio device was found: songs play silently, and the "
                          "playback cursor still follows them.",
                          PromptIcon::Information);
}

// Needs both the driver and a loaded song; starts the model's events from the beginning and the
// cursor timer then follows the player's position.
void CPPMusic::Play() {
    if (!m_player.driverLoaded()) {
        m_doc.prompter().tell("No music driver found!", "IMFLib not loaded!",
                              PromptIcon::Exclamation);
        return;
    }
    SongModel* model = currentModel();
    if (!model) {
        m_doc.prompter().tell("No music loaded!", "You need to load a song first!");
        return;
    }
    tellIfSilent();
    m_player.start(model->events());
    m_playing = true;
    m_cursorTimer.start();
}

// Does nothing when the driver is not loaded.
void CPPMusic::Stop() {
    if (!m_player.driverLoaded())
        return;
    stopPlayback();
}

// Leaves m_playing and the cursor timer alone, so the cursor keeps polling the player's position
// while paused.
void CPPMusic::Pause() {
    if (m_player.driverLoaded())
        m_player.pause();
}

// Sent by the channel editor with a tick; like Play but starting at that tick, and it returns
// without a word when the driver or song is missing.
void CPPMusic::onPlayFrom(uint32_t tick) {
    SongModel* model = currentModel();
    if (!m_player.driverLoaded() || !model)
        return;
    tellIfSilent();
    m_player.playAt(model->events(), tick);
    m_playing = true;
    m_cursorTimer.start();
}

// m_playing also turns away a timeout that was already queued when stopPlayback ran.
void CPPMusic::onCursorTimer() {
    if (!m_playing)
        return;
    channelEdit()->showPlayback(m_player.position());
}

// The player reports a song's end as a custom event of type kSongEndedMessage; the base handler
// still sees every event.
void CPPMusic::customEvent(QEvent* event) {
    if (event->type() == QEvent::Type(ImfPlayerBinding::kSongEndedMessage))
        onSongEnded();
    QWidget::customEvent(event);
}

// After Stop, m_playing is false, so a late end notice cannot restart playback. Without jukebox
// mode the same song plays again; with it and 3 songs, slot 2 wraps to slot 0. selectSong stops
// playback, and Play then starts the newly selected model.
void CPPMusic::onSongEnded() {
    if (!m_player.driverLoaded() || !m_playing)
        return;
    if (m_jukebox->isChecked() && m_doc.songs.songCount() > 0)
        selectSong((m_song + 1) % m_doc.songs.songCount());
    Play();
}

void CPPMusic::UpdateImf() {
    SongModel* model = currentModel();
    if (!model)
        return;
    // Playback stops before the song data is replaced under the player.
    stopPlayback();
    // Playback gets the rebuilt song; the document keeps its notes with everything a save needs
    // to write the song back as it was played.
    SongModel rebuilt = *model;
    RebuildImf(rebuilt, m_doc.prompter());
    model->setSong(rebuilt.song());
    channelEdit()->refresh();
    showSongState();
}

void CPPMusic::onNoteGrabbed(const Note& note) {
    m_noteTime->setText(noteTimeText(note.start));
    m_noteLength->setText(noteLengthText(note.length));
}

// The command is built from the model's current notes for this channel and the released list; only
// a non-null command is pushed, and closeMerge is called whether or not one was.
void CPPMusic::onNotesReleased(const std::vector<Note>& notes, GrabMode mode) {
    SongModel* model = currentModel();
    if (!model)
        return;
    const int channel = currentChannel();
    if (auto command = NoteListCommand::between(m_doc.songs, m_song, channel, model->notes(channel),
                                                notes, stepName(mode)))
        m_doc.pushMusicEdit(std::move(command));
    m_doc.musicHistory.closeMerge();
}

// A change to another song switches the page to that song.
void CPPMusic::onSongChanged(size_t song) {
    if (song != m_song) {
        selectSong(song);
        return;
    }
    // The model may be a new one (an import or its undo).
    channelEdit()->setSong(currentModel());
    showSongState();
}

// Applies each mute change ChannelMix reports, in the order given.
void CPPMusic::applyMuteCalls(const std::vector<MuteCall>& calls) {
    for (const MuteCall& call : calls)
        m_player.mute(call.channel, call.mute);
}

// Solo can change this channel's mute state, so the mute box is reloaded with its signal blocked
// to keep onMute from running.
void CPPMusic::onSolo(bool on) {
    applyMuteCalls(m_mix.setSolo(currentChannel(), on));
    const QSignalBlocker block(m_mute);
    m_mute->setChecked(m_mix.muteChecked(currentChannel()));
}

void CPPMusic::onMute(bool on) {
    applyMuteCalls(m_mix.setMuted(currentChannel(), on));
}

// Text that is not a number, or a value setBpm refuses, puts the editor's current BPM back in the
// field.
void CPPMusic::onBpmTyped() {
    bool number = false;
    const int bpm = m_bpm->text().trimmed().toInt(&number);
    if (!number || !channelEdit()->setBpm(bpm))
        m_bpm->setText(QString::number(channelEdit()->view().bpm()));
}

// A chooser set through setFileChooser replaces the dialog. Otherwise the dialog opens in the
// current directory, with "*.imf" as the default name only when opening.
QString CPPMusic::chooseFile(bool save, const QString& title) {
    if (m_chooseFile)
        return m_chooseFile(save, title);
    FileDialogOptions options{title, save ? QString() : QString("*.imf"), kImfFilter, save, "imf"};
    return runFileDialog(this, options, QDir::currentPath());
}

// Checks come first: a loaded song, a readable file, then a chunk taken from it for m_song + 1.
// Only when all pass does it stop playback, end any drag and push the command, so a failed import
// leaves the song and playback as they were.
bool CPPMusic::ImportSong(const QString& path) {
    const char* const title = "CPPMusic::OnImportSong()";
    if (!currentModel()) {
        m_doc.prompter().tell("No music loaded!", "You need to load a song first!");
        return false;
    }
    std::string error;
    std::optional<Bytes> file = readWholeFile(path.toStdString(), &error);
    if (!file) {
        m_doc.prompter().tell("Cannot Open", path.toStdString() + ": " + error,
                              PromptIcon::Exclamation);
        return false;
    }
    std::optional<Bytes> chunk = songChunkFromImfFile(*file, m_song + 1, &error);
    if (!chunk) {
        m_doc.prompter().tell(title, path.toStdString() + ":\n" + error, PromptIcon::Exclamation);
        return false;
    }
    stopPlayback();
    channelEdit()->cancelDrag();
    m_doc.pushMusicEdit(
        std::make_unique<ImportSongCommand>(m_doc.songs, m_song, std::move(*chunk)));
    m_doc.musicHistory.closeMerge();
    return true;
}

// Writes the bytes chunkToSave builds for the current slot; a write error is shown under "Cannot
// Open".
bool CPPMusic::ExportSong(const QString& path) {
    if (!currentModel()) {
        m_doc.prompter().tell("No music loaded!", "You need to load a song first!");
        return false;
    }
    std::string error;
    std::optional<Bytes> chunk = m_doc.songs.chunkToSave(m_song, &error);
    if (!chunk) {
        m_doc.prompter().tell("CPPMusic::OnExportSong()", error, PromptIcon::Exclamation);
        return false;
    }
    if (!writeFileSafely(path.toStdString(), *chunk, &error)) {
        m_doc.prompter().tell("Cannot Open", error, PromptIcon::Exclamation);
        return false;
    }
    return true;
}

bool CPPMusic::event(QEvent* event) {
    // The page's own history wins over the window's map history while the focus is here.
    return takeHistoryKey(event, m_undo, m_redo) || QWidget::event(event);
}
