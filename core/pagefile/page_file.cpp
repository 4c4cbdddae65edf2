/*
 * Reads and writes the chunked page file: three 16-bit counts (chunk count N, first sprite chunk
 * S, first sound chunk D), then a 32-bit offset and a 16-bit length per chunk, then the chunk
 * data. Each reader checks the header with readPageFileHeader and then decodes only its own range
 * of chunks into its set: walls from 0 to S, sprites from S to D, and sounds from D up to a
 * trailing info chunk at N-1. Damaged chunks are counted and reported once through the prompter.
 * Each writer feeds a ChunkAssembler with its own kind built from memory and the other kinds
 * copied from the existing file, and build then lays out the header, tables and data. The set
 * types defined here keep their paired copies in step: the wall block with the wall images, and
 * the sounds with leftOut.
 */
#include "pagefile/page_file.h"

#include "pagefile/sprite_shape.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace {

constexpr const char* kVswapError = "VSWAP error";
// Size of the three header counts, and also of each chunk's table entry (4 offset bytes plus 2
// length bytes). The tables of n chunks therefore end at 6 * (n + 1).
constexpr size_t kHeaderSize = 6;
constexpr size_t kMaxChunks = 65535;

// snprintf cuts the message to fit the 96-byte buffer, terminator included.
std::string format(const char* pattern, int a) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, a);
    return text;
}

std::string format(const char* pattern, int a, int b) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

void tellDamaged(JobContext& context) {
    context.prompter().tell(kVswapError,
                            "This VSWAP file is damaged: its header or chunk tables do not fit "
                            "the file!",
                            PromptIcon::Exclamation);
}

// All truncated chunks of one load produce a single message and mark the job incomplete. A count
// of zero does neither.
void tellTruncated(JobContext& context, int chunks) {
    if (chunks > 0)
        context.markIncomplete();
    if (chunks > 0)
        context.prompter().tell(kVswapError,
                                format("%i chunk(s) reach past the end of the file; what is "
                                       "missing was left out.",
                                       chunks),
                                PromptIcon::Exclamation);
}

// The existing file a writer copies from: no file (or one too short for a header) counts as
// empty; a damaged one stops the save so that nothing of it is silently lost.
std::optional<PageFileHeader> existingHeader(ByteView existing, JobContext& context) {
    // A file shorter than six bytes counts as no file. Its default header has empty tables, so
    // every copyOld call copies nothing.
    if (existing.size() < kHeaderSize)
        return PageFileHeader{};
    std::optional<PageFileHeader> header = readPageFileHeader(existing);
    if (!header)
        context.prompter().tell(kVswapError,
                                "The existing VSWAP file is damaged: its header or chunk tables "
                                "do not fit the file. Nothing was saved.",
                                PromptIcon::Exclamation);
    return header;
}

// Collects the new file's chunks in order: their data back to back, offsets and lengths.
class ChunkAssembler {
public:
    // The length is stored in 16 bits, so each chunk must be at most 65535 bytes. Old chunks come
    // from 16-bit lengths, writeSprites checks its shapes, and sound pages are at most 4096 bytes.
    void add(ByteView data) {
        m_lengths.push_back(uint16_t(data.size()));
        // Offsets are kept relative to the data area; build adds the size of the header and
        // tables.
        m_offsets.push_back(m_data.size());
        m_data.insert(m_data.end(), data.begin(), data.end());
    }
    // A slot that takes `slotSize` bytes in the file but records `length`.
    void addSlot(ByteView data, size_t slotSize, uint16_t length) {
        m_lengths.push_back(length);
        m_offsets.push_back(m_data.size());
        const size_t start = m_data.size();
        m_data.insert(m_data.end(), data.begin(),
                      data.begin() + long(std::min(data.size(), slotSize)));
        m_data.resize(start + slotSize, 0);
    }
    // A chunk the file leaves out: offset 0 and length 0.
    void addAbsent() {
        // An absent chunk adds no data bytes; build writes its offset as 0.
        m_lengths.push_back(0);
        m_offsets.push_back(kAbsentChunk);
    }
    // Old chunk bytes come through chunk(), so an old chunk cut by the end of its file is saved
    // with only the bytes that were present, and its new length shrinks to match.
    void copyOld(ByteView file, const PageFileHeader& header, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            add(header.chunk(file, i));
    }
    size_t count() const { return m_lengths.size(); }

    // The whole file, or nothing when it cannot be described by 16-bit counts and 32-bit offsets.
    std::optional<Bytes> build(uint16_t firstSprite, uint16_t firstSound) const {
        // The data starts right after the tables: with 3 chunks it starts at 6 * 4 = 24. The size
        // check keeps the chunk count within 16 bits and every absolute offset within 32 bits.
        const size_t n = m_lengths.size();
        const size_t dataStart = kHeaderSize * (n + 1);
        if (n > kMaxChunks || dataStart + m_data.size() > 0xFFFFFFFFu)
            return std::nullopt;
        Bytes out;
        out.reserve(dataStart + m_data.size());
        ByteWriter w(out);
        w.u16(uint16_t(n));
        w.u16(firstSprite);
        w.u16(firstSound);
        for (size_t offset : m_offsets)
            w.u32(offset == kAbsentChunk ? 0 : uint32_t(dataStart + offset));
        for (uint16_t length : m_lengths)
            w.u16(length);
        w.bytes(m_data);
        return out;
    }

private:
    // Marker used in m_offsets; the data size can never reach this value, so it cannot be mistaken
    // for a real offset.
    static constexpr size_t kAbsentChunk = size_t(-1);
    Bytes m_data;
    std::vector<size_t> m_offsets;
    std::vector<uint16_t> m_lengths;
};

// Both S and D must fit in 16 bits before build is tried. Either failure is reported as too many
// chunks, and `out` is left untouched.
JobResult finishFile(const ChunkAssembler& chunks, size_t firstSprite, size_t firstSound,
                     Bytes& out, JobContext& context) {
    std::optional<Bytes> file;
    if (firstSprite <= kMaxChunks && firstSound <= kMaxChunks)
        file = chunks.build(uint16_t(firstSprite), uint16_t(firstSound));
    if (!file) {
        context.prompter().tell("Tessarand",
                                "Too many chunks for one VSWAP file! Nothing was saved.",
                                PromptIcon::Exclamation);
        return JobResult::Failure;
    }
    out = std::move(*file);
    return JobResult::Success;
}

// The stored layout of a sound whose pages were partly left out, while its samples still fill
// exactly the pages that are there; anything else is written whole.
const SoundPages* keptLayout(const SoundSet& sounds, size_t sound) {
    // The stored layout is reused only when the page sizes add up to the current sample count. For
    // example, pages {4096, none, 1000} hold 5096 bytes, so a sound of 5096 samples keeps that
    // layout, while an edited sound of any other length is written whole.
    const SoundPages* stored = sounds.pagesLeftOut(sound);
    if (!stored || stored->pages.empty())
        return nullptr;
    size_t held = 0;
    for (const std::optional<uint16_t>& page : stored->pages)
        held += page.value_or(0);
    return held == sounds.sounds[sound].size() ? stored : nullptr;
}

void tellOutOfMemory(JobContext& context, const char* caption) {
    context.prompter().tell(caption, "Tessarand", PromptIcon::Exclamation);
}

} // namespace

// Reads the block copy in file order (x * side + y). An offset past the block, as in a block not
// yet grown to full size, reads as 0.
uint8_t WallSet::pixel(size_t wall, int x, int y) const {
    const size_t at = wall * byteLength + size_t(x) * size_t(side) + size_t(y);
    return at < block.size() ? block[at] : 0;
}

// Arguments outside the set or the square change nothing. The block is grown to count slots before
// writing, and an empty image is first rebuilt from the block so that its other pixels match the
// block.
void WallSet::setPixel(size_t wall, int x, int y, uint8_t index) {
    if (wall >= images.size() || x < 0 || y < 0 || x >= side || y >= side)
        return;
    if (block.size() < images.size() * byteLength)
        block.resize(images.size() * byteLength, 0);
    if (images[wall].empty())
        imageFromBlock(wall);
    block[wall * byteLength + size_t(x) * size_t(side) + size_t(y)] = index;
    // The edit image is row-major and bottom-up. With side 64, the pixel x=2, y=0 goes to block
    // byte 2*64+0 = 128 and to image byte 63*64+2 = 4034.
    images[wall][size_t(side - 1 - y) * size_t(side) + size_t(x)] = index;
}

void WallSet::imageFromBlock(size_t wall) {
    // Nothing happens unless the whole slot lies inside the block; otherwise the image keeps its
    // old contents.
    if (wall >= images.size() || (wall + 1) * byteLength > block.size())
        return;
    Bytes& image = images[wall];
    image.resize(byteLength);
    const uint8_t* slot = &block[wall * byteLength];
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            image[size_t(side - 1 - y) * size_t(side) + size_t(x)] =
                slot[size_t(x) * size_t(side) + size_t(y)];
}

void WallSet::blockFromImage(size_t wall) {
    // An image shorter than a slot, including an empty one, leaves the block unchanged.
    if (wall >= images.size() || images[wall].size() < byteLength)
        return;
    if (block.size() < images.size() * byteLength)
        block.resize(images.size() * byteLength, 0);
    const Bytes& image = images[wall];
    uint8_t* slot = &block[wall * byteLength];
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            slot[size_t(x) * size_t(side) + size_t(y)] =
                image[size_t(side - 1 - y) * size_t(side) + size_t(x)];
}

IndexedImage WallSet::picture(size_t wall) const {
    IndexedImage picture;
    // The result is empty unless the image holds exactly side * side bytes.
    if (!hasImage(wall) || images[wall].size() != size_t(side) * size_t(side))
        return picture;
    picture.width = picture.height = side;
    picture.pixels = images[wall]; // the same bottom-up rows
    return picture;
}

IndexedImage SpriteSet::picture(size_t sprite) const {
    IndexedImage picture;
    if (!hasImage(sprite) || images[sprite].size() != size_t(side) * size_t(side))
        return picture;
    picture.width = picture.height = side;
    picture.pixels = images[sprite];
    return picture;
}

const SoundPages* SoundSet::pagesLeftOut(size_t sound) const {
    // Null both for an index past the end of leftOut and for an empty entry. A leftOut shorter
    // than sounds therefore means that the sounds beyond its end are stored whole.
    return sound < leftOut.size() && leftOut[sound] ? &*leftOut[sound] : nullptr;
}

bool SoundSet::absent(size_t sound) const {
    const SoundPages* pages = pagesLeftOut(sound);
    // True only when a layout is stored and none of its pages is present. A stored layout with no
    // pages at all counts as absent too, because none_of is true on an empty range.
    return pages && std::none_of(pages->pages.begin(), pages->pages.end(),
                                 [](const std::optional<uint16_t>& page) { return page; });
}

void SoundSet::insert(size_t at, StoredSound sound) {
    at = std::min(at, sounds.size());
    // leftOut is changed only when the new sound carries a layout or when entries at or after `at`
    // must move down. Otherwise it may stay shorter than sounds. It is first padded with empty
    // entries up to `at`, so the new entry lands beside its sound. For example, a leftOut of size
    // 2 and an insert at 5 give size 6.
    if (sound.pages || at < leftOut.size()) {
        leftOut.resize(std::max(leftOut.size(), at));
        leftOut.insert(leftOut.begin() + long(at), std::move(sound.pages));
    }
    sounds.insert(sounds.begin() + long(at), std::move(sound.samples));
}

StoredSound SoundSet::take(size_t at) {
    // The sound and its layout are copied before erasing. An index past the end returns an empty
    // StoredSound and changes nothing.
    StoredSound sound = stored(at);
    if (at >= sounds.size())
        return sound;
    sounds.erase(sounds.begin() + long(at));
    if (at < leftOut.size())
        leftOut.erase(leftOut.begin() + long(at));
    return sound;
}

StoredSound SoundSet::stored(size_t at) const {
    StoredSound sound;
    if (at < sounds.size())
        sound.samples = sounds[at];
    if (const SoundPages* pages = pagesLeftOut(at))
        sound.pages = *pages;
    return sound;
}

StoredSound SoundSet::replace(size_t at, Bytes samples) {
    StoredSound old = stored(at);
    if (at >= sounds.size())
        return old;
    // The layout entry is cleared because the new samples are stored whole. The returned old value
    // lets a caller put the previous state back with insert or replace.
    sounds[at] = std::move(samples);
    if (at < leftOut.size())
        leftOut[at].reset();
    return old;
}

// Resets that kind's set to its defaults and marks it unloaded. lastPath and lastAccessMs are
// kept.
void PageFile::free(PageKind kind) {
    switch (kind) {
    case PageKind::Walls:
        walls = {};
        break;
    case PageKind::Sprites:
        sprites = {};
        break;
    case PageKind::Sounds:
        sounds = {};
        break;
    }
    loaded[size_t(kind)] = false;
}

// An offset at or past the end gives an empty view, and a chunk that reaches past the end is cut
// to the bytes present. Offset 0 gets no special handling here; the callers decide what it means.
ByteView PageFileHeader::chunk(ByteView file, size_t index) const {
    if (index >= offsets.size())
        return {};
    const size_t offset = offsets[index];
    if (offset >= file.size())
        return {};
    return file.subspan(offset, std::min<size_t>(lengths[index], file.size() - offset));
}

bool PageFileHeader::chunkComplete(ByteView file, size_t index) const {
    // The offset is widened to size_t before the length is added, so offset plus length cannot
    // wrap around in 32 bits.
    return index < offsets.size() && size_t(offsets[index]) + lengths[index] <= file.size();
}

std::optional<PageFileHeader> readPageFileHeader(ByteView file) {
    ByteReader in(file);
    PageFileHeader header;
    header.chunkCount = in.u16();
    header.firstSprite = in.u16();
    header.firstSound = in.u16();
    // The tables must lie inside the file, and S <= D <= N must hold. For example, 10 chunks need
    // at least 66 bytes. After these checks, callers can index chunks in the ranges S to D and D
    // to N directly.
    if (!in.ok() || kHeaderSize * (size_t(header.chunkCount) + 1) > file.size() ||
        header.firstSprite > header.firstSound || header.firstSound > header.chunkCount)
        return std::nullopt;
    header.offsets.resize(header.chunkCount);
    header.lengths.resize(header.chunkCount);
    // Cannot run short, because the size check above keeps both tables inside the file.
    for (uint32_t& offset : header.offsets)
        offset = in.u32();
    for (uint16_t& length : header.lengths)
        length = in.u16();
    return header;
}

size_t soundPageCount(size_t length) {
    // For example, 4096 bytes take 1 page, 4097 bytes take 2, and 0 bytes take 1.
    return length <= kSoundPageSize ? 1 : (length + kSoundPageSize - 1) / kSoundPageSize;
}

ShapeCompressor shapeCompressorFor(SpriteCompression setting) {
    return setting == SpriteCompression::Good ? ShapeCompressor::Full : ShapeCompressor::Simple;
}

// Every reader starts the same way: its headers step, then the checked header.
std::optional<PageFileHeader> readHeadersStep(ByteView file, JobContext& context, int range) {
    // Sets the progress range for the whole read. A damaged header is reported here, so each
    // reader just returns Failure.
    context.range(range);
    context.title("Loading Headers...");
    context.position(0);
    std::optional<PageFileHeader> header = readPageFileHeader(file);
    if (!header)
        tellDamaged(context);
    return header;
}

JobResult readWalls(ByteView file, WallSet& walls, JobContext& context) {
    context.progress().setCount("");
    std::optional<PageFileHeader> header = readHeadersStep(file, context, 2);
    if (!header)
        return JobResult::Failure;
    // The walls are chunks 0 to S-1, so S is also their count.
    const size_t count = header->firstSprite;
    if (count == 0) {
        context.prompter().tell(kVswapError, "VSWAP doesn't contain any walls!");
        return JobResult::NothingDone;
    }
    // The resolution is decided by chunk 0's length alone. Walls of any other length are counted
    // below and left empty.
    const bool highRes = header->lengths[0] == kHighResBytes;
    const size_t byteLength = highRes ? kHighResBytes : kLowResBytes;
    // Rejects the header before allocating. For example, 65535 walls of 16384 bytes would need
    // about 1 GiB, well over the 64 MiB limit.
    if (count * byteLength > kMaxImageBytesPerKind) {
        tellDamaged(context);
        return JobResult::Failure;
    }
    // Every check that can fail on the header comes before this line, so such a failure leaves the
    // caller's walls untouched.
    walls = {};
    walls.side = highRes ? kHighResSide : kLowResSide;
    walls.byteLength = byteLength;
    walls.block.assign(count * byteLength, 0);
    walls.images.assign(count, {});

    context.title("Loading Chunks...");
    context.position(1);
    int truncated = 0;
    int otherLength = 0;
    for (size_t i = 0; i < count; ++i) {
        if (context.cancelled())
            return JobResult::Failure;
        const size_t length = header->lengths[i];
        // A zero-length chunk is an empty slot: its block bytes stay zero and its image stays
        // empty.
        if (length == 0)
            continue;
        if (length != byteLength) {
            ++otherLength;
            continue;
        }
        // An incomplete wall is left out entirely rather than partly copied.
        if (!header->chunkComplete(file, i)) {
            ++truncated;
            continue;
        }
        ByteView data = header->chunk(file, i);
        std::copy(data.begin(), data.end(), walls.block.begin() + long(i * byteLength));
        // The edit image is built from the block slot that was just filled.
        walls.imageFromBlock(i);
    }
    context.position(2);
    if (otherLength > 0) {
        // Once per load: a garbled header would otherwise give one box per wall.
        context.markIncomplete();
        context.prompter().tell("Tessarand", format("Error 10: TextureLength is not constant !!\n"
                                                    "%i wall(s) of another length were left out.",
                                                    otherLength));
    }
    tellTruncated(context, truncated);
    return JobResult::Success;
}

JobResult readSprites(ByteView file, SpriteSet& sprites, JobContext& context) {
    std::optional<PageFileHeader> header = readHeadersStep(file, context, 2);
    if (!header)
        return JobResult::Failure;
    const size_t first = header->firstSprite;
    // D >= S is guaranteed by the header check, so this subtraction cannot wrap.
    const size_t count = size_t(header->firstSound) - first;
    if (count == 0) {
        context.prompter().tell(kVswapError, "VSWAP doesn't contain any sprites!");
        return JobResult::Failure;
    }

    // High resolution as soon as one stored shape uses a column of 64 or more. Slots without
    // data are passed over even when they have an offset: it may point at other data.
    bool highRes = false;
    // Only chunks with data can get an image, so the memory limit below is checked against their
    // count rather than the whole range.
    size_t withData = 0;
    for (size_t k = 0; k < count; ++k) {
        const size_t chunk = first + k;
        if (header->lengths[chunk] != 0)
            ++withData;
        if (highRes || header->offsets[chunk] == 0 || header->lengths[chunk] < 4)
            continue;
        ByteView shape = header->chunk(file, chunk);
        if (shape.size() >= 4 && (readU16At(shape, 0) >= 64 || readU16At(shape, 2) >= 64))
            highRes = true;
    }
    const size_t byteLength = highRes ? kHighResBytes : kLowResBytes;
    if (withData * byteLength > kMaxImageBytesPerKind) {
        tellDamaged(context);
        return JobResult::Failure;
    }
    sprites = {};
    sprites.side = highRes ? kHighResSide : kLowResSide;
    sprites.byteLength = byteLength;
    sprites.images.assign(count, {});

    context.title("Loading Sprites...");
    context.progress().setCount(format("Sprite Nr.: 0/%i", int(count)));
    context.range(int(count));
    context.position(0);
    int truncated = 0;
    for (size_t k = 0; k < count; ++k) {
        if (context.cancelled())
            return JobResult::Failure;
        context.position(int(k));
        context.progress().setCount(format("Sprite Nr: %i/%i", int(k), int(count)));
        const size_t chunk = first + k;
        if (header->lengths[chunk] == 0)
            continue;
        ByteView shape = header->chunk(file, chunk);
        // Unlike a wall, a truncated shape is still expanded from the bytes that are present; it
        // is only counted for the message.
        if (!header->chunkComplete(file, chunk))
            ++truncated;
        if (shape.empty())
            continue;
        Bytes& image = sprites.images[k];
        // The image is sized to a full slot before being handed to ExpandShape.
        image.resize(byteLength);
        ExpandShape(shape, image, sprites.side);
    }
    tellTruncated(context, truncated);
    return JobResult::Success;
}

JobResult readSounds(ByteView file, SoundSet& sounds, JobContext& context) {
    // Positions run from 0 to 101: the headers at 0, then sound k at k*100/count+1. With 4 sounds
    // that is 1, 26, 51 and 76.
    std::optional<PageFileHeader> header = readHeadersStep(file, context, 101);
    if (!header)
        return JobResult::Failure;
    const size_t n = header->chunkCount, d = header->firstSound;
    sounds = {};
    // D == N means the file has no sound chunks and no info chunk. Otherwise N-1 is a valid index
    // for the info chunk.
    if (d >= n)
        return JobResult::Success; // no sound pages and no info chunk

    // Only the entries the info chunk really holds. Every sound takes at least one page (an
    // empty one too), as the writer lays them out.
    ByteView info = header->chunk(file, n - 1);
    // Each info entry is 4 bytes: the sound's first page relative to D, then its length. At most
    // 1024 entries are read, and a trailing partial entry is dropped.
    info = info.first(std::min(info.size(), kMaxSounds * 4));
    const size_t entries = info.size() / 4;
    size_t page = d, count = 0;
    // Sounds are counted until their pages would reach the info chunk, so entries beyond the real
    // sound pages are ignored. For example, with D=10 and N=15, sounds of 5000 and 100 bytes take
    // pages 10 to 12, and a third entry is read only while page < 14.
    while (count < kMaxSounds && count < entries && page < n - 1) {
        const size_t firstPage = readU16At(info, 4 * count);
        // A first page that falls on or past the info chunk fails the whole load.
        if (d + firstPage >= n - 1) {
            context.prompter().tell("Unable to load sounds!", "Invalid sound headers!");
            return JobResult::Failure;
        }
        page += soundPageCount(readU16At(info, 4 * count + 2));
        ++count;
    }

    context.title("Loading Soundchunks...");
    // An info chunk cut by the end of the file counts as one truncated chunk.
    int truncated = header->chunkComplete(file, n - 1) ? 0 : 1;
    sounds.sounds.resize(count);
    for (size_t k = 0; k < count; ++k) {
        if (context.cancelled())
            return JobResult::Failure;
        context.count(int(k + 1), int(count));
        context.position(int(k * 100 / count + 1));
        const size_t first = d + readU16At(info, 4 * k);
        const size_t length = readU16At(info, 4 * k + 2);
        // Page by page: a page at offset 0 was left out of this file (the header lies there),
        // and so is one the chunk table does not reach.
        SoundPages stored;
        stored.recordedLength = uint16_t(length);
        Bytes& samples = sounds.sounds[k];
        samples.reserve(length);
        bool pageLeftOut = false;
        for (size_t p = 0, pages = soundPageCount(length); p < pages; ++p) {
            const size_t chunk = first + p;
            // A page that would lie on or past the info chunk counts as truncated. A page at
            // offset 0 is only recorded as left out.
            if (chunk >= n - 1 || header->offsets[chunk] == 0) {
                truncated += chunk >= n - 1 ? 1 : 0;
                pageLeftOut = true;
                stored.pages.push_back(std::nullopt);
                continue;
            }
            // Takes the least of three values: the bytes the sound still needs, one page, and the
            // chunk's recorded length. For a length of 5000, page 0 wants 4096 and page 1 wants
            // 904.
            const size_t wanted = std::min<size_t>(
                {length - p * kSoundPageSize, kSoundPageSize, header->lengths[chunk]});
            ByteView data = header->chunk(file, chunk);
            data = data.first(std::min(data.size(), wanted));
            // A chunk cut by the end of the file gives fewer bytes than wanted, which counts as
            // truncated.
            if (data.size() < wanted)
                ++truncated;
            samples.insert(samples.end(), data.begin(), data.end());
            // Records what this page actually gave, so that keptLayout can later check the sum
            // against the samples.
            stored.pages.push_back(uint16_t(data.size()));
        }
        // A layout is kept only when some page was left out. leftOut is grown to count only at
        // that point.
        if (pageLeftOut) {
            sounds.leftOut.resize(count);
            sounds.leftOut[k] = std::move(stored);
        }
    }
    tellTruncated(context, truncated);
    return JobResult::Success;
}

// Writes the new walls as chunks 0 to count-1, then copies the old sprites and the old sounds with
// their info chunk. S becomes the new wall count, and D moves by the same change.
JobResult writeWalls(ByteView existing, const WallSet& walls, Bytes& out, JobContext& context) try {
    context.range(4);
    context.title("Creating Wallheaders...");
    context.position(0);
    if (walls.count() == 0) {
        context.prompter().tell("Tessarand", "There are no walls to save!");
        return JobResult::Failure;
    }
    std::optional<PageFileHeader> old = existingHeader(existing, context);
    if (!old)
        return JobResult::Failure;
    const size_t oldWalls = old->firstSprite, oldSprites = old->firstSound - old->firstSprite;

    ChunkAssembler chunks;
    const size_t slot = walls.byteLength;
    for (size_t i = 0; i < walls.count(); ++i) {
        // The block may be shorter than count slots. from and take are clamped so the view stays
        // inside the block, and addSlot zero-pads whatever is missing.
        const size_t from = std::min(i * slot, walls.block.size());
        const size_t take = std::min(slot, walls.block.size() - from);
        // A slot without an image still takes its full slot in the file but records length 0,
        // which readWalls treats as an empty slot.
        chunks.addSlot(ByteView(walls.block).subspan(from, take), slot,
                       walls.hasImage(i) ? uint16_t(slot) : 0);
    }
    context.title("Creating Spriteheaders...");
    context.position(1);
    chunks.copyOld(existing, *old, oldWalls, oldWalls + oldSprites);
    context.title("Creating Soundheaders...");
    context.position(2);
    chunks.copyOld(existing, *old, oldWalls + oldSprites, old->chunkCount);
    context.title("Write Chunks...");
    context.position(3);
    // For example, an old file with 3 walls and 5 sprites, saved with 4 walls, gets S=4 and D=9.
    JobResult result = finishFile(chunks, walls.count(), walls.count() + oldSprites, out, context);
    context.position(4);
    return result;
} catch (const std::bad_alloc&) {
    // Any allocation failure while building ends the save with a message, and `out` is left
    // untouched.
    tellOutOfMemory(context, "Can't allocate memory (5)!");
    return JobResult::Failure;
}

JobResult writeSprites(ByteView existing, const SpriteSet& sprites, ShapeCompressor compressor,
                       Bytes& out, JobContext& context) try {
    context.range(4);
    context.title("Creating Spriteheaders...");
    context.position(0);
    std::optional<PageFileHeader> old = existingHeader(existing, context);
    if (!old)
        return JobResult::Failure;
    const size_t oldWalls = old->firstSprite, oldSoundStart = old->firstSound;

    ChunkAssembler chunks;
    // The old walls keep their chunk indices 0 to S-1, so S stays the same.
    chunks.copyOld(existing, *old, 0, oldWalls);

    const int count = int(sprites.count());
    context.title("Compress Sprites...");
    context.progress().setCount(format("Sprite Nr: 0/%i", count));
    context.range(count);
    for (int k = 0; k < count; ++k) {
        if (context.cancelled())
            return JobResult::Failure;
        context.position(k);
        context.progress().setCount(format("Sprite Nr: %i/%i", k, count));
        if (!sprites.hasImage(size_t(k))) {
            // A slot without an image becomes a zero-length chunk, which readSprites passes over.
            chunks.add({});
            continue;
        }
        const Bytes& image = sprites.images[size_t(k)];
        Bytes shape = compressor == ShapeCompressor::Full
                          ? CompressShapeFull(image, sprites.side)
                          : CompressShapeSimple(image, sprites.side);
        // A chunk's length field has 16 bits, so a larger shape cannot be stored; the save stops
        // before anything is written.
        if (shape.size() > 0xFFFF) {
            context.prompter().tell("Tessarand",
                                    format("Sprite %i does not fit into one chunk! Nothing was "
                                           "saved.",
                                           k),
                                    PromptIcon::Exclamation);
            return JobResult::Failure;
        }
        chunks.add(shape);
    }

    context.title("Creating Soundheaders...");
    context.progress().setCount("");
    context.range(4);
    context.position(2);
    // Copies the old sound pages and the info chunk, from the old D to the end.
    chunks.copyOld(existing, *old, oldSoundStart, old->chunkCount);
    context.title("Write Chunks...");
    context.position(3);
    // The new D is the unchanged S plus the new sprite count.
    JobResult result = finishFile(chunks, oldWalls, oldWalls + size_t(count), out, context);
    context.position(4);
    return result;
} catch (const std::bad_alloc&) {
    tellOutOfMemory(context, "Can't allocate memory (11)!");
    return JobResult::Failure;
}

JobResult writeSounds(ByteView existing, const SoundSet& sounds, Bytes& out,
                      JobContext& context) try {
    context.range(4);
    context.title("Creating Soundheaders...");
    context.position(0);
    // Both limits are checked before the existing file is read, so an oversized set fails without
    // touching it.
    if (sounds.count() > kMaxSounds) {
        context.prompter().tell("Tessarand", "Too many sounds! Only 1024 are supported.",
                                PromptIcon::Exclamation);
        return JobResult::Failure;
    }
    for (const Bytes& sound : sounds.sounds) {
        if (sound.size() > kMaxSoundLength) {
            context.prompter().tell("Tessarand", "A sound is longer than 65535 bytes!",
                                    PromptIcon::Exclamation);
            return JobResult::Failure;
        }
    }
    std::optional<PageFileHeader> old = existingHeader(existing, context);
    if (!old)
        return JobResult::Failure;

    ChunkAssembler chunks;
    // Walls and sprites are copied unchanged, so S and D stay as in the old file.
    chunks.copyOld(existing, *old, 0, old->firstSound);

    const int count = int(sounds.count());
    context.title("Save Sounds...");
    context.progress().setCount(format("Sound Nr: 0/%i", count));
    context.range(count);
    Bytes info;
    ByteWriter infoWriter(info);
    // page counts chunks relative to D, which is the value each info entry's first field records.
    size_t page = 0;
    for (int k = 0; k < count; ++k) {
        if (context.cancelled())
            return JobResult::Failure;
        context.progress().setCount(format("Sound Nr: %i/%i", k, count));
        context.position(k);
        const Bytes& sound = sounds.sounds[size_t(k)];
        infoWriter.u16(uint16_t(page));
        if (const SoundPages* stored = keptLayout(sounds, size_t(k))) {
            // Pages left out of the file it came from stay left out.
            infoWriter.u16(stored->recordedLength);
            size_t from = 0;
            for (const std::optional<uint16_t>& pageLength : stored->pages) {
                if (!pageLength) {
                    chunks.addAbsent();
                    continue;
                }
                // Each page that is present takes its recorded number of samples in order. Absent
                // pages take none and add a chunk with offset 0.
                chunks.add(ByteView(sound).subspan(from, *pageLength));
                from += *pageLength;
            }
            // The page counter also moves over absent pages, matching readSounds, which steps
            // through page indices one by one.
            page += stored->pages.size();
            continue;
        }
        infoWriter.u16(uint16_t(sound.size()));
        const size_t pages = soundPageCount(sound.size());
        // For example, 5000 bytes give chunks of 4096 and 904 bytes, and a sound of 0 bytes still
        // gives one empty chunk.
        for (size_t p = 0; p < pages; ++p) {
            const size_t from = p * kSoundPageSize;
            chunks.add(
                ByteView(sound).subspan(from, std::min(kSoundPageSize, sound.size() - from)));
        }
        page += pages;
    }
    // The info chunk is added last, at index N-1, where readSounds looks for it.
    chunks.add(info);

    context.range(4);
    context.title("Write Chunks...");
    context.position(3);
    JobResult result = finishFile(chunks, old->firstSprite, old->firstSound, out, context);
    context.position(4);
    return result;
} catch (const std::bad_alloc&) {
    tellOutOfMemory(context, "Can't allocate memory (13)!");
    return JobResult::Failure;
}
