// Every writer of the program under every failure point of safe writing (see
// tests/support/save_faults.h): the game file sets as the editor saves them from its document,
// and every single file it writes besides.
#include "app/definition_folders.h"
#include "app/extensions.h"
#include "app/settings.h"
#include "app/vga_document.h"
#include "common/job.h"
#include "document/file_operation.h"
#include "image/bmp.h"
#include "image/palette_export.h"
#include "image/palette_files.h"
#include "image/png_write.h"
#include "maps/map_exchange.h"
#include "maps/map_files.h"
#include "music/note_commands.h"
#include "music/song_model.h"
#include "pagefile/page_file_jobs.h"
#include "pagefile/sprite_shape.h"
#include "pagefile/vswap_builder.h"
#include "pagefile/wav.h"
#include "support/save_faults.h"
#include "vgagraph/huffman.h"
#include "vgagraph/text_screen.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using savefaults::SaveUnderTest;

namespace {

// Adds owner write to each copy, so the save can replace it even when the source file is
// read-only.
void copyFromGame(const fs::path& folder, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        fs::copy_file(testdata::gameDataDir() / name, folder / name);
        fs::permissions(folder / name, fs::perms::owner_write, fs::perm_options::add);
    }
}

// Removes a .bak beside the file, so each attempt starts with only the named file in the folder.
void put(const fs::path& path, const Bytes& bytes) {
    ASSERT_TRUE(writeWholeFile(path, bytes));
    fs::remove(path.string() + ".bak");
}

Bytes textBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

void append(Bytes& to, ByteView bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

// A document of its own per attempt, as after a start of the editor.
struct DocumentUnderTest {
    RecordingPrompter prompter;
    std::unique_ptr<Document> doc;
    NullProgress progress;

    // Clears the prompter first, then builds the document on it, so the recorded prompts start
    // with this attempt.
    void fresh() {
        prompter.clear();
        doc = std::make_unique<Document>(prompter);
    }
    // Runs the operation to its end here, with no progress display, and returns whether it
    // succeeded.
    bool run(std::unique_ptr<FileOperation> operation) {
        return runFileOperationHere(*operation, progress, prompter);
    }
};

// Flattens the whole set into bytes: each map's exchange encoding, then its file offset and
// header. Offsets are included, so a comparison also sees offsets that moved.
Bytes mapsInMemory(const MapSet& maps) {
    Bytes out;
    ByteWriter writer(out);
    for (int i = 0; i < maps.mapCount(); ++i) {
        append(out, encodeMapExchange(maps, i));
        writer.i32(maps.offset(i));
        maps.header(i).write(writer);
    }
    return out;
}

// Walls, then sprite images, then sounds, joined end to end, so one byte comparison covers all
// three kinds.
Bytes pageFileInMemory(const PageFile& pageFile) {
    Bytes out = pageFile.walls.block;
    for (const Bytes& image : pageFile.sprites.images)
        append(out, image);
    for (const Bytes& sound : pageFile.sounds.sounds)
        append(out, sound);
    return out;
}

// Tiles, fonts and text screens, then the picture count as a single byte; of the pictures only
// their count takes part.
Bytes graphicsInMemory(const GraphicsArchive& graphics) {
    Bytes out = graphics.tile8s();
    for (const Bytes& font : graphics.fonts())
        append(out, font);
    for (const TextScreen& screen : graphics.screens())
        append(out, screen.data);
    out.push_back(uint8_t(graphics.pictures().count()));
    return out;
}

} // namespace

TEST(SaveFaults, MapsAreReplacedAsASetOrNotAtAll) {
    REQUIRE_GAME_DATA();
    DocumentUnderTest under;
    SaveUnderTest save;
    save.name = "MAPHEAD + GAMEMAPS";
    save.files = {"GAMEMAPS.WL1", "MAPHEAD.WL1"};
    save.setUp = [&](const fs::path& folder) {
        copyFromGame(folder, {"GAMEMAPS.WL1", "MAPHEAD.WL1"});
        under.fresh();
        // Quick to write, and every offset moves.
        under.doc->settings.carmackCompress = CarmackCompress::Disable;
        // Loads the set from the attempt's own folder, so each attempt writes over fresh copies of
        // the game files.
        ASSERT_TRUE(under.run(makeMapLoad(
            *under.doc, {}, GameFilePath::fromPath(folder / "GAMEMAPS.WL1"), std::nullopt)));
        // One changed cell of map 3 marked as changed, so the save has something to write.
        under.doc->maps.plane(3, 0)[100] = 2;
        under.doc->setChanged(DataKind::Maps, true);
        // Drops the prompts of the load, so the messages collected for the attempt are only those
        // of the save.
        under.prompter.clear();
    };
    save.save = [&](const fs::path& folder) {
        return under.run(
            makeMapSave(*under.doc, GameFilePath::fromPath(folder / "GAMEMAPS.WL1"), std::nullopt));
    };
    save.told = savefaults::toldBy(under.prompter);
    save.memory = [&] { return mapsInMemory(under.doc->maps); };
    save.markedChanged = [&] { return under.doc->state.changed(DataKind::Maps); };
    save.checkSaved = [&](const fs::path& folder) {
        MapSet again;
        MapFileOptions options;
        // Reads back without Carmack expansion, matching the set that was written with compression
        // off.
        options.carmackExpand = CarmackExpand::Disable;
        ASSERT_TRUE(loadMapsHere(again, GameFilePath::fromPath(folder / "GAMEMAPS.WL1"),
                                 std::nullopt, options, under.prompter));
        EXPECT_EQ(mapsInMemory(again), mapsInMemory(under.doc->maps));
        EXPECT_EQ(fs::file_size(folder / "MAPHEAD.WL1"), 402u);
    };
    savefaults::expectEveryFailurePointIsSafe(save);
}

TEST(SaveFaults, EachPageFileKindReplacesVswapOrNothing) {
    // The page file is built here rather than read from game data, so this test also runs without
    // it: two filled wall pages, one sprite and sound chunks.
    const Bytes sprite = CompressShapeSimple(Bytes(kLowResBytes, 7), kLowResSide);
    std::vector<Bytes> chunks = {vswap::filled(kLowResBytes, 1), vswap::filled(kLowResBytes, 2),
                                 sprite};
    for (const Bytes& chunk : vswap::soundChunks({300, 5000}))
        chunks.push_back(chunk);
    const Bytes oldVswap = vswap::build(chunks, 2, 3);

    // Each kind is saved on its own, so each kind's writer faces every failure point separately.
    for (PageKind kind : {PageKind::Walls, PageKind::Sprites, PageKind::Sounds}) {
        const DataKind dataKind = dataKindOfPage(kind);
        DocumentUnderTest under;
        SaveUnderTest save;
        save.name = "VSWAP, kind " + std::to_string(int(kind));
        save.files = {"VSWAP.WL6"};
        save.setUp = [&](const fs::path& folder) {
            // A fresh copy of the built file for every attempt.
            put(folder / "VSWAP.WL6", oldVswap);
            under.fresh();
            ASSERT_TRUE(under.run(makePageLoad(*under.doc, kind, folder / "VSWAP.WL6")));
            PageFile& pages = under.doc->pageFile;
            // Only the kind under test is edited, so the save has exactly that kind to write.
            switch (kind) {
            case PageKind::Walls:
                pages.walls.setPixel(1, 5, 6, 200);
                break;
            case PageKind::Sprites:
                ASSERT_FALSE(pages.sprites.images.empty());
                pages.sprites.images[0][17] = 3;
                break;
            case PageKind::Sounds:
                ASSERT_FALSE(pages.sounds.sounds.empty());
                pages.sounds.sounds[0][10] = 1;
                break;
            }
            // Marks only this kind's data as changed, the same kind markedChanged reads back.
            under.doc->setChanged(dataKind, true);
            under.prompter.clear();
        };
        save.save = [&](const fs::path& folder) {
            return under.run(makePageSave(*under.doc, kind, folder / "VSWAP.WL6"));
        };
        save.told = savefaults::toldBy(under.prompter);
        save.memory = [&] { return pageFileInMemory(under.doc->pageFile); };
        save.markedChanged = [&] { return under.doc->state.changed(dataKind); };
        save.checkSaved = [&](const fs::path& folder) {
            PageFile again;
            RecordingPrompter prompter;
            NullProgress progress;
            // Reads back only the kind that was saved and compares just that part with the
            // document.
            ASSERT_EQ(loadPageFileKind(again, kind, folder / "VSWAP.WL6", prompter, progress),
                      JobResult::Success);
            const PageFile& saved = under.doc->pageFile;
            if (kind == PageKind::Walls) {
                EXPECT_EQ(again.walls.block, saved.walls.block);
            } else if (kind == PageKind::Sprites) {
                EXPECT_EQ(again.sprites.images, saved.sprites.images);
            } else {
                EXPECT_EQ(again.sounds.sounds, saved.sounds.sounds);
            }
        };
        savefaults::expectEveryFailurePointIsSafe(save);
    }
}

TEST(SaveFaults, VgagraphIsReplacedAsASetOrNotAtAll) {
    REQUIRE_GAME_DATA();
    DocumentUnderTest under;
    SaveUnderTest save;
    save.name = "VGADICT + VGAGRAPH + VGAHEAD";
    save.files = {"VGADICT.WL1", "VGAGRAPH.WL1", "VGAHEAD.WL1"};
    auto files = [](const fs::path& folder) {
        return VgaFiles::forGraph(GameFilePath::fromPath(folder / "VGAGRAPH.WL1"));
    };
    save.setUp = [&](const fs::path& folder) {
        copyFromGame(folder, {"VGADICT.WL1", "VGAGRAPH.WL1", "VGAHEAD.WL1"});
        under.fresh();
        ASSERT_TRUE(under.run(makeVgaLoad(*under.doc, {}, VgaLoadKind::Complete, files(folder),
                                          /*rereadDictionary*/ true)));
        ASSERT_FALSE(under.doc->graphics.screens().empty());
        // One cell of the first text screen gets a new character and attribute, marked as a change
        // to the screens.
        under.doc->graphics.screens()[0].setCell(3, 4, 'T', 0x1E);
        under.doc->setChanged(DataKind::Screens, true);
        under.prompter.clear();
    };
    save.save = [&](const fs::path& folder) {
        // Writes the parts the state records as loaded; after a complete load that is the whole
        // set of three files.
        return under.run(
            makeVgaSave(*under.doc, {}, loadedVgaParts(under.doc->state), files(folder)));
    };
    save.told = savefaults::toldBy(under.prompter);
    save.memory = [&] { return graphicsInMemory(under.doc->graphics); };
    save.markedChanged = [&] { return under.doc->state.changed(DataKind::Screens); };
    save.checkSaved = [&](const fs::path& folder) {
        // A second document loads the saved files, and its flattened graphics must equal the
        // edited ones.
        DocumentUnderTest again;
        again.fresh();
        ASSERT_TRUE(again.run(makeVgaLoad(*again.doc, {}, VgaLoadKind::Complete, files(folder),
                                          /*rereadDictionary*/ true)));
        EXPECT_EQ(graphicsInMemory(again.doc->graphics), graphicsInMemory(under.doc->graphics));
    };
    savefaults::expectEveryFailurePointIsSafe(save);
}

TEST(SaveFaults, MusicIsReplacedAsASetOrNotAtAll) {
    REQUIRE_GAME_DATA();
    DocumentUnderTest under;
    SaveUnderTest save;
    save.name = "AUDIOHED + AUDIOT";
    save.files = {"AUDIOHED.WL1", "AUDIOT.WL1"};
    // Joins the chunks the songs would save. If they cannot be built, the error is reported and
    // the bytes are empty.
    auto songsInMemory = [&] {
        std::string error;
        const std::optional<std::vector<Bytes>> chunks = under.doc->songs.chunksToSave(&error);
        EXPECT_TRUE(chunks) << error;
        Bytes out;
        for (const Bytes& chunk : chunks.value_or(std::vector<Bytes>{}))
            append(out, chunk);
        return out;
    };
    save.setUp = [&](const fs::path& folder) {
        copyFromGame(folder, {"AUDIOHED.WL1", "AUDIOT.WL1"});
        under.fresh();
        ASSERT_TRUE(
            under.run(makeMusicLoad(*under.doc, GameFilePath::fromPath(folder / "AUDIOT.WL1"))));
        std::vector<Note> notes = under.doc->songs.model(0).notes(1);
        ASSERT_FALSE(notes.empty());
        std::vector<Note> moved = notes;
        moved[0].start += 10;
        // The edit goes through the music history as a move of the first note by 10, and the
        // assertion below checks that this alone marked the music as changed.
        under.doc->musicHistory.push(
            NoteListCommand::between(under.doc->songs, 0, 1, notes, moved, "Move"));
        ASSERT_TRUE(under.doc->state.changed(DataKind::Music));
        under.prompter.clear();
    };
    save.save = [&](const fs::path& folder) {
        return under.run(makeMusicSave(*under.doc, GameFilePath::fromPath(folder / "AUDIOT.WL1")));
    };
    save.told = savefaults::toldBy(under.prompter);
    save.memory = songsInMemory;
    save.markedChanged = [&] { return under.doc->state.changed(DataKind::Music); };
    save.checkSaved = [&](const fs::path& folder) {
        DocumentUnderTest again;
        again.fresh();
        ASSERT_TRUE(
            again.run(makeMusicLoad(*again.doc, GameFilePath::fromPath(folder / "AUDIOT.WL1"))));
        std::string error;
        // Read back unedited, the songs are the chunks the save wrote.
        EXPECT_EQ(again.doc->songs.chunksToSave(&error), under.doc->songs.chunksToSave(&error));
    };
    savefaults::expectEveryFailurePointIsSafe(save);
}

// The files the editor writes one at a time: exchange files, exports, settings, palettes.
TEST(SaveFaults, EverySingleFileWriterKeepsTheOldFileAndTellsWhy) {
    RecordingPrompter prompter;
    std::string error; // for the writers that return their reason instead of telling it
    // Puts the prompts and the returned error in one list, since some writers tell their failure
    // and others return it.
    auto toldOrError = [&] {
        std::vector<std::string> texts = savefaults::toldBy(prompter)();
        if (!error.empty())
            texts.push_back(error);
        return texts;
    };

    // Each value below differs from its default in at least one place, so every writer's output
    // holds something of its own.
    MapSet maps;
    maps.setHighestMapIndex(1);
    maps.header(1).setName("second");
    maps.plane(1, 0)[5] = 9;
    IndexedImage image(5, 3, 4);
    image.pixels[2] = 200;
    Palette palette = wolfensteinPalette();
    palette[7] = {10, 20, 30};
    Settings settings;
    settings.lastExtension = "SOD";
    ExtensionTable extensions;
    extensions.entries.push_back({"WL6", "wolf3d", "wolf3d"});
    TextScreen screen = TextScreen::blank();
    screen.setCell(1, 1, 'A', 0x4F);
    const Bytes samples = {128, 130, 120, 128};
    Bytes song = {8, 0, 0x20, 0x01, 0x01, 0x00, 0x40, 0x10, 0x00, 0x00};
    SongModel songModel = ParseSong(song);
    std::optional<HuffmanDictionary> dictionary;
    // The VGADICT writer is tested only when game data is present, since its dictionary is read
    // from there.
    if (!testdata::gameDataDir().empty())
        dictionary =
            HuffmanDictionary::fromBytes(*readWholeFile(testdata::gameDataDir() / "VGADICT.WL1"));

    // One file name, the call that writes that file, and the bytes in memory it writes from, which
    // must stay the same whatever the failure.
    struct Writer {
        const char* file;
        std::function<bool(const fs::path&)> write;
        std::function<Bytes()> memory;
    };
    std::vector<Writer> writers = {
        {"map001.MAP", [&](const fs::path& p) { return exportMap(maps, 1, p, prompter); },
         [&] { return encodeMapExchange(maps, 1); }},
        {"wall001.bmp", [&](const fs::path& p) { return writeBmp8(p, image, palette, &error); },
         [&] { return image.pixels; }},
        {"wall001.png", [&](const fs::path& p) { return writePng8(p, image, palette, &error); },
         [&] { return image.pixels; }},
        {"sound001.wav", [&](const fs::path& p) { return writeWav8(p, samples, 7042, &error); },
         [&] { return samples; }},
        {"Tessarand.ini", [&](const fs::path& p) { return writeSettingsFile(p, settings, &error); },
         [&] { return textBytes(settingsToIni(settings).format()); }},
        {"extensions.txt",
         [&](const fs::path& p) { return writeExtensionsFile(p, extensions, &error); },
         [&] { return textBytes(formatExtensions(extensions)); }},
        {"mine.pal",
         [&](const fs::path& p) {
             return savePaletteFile(p, palette, prompter, "Unable to create palette file:");
         },
         [&] { return paletteToBytes(palette); }},
        {"gamepal.c", [&](const fs::path& p) { return exportPalette(p, palette, prompter); },
         [&] { return paletteToBytes(palette); }},
        {"gamepal.inc", [&](const fs::path& p) { return exportPalette(p, palette, prompter); },
         [&] { return paletteToBytes(palette); }},
        {"screen00.SCR", [&](const fs::path& p) { return exportScreenFile(screen, p, prompter); },
         [&] { return Bytes(screen.data.begin(), screen.data.end()); }},
        {"test.imf",
         [&](const fs::path& p) { return RebuildImf(songModel, prompter, p.parent_path()); },
         [&] { return buildImfSong(songModel); }},
    };
    if (dictionary)
        writers.push_back(
            {"VGADICT.WL6",
             [&](const fs::path& p) { return SaveDictionary(*dictionary, p, prompter); },
             [&] { return dictionary->toBytes(); }});

    // Each writer runs through every failure point of its own file.
    for (const Writer& writer : writers) {
        SaveUnderTest save;
        save.name = writer.file;
        save.files = {writer.file};
        save.setUp = [&](const fs::path& folder) {
            // The old file is readable text, so a write that fails part way can be told apart from
            // both the old and the new content.
            put(folder / writer.file, textBytes("the old content of " + std::string(writer.file)));
            prompter.clear();
            error.clear();
        };
        save.save = [&](const fs::path& folder) { return writer.write(folder / writer.file); };
        save.told = toldOrError;
        save.memory = writer.memory;
        // A successful save only has to differ from the old text; the new content itself is not
        // compared.
        save.checkSaved = [&](const fs::path& folder) {
            EXPECT_NE(readWholeFile(folder / writer.file),
                      textBytes("the old content of " + std::string(writer.file)));
        };
        savefaults::expectEveryFailurePointIsSafe(save);
    }
}

// An installed editor copies the shipped definitions into the user's folder before first use.
TEST(SaveFaults, SeedingTheUsersDefinitionsNeverLeavesAHalfFile) {
    // The shipped folder holds only the extension table, which is what seeding copies into each
    // attempt's folder.
    testdata::TempDir shipped;
    const Bytes table = textBytes("WL6,wolf3d,wolf3d\n#\n");
    ASSERT_TRUE(writeWholeFile(shipped / kExtensionsFileName, table));
    std::string error;
    SaveUnderTest save;
    save.name = "seeded extensions.txt";
    save.files = {kExtensionsFileName};
    // Only the error is reset; seeding itself supplies the file in the target folder.
    save.setUp = [&](const fs::path&) { error.clear(); };
    save.save = [&](const fs::path& folder) {
        return seedDefinitions(shipped.path(), folder, &error);
    };
    save.told = [&] { return std::vector<std::string>{error}; };
    save.checkSaved = [&](const fs::path& folder) {
        EXPECT_EQ(readWholeFile(folder / kExtensionsFileName), table);
    };
    savefaults::expectEveryFailurePointIsSafe(save);
}

// The settings and the extension table are written when the editor closes; a failure is told.
TEST(SaveFaults, SettingsThatCannotBeWrittenAtExitAreTold) {
    // Each of the two failure steps is tried in its own program folder and document.
    for (SafeWriteStep step : {SafeWriteStep::Create, SafeWriteStep::Rename}) {
        testdata::TempDir program;
        RecordingPrompter prompter;
        Document document(prompter);
        // Starting up in the folder gives shutDown its files to write; the prompts of the start-up
        // are then cleared.
        document.startUp(program.path());
        prompter.clear();
        {
            // The fault is active only within this block, so only the writes during shutDown can
            // meet it.
            ScopedSafeWriteFault fault(step, 1);
            document.shutDown();
            EXPECT_TRUE(fault.fired());
        }
        // Exactly one message for each step, and it names the settings file.
        ASSERT_EQ(prompter.prompts().size(), 1u) << savefaults::stepName(step);
        // rfind with a start position of 0 returning 0 means the text starts with this prefix.
        EXPECT_EQ(prompter.prompts()[0].text.rfind("The settings could not be saved:\n", 0), 0u)
            << prompter.prompts()[0].text;
        EXPECT_NE(prompter.prompts()[0].text.find(kSettingsFileName), std::string::npos);
        EXPECT_TRUE(fs::exists(program / kExtensionsFileName)); // the other file still written
    }
}
