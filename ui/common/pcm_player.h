#pragma once
// Plays PCM samples from memory through QAudioSink, one sound at a time: a new one stops the
// one before. Without an audio output (no device, or one that does not open) the user is told
// once; later plays try again without a word, and the caller keeps working either way.

#include "common/byte_io.h"
#include "common/prompter.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QBuffer>
#include <QByteArray>
#include <QObject>

#include <memory>
#include <optional>

class QAudioSink;

class CPcmPlayer : public QObject {
    Q_OBJECT
public:
    // Plays on the default output as it is at each play.
    explicit CPcmPlayer(Prompter& prompter, QObject* parent = nullptr);
    // Plays on `device`; a null device stands for a machine without audio output.
    CPcmPlayer(Prompter& prompter, const QAudioDevice& device, QObject* parent = nullptr);
    ~CPcmPlayer() override;

    // Stops what plays and starts playing a copy of `pcm`; false when it cannot be played.
    bool play(const QByteArray& pcm, const QAudioFormat& format);
    // 8-bit unsigned mono samples at `rate` Hz.
    bool playUnsigned8(ByteView samples, int rate);
    void stop();
    bool playing() const;
    // Whether the user has been told that there is no usable output.
    bool toldNoOutput() const { return m_told; }

signals:
    // The samples have all been played.
    void finished();

private:
    void tellOnce(const std::string& text);
    void onStateChanged();

    Prompter& m_prompter;
    std::optional<QAudioDevice> m_device; // nothing: the default output
    std::unique_ptr<QAudioSink> m_sink;
    QByteArray m_data;
    QBuffer m_buffer;
    bool m_told = false;
};
