#pragma once
// The Music page inside the Audio page: one song of the document at a time, one of its channels
// in the channel view, playback through the player library, and the song's edits as undoable
// steps of the document's music history. A song's model belongs to the document, so edits stay
// when another song is shown and "Save music" writes them.

#include "music/channel_mix.h"
#include "music/imf_player_binding.h"
#include "music/piano_roll.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class CMusicChannelDlg;
class Document;
class MusicChEdit;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QToolBar;
class SongModel;
struct Note;

class CPPMusic : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPlay = 1133;
    static constexpr int kStop = 1172;
    static constexpr int kPause = 32921;
    static constexpr int kImportSong = 1;
    static constexpr int kExportSong = 2;
    // The playback cursor is drawn again at most this often.
    static constexpr int kCursorIntervalMs = 8;

    // Loads the player library from libraryPath (the program's folder by default).
    explicit CPPMusic(Document& document, QWidget* parent = nullptr,
                      const QString& libraryPath = ImfPlayerBinding::defaultLibraryPath());
    ~CPPMusic() override;

    // Song slot shown (from 0) and channel shown (1..8).
    size_t currentSong() const { return m_song; }
    int currentChannel() const;
    void selectSong(size_t song);
    void selectChannel(int channel);

    void Play();
    void Stop();
    void Pause();
    // "Update IMF": the song rebuilt from its notes, written to "test.imf" and parsed again.
    void UpdateImf();
    bool ImportSong(const QString& path);
    bool ExportSong(const QString& path);
    bool playing() const { return m_playing; }
    bool driverLoaded() const { return m_player.driverLoaded(); }

    // What a file dialog answers (tests replace the dialogs): save or open, and the title.
    using FileChooser = std::function<QString(bool save, const QString& title)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    CMusicChannelDlg* channelView() const { return m_channelView; }
    MusicChEdit* channelEdit() const;
    QToolBar* toolBar() const { return m_toolBar; }
    QAction* action(int commandId) const;
    QAction* undoAction() const { return m_undo; }
    QAction* redoAction() const { return m_redo; }
    QScrollBar* songBar() const { return m_songBar; }
    QScrollBar* channelBar() const { return m_channelBar; }
    QCheckBox* soloBox() const { return m_solo; }
    QCheckBox* muteBox() const { return m_mute; }
    QCheckBox* jukeboxBox() const { return m_jukebox; }
    QCheckBox* snapBox() const { return m_snap; }
    QLineEdit* bpmEdit() const { return m_bpm; }
    QPushButton* updateButton() const { return m_update; }
    QLabel* songLabel() const { return m_songNumber; }
    QLabel* chunkLabel() const { return m_chunk; }
    QLabel* channelLabel() const { return m_channelNumber; }
    QLabel* noteTimeLabel() const { return m_noteTime; }
    QLabel* noteLengthLabel() const { return m_noteLength; }
    QLabel* songLengthLabel() const { return m_songLength; }
    const ChannelMix& channelMix() const { return m_mix; }

protected:
    void customEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void build();
    void showSongs();
    void showSongState();
    SongModel* currentModel();
    void stopPlayback();
    void onSongChanged(size_t song);
    void onSongEnded();
    void onCursorTimer();
    void onPlayFrom(uint32_t tick);
    void onNoteGrabbed(const Note& note);
    void onNotesReleased(const std::vector<Note>& notes, GrabMode mode);
    void onSolo(bool on);
    void onMute(bool on);
    void onBpmTyped();
    void applyMuteCalls(const std::vector<MuteCall>& calls);
    void tellIfSilent();
    QString chooseFile(bool save, const QString& title);

    Document& m_doc;
    ImfPlayerBinding m_player;
    ChannelMix m_mix;
    size_t m_song = 0;
    bool m_playing = false;
    bool m_toldSilent = false;
    QTimer m_cursorTimer;
    FileChooser m_chooseFile;
    size_t m_songConnection = 0;
    size_t m_loadedConnection = 0;

    QToolBar* m_toolBar = nullptr;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QScrollBar* m_songBar = nullptr;
    QLabel* m_songNumber = nullptr;
    QLabel* m_chunk = nullptr;
    QScrollBar* m_channelBar = nullptr;
    QLabel* m_channelNumber = nullptr;
    QCheckBox* m_solo = nullptr;
    QCheckBox* m_mute = nullptr;
    QCheckBox* m_jukebox = nullptr;
    QCheckBox* m_snap = nullptr;
    QLineEdit* m_bpm = nullptr;
    QPushButton* m_update = nullptr;
    QLabel* m_noteTime = nullptr;
    QLabel* m_noteLength = nullptr;
    QLabel* m_songLength = nullptr;
    CMusicChannelDlg* m_channelView = nullptr;
};
