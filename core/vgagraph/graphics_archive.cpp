/*
 * Clears the archive's parts one at a time or all at once, builds the three file paths of a set
 * from the chosen VGAGRAPH, and maps each VgaPart onto one of VgaPartSet's four flags.
 */
#include "vgagraph/graphics_archive.h"

void GraphicsArchive::clear(VgaPart part) {
    switch (part) {
    case VgaPart::Pictures:
        // Replacing the whole PicturePart also drops the stored and raw chunks and sets
        // firstPictureChunk back to -1.
        m_pictures = PicturePart{};
        break;
    case VgaPart::Fonts:
        m_fonts.clear();
        break;
    case VgaPart::Tile8s:
        m_tile8s.clear();
        break;
    case VgaPart::Screens:
        m_screens.clear();
        break;
    }
}

void GraphicsArchive::clearAll() {
    // The dictionary is left as it is.
    for (VgaPart part : {VgaPart::Pictures, VgaPart::Fonts, VgaPart::Tile8s, VgaPart::Screens})
        clear(part);
}

VgaFiles VgaFiles::forGraph(const GameFilePath& graph) {
    return {graph, graph.sibling("VGAHEAD"), graph.sibling("VGADICT")};
}

VgaFiles VgaFiles::forGraphAndHead(const GameFilePath& graph, const GameFilePath& head) {
    return {graph, head, graph.sibling("VGADICT")};
}

VgaPartSet VgaPartSet::only(VgaPart part) {
    VgaPartSet set;
    set.set(part, true);
    return set;
}

bool VgaPartSet::has(VgaPart part) const {
    switch (part) {
    case VgaPart::Pictures:
        return pictures;
    case VgaPart::Fonts:
        return fonts;
    case VgaPart::Tile8s:
        return tile8s;
    case VgaPart::Screens:
        return screens;
    }
    // Reached only for a value outside the four enumerators.
    return false;
}

void VgaPartSet::set(VgaPart part, bool value) {
    switch (part) {
    case VgaPart::Pictures:
        pictures = value;
        break;
    case VgaPart::Fonts:
        fonts = value;
        break;
    case VgaPart::Tile8s:
        tile8s = value;
        break;
    case VgaPart::Screens:
        screens = value;
        break;
    }
}
