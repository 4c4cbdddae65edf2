#pragma once
// The characters of the PC's text mode (code page 437) as Unicode and back: to find the glyphs
// of a console font, and to type text into a screen.

#include <cstdint>
#include <optional>

char32_t cp437ToUnicode(uint8_t character);
// The character showing a code point; nothing when code page 437 has none. A blank is 0x20.
std::optional<uint8_t> unicodeToCp437(char32_t code);
