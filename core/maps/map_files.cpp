/*
 * Reads and writes map sets stored as a MAPHEAD offset table and a maps file. The maps file holds
 * a signature, then, for each map, its stored planes followed by its header. Loading runs in three
 * steps. MapLoad::prepare resolves the paths, whether planes are Carmack-compressed, and whether
 * to find MAPHEAD or restore offsets. run builds a fresh MapSet from the files. finish moves that
 * MapSet into the caller's only on success. Saving mirrors this: MapSave::prepare checks the
 * options and opens both outputs through a FileSetWriter, run streams every map, and finish
 * commits or abandons the output before updating the caller's offsets and headers. Each plane
 * passes through RLEW and, optionally, Carmack compression in encodePlane and decodePlane.
 */
#include "maps/map_files.h"

#include "common/file_io.h"
#include "maps/file_start.h"
#include "maps/header_restore.h"
#include "maps/rlew.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The signature is searched for only in the first 20 bytes of the maps file.
constexpr size_t kSignatureWindow = 20;
// A MAPHEAD is a 2-byte RLEW tag followed by one 4-byte offset per map, so nothing past this many
// bytes is read.
constexpr size_t kMaxMapheadBytes = 2 + 4 * size_t(kMaxMaps);
const char* const kNoMapsText = "The map header does not point to any maps!";

std::vector<uint16_t> wordsOf(ByteView bytes) {
    // Bytes are paired little-endian and an odd final byte is dropped: {0x34, 0x12} gives 0x1234.
    std::vector<uint16_t> words(bytes.size() / 2);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return words;
}

void appendWords(Bytes& out, std::span<const uint16_t> words) {
    ByteWriter writer(out);
    for (uint16_t word : words)
        writer.u16(word);
}

bool isMapsBaseName(const std::string& baseName) {
    return equalsIgnoringCase(baseName, "GAMEMAPS") || equalsIgnoringCase(baseName, "MAPTEMP");
}

std::string joinIndexes(const std::vector<int>& indexes) {
    std::string text;
    // At most ten indexes are listed. For indexes 0..11 the text is "0, 1, 2, 3, 4, 5, 6, 7, 8, 9,
    // ...".
    for (size_t i = 0; i < indexes.size() && i < 10; ++i)
        text += (i ? ", " : "") + std::to_string(indexes[i]);
    if (indexes.size() > 10)
        text += ", ...";
    return text;
}

} // namespace

// The result starts with "TR<major>.<minor>:", then "3P:" and "FF:" when those flags are set;
// recogniseMapSignature reads exactly these markers back.
std::string mapSignature(MapFileFlags flags) {
    char version[32];
    std::snprintf(version, sizeof version, "TR%i.%i:", kVersionMajor, kVersionMinor);
    std::string signature = version;
    if (flags.thirdPlane)
        signature += "3P:";
    if (flags.featureFlags)
        signature += "FF:";
    return signature + "Mapfile was edited with Tessarand (" + kTessarandWebAddress + ")";
}

// The markers are read only after the first colon in the window. "…:3P:FF:" sets both flags,
// "…:FF:" sets only featureFlags, and a window without a colon sets neither.
MapFileFlags recogniseMapSignature(ByteView fileStart) {
    ByteView window = fileStart.first(std::min(fileStart.size(), kSignatureWindow));
    auto at = [&](size_t i, const char* text) {
        const size_t length = std::strlen(text);
        return i + length <= window.size() && std::memcmp(window.data() + i, text, length) == 0;
    };
    MapFileFlags flags;
    auto colon = std::find(window.begin(), window.end(), uint8_t(':'));
    if (colon == window.end())
        return flags;
    const size_t after = size_t(colon - window.begin()) + 1;
    if (at(after, "3P")) {
        flags.thirdPlane = true;
        flags.featureFlags = at(after + 2, ":FF");
    } else if (at(after, "FF")) {
        flags.featureFlags = true;
    }
    return flags;
}

std::optional<Bytes> encodePlane(std::span<const uint16_t> codes, uint16_t rlewTag, bool carmack,
                                 CarmackMode mode, CarmackTags tags) {
    // The RLEW form begins with the plane's expanded byte count, followed by the runs.
    std::vector<uint16_t> rlew{uint16_t(kPlaneBytes)};
    std::vector<uint16_t> runs = CompressRlew(codes, rlewTag);
    rlew.insert(rlew.end(), runs.begin(), runs.end());
    const size_t rlewBytes = rlew.size() * 2;
    // The RLEW size is checked before Carmack as well as after. The Carmack form stores that size,
    // and decodePlane clamps it to kMaxStoredPlane, so a larger value could not be read back.
    if (rlewBytes > kMaxStoredPlane)
        return std::nullopt;
    Bytes stored;
    if (carmack) {
        Bytes packed = CompressCarmack(rlew, mode, tags);
        // The Carmack form is prefixed by the byte length of the RLEW words it expands to.
        ByteWriter(stored).u16(uint16_t(rlewBytes));
        stored.insert(stored.end(), packed.begin(), packed.end());
    } else {
        appendWords(stored, rlew);
    }
    if (stored.size() > kMaxStoredPlane)
        return std::nullopt;
    return stored;
}

void decodePlane(ByteView stored, std::span<uint16_t> codes, uint16_t rlewTag, bool carmack,
                 CarmackTags tags) {
    // Input shorter than one word leaves codes as the caller filled them.
    if (stored.size() < 2)
        return;
    std::vector<uint16_t> rlew;
    if (carmack) {
        // The stored expansion size is clamped to 2..kMaxStoredPlane. The buffer is zeroed at full
        // size, so output that ExpandCarmack does not produce reads as zero.
        const size_t expanded = std::clamp<size_t>(readU16At(stored, 0), 2, kMaxStoredPlane);
        rlew.assign(kMaxStoredPlane / 2, 0);
        ExpandCarmack(stored.subspan(2), rlew, expanded, tags);
        // An odd expanded size loses its last byte: 7 bytes keep three words.
        rlew.resize(expanded / 2);
    } else {
        rlew = wordsOf(stored);
    }
    if (rlew.empty())
        return;
    // The first RLEW word, the plane's byte count, is skipped; the size of codes bounds the
    // expansion.
    ExpandRlew(std::span<const uint16_t>(rlew).subspan(1), codes, rlewTag);
}

// --- loading ---

MapLoad::MapLoad() = default;
MapLoad::~MapLoad() = default;

bool MapLoad::prepare(GameFilePath mapsPath, const std::optional<GameFilePath>& mapheadPath,
                      const MapFileOptions& options, Prompter& prompter,
                      const MapheadChooser& chooseMaphead) {
    // The options are copied so that run does not depend on the caller's MapFileOptions.
    m_tags = {options.nearTag, options.farTag};
    m_rlewTag = options.rlewTag;
    m_ignoreMapheadTag = options.ignoreMapheadTag;

    const CarmackExpand choice = options.carmackExpand;
    // This is the name used when the maps file must be replaced by a standard one: MAPTEMP when
    // expansion is disabled, else GAMEMAPS.
    const char* standardName = choice == CarmackExpand::Disable ? "MAPTEMP" : "GAMEMAPS";
    m_carmack = choice != CarmackExpand::Disable;
    if (options.mapsOnly && !isMapsBaseName(mapsPath.baseName))
        mapsPath = mapsPath.sibling(standardName);
    // Under Auto, every name except MAPTEMP (in any case) is read as Carmack-compressed.
    if (choice == CarmackExpand::Auto)
        m_carmack = !equalsIgnoringCase(mapsPath.baseName, "MAPTEMP");

    // Without mapsOnly, an unreadable maps file ends the load at once. With it, the standard
    // sibling is tried, and under Auto that is GAMEMAPS, so Carmack is switched on.
    if (!canOpenForReading(mapsPath.fullPath())) {
        if (options.mapsOnly) {
            mapsPath = mapsPath.sibling(standardName);
            if (choice == CarmackExpand::Auto)
                m_carmack = true;
        }
        if (!options.mapsOnly || !canOpenForReading(mapsPath.fullPath())) {
            prompter.tell("Cannot Open", mapsPath.fullPath().string());
            return false;
        }
    }
    m_mapsPath = mapsPath;

    // Save All writes MAPHEAD where it was found, else beside the maps file.
    m_mapheadToRemember = mapsPath.sibling("MAPHEAD");
    m_mapheadPath.reset();
    // A given MAPHEAD is used only if it opens. When it does not, the sibling check is skipped and
    // only the chooser remains.
    if (mapheadPath) {
        if (canOpenForReading(mapheadPath->fullPath()))
            m_mapheadPath = m_mapheadToRemember = *mapheadPath;
    } else if (options.checkMaphead) {
        if (auto sibling = mapsPath.existingSibling("MAPHEAD");
            sibling && canOpenForReading(sibling->fullPath()))
            m_mapheadPath = m_mapheadToRemember = *sibling;
    }
    // A chosen MAPHEAD is read but not remembered, so m_mapheadToRemember still points beside the
    // maps file.
    if (!m_mapheadPath && chooseMaphead) {
        if (std::optional<GameFilePath> chosen = chooseMaphead()) {
            if (canOpenForReading(chosen->fullPath()))
                m_mapheadPath = *chosen;
            else
                prompter.tell("Cannot Open", chosen->fullPath().string());
        }
    }

    // With no MAPHEAD, offsets can only come from the maps file itself. Declining ends the load.
    m_restore = false;
    if (!m_mapheadPath) {
        m_restore = prompter.askYesNo("Tessarand", "Should I try to restore the maphead-file ?");
        if (!m_restore)
            return false;
    }

    // run fills this MapSet and finish moves it to the caller, so the caller's maps stay untouched
    // until a successful load.
    m_loaded = std::make_unique<MapSet>();
    m_loaded->setCarmack(m_carmack);
    m_loaded->setLastPaths(m_mapsPath, m_mapheadToRemember);
    return true;
}

JobResult MapLoad::run(JobContext& context) {
    Prompter& prompter = context.prompter();
    // Calling run without a successful prepare fails.
    if (!m_loaded)
        return JobResult::Failure;
    MapSet& maps = *m_loaded;
    context.title("Loading Headers...");
    // Starts as complete and is cleared below when a header or plane lies past the end of the
    // file.
    m_complete = true;
    m_stamps = {stampFile(m_mapsPath.fullPath())};
    if (m_mapheadPath)
        m_stamps.push_back(stampFile(m_mapheadPath->fullPath()));

    std::string error;
    std::optional<Bytes> mapsFile = readWholeFile(m_mapsPath.fullPath(), &error);
    if (!mapsFile) {
        // The error text's prefix separates an oversized file from one that cannot be opened.
        if (error.rfind("file too large", 0) == 0)
            prompter.tell("Tessarand",
                          "The maps file is too large: " + m_mapsPath.fullPath().string());
        else
            prompter.tell("Cannot Open", m_mapsPath.fullPath().string());
        return JobResult::Failure;
    }
    const ByteView file(*mapsFile);

    std::vector<int32_t> offsets;
    if (m_restore) {
        offsets = restoreMapOffsets(file);
        // A restored table has no tag word, so the default RLEW tag replaces any configured one.
        m_rlewTag = kDefaultRlewTag;
    } else {
        std::optional<FileStart> head = readFileStart(m_mapheadPath->fullPath(), kMaxMapheadBytes);
        if (!head) {
            prompter.tell("Cannot Open", m_mapheadPath->fullPath().string());
            return JobResult::Failure;
        }
        // The first word is MAPHEAD's tag unless ignoreMapheadTag keeps the configured one. A
        // trailing partial offset is ignored.
        if (head->bytes.size() >= 2 && !m_ignoreMapheadTag)
            m_rlewTag = readU16At(head->bytes, 0);
        for (size_t at = 2; at + 4 <= head->bytes.size(); at += 4)
            offsets.push_back(int32_t(readU32At(head->bytes, at)));
    }
    maps.setRlewTag(m_rlewTag);

    context.title("Loading Maps...");
    // The first zero offset ends the table: {2048, -1, 0, 4096} gives a count of 2, and the 4096
    // is never read.
    const int count = int(std::find(offsets.begin(), offsets.end(), 0) - offsets.begin());
    context.range(count);
    context.position(0);

    // Each map needs a header of its own in the file; a MAPHEAD that points more maps into it
    // than that does not belong to it, and is refused before planes are made for them.
    const auto listed = std::count_if(offsets.begin(), offsets.begin() + count, [&](int32_t at) {
        return at >= 0 && size_t(at) + kMapHeaderSize <= file.size();
    });
    // The check counts only offsets whose header fits in the file, since each such map needs
    // kMapHeaderSize bytes.
    if (size_t(listed) * kMapHeaderSize > file.size()) {
        prompter.tell("Tessarand", "The map header lists " + std::to_string(listed) +
                                       " maps, more than the " + std::to_string(file.size()) +
                                       " bytes of " + m_mapsPath.fileName() + " can hold.");
        return JobResult::Failure;
    }

    const MapFileFlags flags = recogniseMapSignature(file);
    maps.setThirdPlaneEnabled(flags.thirdPlane);
    maps.setFeatureFlagsEnabled(flags.featureFlags);
    // The signature alone decides whether a third plane is read.
    const int planes = flags.thirdPlane ? 3 : 2;

    std::vector<int> incomplete;
    int lostFrom = -1;
    for (int i = 0; i < count; ++i) {
        if (context.cancelled())
            return JobResult::Failure;
        context.count(i + 1, count);
        context.position(i + 1);
        const int32_t offset = offsets[size_t(i)];
        // A header past the end stops the loop. That map and all later ones stay unloaded, and
        // lostFrom records where loading stopped.
        if (offset >= 0 && size_t(offset) + kMapHeaderSize > file.size()) {
            lostFrom = i;
            break;
        }
        maps.setOffset(i, offset);
        // A negative offset is kept in the MapSet but gives the map no header or planes.
        if (offset < 0)
            continue;
        MapHeader header = MapHeader::fromBytes(file.subspan(size_t(offset), kMapHeaderSize));
        // Zeroing the terminator ends the map name inside the header, whatever the file holds
        // there.
        header.nameTerminator = 0;
        maps.setHighestMapIndex(i);
        maps.header(i) = header;
        bool whole = true;
        for (int p = 0; p < planes; ++p) {
            // Lengths are clamped to 2..kMaxStoredPlane, and the zero-filled buffer makes any
            // missing tail read as zeros.
            const size_t length =
                std::clamp<size_t>(header.planeLength[size_t(p)], 2, kMaxStoredPlane);
            const int64_t start = header.planeStart[size_t(p)];
            Bytes stored(length, 0);
            // A start past the end of the file marks the map incomplete. Its plane is still
            // decoded, from zeros.
            if (start >= 0 && uint64_t(start) < file.size()) {
                const size_t present = std::min(length, file.size() - size_t(start));
                std::copy_n(file.begin() + ptrdiff_t(start), present, stored.begin());
                whole = whole && present == length;
            } else {
                whole = false;
            }
            decodePlane(stored, maps.allocatePlane(i, p), m_rlewTag, m_carmack, m_tags);
        }
        if (!whole)
            incomplete.push_back(i);
    }

    // A table whose maps all had negative offsets, or none at all, loads nothing and fails.
    if (maps.highestMapIndex() < 0) {
        prompter.tell("Tessarand", kNoMapsText);
        return JobResult::Failure;
    }
    // Damage is reported but the load still succeeds; complete() then returns false.
    if (lostFrom >= 0 || !incomplete.empty()) {
        m_complete = false;
        std::string text = "The maps file " + m_mapsPath.fileName() + " is damaged.";
        if (lostFrom >= 0)
            text += "\nThe header of map " + std::to_string(lostFrom) +
                    " lies beyond its end; it and the maps after it were not loaded.";
        if (!incomplete.empty())
            text += "\nPlane data beyond its end was left empty in map(s) " +
                    joinIndexes(incomplete) + ".";
        prompter.tell("Tessarand", text, PromptIcon::Exclamation);
    }
    return JobResult::Success;
}

bool MapLoad::finish(JobResult result, MapSet& maps) {
    if (result != JobResult::Success || !m_loaded)
        return false;
    // m_loaded is reset afterwards, so a second finish returns false.
    maps = std::move(*m_loaded);
    m_loaded.reset();
    return true;
}

// --- saving ---

MapSave::MapSave() = default;
MapSave::~MapSave() = default;

MapSavePreparation MapSave::prepare(const MapSet& maps, const GameFilePath& mapsPath,
                                    const std::optional<GameFilePath>& mapheadPath,
                                    const MapFileOptions& options, Prompter& prompter) {
    // Equal near and far tags are refused before any file is touched.
    if (options.nearTag == options.farTag) {
        prompter.tell("Tessarand",
                      "ERROR !\nYou can't use the same values for neartag and fartag !");
        return MapSavePreparation::Refused;
    }
    m_maps = &maps;
    m_mapsPath = mapsPath;
    m_mapheadPath = mapheadPath ? *mapheadPath : mapsPath.sibling("MAPHEAD");
    // Paths are compared case-insensitively, so MAPHEAD and maps given as the same file in
    // different case are refused.
    if (equalsIgnoringCase(m_mapsPath.fullPath().string(), m_mapheadPath.fullPath().string())) {
        prompter.tell("Tessarand", "The maps file and its header cannot be the same file:\n" +
                                       m_mapsPath.fullPath().string());
        return MapSavePreparation::Refused;
    }

    // Writes go to the writer's temporary paths until finish commits them. A failed begin reports
    // the temporary path of whichever file failed.
    m_output = std::make_unique<FileSetWriter>();
    m_headFile = m_output->add(m_mapheadPath.fullPath());
    m_mapsFile = m_output->add(m_mapsPath.fullPath());
    if (!m_output->begin()) {
        const bool head = m_output->failedFile() == m_headFile;
        prompter.tell(head ? "Error while saving maps: Cannot open header file for writing:"
                           : "Error while saving maps: Cannot open data file for writing:",
                      m_output->tmpPath(m_output->failedFile()).string());
        return MapSavePreparation::CannotCreate;
    }

    switch (options.carmackCompress) {
    // AsExpanded saves with the same compression the maps were loaded with.
    case CarmackCompress::AsExpanded:
        m_carmack = maps.carmack();
        break;
    case CarmackCompress::Enable:
        m_carmack = true;
        break;
    case CarmackCompress::Disable:
        m_carmack = false;
        break;
    }
    m_mode = options.carmackMode;
    m_tags = {options.nearTag, options.farTag};
    return MapSavePreparation::Ready;
}

JobResult MapSave::run(JobContext& context) {
    Prompter& prompter = context.prompter();
    if (!m_maps || !m_output)
        return JobResult::Failure;
    const MapSet& maps = *m_maps;
    FileSetWriter& output = *m_output;
    auto writeFailed = [&]() {
        prompter.tell("Error while saving maps: Cannot write file:", output.writeError());
        return JobResult::Failure;
    };

    const std::string signature =
        mapSignature({maps.thirdPlaneEnabled(), maps.featureFlagsEnabled()});
    const int count = maps.mapCount();
    context.title("Saving Header...");
    context.range(count);
    context.position(0);

    // MAPHEAD starts with the RLEW tag word, and one offset is appended for each map saved.
    Bytes head;
    ByteWriter(head).u16(maps.rlewTag());
    if (!output.write(m_headFile, head))
        return writeFailed();
    // The signature leads the maps file, so the first plane starts at its length.
    if (!output.write(m_mapsFile, ByteView(reinterpret_cast<const uint8_t*>(signature.data()),
                                           signature.size())))
        return writeFailed();
    // position is the absolute offset in the maps file of the next byte to be written.
    size_t position = signature.size();

    context.title("Saving Maps...");
    const int planes = maps.thirdPlaneEnabled() ? 3 : 2;
    // A map without a plane is saved with an all-zero plane of kPlaneCodes words.
    const Plane empty(kPlaneCodes, 0);
    // New headers and offsets are held back and applied to the MapSet only after a successful
    // commit.
    m_newHeaders.assign(size_t(count), MapHeader());
    m_newOffsets.assign(size_t(count), 0);
    for (int i = 0; i < count; ++i) {
        if (context.cancelled())
            return JobResult::Failure;
        context.count(i + 1, count);
        context.position(i + 1);
        MapHeader header = maps.header(i);
        Bytes chunk;
        for (int p = 0; p < planes; ++p) {
            std::span<const uint16_t> codes = maps.plane(i, p);
            if (codes.empty())
                codes = empty;
            std::optional<Bytes> stored =
                encodePlane(codes, maps.rlewTag(), m_carmack, m_mode, m_tags);
            if (!stored) {
                prompter.tell("Error while saving maps:",
                              "Plane " + std::to_string(p) + " of map " + std::to_string(i) +
                                  " does not fit into 16384 bytes when compressed.\n"
                                  "Nothing was saved.");
                return JobResult::Failure;
            }
            // Plane starts are absolute. With position 100 and a first plane of 300 bytes, the
            // starts are 100 and 400.
            header.planeStart[size_t(p)] = int32_t(position + chunk.size());
            header.planeLength[size_t(p)] = uint16_t(stored->size());
            chunk.insert(chunk.end(), stored->begin(), stored->end());
        }
        if (planes == 2) {
            // In two-plane files, the third header slot repeats plane 1.
            header.planeStart[2] = header.planeStart[1];
            header.planeLength[2] = header.planeLength[1];
        }
        // The header follows its planes. Continuing the example, planes of 300 and 250 bytes put
        // the header at offset 650.
        const int32_t offset = int32_t(position + chunk.size());
        ByteWriter chunkWriter(chunk);
        header.write(chunkWriter);
        Bytes entry;
        ByteWriter(entry).i32(offset);
        // Each map's chunk and its MAPHEAD entry are written together, so the offsets keep map
        // order.
        if (!output.write(m_mapsFile, chunk) || !output.write(m_headFile, entry))
            return writeFailed();
        position += chunk.size();
        m_newHeaders[size_t(i)] = header;
        m_newOffsets[size_t(i)] = offset;
    }
    // The game reads its whole offset table; what lies after the last map must read as none.
    if (count < kMapheadMinimumOffsets) {
        const Bytes zeros(4 * size_t(kMapheadMinimumOffsets - count), 0);
        if (!output.write(m_headFile, zeros))
            return writeFailed();
    }
    // A four-byte trailer follows the last map.
    const uint8_t trailer[] = {'M', 'E', 'S', 'X'};
    if (!output.write(m_mapsFile, trailer))
        return writeFailed();
    return JobResult::Success;
}

bool MapSave::finish(JobResult result, MapSet& maps, Prompter& prompter) {
    if (!m_output)
        return false;
    // On failure the temporary output is dropped and the MapSet is left unchanged.
    if (result != JobResult::Success) {
        m_output->abandon();
        return false;
    }
    std::string error;
    // A failed commit also leaves the MapSet unchanged.
    if (!m_output->commit(&error)) {
        prompter.tell("Error while saving maps:", error);
        return false;
    }

    // Offsets of all kMaxMaps slots are rewritten, and slots past the saved count become 0. Only
    // plane starts and lengths are taken from the new headers.
    for (int i = 0; i < kMaxMaps; ++i) {
        const bool saved = size_t(i) < m_newHeaders.size();
        maps.setOffset(i, saved ? m_newOffsets[size_t(i)] : 0);
        if (saved) {
            maps.header(i).planeStart = m_newHeaders[size_t(i)].planeStart;
            maps.header(i).planeLength = m_newHeaders[size_t(i)].planeLength;
        }
    }
    // Recording the compression used makes the next AsExpanded save repeat it.
    maps.setCarmack(m_carmack);
    return true;
}

// Runs a whole load synchronously without progress display. complete is set even when the load
// fails.
bool loadMapsHere(MapSet& maps, const GameFilePath& mapsPath,
                  const std::optional<GameFilePath>& mapheadPath, const MapFileOptions& options,
                  Prompter& prompter, bool* complete) {
    MapLoad load;
    if (!load.prepare(mapsPath, mapheadPath, options, prompter))
        return false;
    NullProgress progress;
    JobResult result =
        runJobHere([&](JobContext& context) { return load.run(context); }, progress, prompter);
    if (complete)
        *complete = load.complete();
    return load.finish(result, maps);
}

// Runs a whole save synchronously. The MapSet is updated only if every map is written and the
// commit succeeds.
bool saveMapsHere(MapSet& maps, const GameFilePath& mapsPath,
                  const std::optional<GameFilePath>& mapheadPath, const MapFileOptions& options,
                  Prompter& prompter) {
    MapSave save;
    if (save.prepare(maps, mapsPath, mapheadPath, options, prompter) != MapSavePreparation::Ready)
        return false;
    NullProgress progress;
    JobResult result =
        runJobHere([&](JobContext& context) { return save.run(context); }, progress, prompter);
    return save.finish(result, maps, prompter);
}
