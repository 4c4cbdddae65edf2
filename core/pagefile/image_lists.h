#pragma once
// Adding and taking out walls and sprites: the lists grow and shrink in place, later images
// move, and both copies of a wall stay in step.

#include "pagefile/page_file.h"

#include <cstddef>
#include <cstdint>

// A new wall at `at` (0 .. count) filled with `fill`. False when memory ran out; nothing changed.
bool insertWall(WallSet& walls, size_t at, uint8_t fill);
// Takes wall `at` out; nothing for a number past the end.
void removeWall(WallSet& walls, size_t at);
// A new sprite at `at`, filled with `fill` (255: transparent).
bool insertSprite(SpriteSet& sprites, size_t at, uint8_t fill);
void removeSprite(SpriteSet& sprites, size_t at);
