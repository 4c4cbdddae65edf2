/*
 * Builds the starting corpus for each fuzz target, keyed by the target's name, from small inputs
 * made with the project's own encoders. Helpers make a one-map MAPHEAD and GAMEMAPS pair, and a
 * four-chunk VGAHEAD and VGAGRAPH pair coded with a balanced Huffman dictionary. Another helper
 * makes a page file with two walls, a sprite and two sounds. fuzzSeeds then puts in front of each
 * input the choice byte its target reads, alongside images, text files and songs made inline.
 */
#include "fuzz_seeds.h"

#include "common/job.h"
#include "common/prompter.h"
#include "image/bmp.h"
#include "image/png_write.h"
#include "level/map_clip.h"
#include "maps/map_exchange.h"
#include "maps/map_files.h"
#include "maps/map_set.h"
#include "pagefile/page_file.h"
#include "pagefile/sprite_shape.h"
#include "pagefile/wav.h"
#include "support/png_builder.h"
#include "vgagraph/huffman.h"
#include "vgagraph/screen_block.h"
#include "vgagraph/text_screen.h"
#include "vgagraph/vga_chunks.h"

namespace {

// Each seed starts with the byte FuzzInput takes as the choice, and the rest is the data.
Bytes withChoice(uint8_t choice, ByteView data) {
    Bytes seed{choice};
    seed.insert(seed.end(), data.begin(), data.end());
    return seed;
}

Bytes text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// This gives runs of six 1s, each followed by i % 90 at every seventh index; index 630 wraps back
// to 0.
std::vector<uint16_t> samplePlane() {
    std::vector<uint16_t> plane(kPlaneCodes, 1);
    for (size_t i = 0; i < plane.size(); i += 7)
        plane[i] = uint16_t(i % 90);
    return plane;
}

// Only plane 0 is filled; the other planes keep whatever insertMap gave them.
MapSet oneMapSet() {
    MapSet maps;
    maps.insertMap(0);
    std::vector<uint16_t> codes = samplePlane();
    std::span<uint16_t> plane = maps.plane(0, 0);
    std::copy(codes.begin(), codes.end(), plane.begin());
    return maps;
}

// MAPHEAD and GAMEMAPS of a one-map set, as the saver lays them out.
std::pair<Bytes, Bytes> mapFiles() {
    const MapSet maps = oneMapSet();
    const std::string signature = mapSignature({});
    Bytes data(signature.begin(), signature.end());
    MapHeader header = maps.header(0);
    // Planes 0 and 1 are stored back to back after the signature, and each header entry records
    // the offset and length of its own bytes.
    for (int p = 0; p < 2; ++p) {
        std::optional<Bytes> stored = encodePlane(maps.plane(0, p), maps.rlewTag(), true,
                                                  CarmackMode::Compatible, CarmackTags{});
        header.planeStart[size_t(p)] = int32_t(data.size());
        header.planeLength[size_t(p)] = uint16_t(stored->size());
        data.insert(data.end(), stored->begin(), stored->end());
    }
    // Plane 2 reuses plane 1's bytes rather than being stored separately.
    header.planeStart[2] = header.planeStart[1];
    header.planeLength[2] = header.planeLength[1];
    Bytes head;
    ByteWriter headWriter(head);
    headWriter.u16(maps.rlewTag());
    // The offset is GAMEMAPS' size before the header is appended, so MAPHEAD points at the header
    // itself.
    headWriter.i32(int32_t(data.size()));
    ByteWriter dataWriter(data);
    header.write(dataWriter);
    dataWriter.bytes(text("MESX"));
    return {head, data};
}

HuffmanDictionary balancedDictionary() {
    std::optional<HuffmanDictionary> dictionary =
        HuffmanDictionary::fromBytes(balancedDictionaryFile());
    BuildCodeTable(*dictionary);
    return *dictionary;
}

// A chunk is its unpacked length as a u32, followed by the Huffman data.
Bytes chunkWithLength(ByteView content, const HuffmanDictionary& dictionary) {
    Bytes chunk;
    ByteWriter(chunk).u32(uint32_t(content.size()));
    std::optional<Bytes> packed = HuffmanCompress(content, dictionary);
    chunk.insert(chunk.end(), packed->begin(), packed->end());
    return chunk;
}

// VGAHEAD and VGAGRAPH of a set with one 4 x 2 picture, a tile8 chunk and one text screen.
std::pair<Bytes, Bytes> vgaFiles() {
    const HuffmanDictionary dictionary = balancedDictionary();
    VgaChunks set;
    set.chunks.push_back(chunkWithLength(pictureTableBytes({{4, 2}}), dictionary));
    set.chunks.push_back(chunkWithLength(Bytes{1, 2, 3, 4, 5, 6, 7, 8}, dictionary));
    // The tile8 chunk is stored without a length word.
    set.chunks.push_back(*HuffmanCompress(Bytes(kTile8ChunkSize, 9), dictionary));
    // The text screen is all spaces, with kScreenHeader written over its start.
    Bytes screen(kScreenChunkSize, 0x20);
    std::copy(std::begin(kScreenHeader), std::end(kScreenHeader), screen.begin());
    set.chunks.push_back(chunkWithLength(screen, dictionary));
    return {*set.headBytes(), set.graphBytes()};
}

Bytes smallPageFile() {
    RecordingPrompter prompter;
    NullProgress progress;
    JobContext context(progress, prompter);
    WallSet walls;
    walls.block.assign(2 * kLowResBytes, 7);
    walls.images.assign(2, {});
    walls.imageFromBlock(0);
    walls.imageFromBlock(1);
    Bytes withWalls;
    // Each write step builds on the previous file: walls go into an empty base, then sprites are
    // added, then sounds.
    writeWalls({}, walls, withWalls, context);
    SpriteSet sprites;
    Bytes sprite(kLowResBytes, 255);
    for (size_t i = 0; i < sprite.size(); i += 5)
        sprite[i] = 3;
    sprites.images = {sprite};
    Bytes withSprites;
    writeSprites(withWalls, sprites, ShapeCompressor::Full, withSprites, context);
    SoundSet sounds;
    sounds.sounds = {Bytes(5000, 128), Bytes(10, 100)};
    Bytes file;
    writeSounds(withSprites, sounds, file, context);
    return file;
}

} // namespace

// The result holds 255 nodes of two u16 each (1020 bytes), 128 + 64 + ... + 1, with the root last.
// Values below 256 are bytes and the others are node number + 256, so every byte gets an 8-bit
// code.
Bytes balancedDictionaryFile() {
    // Leaves in pairs on the lowest level, then each level joins two nodes of the one below.
    Bytes file;
    ByteWriter writer(file);
    int levelStart = 0, count = 128;
    for (int i = 0; i < 128; ++i) {
        writer.u16(uint16_t(2 * i));
        writer.u16(uint16_t(2 * i + 1));
    }
    while (count > 1) {
        for (int i = 0; i < count / 2; ++i) {
            // The second level's nodes point at leaf nodes 2i and 2i + 1, and the last pass (count
            // 2, levelStart 252) writes the root over nodes 252 and 253.
            writer.u16(uint16_t(256 + levelStart + 2 * i));
            writer.u16(uint16_t(256 + levelStart + 2 * i + 1));
        }
        levelStart += count;
        count /= 2;
    }
    return file;
}

std::map<std::string, std::vector<Bytes>> fuzzSeeds() {
    std::map<std::string, std::vector<Bytes>> seeds;
    const std::vector<uint16_t> plane = samplePlane();
    std::optional<Bytes> carmack =
        encodePlane(plane, 0xABCD, true, CarmackMode::Compatible, CarmackTags{});
    std::optional<Bytes> rlew =
        encodePlane(plane, 0xABCD, false, CarmackMode::Compatible, CarmackTags{});
    const auto [mapHead, mapData] = mapFiles();
    seeds["maps_fuzz"] = {
        withChoice(0, *carmack),
        withChoice(1, *rlew),
        withChoice(2, encodeMapExchange(oneMapSet(), 0)),
        withChoice(3, mapData),
        withChoice(4, ByteView(*carmack).subspan(2)),
        withChoice(5, encodeMapClip(copyMapBlock({samplePlane(), samplePlane()}, {1, 2, 3, 4})))};
    // The choice byte carries MAPHEAD's length, 6 bytes of tag word and offset, and both files
    // follow it.
    Bytes set = withChoice(uint8_t(mapHead.size()), mapHead);
    set.insert(set.end(), mapData.begin(), mapData.end());
    seeds["mapset_fuzz"] = {set};

    const Bytes dictionary = balancedDictionaryFile();
    const auto [vgaHead, vgaGraph] = vgaFiles();
    Bytes coded = dictionary;
    // Bytes 4 to 19 of VGAGRAPH, the coded data after the first chunk's length word, follow the
    // dictionary.
    coded.insert(coded.end(), vgaGraph.begin() + 4, vgaGraph.begin() + 20);
    seeds["vgagraph_fuzz"] = {withChoice(0, vgaHead), withChoice(1, coded)};
    // Here the choice is VGAHEAD's size divided by three, and both files follow it.
    Bytes vgaSet{uint8_t(vgaHead.size() / 3)};
    vgaSet.insert(vgaSet.end(), vgaHead.begin(), vgaHead.end());
    vgaSet.insert(vgaSet.end(), vgaGraph.begin(), vgaGraph.end());
    seeds["vgaset_fuzz"] = {vgaSet};
    ScreenBlock block(3, 2);
    block.cells.assign(12, 0x4E);
    seeds["screens_fuzz"] = {withChoice(0, encodeScreenClip(block)),
                             withChoice(1, Bytes(4000, 0xB1))};

    const Bytes pageFile = smallPageFile();
    Bytes shape = CompressShapeSimple(Bytes(kLowResBytes, 4), kLowResSide);
    // The one page file is fed under choices 0 to 2, while choice 3 gets a bare compressed shape.
    seeds["pagefile_fuzz"] = {withChoice(0, pageFile), withChoice(1, pageFile),
                              withChoice(2, pageFile), withChoice(3, shape)};

    // A 3 x 2 image with a default palette is encoded as BMP and as PNG for the image and import
    // seeds.
    IndexedImage image;
    image.width = 3;
    image.height = 2;
    image.pixels = {1, 2, 3, 4, 5, 6};
    Palette palette;
    const Bytes bmp = encodeBmp8(image, palette);
    seeds["image_fuzz"] = {withChoice(0, bmp), withChoice(1, bmp), withChoice(2, bmp),
                           withChoice(3, encodeWav8(Bytes{128, 140, 120}, 7042)),
                           withChoice(4, encodePng8(image, palette))};

    seeds["text_fuzz"] = {
        withChoice(0, text("WL6 wolf3d Wolfenstein\nSOD spear Spear\n")),
        withChoice(1, text("[Global]\nTooltips=1\nLastExtension=WL1\n[Maps]\nFARTAG=A8\n")),
        withChoice(2, text("[WALLS]\n1=Grey stone\n[OBJECTS]\n23=Puddle\n")),
        withChoice(3, text("0 2 Demo\n1 3 Puddle\n")),
        withChoice(4, text("statics = 1000\nactors = 250 # larger tables\n"))};

    Bytes song;
    ByteWriter songWriter(song);
    // The song is a length word of 8 followed by that many bytes of data, which are the four words
    // below.
    songWriter.u16(8);
    for (uint16_t word : {0x20, 0x0101, 0x40, 0x0010})
        songWriter.u16(word);
    Bytes audio;
    ByteWriter audioWriter(audio);
    audioWriter.u32(0);
    audioWriter.u32(uint32_t(song.size()));
    Bytes music{1}; // odd: AUDIOHED is the first 8 bytes
    music.insert(music.end(), audio.begin(), audio.end());
    music.insert(music.end(), song.begin(), song.end());
    Bytes rebuild{3}; // the first 12 bytes are AUDIOHED; chunk 3 % 7 is not listed
    ByteWriter rebuildWriter(rebuild);
    for (uint32_t offset : {0u, uint32_t(song.size()), uint32_t(song.size())})
        rebuildWriter.u32(offset);
    rebuild.insert(rebuild.end(), song.begin(), song.end());
    // music and rebuild carry their own first byte as the choice, so they are not passed through
    // withChoice.
    seeds["music_fuzz"] = {withChoice(0, song), music, withChoice(2, song), rebuild};

    // import_fuzz: choice % 6 picks the reader (0 BMP or PNG into an image, 1 palette, 2 screen,
    // 3 WAV, 4 and 5 songs with choice * 4 bytes of AUDIOHED); 0x80 picks the BMP palette, and
    // 0x20 a target with a transparent index for the pictures with opacity.
    Bytes screen(kScreenCellBytes);
    for (size_t i = 0; i < screen.size(); ++i)
        screen[i] = i % 2 ? 0x1E : uint8_t('A' + i % 26);
    Bytes longSong;
    ByteWriter longSongWriter(longSong);
    // 128 bytes follow: 32 words whose low byte counts up from 0x20 and whose next byte counts up
    // from 1, so the first is 0x0120.
    longSongWriter.u16(32 * 4);
    for (int i = 0; i < 32; ++i)
        longSongWriter.u32(uint32_t(0x20 + i) | uint32_t(i + 1) << 8);
    Bytes songs{4}; // four offsets: the song, then two empty chunks
    ByteWriter songsWriter(songs);
    // With choice 4 the reader takes 4 * 4 = 16 bytes of AUDIOHED, which are these four offsets.
    songsWriter.u32(0);
    for (int i = 0; i < 3; ++i)
        songsWriter.u32(uint32_t(longSong.size()));
    songs.insert(songs.end(), longSong.begin(), longSong.end());
    Bytes rgbaRow, greyRow;
    for (int x = 0; x < 12; ++x) {
        for (uint8_t byte :
             {uint8_t(x * 20), uint8_t(255 - x * 20), uint8_t(x * 7), uint8_t(x * 23)})
            rgbaRow.push_back(byte);
        greyRow.push_back(uint8_t(x * 21));
    }
    const Bytes rgba =
        testdata::writePng(12, 3, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {rgbaRow, rgbaRow, rgbaRow});
    // The grey image is keyed on grey 42, the value greyRow holds at x = 2.
    const Bytes greyKeyed =
        testdata::writePng(12, 2, PNG_COLOR_TYPE_GRAY, 8, true, {greyRow, greyRow}, {},
                           {.colour = png_color_16{0, 0, 0, 0, 42}});
    // Choices 192 and 132 set 0x80, 228 sets 0x80 and 0x20, and 36 and 96 set 0x20, all of them 0
    // mod 6. Choice 133 sends the BMP to the palette reader with 0x80 set.
    seeds["import_fuzz"] = {withChoice(0, bmp),
                            withChoice(192, encodePng8(image, palette)),
                            withChoice(228, encodePng8(image, palette, 255)),
                            withChoice(36, rgba),
                            withChoice(96, greyKeyed),
                            withChoice(132, bmp),
                            withChoice(1, paletteToBytes(palette)),
                            withChoice(133, bmp),
                            withChoice(2, screen),
                            withChoice(3, encodeWav8(Bytes{128, 140, 120}, 7042)),
                            songs};
    return seeds;
}
