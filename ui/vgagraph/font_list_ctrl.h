#pragma once
// CFontListCtrl: the characters of one font on the Fonts tab, at double size, laid out by
// layoutFontList (core/vgagraph/font_list.h) with a vertical scroll bar for the rows that do not
// fit. A click selects the character to edit; the selected one is framed.

#include "common/byte_io.h"
#include "image/palette.h"
#include "vgagraph/font_list.h"

#include <QWidget>

#include <vector>

class Prompter;
class QScrollBar;

class CFontListCtrl : public QWidget {
    Q_OBJECT
public:
    CFontListCtrl(const std::vector<Bytes>& fonts, Prompter& prompter, QSize size,
                  QWidget* parent = nullptr);

    // CFontListCtrl::SetActFont: lays out font `font`; past the fonts "newactfonts>=NumFonts !".
    bool SetActFont(int font);
    int actFont() const { return m_font; }
    // Lays out the current font again (its widths or height changed).
    void relayout();
    void setSelected(int character);
    int selected() const { return m_selected; }
    const FontListLayout& layout() const { return m_layout; }
    QScrollBar* scrollBar() const { return m_bar; }
    // The middle of a character's cell in the control as it is scrolled now; (-1, -1) when the
    // character is not shown.
    QPoint characterCentre(int character) const;

signals:
    void characterClicked(int character);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    const Bytes* font() const;
    int contentWidth() const;

    const std::vector<Bytes>& m_fonts;
    Prompter& m_prompter;
    int m_font = 0;
    int m_selected = -1;
    FontListLayout m_layout;
    QScrollBar* m_bar;
};

// The colours the Fonts tab shows a character in, list and editor alike: dark grey for 0, red
// for any other byte.
Palette fontViewPalette();
