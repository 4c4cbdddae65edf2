/*
 * Supplies the sprite list to the shared image-list page. kSprites names the page and data kind,
 * the number format, the insert and remove commands and the export texts, and each override reads
 * or changes document.pageFile.sprites. A column of controls under Toggle HiRes shows the
 * compressed size of the current sprite, computed on Update size, or on every shown image while
 * Auto update is checked.
 */
#include "pagefile/sprites_page.h"

#include "app/image_commands.h"
#include "document/document.h"
#include "pagefile/image_lists.h"
#include "pagefile/spr_device.h"
#include "pagefile/sprite_shape.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

const CImageListPage::Kind kSprites = {
    PageKind::Sprites,      DataKind::Sprites,          "Spritenum %u", imagecmd::InsertSprite,
    imagecmd::RemoveSprite, "Export current sprite...", "sprites"};

} // namespace

CProp6Sprites::CProp6Sprites(Document& document, QWidget* parent)
    : CImageListPage(document, kSprites, std::make_unique<CSprDevice>(document.pageFile.sprites),
                     parent) {
    setObjectName("Sprites");
    auto* caption = new QLabel("Compressed size:", this);
    caption->setGeometry(kRightColumn, kExtraTop, 130, 18);
    m_size = new QLabel("N/A", this);
    m_size->setGeometry(kRightColumn, kExtraTop + 18, 130, 18);
    m_updateSize = new QPushButton("Update size", this);
    m_updateSize->setGeometry(kRightColumn, kExtraTop + 40, 130, 26);
    connect(m_updateSize, &QPushButton::clicked, this, &CProp6Sprites::updateSize);
    m_autoUpdate = new QCheckBox("Auto update", this);
    m_autoUpdate->setGeometry(kRightColumn, kExtraTop + 72, 130, 22);
    // Toggling Auto update at once recomputes the size or resets it to "N/A".
    connect(m_autoUpdate, &QCheckBox::toggled, this, [this] { imageShown(); });
    // Called last, after the size widgets exist, because showing the first image reaches
    // imageShown.
    start();
}

void CProp6Sprites::updateSize() {
    const Document& doc = document();
    // Without loaded sprites the size text is left as it was.
    if (!doc.state.loaded(DataKind::Sprites))
        return;
    const SpriteSet& sprites = doc.pageFile.sprites;
    long length = 0;
    // An index past the end or an empty slot gives 0 bytes.
    if (current() < sprites.count() && sprites.hasImage(current())) {
        const ByteView image = sprites.images[current()];
        // The SpriteCompression setting picks the full or the simple compressor, and the shown
        // number is the length of that compressor's output.
        length = long(shapeCompressorFor(doc.settings.spriteCompression) == ShapeCompressor::Full
                          ? CompressShapeFull(image, sprites.side).size()
                          : CompressShapeSimple(image, sprites.side).size());
    }
    m_size->setText(QString::asprintf("%li bytes", length));
}

void CProp6Sprites::imageShown() {
    // The null checks cover calls made before the constructor has built these widgets.
    if (m_autoUpdate && m_autoUpdate->isChecked())
        updateSize();
    else if (m_size)
        m_size->setText("N/A");
}

size_t CProp6Sprites::imageCount() const {
    return document().pageFile.sprites.count();
}

bool CProp6Sprites::highResolution() const {
    return document().pageFile.sprites.side == kHighResSide;
}

bool CProp6Sprites::insertImage(size_t at, uint8_t) {
    // The fill argument is ignored; a new sprite is filled with the transparent index.
    return insertSprite(document().pageFile.sprites, at, kTransparentIndex);
}

void CProp6Sprites::removeImage(size_t at) {
    removeSprite(document().pageFile.sprites, at);
}

JobResult CProp6Sprites::convert(bool toHigh, UpscaleMethod method, JobContext& context) {
    Document& doc = document();
    return toHigh ? convertSpritesToHighResolution(doc.pageFile.sprites, method, doc.palette,
                                                   doc.nearestColors, context, m_converted)
                  : convertSpritesToLowResolution(doc.pageFile.sprites, doc.palette,
                                                  doc.nearestColors, context, m_converted);
}

void CProp6Sprites::installConverted() {
    // The set the conversion job built in m_converted replaces the document's sprites, and the
    // member is emptied for the next conversion.
    document().pageFile.sprites = std::move(m_converted);
    m_converted = {};
}
