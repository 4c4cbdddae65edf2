/*
 * Supplies the wall list to the shared image-list page. kTextures gives the page and data kind,
 * the number format, the insert and remove commands and the export texts, and each override reads
 * or changes document.pageFile.walls. A resolution change is built by the conversion job into
 * m_converted, and installConverted then moves it into the document.
 */
#include "pagefile/textures_page.h"

#include "app/image_commands.h"
#include "document/document.h"
#include "pagefile/image_lists.h"
#include "pagefile/tex_device.h"

namespace {

const CImageListPage::Kind kTextures = {PageKind::Walls,
                                        DataKind::Walls,
                                        "Wallnum %u",
                                        imagecmd::InsertTexture,
                                        imagecmd::RemoveTexture,
                                        "Export current texture...",
                                        "textures"};

} // namespace

CProp5Textures::CProp5Textures(Document& document, QWidget* parent)
    : CImageListPage(document, kTextures, std::make_unique<CTexDevice>(document.pageFile.walls),
                     parent) {
    setObjectName("Textures");
    // Called last in the constructor, after setObjectName, so the first refresh sees a fully built
    // page.
    start();
}

size_t CProp5Textures::imageCount() const {
    return document().pageFile.walls.count();
}

bool CProp5Textures::highResolution() const {
    // The whole set counts as high resolution when walls.byteLength equals kHighResBytes.
    return document().pageFile.walls.byteLength == kHighResBytes;
}

bool CProp5Textures::insertImage(size_t at, uint8_t fill) {
    // Unlike sprites, walls take the fill index the base page passes in.
    return insertWall(document().pageFile.walls, at, fill);
}

void CProp5Textures::removeImage(size_t at) {
    removeWall(document().pageFile.walls, at);
}

JobResult CProp5Textures::convert(bool toHigh, UpscaleMethod method, JobContext& context) {
    Document& doc = document();
    return toHigh ? convertWallsToHighResolution(doc.pageFile.walls, method, doc.palette,
                                                 doc.nearestColors, context, m_converted)
                  : convertWallsToLowResolution(doc.pageFile.walls, doc.palette, doc.nearestColors,
                                                context, m_converted);
}

void CProp5Textures::installConverted() {
    document().pageFile.walls = std::move(m_converted);
    // Emptied after the move so the member holds nothing between conversions.
    m_converted = {};
}
