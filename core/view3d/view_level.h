#pragma once
// What the 3D view draws of a level: the cell map (one byte per cell: open, wall, jamb, door or
// pushwall) and the objects of plane 1 it shows as sprites and floor arrows. Rebuilt from the
// planes whenever they, the level or the difficulty filter change.

#include "level/tile_vocabulary.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

struct ViewState;

// Cell bytes: 0 open, 1..63 a wall code, | 0x40 a jamb beside a door, 0x80 | index a door of
// that index in the door table, 0xC0 | code a pushwall.
constexpr uint8_t kCellJambBit = 0x40;
constexpr uint8_t kCellDoorBit = 0x80;
constexpr uint8_t kCellPushwallBits = 0xC0;
constexpr uint8_t kCellCodeMask = 0x3F;
constexpr size_t kMaxViewDoors = 64;

inline bool isDoorCell(uint8_t cell) {
    return (cell & kCellPushwallBits) == kCellDoorBit;
}

// The planes of the level shown, 4096 codes each, row by row; empty when absent.
struct ViewPlanes {
    std::span<const uint16_t> walls;    // plane 0
    std::span<const uint16_t> objects;  // plane 1
    std::span<const uint16_t> textures; // plane 2, only while the third plane is enabled

    bool complete() const { return walls.size() >= 4096 && objects.size() >= 4096; }
    bool hasTextures() const { return textures.size() >= 4096; }
};

struct ViewStatic {
    int x, y;
    uint16_t sprite;
};
struct ViewTurningPoint {
    int x, y;
    int direction; // 0..7, 0 east, 2 north
};
struct ViewActor {
    int x, y;
    uint16_t sprite;
    bool rotates;
    int direction; // 0, 2, 4, 6 of eight directions when it rotates
};

// The sprite that marks the player start.
constexpr uint16_t kPlayerMarkerSprite = 408;

class ViewLevel {
public:
    ViewLevel() { clear(); }

    // Everything open, no objects (no maps loaded).
    void clear();
    // Cells and objects from complete planes (otherwise clear()). While state.waitingForStart,
    // the first player start puts the view in its cell, facing its way.
    void rebuild(const ViewPlanes& planes, const TileVocabulary& vocabulary, ViewState& state);

    // x, y in 0..63.
    uint8_t cell(int x, int y) const { return m_cells[size_t(x) * 64 + size_t(y)]; }
    const std::array<uint8_t, 4096>& cells() const { return m_cells; }
    // The doors the cell bytes index (the first 64 of the door table).
    const std::vector<DoorKind>& doors() const { return m_doors; }

    const std::vector<ViewStatic>& statics() const { return m_statics; }
    const std::vector<ViewTurningPoint>& turningPoints() const { return m_turningPoints; }
    const std::vector<ViewActor>& actors() const { return m_actors; }

private:
    std::array<uint8_t, 4096> m_cells{}; // x * 64 + y
    std::vector<DoorKind> m_doors;
    std::vector<ViewStatic> m_statics;
    std::vector<ViewTurningPoint> m_turningPoints;
    std::vector<ViewActor> m_actors;
};
