#pragma once
// The Sounds page's waveform view ("SoundEditCtrl"): the current sound drawn by the core's
// waveform picture, black when there are no sounds, with a short note over a sound whose data
// the file left out.

#include "common/byte_io.h"

#include <QImage>
#include <QString>
#include <QWidget>

class CSoundEditCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CSoundEditCtrl(QWidget* parent = nullptr);

    // haveSound: there is a current sound (it may have no samples).
    void setSound(ByteView samples, bool haveSound, const QString& note = {});
    const QImage& picture() const { return m_picture; }
    QString note() const { return m_note; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();

    Bytes m_samples;
    bool m_haveSound = false;
    QString m_note;
    QImage m_picture;
};
