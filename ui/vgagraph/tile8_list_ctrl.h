#pragma once
// Tile8ListCtrl: the 72 tiles of the Tile 8s tab at double size, 24 to a row (tile8.h places
// them); a click selects a tile to edit, and the selected one is framed.

#include "common/byte_io.h"
#include "image/palette.h"

#include <QWidget>

class Tile8ListCtrl : public QWidget {
    Q_OBJECT
public:
    explicit Tile8ListCtrl(const Bytes& tiles, QWidget* parent = nullptr);

    void setColors(const Palette& palette);
    void setSelected(int tile);
    int selected() const { return m_selected; }

signals:
    void tileClicked(int tile);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const Bytes& m_tiles;
    Palette m_palette{};
    int m_selected = 0;
};
