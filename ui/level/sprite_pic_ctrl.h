#pragma once
// The sprite of an object code (enemies by their facing), 64 x 64 in a 66 x 66 frame; black
// when the object has no valid sprite or no sprites are loaded.

#include "common/signal.h"

#include <QImage>
#include <QWidget>

class Document;

class CSpritePicCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CSpritePicCtrl(Document& document, QWidget* parent = nullptr);

    void setObject(uint16_t code);
    uint16_t object() const { return m_code; }
    // The sprite shown; null while the control is black.
    QImage image() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Document& m_doc;
    uint16_t m_code = 0;
    SignalConnections m_connections;
};
