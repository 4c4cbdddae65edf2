// Change Color, the screenshot palette, new palette files, and the palette files that must not
// touch the current palette or an old file when something goes wrong.

#include "image/palette_edits.h"
#include "image/palette_export.h"
#include "image/palette_files.h"

#include "common/file_io.h"
#include "common/safe_write.h"
#include "image/bmp.h"
#include "support/bad_palette_files.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(ChangeColor, OffsetsAndGreyClampedToTheComponentRange) {
    // The offsets are read in the order grey flag, all, r, g, b. For example, {false, 0, 5, −5,
    // 300} on 100s gives 105, 95 and 100 + 300 clamped to 255.
    struct Case {
        Rgb colour;
        ColorOffsets offsets;
        Rgb expected;
    };
    // With grey, the average 20 comes first and the offsets are added after: 20 + 1 + 2 = 23, 20 +
    // 1 + 3 = 24, and 20 + 1 − 30 = −9 clamps to 0. The last case's two offsets of 2000000000
    // would pass the int range if summed, yet still give 255.
    const std::vector<Case> cases = {
        {{250, 0, 0}, {false, 10, 0, 0, 0}, {255, 10, 10}},
        {{100, 100, 100}, {false, 0, 5, -5, 300}, {105, 95, 255}},
        {{10, 20, 30}, {false, -20, 0, 0, 0}, {0, 0, 10}},
        // Grey starts from the average, integer division: (10 + 20 + 31) / 3 = 20.
        {{10, 20, 31}, {true, 0, 0, 0, 0}, {20, 20, 20}},
        {{10, 20, 31}, {true, 1, 2, 3, -30}, {23, 24, 0}},
        {{0, 0, 0}, {false, 2000000000, 2000000000, 0, 0}, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        const Rgb result = changeColor(c.colour, c.offsets);
        EXPECT_EQ(result, c.expected) << int(c.colour.r) << "," << int(c.colour.g) << ","
                                      << int(c.colour.b) << " all " << c.offsets.all;
    }
}

TEST(ChangeColor, OffsetTextIsReadAsAnInteger) {
    // A sign or leading space is read and trailing text is ignored; text with no leading number
    // reads as 0. In "-0x10" the number stops at the "x", giving 0. Text too large to fit is
    // capped at INT_MAX / 2.
    const std::vector<std::pair<std::string, int>> cases = {
        {"10", 10},  {"-5", -5},   {"+7", 7},
        {" 3", 3},   {"12px", 12}, {"abc", 0},
        {"", 0},     {"-", 0},     {"99999999999999999999", INT_MAX / 2},
        {"-0x10", 0}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(colorOffsetValue(text), value) << '"' << text << '"';
}

TEST(RipPalette, TheScreenshotsColoursReplaceTheirEntries) {
    const Palette current = wolfensteinPalette();
    // Entry i becomes {i, 255 − i mod 256, 7}, so each entry is told apart from the current
    // palette's.
    auto table = [](size_t n) {
        std::vector<Rgb> t(n);
        for (size_t i = 0; i < n; ++i)
            t[i] = {uint8_t(i), uint8_t(255 - i % 256), 7};
        return t;
    };
    // Below 256 entries only the first n change; 300 entries replace all 256 and the rest are
    // ignored.
    for (size_t entries : {size_t(2), size_t(16), size_t(256), size_t(300)}) {
        SCOPED_TRACE(entries);
        RecordingPrompter prompter;
        const std::optional<Palette> ripped = ripPalette(table(entries), current, prompter);
        ASSERT_TRUE(ripped);
        EXPECT_TRUE(prompter.empty());
        for (size_t i = 0; i < 256; ++i)
            ASSERT_EQ((*ripped)[i], i < entries ? table(entries)[i] : current[i]) << i;
    }
    RecordingPrompter prompter;
    // An empty table gives no palette and exactly one message.
    EXPECT_FALSE(ripPalette({}, current, prompter));
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].title, "Tessarand");
    EXPECT_EQ(prompter.prompts()[0].text,
              "No screenshot with palette information found in clipboard");
}

// Short files and bitmaps that carry no colours give nothing; of a longer file only its first
// 768 bytes count.
TEST(PaletteImport, BadFilesGiveNothingAndLongOnesTheirFirst768Bytes) {
    testdata::TempDir dir;
    // Each bad file must give no palette and one exclamation message with its own text.
    for (const testdata::BadPaletteFile& bad : testdata::badPaletteFiles()) {
        SCOPED_TRACE(bad.name);
        ASSERT_TRUE(writeWholeFile(dir / bad.name, bad.data));
        RecordingPrompter prompter;
        EXPECT_FALSE(importPalette(dir / bad.name, wolfensteinPalette(), prompter));
        ASSERT_EQ(prompter.prompts().size(), 1u);
        EXPECT_EQ(prompter.prompts()[0].text, bad.text);
        EXPECT_EQ(prompter.prompts()[0].icon, PromptIcon::Exclamation);
    }
    Bytes long100k(100000);
    // Filler bytes i × 7, wrapping at 256, so the first 768 bytes can be compared.
    for (size_t i = 0; i < long100k.size(); ++i)
        long100k[i] = uint8_t(i * 7);
    ASSERT_TRUE(writeWholeFile(dir / "huge.pal", long100k));
    RecordingPrompter prompter;
    const std::optional<Palette> result =
        importPalette(dir / "huge.pal", wolfensteinPalette(), prompter);
    ASSERT_TRUE(result);
    EXPECT_TRUE(prompter.empty());
    EXPECT_EQ(paletteToBytes(*result), Bytes(long100k.begin(), long100k.begin() + 768));
}

// Save and export replace an existing file whole, never leave a longer old tail, keep the old
// file when the write fails, and keep one ".bak".
TEST(PaletteFiles, SaveAndExportGoThroughSafeWriting) {
    testdata::TempDir dir;
    // 1000 bytes of 0xAB, longer than any of the new files.
    const Bytes old(1000, 0xAB);
    Palette custom = wolfensteinPalette();
    custom[9] = {1, 2, 3};
    struct Case {
        const char* name;
        std::function<bool(const fs::path&, Prompter&)> write;
        std::string startsWith;
    };
    const std::vector<Case> cases = {
        {"mine.pal",
         [&](const fs::path& p, Prompter& prompter) {
             return savePaletteFile(p, custom, prompter);
         },
         std::string(reinterpret_cast<const char*>(paletteToBytes(custom).data()), 768)},
        {"gamepal.c",
         [&](const fs::path& p, Prompter& prompter) { return exportPalette(p, custom, prompter); },
         "unsigned char gamepal[768]={\n"},
        {"wolfpal.inc",
         [&](const fs::path& p, Prompter& prompter) { return exportPalette(p, custom, prompter); },
         "RGB(  0,  0,  0),"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / c.name;
        ASSERT_TRUE(writeWholeFile(path, old));
        // Removes any backup left behind, so the check at the end sees the one this case writes.
        fs::remove(dir / (std::string(c.name) + ".bak"));
        RecordingPrompter prompter;
        {
            // The fault fires once, at the rename step: the write must fail, the old file must
            // stay whole, and one exclamation message must be given.
            ScopedSafeWriteFault fault(SafeWriteStep::Rename, 1);
            EXPECT_FALSE(c.write(path, prompter));
            EXPECT_TRUE(fault.fired());
        }
        EXPECT_EQ(readWholeFile(path), old);
        ASSERT_EQ(prompter.prompts().size(), 1u);
        EXPECT_EQ(prompter.prompts()[0].icon, PromptIcon::Exclamation);

        // The same prompter is reused, so its message count is not checked again after this write.
        ASSERT_TRUE(c.write(path, prompter));
        const Bytes written = readWholeFile(path).value();
        const std::string text(written.begin(), written.end());
        EXPECT_EQ(text.substr(0, c.startsWith.size()), c.startsWith);
        // Nothing of the longer old content is left behind the new one.
        EXPECT_EQ(std::count(written.begin(), written.end(), 0xAB), 0);
        if (std::string(c.name) == "mine.pal") {
            // The binary palette file is exactly 768 bytes, three per entry.
            EXPECT_EQ(written.size(), 768u);
        }
        EXPECT_EQ(readWholeFile(dir / (std::string(c.name) + ".bak")), old);
    }
}

TEST(NewPalette, TheListsLimitAndTheNewFile) {
    testdata::TempDir dir;
    const fs::path folder = dir / "palette";
    Palette custom = wolfensteinPalette();
    custom[0] = {4, 8, 12};
    // 99 names still leave room; the 100th name fills the list and gives one message.
    std::vector<std::string> names(99, "x");
    RecordingPrompter prompter;
    EXPECT_FALSE(paletteListFull(names, prompter));
    names.push_back("y");
    EXPECT_TRUE(paletteListFull(names, prompter));
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].title, "Unable to add more palettes!");
    EXPECT_EQ(prompter.prompts()[0].text, "Tessarand currently only supports 100 palettes.\nIf "
                                          "this is a problem for you, please contact us!");

    const std::vector<std::string> listed = {"Wolf", "Mine"};
    ASSERT_TRUE(fs::create_directories(folder));
    ASSERT_TRUE(writeWholeFile(folder / "Mine.pal", Bytes(768, 0)));
    struct Case {
        std::string name;
        std::optional<PromptAnswer> answer; // to the question about replacing
        NewPaletteFile result;
        std::string file; // the file holding the palette afterwards; empty: none written
    };
    // "mine" matches the listed "Mine" regardless of case, so it asks whether to replace. Names
    // with path parts, a leading space or "?" are refused without writing anything.
    const std::vector<Case> cases = {
        {"Fresh", std::nullopt, NewPaletteFile::Added, "Fresh.pal"},
        {"mine", PromptAnswer::No, NewPaletteFile::Refused, ""},
        {"mine", PromptAnswer::Yes, NewPaletteFile::Replaced, "Mine.pal"},
        {"../escape", std::nullopt, NewPaletteFile::Refused, ""},
        {"a/b", std::nullopt, NewPaletteFile::Refused, ""},
        {"..", std::nullopt, NewPaletteFile::Refused, ""},
        {" lead", std::nullopt, NewPaletteFile::Refused, ""},
        {"what?", std::nullopt, NewPaletteFile::Refused, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets Mine.pal to zeros before every case, so a replacement shows up in its content.
        ASSERT_TRUE(writeWholeFile(folder / "Mine.pal", Bytes(768, 0)));
        RecordingPrompter prompter;
        if (c.answer)
            prompter.script(*c.answer);
        EXPECT_EQ(writeNewPalette(folder, listed, c.name, custom, prompter), c.result);
        // One message when a question is asked or the name is refused; none when a new name is
        // added.
        EXPECT_EQ(prompter.prompts().size(), c.answer || c.file.empty() ? 1u : 0u);
        if (!c.file.empty())
            EXPECT_EQ(readPaletteFile(folder / c.file), custom);
        else
            EXPECT_EQ(readWholeFile(folder / "Mine.pal"), Bytes(768, 0));
    }
    // Neither the escaping name nor the lower-case "mine" created a file.
    EXPECT_FALSE(fs::exists(dir / "escape.pal"));
    EXPECT_FALSE(fs::exists(folder / "mine.pal"));

    // A folder that cannot be made: the path is told under the caption.
    ASSERT_TRUE(writeWholeFile(dir / "plain", Bytes{1}));
    RecordingPrompter failing;
    EXPECT_EQ(writeNewPalette(dir / "plain" / "palette", listed, "New", custom, failing),
              NewPaletteFile::Refused);
    ASSERT_EQ(failing.prompts().size(), 1u);
    EXPECT_EQ(failing.prompts()[0].title, "Unable to create palette file:");
    EXPECT_EQ(failing.prompts()[0].text, (dir / "plain" / "palette" / "New.pal").string());
}

} // namespace
