#pragma once
// A wall texture, 64 x 64 in a 66 x 66 frame, chosen by its number or by a plane-0 code (a door
// shows its door texture, code c texture 2c - 2); black when there is no such texture or no
// walls are loaded.

#include "common/signal.h"

#include <QImage>
#include <QWidget>

class Document;

class CWallTextureCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CWallTextureCtrl(Document& document, QWidget* parent = nullptr);

    void setTexture(int texture);
    void setWallCode(uint16_t code);
    int texture() const { return m_texture; }
    // The texture shown; null while the control is black.
    QImage image() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Document& m_doc;
    int m_texture = -1;
    bool m_byCode = false;
    uint16_t m_code = 0;
    SignalConnections m_connections;
};
