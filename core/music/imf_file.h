#pragma once
// One song as an ".imf" file. Export writes the song chunk as AUDIOT holds it: a type-1 file, a
// 16-bit length and the events (and whatever the chunk keeps behind them). Import takes a type-1
// file as it is, or a type-0 file (events from its first byte, first word 0) put behind a length
// word, and refuses anything that could not stand in AUDIOT as a song.

#include "common/byte_io.h"

#include <optional>
#include <string>

// A song chunk holds at most this much behind its length word, and an ".imf" file no more in all.
constexpr size_t kMaxImfFileSize = 65535;

// The song chunk for the bytes of an ".imf" file meant for song slot songNumber (from 1);
// nothing, with *error, when the file is empty, too short or too long, its length word lies, its
// events are not whole, or the song would not be found in AUDIOT again.
std::optional<Bytes> songChunkFromImfFile(ByteView file, size_t songNumber, std::string* error);
