/*
 * Turns the bytes of an .imf file into an AUDIOT song chunk, rejecting it with a message at the
 * first check that fails.
 */
#include "music/imf_file.h"

#include "music/music_writer.h"
#include "music/song_model.h"

#include "music/music_text.h"

namespace {

// Stores the message only when the caller asked for one, and always yields no chunk.
std::optional<Bytes> refuse(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return std::nullopt;
}

} // namespace

std::optional<Bytes> songChunkFromImfFile(ByteView file, size_t songNumber, std::string* error) {
    if (file.empty())
        return refuse(error, "The file is empty.");
    if (file.size() > kMaxImfFileSize)
        return refuse(error, musicText("The file has %zu bytes; a song in AUDIOT can have at most "
                                       "65535.",
                                       file.size()));
    if (file.size() < 4)
        return refuse(
            error, musicText("The file has %zu bytes, too few for one 4-byte event.", file.size()));

    Bytes chunk;
    // A first word of 0 marks a type-0 file: the whole file is events, so a 400-byte file gets
    // length word 400 and becomes a 402-byte chunk.
    if (readU16At(file, 0) == 0) {
        // Type 0: events only, put behind a length word.
        if (file.size() % 4 != 0)
            return refuse(error, musicText("The file has %zu bytes, which is not a whole number of "
                                           "4-byte events.",
                                           file.size()));
        if (file.size() > kMaxImfLengthWord)
            return refuse(error, musicText("The song has %zu bytes of events; at most 65532 fit "
                                           "behind the length word a song in AUDIOT needs.",
                                           file.size()));
        ByteWriter(chunk).u16(uint16_t(file.size()));
    }
    // A type-1 file is taken byte for byte, its own length word included.
    chunk.insert(chunk.end(), file.begin(), file.end());
    // songChunkProblem() decides last; any text it returns becomes the error.
    if (std::string problem = songChunkProblem(chunk, songNumber); !problem.empty())
        return refuse(error, problem);
    return chunk;
}
