#pragma once
// How hard the sprite saver works on the shapes (the Config page's choice).

enum class SpriteCompression { None = 0, Good = 1, Best = 2 };
