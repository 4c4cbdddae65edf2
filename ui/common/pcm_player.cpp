/*
 * Owns at most one QAudioSink, reading through a QBuffer over its own copy of the samples. play
 * stops any sound, chooses the fixed or default device and starts the sink; onStateChanged waits
 * for the idle state at the end of the data, tears the sink down and emits finished. Failure
 * messages go through tellOnce, which speaks only the first time.
 */
#include "common/pcm_player.h"

#include <QAudioSink>
#include <QMediaDevices>

#include <new>

CPcmPlayer::CPcmPlayer(Prompter& prompter, QObject* parent)
    : QObject(parent), m_prompter(prompter) {}

CPcmPlayer::CPcmPlayer(Prompter& prompter, const QAudioDevice& device, QObject* parent)
    : QObject(parent), m_prompter(prompter), m_device(device) {}

CPcmPlayer::~CPcmPlayer() {
    stop();
}

bool CPcmPlayer::play(const QByteArray& pcm, const QAudioFormat& format) {
    stop();
    // The default output is looked up on each play, not at construction.
    const QAudioDevice device = m_device ? *m_device : QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        tellOnce("No audio output device was found, so sounds cannot be played.");
        return false;
    }
    try {
        // The buffer reads from m_data while the sink plays, so the copy must stay in the member;
        // an allocation failure is reported and play returns false.
        m_data = pcm;
    } catch (const std::bad_alloc&) {
        m_prompter.tell("Memory allocation error!",
                        "Couldn't allocate memory for temporary wave file!(wave)");
        return false;
    }
    m_buffer.setData(m_data);
    m_buffer.open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(device, format);
    connect(m_sink.get(), &QAudioSink::stateChanged, this, &CPcmPlayer::onStateChanged);
    if (!m_sink->isNull())
        m_sink->start(&m_buffer);
    // A null sink, an error, or a sink already stopped right after start all count as an output
    // that did not open.
    if (m_sink->isNull() || m_sink->error() != QAudio::NoError ||
        m_sink->state() == QAudio::StoppedState) {
        stop();
        tellOnce("The audio output device could not be opened, so sounds cannot be played.");
        return false;
    }
    return true;
}

bool CPcmPlayer::playUnsigned8(ByteView samples, int rate) {
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::UInt8);
    return play(
        QByteArray(reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size())),
        format);
}

void CPcmPlayer::stop() {
    if (m_sink) {
        // Disconnecting first keeps the state change from stop() out of onStateChanged.
        m_sink->disconnect(this);
        m_sink->stop();
        m_sink.reset();
    }
    m_buffer.close();
}

bool CPcmPlayer::playing() const {
    return m_sink && m_sink->state() == QAudio::ActiveState;
}

void CPcmPlayer::tellOnce(const std::string& text) {
    if (m_told)
        return;
    m_told = true;
    m_prompter.tell("Tessarand", text, PromptIcon::Exclamation);
}

void CPcmPlayer::onStateChanged() {
    // Idle: the buffer has run dry, everything was played. The sink is in its own signal here,
    // so it goes later.
    if (!m_sink || m_sink->state() != QAudio::IdleState)
        return;
    m_sink->disconnect(this);
    m_sink->stop();
    m_sink.release()->deleteLater();
    m_buffer.close();
    emit finished();
}
