#pragma once
// The map clipboard on the system clipboard: a block of cells as the 24580 bytes of
// level/map_clip.h under the format "MAPCLIPFORMAT", so that a block copied in one running
// editor pastes in another.

#include "level/map_render.h"

#include <optional>

class QClipboard;
class QMimeData;

// A new QMimeData holding the block (for QClipboard::setMimeData, which takes it over).
QMimeData* mapClipMimeData(const MapBlock& block);
bool holdsMapClip(const QMimeData* data);
// The block in the data; nothing when there is none, or it is not 24580 bytes, or its width or
// height is 0 or 64 and more.
std::optional<MapBlock> mapBlockFrom(const QMimeData* data);

// The same on a clipboard (the system's by default).
void putMapBlock(const MapBlock& block, QClipboard* clipboard = nullptr);
bool clipboardHoldsMapClip(QClipboard* clipboard = nullptr);
std::optional<MapBlock> mapBlockOnClipboard(QClipboard* clipboard = nullptr);
