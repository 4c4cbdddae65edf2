/*
 * Builds the Symbols page and routes its edits. A left-button pick loads a symbol into the
 * SymbolEditor member. The editor's buffer is drawn in the buffer view and both tile previews,
 * while the source view shows the unedited symbol from the document's symbol picture. Clicks on
 * the source view take a colour into the colour editor, and clicks on the buffer paint that
 * colour. "Use Symbol" writes the buffer back into the document's symbols and notifies
 * symbolsChanged. Loading an extension replaces the whole picture and reselects the current index.
 */
#include "customize/prop10_symbols.h"

#include "common/color_editor_dialog.h"
#include "common/file_dialogs.h"
#include "common/safe_write.h"
#include "customize/symbol_edit_ctrl.h"
#include "document/document.h"
#include "level/level_pictures.h"
#include "level/map_objects.h"
#include "level/symbol_pick_ctrl.h"
#include "level/tile_pic_ctrl.h"
#include "level/wall_texture_ctrl.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Copies the editor's kSymbolSize x kSymbolSize buffer row by row into a zero-initialised flat
// array, at index y * kSymbolSize + x, so rgb555Picture can build one image from it.
QImage bufferPicture(const SymbolEditor& editor) {
    std::array<uint16_t, kSymbolSize * kSymbolSize> pixels{};
    for (int y = 0; y < kSymbolSize; ++y)
        for (int x = 0; x < kSymbolSize; ++x)
            pixels[size_t(y * kSymbolSize + x)] = editor.pixel(x, y);
    return rgb555Picture(pixels.data(), kSymbolSize, kSymbolSize, kSymbolSize);
}

} // namespace

CProp10Symbols::CProp10Symbols(Document& document, QWidget* parent)
    : QWidget(parent), m_doc(document) {
    setObjectName("Symbols");
    m_picker = new CSymbolPickCtrl(document, this);
    m_picker->setObjectName("picker1289");
    m_picker->move(5, 5);
    m_extensions = new QListWidget(this);
    m_extensions->setObjectName("list1298");
    m_extensions->setGeometry(464, 5, 160, 116);

    // Each label is parented to the page, which owns it, so the returned pointer need not be kept.
    auto label = [this](const QString& text, int x, int y) {
        auto* l = new QLabel(text, this);
        l->move(x, y);
        return l;
    };
    label("Symbol", 5, 128);
    m_source = new CSymbolEditCtrl(this);
    m_source->setObjectName("edit1110");
    m_source->move(5, 145);
    label("Edit", 75, 128);
    m_buffer = new CSymbolEditCtrl(this);
    m_buffer->setObjectName("edit1113");
    m_buffer->move(75, 145);
    // The large and small previews both show the edit buffer through showBuffer; only the large
    // one is zoomed 4 times.
    m_large = new CTilePicCtrl(document, CTilePicCtrl::Kind::Wall, this);
    m_large->setObjectName("tile1109");
    m_large->setZoom(4);
    m_large->move(145, 145);
    m_small = new CTilePicCtrl(document, CTilePicCtrl::Kind::Wall, this);
    m_small->setObjectName("tile1111");
    m_small->move(180, 145);
    m_number = new QLabel("0", this);
    m_number->setObjectName("static1288");
    m_number->setGeometry(180, 160, 60, 16);
    m_texture = new CWallTextureCtrl(document, this);
    m_texture->setObjectName("texture1099");
    m_texture->move(5, 212);
    m_use = new QPushButton("Use Symbol", this);
    m_use->setObjectName("button1112");
    m_use->setGeometry(145, 185, 100, 26);
    m_save = new QPushButton("Save", this);
    m_save->setObjectName("button3");
    m_save->setGeometry(145, 215, 100, 26);
    m_colors = new ColorEditDialog(this);
    m_colors->move(340, 130);

    // This is the default save dialog; setSaveFileChooser replaces it so tests answer without a
    // dialog. At the Save button an empty answer cancels.
    m_chooseFile = [this] {
        FileDialogOptions options;
        options.title = "Save";
        options.defaultName = "Symbols.BMP";
        options.filter = "Bitmap|*.BMP|All files|*.*||";
        options.save = true;
        return runFileDialog(this, options, "Symbols.BMP");
    };

    // Only a left-button pick selects a symbol; a right-button pick does nothing on this page.
    connect(m_picker, &CSymbolPickCtrl::symbolPicked, this, [this](int symbol, bool left) {
        if (left)
            selectSymbol(symbol);
    });
    // Source clicks only take a colour, and buffer clicks only paint, so the unedited symbol stays
    // readable beside the edit.
    connect(m_source, &CSymbolEditCtrl::pixelClicked, this, &CProp10Symbols::takeColour);
    connect(m_buffer, &CSymbolEditCtrl::pixelClicked, this, &CProp10Symbols::paintPixel);
    connect(m_use, &QPushButton::clicked, this, &CProp10Symbols::useSymbol);
    connect(m_save, &QPushButton::clicked, this, [this] {
        const QString path = m_chooseFile();
        if (!path.isEmpty())
            saveTo(path);
    });
    connect(m_extensions, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { loadExtension(item->text()); });
    // After any change of the document's symbols, from this page or elsewhere, the source view is
    // redrawn; this handler leaves the edit buffer as it is.
    m_connections.connect(m_doc.symbolsChanged, [this] {
        m_source->setPicture(symbolPicture(m_doc.symbols, m_editor.selected()));
    });
    // Selecting symbol 0 fills every view once at construction.
    fillExtensions();
    selectSymbol(0);
}

// clear() first, so a refill lists each extension once, in the order of the document's entries.
void CProp10Symbols::fillExtensions() {
    m_extensions->clear();
    for (const ExtensionEntry& entry : m_doc.state.extensions.entries)
        m_extensions->addItem(QString::fromStdString(entry.extension));
}

bool CProp10Symbols::loadExtension(const QString& extension) {
    // The lookup ignores case, and an extension with no entry falls back to
    // kDefaultMapObjectFolder, resolved under the program folder.
    const ExtensionEntry* entry = m_doc.state.extensions.findIgnoringCase(extension.toStdString());
    const std::string folder = entry ? entry->mapObjectFolder : kDefaultMapObjectFolder;
    std::optional<SymbolImage> picture =
        loadFolderSymbols(mapObjectFolderPath(m_doc.programFolder(), folder), m_doc.prompter());
    // When no picture is loaded, the document's symbols stay untouched and the call returns false.
    if (!picture)
        return false;
    // First the picture is replaced, then the notify refreshes the source views, then the same
    // index is reselected so the buffer and previews come from the new picture.
    m_doc.symbols = std::move(*picture);
    m_doc.symbolsChanged.notify();
    selectSymbol(m_editor.selected());
    return true;
}

// The index is read back from the editor after select rather than using the argument, so every
// view shows the symbol the editor actually holds.
void CProp10Symbols::selectSymbol(int symbol) {
    m_editor.select(m_doc.symbols, symbol);
    m_picker->setPickedSymbol(m_editor.selected());
    m_source->setPicture(symbolPicture(m_doc.symbols, m_editor.selected()));
    m_number->setText(QString::number(m_editor.selected()));
    m_texture->setTexture(m_editor.selected());
    showBuffer();
}

// One image of the buffer feeds the buffer view and both previews, so the three match after each
// paint or selection.
void CProp10Symbols::showBuffer() {
    const QImage picture = bufferPicture(m_editor);
    m_buffer->setPicture(picture);
    m_large->setPicture(picture);
    m_small->setPicture(picture);
}

void CProp10Symbols::takeColour(int x, int y) {
    // The colour is read from the source view's picture, not the buffer, so it is the unedited
    // symbol's colour at that pixel.
    const QRgb c = m_source->picture().pixel(x, y);
    m_colors->SetColor(makeColour(qRed(c), qGreen(c), qBlue(c)), 256);
}

void CProp10Symbols::paintPixel(int x, int y) {
    const uint32_t colour = m_colors->color();
    // The colour is converted to RGB555, the buffer's format, so each channel keeps only its high
    // 5 bits.
    m_editor.paint(x, y,
                   toRgb555(uint8_t(colourRed(colour)), uint8_t(colourGreen(colour)),
                            uint8_t(colourBlue(colour))));
    showBuffer();
}

// The buffer is written into the document's symbols. The notify redraws the source view here, and
// in the map control it rebuilds the paste image and the whole map.
void CProp10Symbols::useSymbol() {
    m_editor.use(m_doc.symbols);
    m_doc.symbolsChanged.notify();
}

bool CProp10Symbols::saveTo(const QString& path) {
    std::string error;
    // The document's symbols are encoded, not the buffer, so edits not yet used with "Use Symbol"
    // are not saved. On failure the message names only the path.
    if (!writeFileSafely(path.toStdString(), encodeSymbolsBmp(m_doc.symbols), &error)) {
        m_doc.prompter().tell("Cannot Write", path.toStdString(), PromptIcon::Exclamation);
        return false;
    }
    return true;
}
