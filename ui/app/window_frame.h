#pragma once
// The main window's face: the fixed 800 x 635 layout of tool bar, sheet and status panel that
// scrolls as a whole when the window is smaller, and the wide mode that gives the sheet the
// status panel's room.

#include <QRect>
#include <QScrollArea>

class QTabWidget;

class CWindowFrame : public QScrollArea {
public:
    explicit CWindowFrame(QWidget* parent = nullptr);

    // The fixed-size widget everything is placed on.
    QWidget* face() const { return m_face; }

    void setWideMode(bool wide, QTabWidget* sheet, QWidget* statusPanel);
    bool wideMode() const { return m_wide; }
    // Repaints the frame drawn around the wide sheet's right part.
    void redrawWideFrame();

    static constexpr QSize kFaceSize{800, 635};
    static constexpr QSize kMinimumWindowSize{640, 480};
    static constexpr QRect kSheetNormal{45, 5, 644, 600};
    static constexpr QRect kSheetWide{45, 5, 740, 600};
    static constexpr QRect kStatusPanel{697, 5, 103, 600};

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Steps of 5 pixels per line and 15 per page, whatever the window size; the scroll area
    // resets its own steps whenever it lays itself out.
    void keepSteps();

    QWidget* m_face;
    bool m_wide = false;
};
