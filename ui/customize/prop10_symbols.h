#pragma once
// The Symbols page: the map symbols of a game extension, picked from the whole picture, edited
// pixel by pixel with a colour from the colour editor (or taken from the symbol), written back
// with "Use Symbol" so every editor shows it at once, and saved as "Symbols.BMP".

#include "common/signal.h"
#include "level/symbol_editor.h"

#include <QWidget>
#include <functional>

class CColorWheel;
class ColorEditDialog;
class CSymbolEditCtrl;
class CSymbolPickCtrl;
class CTilePicCtrl;
class CWallTextureCtrl;
class Document;
class QLabel;
class QListWidget;
class QPushButton;

class CProp10Symbols : public QWidget {
    Q_OBJECT
public:
    explicit CProp10Symbols(Document& document, QWidget* parent = nullptr);

    // Loads the symbols of a game extension's map-object folder; a broken or missing picture
    // is reported and the symbols stay.
    bool loadExtension(const QString& extension);
    void selectSymbol(int symbol);
    // The pixel of the selected (unedited) symbol becomes the drawing colour.
    void takeColour(int x, int y);
    // Paints a pixel of the edit buffer with the drawing colour.
    void paintPixel(int x, int y);
    void useSymbol();
    // Writes the picture as a 16-bit bitmap; "Cannot Write" when that fails.
    bool saveTo(const QString& path);
    // The save dialog's answer (tests answer it); empty: cancelled.
    void setSaveFileChooser(std::function<QString()> chooser) { m_chooseFile = std::move(chooser); }

    const SymbolEditor& editor() const { return m_editor; }
    QListWidget* extensionList() const { return m_extensions; }
    CSymbolPickCtrl* picker() const { return m_picker; }
    CSymbolEditCtrl* sourceView() const { return m_source; }
    CSymbolEditCtrl* bufferView() const { return m_buffer; }
    ColorEditDialog* colorEditor() const { return m_colors; }
    QPushButton* useButton() const { return m_use; }
    QPushButton* saveButton() const { return m_save; }
    QLabel* numberLabel() const { return m_number; }

private:
    void showBuffer();
    void fillExtensions();

    Document& m_doc;
    SymbolEditor m_editor;
    QListWidget* m_extensions;
    CSymbolPickCtrl* m_picker;
    CSymbolEditCtrl* m_source;
    CSymbolEditCtrl* m_buffer;
    CTilePicCtrl* m_large;
    CTilePicCtrl* m_small;
    QLabel* m_number;
    CWallTextureCtrl* m_texture;
    ColorEditDialog* m_colors;
    QPushButton* m_use;
    QPushButton* m_save;
    std::function<QString()> m_chooseFile;
    SignalConnections m_connections;
};
