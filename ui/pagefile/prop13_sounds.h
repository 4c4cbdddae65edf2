#pragma once
// The Sounds page: the digitized sounds of the page file one at a time as a waveform, played at
// the "Used sample rate (in Hz):", with a new sound, removing one, and WAV import and export.
// The list changes only through undoable steps on the document's sound history.

#include "common/byte_io.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>

class CPcmPlayer;
class CSoundEditCtrl;
class Document;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QToolBar;

class CProp13Sounds : public QWidget {
    Q_OBJECT
public:
    // player: where sounds are played; the page makes one on the default output when null.
    explicit CProp13Sounds(Document& document, CPcmPlayer* player = nullptr,
                           QWidget* parent = nullptr);
    ~CProp13Sounds() override;

    size_t current() const { return m_current; }
    // Shows sound n (clamped), and plays it when "Play Sound on Scrolling" is checked.
    void setCurrent(size_t n);
    // Labels, waveform, scroll bar and buttons from the document; resetCurrent shows sound 0.
    void refresh(bool resetCurrent = false);

    void insertSound();
    void removeSound();
    // With an empty path the file dialog asks.
    void importSound(const QString& path = {});
    void exportSound(const QString& path = {});
    void playSound();
    // The rate edit's text if it lies in 4000..44100; otherwise says so and shows the last good
    // rate again.
    std::optional<int> checkRate();
    int rate() const { return m_rate; }

    // What the Import and Export dialogs answer (empty: cancelled); tests replace them.
    using FileChooser = std::function<QString(bool importing)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    QToolBar* toolbar() const { return m_toolbar; }
    QAction* action(int commandId) const;
    QAction* undoAction() const { return m_undo; }
    QAction* redoAction() const { return m_redo; }
    CSoundEditCtrl* waveform() const { return m_wave; }
    QScrollBar* scrollBar() const { return m_scroll; }
    QLabel* counterLabel() const { return m_counter; }
    QLabel* sizeLabel() const { return m_size; }
    QLabel* durationLabel() const { return m_duration; }
    QLineEdit* rateEdit() const { return m_rateEdit; }
    QPushButton* playButton() const { return m_play; }
    CPcmPlayer& player() const { return *m_player; }

protected:
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSoundsEdited();
    void step(int delta);
    void wheel(int delta);
    ByteView currentSamples() const;
    bool currentHasSamples() const;
    QString chooseFile(bool importing);
    // The rate checked first, then the file: nothing when either is refused or cancelled.
    struct FileAtRate {
        std::filesystem::path path;
        int rate;
    };
    std::optional<FileAtRate> askFileAtRate(bool importing, const QString& givenPath);

    Document& m_doc;
    size_t m_current = 0;
    int m_rate;
    int m_wheelDelta = 0;
    size_t m_editedConnection = 0;
    size_t m_loadedConnection = 0;
    size_t m_historyIndex = 0;
    bool m_checkingRate = false;
    FileChooser m_chooseFile;

    QToolBar* m_toolbar;
    QAction* m_insert;
    QAction* m_remove;
    QAction* m_import;
    QAction* m_export;
    QAction* m_playOnScrolling;
    QAction* m_undo;
    QAction* m_redo;
    CSoundEditCtrl* m_wave;
    QScrollBar* m_scroll;
    QLabel* m_counter;
    QLabel* m_size;
    QLabel* m_duration;
    QLineEdit* m_rateEdit;
    QPushButton* m_play;
    CPcmPlayer* m_player;
};
