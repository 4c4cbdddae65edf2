/*
 * Draws the waveform into an off-screen RGB32 image whenever the sound or the size changes;
 * paintEvent only copies that image and writes the note over it. setSound copies the samples into
 * m_samples, so the view keeps no reference to the document's buffer.
 */
#include "pagefile/sound_edit_ctrl.h"

#include "pagefile/sound_wave.h"

#include <QPainter>

CSoundEditCtrl::CSoundEditCtrl(QWidget* parent) : QWidget(parent) {
    setObjectName("SoundEditCtrl");
    setFixedSize(kSoundViewWidth, kSoundViewHeight);
    // The picture covers every pixel, so Qt need not clear the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    render();
}

void CSoundEditCtrl::setSound(ByteView samples, bool haveSound, const QString& note) {
    m_samples.assign(samples.begin(), samples.end());
    m_haveSound = haveSound;
    m_note = note;
    render();
    update();
}

void CSoundEditCtrl::render() {
    if (m_picture.size() != size())
        m_picture = QImage(size(), QImage::Format_RGB32);
    if (m_picture.isNull())
        return;
    // The stride is given in pixels: bytesPerLine divided by the 4 bytes of one uint32_t.
    renderSoundWave(m_samples, m_haveSound, m_picture.width(), m_picture.height(),
                    reinterpret_cast<uint32_t*>(m_picture.bits()),
                    size_t(m_picture.bytesPerLine()) / sizeof(uint32_t));
}

void CSoundEditCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
    if (!m_note.isEmpty()) {
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_note);
    }
}

void CSoundEditCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    render();
}
