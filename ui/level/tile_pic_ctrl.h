#pragma once
// One map symbol in a frame: the wall symbol of a code, or the object symbol of an object
// picture, at 1 x, 2 x or 3 x. A clickable picture makes its code the pen of the clicked button
// (checking Edit Walls or Edit Objects first).

#include "common/signal.h"

#include <QImage>
#include <QWidget>

class Document;

class CTilePicCtrl : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Wall, Object };
    CTilePicCtrl(Document& document, Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    void setCode(uint16_t code);
    uint16_t code() const { return m_code; }
    // Nothing shown (an empty frame) until a code or picture is set again.
    void clear();
    // Shows these 7 x 7 pixels instead of a code's symbol.
    void setPicture(const QImage& picture);
    void setZoom(int zoom);
    void setClickable(bool clickable) { m_clickable = clickable; }
    // The 7 x 7 picture shown; null when cleared.
    QImage image() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Document& m_doc;
    Kind m_kind;
    uint16_t m_code = 0;
    bool m_cleared = true;
    QImage m_picture;
    int m_zoom = 1;
    bool m_clickable = false;
    SignalConnections m_connections;
};
