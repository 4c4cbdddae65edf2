/*
 * Builds the Sounds page and keeps it in step with the document's sound list. The toolbar actions,
 * the Play button and the scroll bar call into the page, which pushes undoable commands through
 * m_doc.pushSoundEdit rather than editing the list. The document's soundsEdited signal then
 * reaches onSoundsEdited, which compares the history index with m_historyIndex to find the step
 * just done or undone and shows the sound it names; soundsLoaded resets both. refresh reads the
 * list into the labels, the waveform, the scroll bar and the enabled states, clamping m_current
 * first. The rate edit goes through checkRate before any play, import or export uses it.
 */
#include "pagefile/prop13_sounds.h"

#include "app/commands.h"
#include "common/file_dialogs.h"
#include "common/pcm_player.h"
#include "common/undo_bridge.h"
#include "document/document.h"
#include "pagefile/sound_edit_ctrl.h"
#include "pagefile/sound_edits.h"
#include "pagefile/wav.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Label and pattern pairs split by '|' and ended by '||', handed unchanged to runFileDialog.
constexpr const char* kWaveFilter = "Wavefile|*.WAV|All files|*.*||";
// One sound per this much wheel turning.
constexpr int kWheelStep = 60;

} // namespace

CProp13Sounds::CProp13Sounds(Document& document, CPcmPlayer* player, QWidget* parent)
    : QWidget(parent), m_doc(document), m_rate(kDefaultSampleRate) {
    setObjectName("Sounds");
    // Without a given player the page makes its own, parented to the page so Qt deletes it with
    // the page.
    m_player = player ? player : new CPcmPlayer(m_doc.prompter(), this);

    m_toolbar = new QToolBar(this);
    // Each toolbar action carries its command id in data(), which action() later searches for; the
    // tooltip comes from the same id.
    auto addAction = [this](int id, const QString& text) {
        QAction* action = m_toolbar->addAction(text);
        action->setData(id);
        action->setToolTip(QString::fromStdString(commandTooltip(id)));
        return action;
    };
    m_insert = addAction(command::InsertSound, tr("Insert"));
    m_remove = addAction(command::RemoveSound, tr("Remove"));
    m_toolbar->addSeparator();
    m_import = addAction(command::ImportSound, tr("Import"));
    m_export = addAction(command::ExportSound, tr("Export"));
    m_toolbar->addSeparator();
    // Checked from the start, so every sound reached by scrolling is played until the user
    // unchecks it; setCurrent reads this state.
    m_playOnScrolling = addAction(command::PlaySoundOnScrolling, tr("Play on scrolling"));
    m_playOnScrolling->setCheckable(true);
    m_playOnScrolling->setChecked(true);
    m_toolbar->addSeparator();
    // Undo and redo act only on the document's sound history; event() sends Ctrl+Z and Ctrl+Y to
    // these two actions.
    m_undo = makeUndoAction(m_doc.soundHistory, this);
    m_redo = makeRedoAction(m_doc.soundHistory, this);
    m_toolbar->addAction(m_undo);
    m_toolbar->addAction(m_redo);

    m_wave = new CSoundEditCtrl(this);
    m_scroll = new QScrollBar(Qt::Horizontal, this);
    m_scroll->setObjectName("SoundScrollBar");
    // Steps are counted in sounds, since each scroll value is a sound index.
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(2);
    // A sound is chosen where the thumb is let go, not on the way there.
    m_scroll->setTracking(false);
    m_scroll->setContextMenuPolicy(Qt::PreventContextMenu);
    // Wheel turns and key presses on the bar go to eventFilter first.
    m_scroll->installEventFilter(this);
    m_counter = new QLabel(this);
    m_counter->setObjectName("SoundCounter");
    m_size = new QLabel(this);
    m_duration = new QLabel(this);
    m_rateEdit = new QLineEdit(QString::number(m_rate), this);
    // The length only limits typing; whether the rate is acceptable is decided in checkRate.
    m_rateEdit->setMaxLength(6);
    m_rateEdit->setFixedWidth(70);
    m_play = new QPushButton(tr("Play sound"), this);

    auto* details = new QGridLayout;
    details->addWidget(m_counter, 0, 0);
    details->addWidget(m_size, 1, 0);
    details->addWidget(m_duration, 2, 0);
    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(new QLabel(tr("Used sample rate (in Hz):"), this));
    rateRow->addWidget(m_rateEdit);
    rateRow->addStretch(1);
    details->addLayout(rateRow, 0, 1);
    details->addWidget(m_play, 1, 1, Qt::AlignLeft);
    details->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_wave, 0, Qt::AlignHCenter);
    layout->addWidget(m_scroll);
    layout->addLayout(details);
    layout->addStretch(1);

    connect(m_insert, &QAction::triggered, this, &CProp13Sounds::insertSound);
    connect(m_remove, &QAction::triggered, this, &CProp13Sounds::removeSound);
    connect(m_import, &QAction::triggered, this, [this] { importSound(); });
    connect(m_export, &QAction::triggered, this, [this] { exportSound(); });
    connect(m_play, &QPushButton::clicked, this, &CProp13Sounds::playSound);
    // With tracking off this fires on release or on a step; a negative value is taken as 0 before
    // the size_t cast.
    connect(m_scroll, &QScrollBar::valueChanged, this,
            [this](int value) { setCurrent(size_t(std::max(value, 0))); });
    // editingFinished also fires when the edit loses focus, which the message box in checkRate
    // causes; m_checkingRate stops that second check.
    connect(m_rateEdit, &QLineEdit::editingFinished, this, [this] { checkRate(); });

    // The ids are kept so the destructor can disconnect these lambdas, which capture this.
    m_editedConnection = m_doc.soundsEdited.connect([this] { onSoundsEdited(); });
    // After a load the history index becomes the new baseline for onSoundsEdited, and sound 0 is
    // shown.
    m_loadedConnection = m_doc.soundsLoaded.connect([this] {
        m_historyIndex = m_doc.soundHistory.index();
        refresh(true);
    });
    // The baseline is taken before the first refresh, so the first edit signal is compared with
    // the history as it stood when the page was built.
    m_historyIndex = m_doc.soundHistory.index();
    refresh(true);
}

// Disconnecting here keeps the document from calling lambdas that hold a pointer to a destroyed
// page.
CProp13Sounds::~CProp13Sounds() {
    m_doc.soundsEdited.disconnect(m_editedConnection);
    m_doc.soundsLoaded.disconnect(m_loadedConnection);
}

QAction* CProp13Sounds::action(int commandId) const {
    // Linear search by the id stored in data(); nullptr when no action carries that id.
    for (QAction* action : m_toolbar->actions())
        if (action->data().toInt() == commandId)
            return action;
    return nullptr;
}

void CProp13Sounds::refresh(bool resetCurrent) {
    const SoundSet& sounds = m_doc.pageFile.sounds;
    const size_t count = sounds.count();
    // A reset or an empty list gives 0, and an index past the end becomes the last sound: 5 sounds
    // with m_current 7 gives 4.
    if (resetCurrent || count == 0)
        m_current = 0;
    else if (m_current >= count)
        m_current = count - 1;
    const SoundPageTexts texts = soundPageTexts(sounds, m_current, m_rate);
    m_counter->setText(QString::fromStdString(texts.counter));
    m_size->setText(QString::fromStdString(texts.size));
    m_duration->setText(QString::fromStdString(texts.duration));

    QString note;
    // A slot the loaded file left out gets a note with its recorded byte length; pagesLeftOut is
    // dereferenced whenever absent() is true.
    if (count > 0 && sounds.absent(m_current))
        note = tr("This sound is not in the loaded file (%1 bytes left out).")
                   .arg(sounds.pagesLeftOut(m_current)->recordedLength);
    // haveSound is true for any existing slot, even one without samples, so the view can tell an
    // empty slot from an empty list.
    m_wave->setSound(currentSamples(), count > 0, note);

    {
        // Blocking signals keeps setRange and setValue from reaching setCurrent, which would
        // refresh again and replay the sound.
        const QSignalBlocker blocker(m_scroll);
        // An empty list still gets the range 0..0; the bar is disabled just below instead.
        m_scroll->setRange(0, count > 0 ? int(count) - 1 : 0);
        m_scroll->setValue(int(m_current));
    }
    m_scroll->setEnabled(count > 0);
    // Play and Export need samples in the current slot, while Remove only needs a slot to exist.
    m_play->setEnabled(currentHasSamples());
    m_remove->setEnabled(count > 0);
    m_export->setEnabled(currentHasSamples());
}

void CProp13Sounds::setCurrent(size_t n) {
    const size_t count = m_doc.pageFile.sounds.count();
    // Nothing to show on an empty list, and count - 1 below would wrap.
    if (count == 0)
        return;
    // Clamped to the last index: n = 9 with 4 sounds shows sound 3.
    const size_t chosen = std::min(n, count - 1);
    // When m_current already matches but the bar shows another value, the refresh still runs and
    // moves the bar back.
    if (chosen == m_current && m_scroll->value() == int(chosen))
        return;
    m_current = chosen;
    refresh();
    // Plays on every change of sound, including arrow keys and the wheel, while the toolbar toggle
    // is checked.
    if (m_playOnScrolling->isChecked())
        playSound();
}

ByteView CProp13Sounds::currentSamples() const {
    const SoundSet& sounds = m_doc.pageFile.sounds;
    // Gives an empty view both past the end and for a slot with no samples; callers treat the two
    // alike.
    return m_current < sounds.count() ? ByteView(sounds.sounds[m_current]) : ByteView();
}

bool CProp13Sounds::currentHasSamples() const {
    return !currentSamples().empty();
}

void CProp13Sounds::onSoundsEdited() {
    // Show the sound the step that was just done or undone is about.
    const UndoHistory& history = m_doc.soundHistory;
    const size_t index = history.index();
    const SoundEditCommand* command = nullptr;
    // A higher index than last time means a step was applied, and it sits at index - 1; a lower
    // one means a step was undone, and it now sits at index. With baseline 3, index 4 applies step
    // 3 and index 2 reverts step 2. An equal index, or a step that is not a SoundEditCommand,
    // finds no command and only refreshes.
    const bool applied = index > m_historyIndex;
    if (applied)
        command = dynamic_cast<const SoundEditCommand*>(&history.step(index - 1));
    else if (index < m_historyIndex && index < history.count())
        command = dynamic_cast<const SoundEditCommand*>(&history.step(index));
    // The baseline moves before the refresh, so the next signal is compared with this state.
    m_historyIndex = index;
    if (command)
        m_current = applied ? command->shownAfterApply() : command->shownAfterRevert();
    refresh();
}

void CProp13Sounds::insertSound() {
    // The command is built with the current index; the sound shown afterwards comes from the
    // command through onSoundsEdited.
    m_doc.pushSoundEdit(std::make_unique<InsertSoundCommand>(m_doc.pageFile.sounds, m_current));
}

void CProp13Sounds::removeSound() {
    // An empty list has no slot for m_current to name.
    if (m_doc.pageFile.sounds.count() == 0)
        return;
    m_doc.pushSoundEdit(std::make_unique<RemoveSoundCommand>(m_doc.pageFile.sounds, m_current));
}

QString CProp13Sounds::chooseFile(bool importing) {
    // A chooser set by setFileChooser replaces the dialog; an empty string means cancelled.
    if (m_chooseFile)
        return m_chooseFile(importing);
    FileDialogOptions options;
    options.title = importing ? tr("Import sound") : tr("Export sound");
    options.filter = kWaveFilter;
    options.save = !importing;
    options.defaultSuffix = "wav";
    return runFileDialog(this, options);
}

std::optional<CProp13Sounds::FileAtRate> CProp13Sounds::askFileAtRate(bool importing,
                                                                      const QString& givenPath) {
    // The rate is checked first, so a refused rate stops before any dialog opens; a given path
    // skips the dialog.
    const std::optional<int> rate = checkRate();
    if (!rate)
        return std::nullopt;
    const QString path = givenPath.isEmpty() ? chooseFile(importing) : givenPath;
    if (path.isEmpty())
        return std::nullopt;
    return FileAtRate{path.toStdString(), *rate};
}

void CProp13Sounds::importSound(const QString& givenPath) {
    const std::optional<FileAtRate> file = askFileAtRate(true, givenPath);
    if (!file)
        return;
    std::optional<Bytes> samples = importWavSound(file->path, file->rate, m_doc.prompter());
    // A failed import pushes nothing and leaves the list unchanged.
    if (!samples)
        return;
    m_doc.pushSoundEdit(std::make_unique<ImportSoundCommand>(m_doc.pageFile.sounds, m_current,
                                                             std::move(*samples)));
}

void CProp13Sounds::exportSound(const QString& givenPath) {
    if (!currentHasSamples())
        return;
    const std::optional<FileAtRate> file = askFileAtRate(false, givenPath);
    if (!file)
        return;
    std::string error;
    // Writes 8-bit WAV at the checked rate; a failure shows writeWav8's error text.
    if (!writeWav8(file->path, currentSamples(), uint32_t(file->rate), &error))
        m_doc.prompter().tell("Cannot Write", error, PromptIcon::Exclamation);
}

void CProp13Sounds::playSound() {
    // Stops the playing sound first, so moving to a slot without samples also silences the last
    // one.
    m_player->stop();
    if (!currentHasSamples())
        return;
    const std::optional<int> rate = checkRate();
    if (!rate)
        return;
    // The samples are played as unsigned 8-bit at the checked rate.
    m_player->playUnsigned8(currentSamples(), *rate);
}

std::optional<int> CProp13Sounds::checkRate() {
    // The message box takes the focus from the edit, which then asks again: once is enough.
    if (m_checkingRate)
        return std::nullopt;
    // Set only for the duration of the check, so a later edit can be checked again.
    m_checkingRate = true;
    std::optional<int> rate = checkSampleRate(m_rateEdit->text().toStdString(), m_doc.prompter());
    m_checkingRate = false;
    // A good rate is stored and the page refreshed, because the label texts are computed from
    // m_rate.
    if (rate) {
        m_rate = *rate;
        refresh();
    }
    // Refused or not, the edit shows the rate in use.
    m_rateEdit->setText(QString::number(m_rate));
    return rate;
}

void CProp13Sounds::step(int delta) {
    const int count = int(m_doc.pageFile.sounds.count());
    if (count == 0)
        return;
    // Moves by delta sounds inside the list: from sound 0, step(-1) stays at 0, and setCurrent
    // then returns early.
    setCurrent(size_t(std::clamp(int(m_current) + delta, 0, count - 1)));
}

void CProp13Sounds::wheel(int delta) {
    // Deltas add up across events and the remainder is kept: with kWheelStep 60, one 120 notch
    // moves two sounds, and two turns of 30 move one.
    m_wheelDelta += delta;
    // Turning away from you (positive) goes to lower numbers.
    while (m_wheelDelta >= kWheelStep) {
        m_wheelDelta -= kWheelStep;
        step(-1);
    }
    while (m_wheelDelta <= -kWheelStep) {
        m_wheelDelta += kWheelStep;
        step(+1);
    }
}

void CProp13Sounds::wheelEvent(QWheelEvent* event) {
    wheel(event->angleDelta().y());
    // Accepted so the wheel is not passed on to the parent.
    event->accept();
}

bool CProp13Sounds::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll) {
        // The bar's own wheel handling is replaced so it moves by sounds, like the rest of the
        // page.
        if (event->type() == QEvent::Wheel) {
            wheelEvent(static_cast<QWheelEvent*>(event));
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Home and End do not move through the sounds.
            if (key == Qt::Key_Home || key == Qt::Key_End)
                return true;
            // Qt's horizontal scroll bar takes Left as a step up; here it is one sound back.
            if (key == Qt::Key_Left || key == Qt::Key_Right) {
                step(key == Qt::Key_Left ? -1 : +1);
                // Returning true keeps the bar from also handling the key.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Ctrl+Z and Ctrl+Y inside this page are the sound history's, not the main window's (maps).
bool CProp13Sounds::event(QEvent* event) {
    // takeHistoryKey gets the event first; only when it declines does the widget handle it.
    return takeHistoryKey(event, m_undo, m_redo) || QWidget::event(event);
}
