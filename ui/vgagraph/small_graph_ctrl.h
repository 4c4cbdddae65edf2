#pragma once
// SmallGraphCtrl: the preview of the whole picture on the Graphics tab, at double size when that
// is chosen and it fits, at 1:1 when it fits, else made smaller until it does. Hovering it shows
// a larger picture at full size; a click opens the zoom window (graph_zoom_wnd.h).

#include "image/palette.h"
#include "vgagraph/graph_zoom_wnd.h"

#include <QPointer>
#include <QWidget>

class CGraphDevice;

class SmallGraphCtrl : public QWidget {
    Q_OBJECT
public:
    SmallGraphCtrl(CGraphDevice& device, QSize size, QWidget* parent = nullptr);
    ~SmallGraphCtrl() override;

    void setColors(const Palette& palette);
    // Another picture or size: the pop-ups follow; with no picture they close.
    void pictureChanged();
    // The captioned window, while it is open.
    CGraphZoomWnd* zoomWindow() const { return m_zoom; }
    CGraphZoomWnd* popup() const { return m_popup; }
    void openZoomWindow();
    // Where the picture lies in the control.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    // The windows beside the preview go with the tab.
    void hideEvent(QHideEvent* event) override;

private:
    void repaintAll();

    CGraphDevice& m_device;
    Palette m_palette{};
    QPointer<CGraphZoomWnd> m_zoom;
    QPointer<CGraphZoomWnd> m_popup;
    size_t m_area = 0, m_redraw = 0;
};
