#pragma once
// CTextureSmall: the 130 x 130 preview beside the zoomed texture, the whole image at 1:1 with
// its top-left at (129 - side, 1) in a black frame; a 64 x 64 image leaves the rest of the
// window in the button colour, and an empty slot shows a black 66 x 66 square at (64, 0).

#include "image/palette.h"

#include <QWidget>

class CTexDevice;

class CTextureSmall : public QWidget {
    Q_OBJECT
public:
    explicit CTextureSmall(CTexDevice& device, QWidget* parent = nullptr);
    ~CTextureSmall() override;
    void setColors(const Palette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CTexDevice& m_device;
    Palette m_palette{};
    size_t m_area = 0, m_redraw = 0;
};

// The same preview on the Sprites page.
class CSprSmall : public CTextureSmall {
    Q_OBJECT
public:
    using CTextureSmall::CTextureSmall;
};
