#pragma once
// A small hand-made level for the 3D view tests: one map of floor code 108 with walls, doors
// and objects placed by the test, solid-colour wall textures (texture i is all colour 100 + i)
// and sprites (sprite i is all colour 150 + i), the default doors, floors and pushwall.

#include "view3d/view_document.h"

#include <cmath>

namespace viewtest {

constexpr uint16_t kFloorCode = 108;
constexpr uint8_t kWallColourBase = 100;
constexpr uint8_t kSpriteColourBase = 150;

inline WallSet solidWalls(int count, int side = kLowResSide) {
    WallSet walls;
    walls.side = side;
    walls.byteLength = size_t(side) * size_t(side);
    walls.block.resize(size_t(count) * walls.byteLength);
    walls.images.assign(size_t(count), Bytes(walls.byteLength));
    for (int i = 0; i < count; ++i) {
        std::fill_n(walls.block.begin() + long(size_t(i) * walls.byteLength), walls.byteLength,
                    uint8_t(kWallColourBase + i));
        walls.imageFromBlock(size_t(i));
    }
    return walls;
}

inline SpriteSet solidSprites(int count, int side = kLowResSide) {
    SpriteSet sprites;
    sprites.side = side;
    sprites.byteLength = size_t(side) * size_t(side);
    for (int i = 0; i < count; ++i)
        sprites.images.push_back(Bytes(sprites.byteLength, uint8_t(kSpriteColourBase + i)));
    return sprites;
}

// (x, y) in cells as decimals.
inline ViewState viewAt(double x, double y, int angle) {
    ViewState view;
    view.waitingForStart = false;
    view.x = int32_t(std::lround(x * kCellUnit));
    view.y = int32_t(std::lround(y * kCellUnit));
    view.angle = angle;
    return view;
}

struct TinyLevel {
    RecordingPrompter prompter;
    Document doc{prompter};
    SymbolColours colours = SymbolColours(32768, 0);
    ViewLevel level;
    ViewRenderer renderer;

    explicit TinyLevel(int wallTextures = 12) {
        doc.maps.setHighestMapIndex(0);
        doc.setLoaded(DataKind::Maps, true);
        doc.vocabulary.applyDefaults();
        for (uint16_t& code : doc.maps.plane(0, 0))
            code = kFloorCode;
        setWalls(solidWalls(wallTextures));
        setSprites(solidSprites(20));
    }
    void setWalls(WallSet walls) {
        doc.pageFile.walls = std::move(walls);
        doc.pageFile.loaded[size_t(PageKind::Walls)] = true;
        doc.setLoaded(DataKind::Walls, true);
    }
    void setSprites(SpriteSet sprites) {
        doc.pageFile.sprites = std::move(sprites);
        doc.pageFile.loaded[size_t(PageKind::Sprites)] = true;
        doc.setLoaded(DataKind::Sprites, true);
    }
    void enableThirdPlane() {
        doc.maps.setThirdPlaneEnabled(true);
        doc.state.thirdPlaneEnabled = true;
    }
    uint16_t& cell(int plane, int x, int y) {
        return doc.maps.plane(0, plane)[size_t(y) * 64 + size_t(x)];
    }
    // Plane-0 codes of a whole column or row of cells.
    void wallColumn(int x, uint16_t code) {
        for (int y = 0; y < 64; ++y)
            cell(0, x, y) = code;
    }
    void wallRow(int y, uint16_t code) {
        for (int x = 0; x < 64; ++x)
            cell(0, x, y) = code;
    }

    void rebuild(ViewState& view) { level.rebuild(viewPlanes(doc), doc.vocabulary, view); }
    const IndexedImage& render(ViewState& view) {
        rebuild(view);
        renderer.render(viewScene(doc, &colours), level, view);
        return renderer.frame();
    }
    // Whether any pixel of the frame has the colour.
    static bool shows(const IndexedImage& frame, uint8_t colour) {
        return std::find(frame.pixels.begin(), frame.pixels.end(), colour) != frame.pixels.end();
    }
};

} // namespace viewtest
