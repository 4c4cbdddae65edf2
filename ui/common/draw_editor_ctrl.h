#pragma once
// CDrawEditorCtrl: the editor control of every paletted image page. It shows a draw device's
// view (zoomed image, tool previews, floating selection, frame and scroll bars) and routes the
// mouse to the current tool: left button as button 1, right as button 0, moves to every tool.
// A move also reports the palette index under the cursor.

#include "image/draw_tools.h"
#include "image/draw_view_render.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QScrollBar;

class CDrawEditorCtrl : public QWidget {
    Q_OBJECT
public:
    // `viewArea`: the room for the view and its scroll bars inside the one-pixel black frame,
    // from (1, 1); the device places its view in it with its origin.
    explicit CDrawEditorCtrl(QSize viewArea, QWidget* parent = nullptr);
    ~CDrawEditorCtrl() override;

    // The device to show and edit; the tools are made for it. Pen is current.
    void setDevice(CDrawDevice* device);
    CDrawDevice* device() const { return m_device; }
    void setColors(const Palette& palette);

    int currentTool() const { return m_tool; }
    // Drops the floating selection first, as a change of tool always does.
    void setTool(int tool);
    CDrawTool& tool(int tool) const { return *m_tools[size_t(tool)]; }
    // Escape: the current tool forgets what it is doing.
    void cancelTool();

    // What the view shows, without frame and bars (tests, benchmarks).
    QImage viewImage() const;
    QScrollBar* horizontalBar() const { return m_hBar; }
    QScrollBar* verticalBar() const { return m_vBar; }
    QSize sizeHint() const override;

signals:
    // The palette index under the cursor, or -1 outside the image.
    void colorUnderCursor(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void connectDevice();
    void disconnectDevice();
    void layoutScrollBars();
    void repaintArea(int x1, int y1, int x2, int y2);
    QRect viewRect() const;

    QSize m_viewArea;
    CDrawDevice* m_device = nullptr;
    std::array<std::unique_ptr<CDrawTool>, kDrawToolCount> m_tools;
    int m_tool = 0;
    ViewColors m_colors{};
    QScrollBar* m_hBar;
    QScrollBar* m_vBar;
    std::vector<size_t> m_connections;
    bool m_settingBars = false;
    mutable QImage m_view;
};
