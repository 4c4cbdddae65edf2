#pragma once
// CPropPageFont: the Fonts tab of the VGAGraph page. The characters of one font in
// CFontListCtrl, the selected one in the editor (CFontEditCtrl) with the tools, the font chooser
// with "Font number:" and "n/m", the Width field (1 .. 100, Enter applies) and the font's Height
// field, Delete (the character's width becomes 0), Import and Export of the character.

#include "common/image_page.h"

class CFontDevice;
class CFontListCtrl;
class QLabel;
class QLineEdit;
class QScrollBar;

class CPropPageFont : public CImagePage {
    Q_OBJECT
public:
    explicit CPropPageFont(Document& document, QWidget* parent = nullptr);

    CFontDevice& fontDevice() const;
    CFontListCtrl* list() const { return m_list; }
    QScrollBar* fontBar() const { return m_fontBar; }
    QLabel* fontCountLabel() const { return m_fontCount; }
    QLineEdit* widthField() const { return m_width; }
    QLineEdit* heightField() const { return m_height; }

    void showFont(int font);
    // CFontEditCtrl::SetCharacter: the character to edit.
    void SetCharacter(int character);

protected:
    void pageCommand(int commandId) override;
    void updateActions() override;
    void partReplaced() override;
    Palette viewPalette() const override;
    void imported() override { updateTexts(); }

private:
    int fontCount() const;
    void refresh();
    void updateTexts();
    // Enter in the Width or the Height field.
    void applyField(QLineEdit* field);

    CFontDevice* m_device;
    CFontListCtrl* m_list;
    QScrollBar* m_fontBar;
    QLabel* m_fontCount;
    QLineEdit* m_width;
    QLineEdit* m_height;
};
