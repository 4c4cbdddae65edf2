/*
 * Hosts the fixed-size face in a scroll area, so a window smaller than the face scrolls it as one
 * piece. Wide mode is a flag the frame owns and the face reads through a reference. setWideMode
 * hides the status panel, widens the sheet into its room and repaints, so the face draws a sunken
 * border around the right part. keepSteps is applied again after resizes, layout requests and
 * filtered events.
 */
#include "app/window_frame.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTabWidget>

namespace {

// In wide mode it draws the sunken frame around the area right of the sheet.
class CDialogFace : public QWidget {
public:
    // m_wide refers to the frame's flag, so the frame must outlive the face; it does, as the
    // face's parent.
    CDialogFace(const bool& wide, QWidget* parent) : QWidget(parent), m_wide(wide) {
        setFixedSize(CWindowFrame::kFaceSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_wide)
            return;
        QPainter painter(this);
        // Dark top and left edges with light bottom and right ones make the frame look sunken.
        const QRect frame(QPoint(666, 25), QPoint(785, 592));
        const QPalette& colours = palette();
        painter.setPen(colours.color(QPalette::Dark));
        painter.drawLine(frame.topLeft(), frame.topRight());
        painter.drawLine(frame.topLeft(), frame.bottomLeft());
        painter.setPen(colours.color(QPalette::Light));
        painter.drawLine(frame.bottomLeft(), frame.bottomRight());
        painter.drawLine(frame.topRight(), frame.bottomRight());
    }

private:
    const bool& m_wide;
};

} // namespace

CWindowFrame::CWindowFrame(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    m_face = new CDialogFace(m_wide, this);
    setWidget(m_face);
    // The face keeps its fixed size instead of following the viewport, which is what makes it
    // scroll.
    setWidgetResizable(false);
    keepSteps();
}

void CWindowFrame::setWideMode(bool wide, QTabWidget* sheet, QWidget* statusPanel) {
    m_wide = wide;
    statusPanel->setVisible(!wide);
    sheet->setGeometry(wide ? kSheetWide : kSheetNormal);
    m_face->update();
}

void CWindowFrame::redrawWideFrame() {
    // Covers the frame from x 666 to 785 and y 25 to 592, which is 120 x 568 pixels.
    m_face->update(QRect(666, 25, 120, 568));
}

void CWindowFrame::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    keepSteps();
}

bool CWindowFrame::event(QEvent* event) {
    bool handled = QScrollArea::event(event);
    if (event->type() == QEvent::LayoutRequest)
        keepSteps();
    return handled;
}

bool CWindowFrame::eventFilter(QObject* watched, QEvent* event) {
    bool handled = QScrollArea::eventFilter(watched, event);
    keepSteps();
    return handled;
}

void CWindowFrame::keepSteps() {
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setSingleStep(5);
        bar->setPageStep(15);
    }
}
