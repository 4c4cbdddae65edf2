#pragma once
// "Border": the characters and colours of the nine parts of a border, chosen one part at a time
// (from the list or by a click in the preview) with the character picker and the colour picker
// (left click text colour, right click back colour; "Change all Colors" sets every part).

#include "vgagraph/screen_tools.h"

#include <QDialog>

class FontClickCtrl;
class QCheckBox;
class QComboBox;
class QPushButton;
class ScreenEditCtrl;
class VGAColorsCtrl;
class VGACharCtrl;

class CBorderDlg : public QDialog {
    Q_OBJECT
public:
    explicit CBorderDlg(const BorderStyle& style, QWidget* parent = nullptr);

    const BorderStyle& style() const { return m_style; }
    BorderPosition position() const;
    void selectPosition(BorderPosition position);

    QComboBox* positions() const { return m_positions; }
    FontClickCtrl* characters() const { return m_characters; }
    VGAColorsCtrl* colours() const { return m_colours; }
    QCheckBox* changeAllColours() const { return m_changeAll; }
    ScreenEditCtrl* preview() const { return m_preview; }
    QPushButton* paintButton() const { return m_paint; }

private:
    void showPosition();
    void setColour(int colour, bool text);

    BorderStyle m_style;
    QComboBox* m_positions;
    FontClickCtrl* m_characters;
    VGAColorsCtrl* m_colours;
    VGACharCtrl* m_sample;
    QCheckBox* m_changeAll;
    ScreenEditCtrl* m_preview;
    QPushButton* m_paint;
};
