#pragma once
// The picture at full size beside the Graphics tab's preview. Hovering the preview of a picture
// of 76 pixels or more shows it borderless, gone when the mouse leaves it; a click on the preview
// opens it with the caption "click to zoom", and a click into it switches between double size
// ("click to shrink") and single size. Its client area is the picture (doubled when zoomed) plus
// 2 pixels, at least 45 wide.

#include "image/palette.h"

#include <QWidget>

class CDrawDevice;

class CGraphZoomWnd : public QWidget {
    Q_OBJECT
public:
    CGraphZoomWnd(const CDrawDevice& device, bool captioned, QWidget* parent);

    bool captioned() const { return m_captioned; }
    bool zoomed() const { return m_zoomed; }
    void setColors(const Palette& palette);
    // The picture changed size (or another is shown).
    void fitPicture();

signals:
    // A click into the borderless window: the owner opens the captioned one.
    void clicked();
    // The captioned window switched between double and single size.
    void zoomToggled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const CDrawDevice& m_device;
    Palette m_palette{};
    bool m_captioned;
    bool m_zoomed = false;
};
