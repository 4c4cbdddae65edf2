// The engine-limit check of a level: the counts against the limits (the original's or those
// of a game's limits.txt) and the wall and door codes whose textures the VSWAP lacks.
#include "level/level_check.h"
#include "level/level_planes.h"
#include "level/map_objects.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

struct Level {
    std::vector<uint16_t> plane0 = std::vector<uint16_t>(kLevelCells, 0);
    std::vector<uint16_t> plane1 = std::vector<uint16_t>(kLevelCells, 0);
    Level() { plane1[0] = 19; } // one player start
    void put(std::vector<uint16_t>& plane, uint16_t code, int count, size_t from = 100) {
        for (int i = 0; i < count; ++i)
            plane[from + size_t(i)] = code;
    }
};

TileVocabulary vocabulary(const std::string& limits = "") {
    TileVocabulary v;
    v.defineObject(23, 2, 1, 0, 0);    // static
    v.defineObject(19, 0, 2, 1, 0);    // player start
    v.defineObject(108, 50, 4, 0, 1);  // enemy
    v.defineObject(214, 296, 3, 0, 0); // boss
    v.applyDefaults();                 // doors 90..101, floors 106..143
    std::istringstream in(limits);
    EXPECT_TRUE(readEngineLimits(in, v.limits).empty());
    return v;
}

// As the shareware VSWAP: walls 1..28 (slots 0..55) and the 8 door slots 98..105 hold
// pictures, the slots of walls 29..49 are empty.
WallTextureSlots sharewareSlots() {
    WallTextureSlots slots(106, false);
    for (size_t i = 0; i < 56; ++i)
        slots[i] = true;
    for (size_t i = 98; i < 106; ++i)
        slots[i] = true;
    return slots;
}

std::vector<std::string> texts(const std::vector<LevelProblem>& problems) {
    std::vector<std::string> out;
    for (const LevelProblem& p : problems)
        out.push_back(p.text());
    return out;
}

} // namespace

TEST(LevelCheck, CountsBeyondTheLimitsAreProblems) {
    struct Case {
        const char* name;
        std::function<void(Level&)> build;
        std::string limits;
        std::vector<std::string> expected;
    } const cases[] = {
        {"within every limit",
         [](Level& l) {
             l.put(l.plane1, 23, 400, 1);
             l.put(l.plane1, 108, 149, 500);
             l.put(l.plane1, 214, 1, 700);
             l.put(l.plane0, 90, 64, 0);
         },
         "",
         {}},
        {"401 statics",
         [](Level& l) { l.put(l.plane1, 23, 401, 1); },
         "",
         {"401 static objects (limit 400)"}},
        {"bosses count as actors",
         [](Level& l) {
             l.put(l.plane1, 108, 150, 500);
             l.put(l.plane1, 214, 1, 700);
         },
         "",
         {"151 actors (limit 150)"}},
        {"65 doors", [](Level& l) { l.put(l.plane0, 91, 65, 0); }, "", {"65 doors (limit 64)"}},
        {"no player start",
         [](Level& l) { l.plane1[0] = 0; },
         "",
         {"no player start (exactly 1 needed)"}},
        {"two player starts",
         [](Level& l) { l.plane1[1] = 19; },
         "",
         {"2 player starts (exactly 1 needed)"}},
        {"everything at once, in order",
         [](Level& l) {
             l.plane1[1] = 19;
             l.put(l.plane0, 90, 70, 0);
             l.put(l.plane1, 108, 160, 200);
             l.put(l.plane1, 23, 410, 1000);
         },
         "",
         {"410 static objects (limit 400)", "160 actors (limit 150)", "70 doors (limit 64)",
          "2 player starts (exactly 1 needed)"}},
        {"a game's own limits",
         [](Level& l) { l.put(l.plane1, 23, 401, 1); },
         "# raised tables\nStatics = 1000\r\nactors=10 # fewer\n",
         {}},
        {"a lower actor limit",
         [](Level& l) { l.put(l.plane1, 108, 11, 1); },
         "actors=10",
         {"11 actors (limit 10)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level level;
        c.build(level);
        EXPECT_EQ(texts(checkLevel(level.plane0, level.plane1, vocabulary(c.limits), std::nullopt)),
                  c.expected);
    }
}

TEST(LevelCheck, WallAndDoorCodesWithoutATextureInTheVswap) {
    const TileVocabulary v = vocabulary();
    Level level;
    level.put(level.plane0, 1, 10, 100);   // wall 1: slots 0, 1
    level.put(level.plane0, 28, 3, 200);   // wall 28: slots 54, 55, the last in the shareware
    level.put(level.plane0, 30, 2, 300);   // wall 30: slots 58, 59 are empty
    level.put(level.plane0, 49, 1, 400);   // wall 49: slots 96, 97 are empty
    level.put(level.plane0, 64, 5, 500);   // not a wall code: never checked
    level.put(level.plane0, 108, 50, 600); // a floor code
    level.put(level.plane0, 90, 2, 700);   // door: textures -7 and -6 from the end
    level.put(level.plane0, 100, 1, 800);  // door: textures -3 and -6

    EXPECT_EQ(texts(checkLevel(level.plane0, level.plane1, v, sharewareSlots())),
              (std::vector<std::string>{"wall code 30 has no texture in VSWAP (2 cells)",
                                        "wall code 49 has no texture in VSWAP (1 cell)"}));

    // Slot 103 (-3 of 106) empty: door 100 has no face; a set with too few slots has no doors.
    WallTextureSlots slots = sharewareSlots();
    slots[103] = false;
    slots[59] = true; // half of wall 30 is still not enough
    EXPECT_EQ(texts(checkLevel(level.plane0, level.plane1, v, slots)),
              (std::vector<std::string>{"wall code 30 has no texture in VSWAP (2 cells)",
                                        "wall code 49 has no texture in VSWAP (1 cell)",
                                        "door code 100 has no texture in VSWAP (1 cell)"}));
    const std::vector<LevelProblem> tiny =
        checkLevel(level.plane0, level.plane1, v, WallTextureSlots(4, true));
    EXPECT_EQ(tiny.size(), 5u); // walls 28, 30, 49 and both doors

    // Without walls loaded the textures are not checked.
    EXPECT_TRUE(checkLevel(level.plane0, level.plane1, v, std::nullopt).empty());
}

TEST(EngineLimits, LinesNotUnderstoodAreNamedAndChangeNothing) {
    std::istringstream in("statics=500\nbogus=3\ndoors=-1\nactors = many\nplayers=2\n"
                          "doors\n\n  # only a comment\nactors=99999\n");
    EngineLimits limits;
    EXPECT_EQ(readEngineLimits(in, limits), (std::vector<int>{2, 3, 4, 6, 9}));
    EXPECT_EQ(limits, (EngineLimits{500, 150, 64, 2}));
}

TEST(EngineLimits, AGamesLimitsFileHoldsOnlyForThatGame) {
    namespace fs = std::filesystem;
    testdata::TempDir raised, plain;
    std::ofstream(raised / "limits.txt") << "statics = 500\nwrong line\n";
    TileVocabulary vocabulary;
    SymbolImage symbols;
    RecordingPrompter prompter;
    loadMapObjects(raised.path(), vocabulary, symbols, prompter);
    EXPECT_EQ(vocabulary.limits, (EngineLimits{500, 150, 64, 1}));
    const auto said =
        std::find_if(prompter.prompts().begin(), prompter.prompts().end(), [](const Prompt& p) {
            return p.title == "Tessarand: limits.txt not understood!";
        });
    ASSERT_NE(said, prompter.prompts().end());
    EXPECT_NE(said->text.find("Line 2"), std::string::npos) << said->text;

    // Another game's folder without the file: the original limits again.
    loadMapObjects(plain.path(), vocabulary, symbols, prompter);
    EXPECT_EQ(vocabulary.limits, EngineLimits{});
}
