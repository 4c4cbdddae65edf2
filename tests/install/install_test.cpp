// The build installed into a scratch prefix, and the installed programs run from another folder.

#include "app/definition_folders.h"
#include "common/file_io.h"
#include "support/cli_runner.h"
#include "support/file_tree.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace fs = std::filesystem;

namespace {

// Runs cmake --install from the build folder into prefix with all output discarded; true only when
// the command exits with 0.
bool install(const fs::path& prefix) {
    const std::string command = testdata::quoted(CMAKE_COMMAND_PATH) + " --install " +
                                testdata::quoted(TESSARAND_BUILD_DIR) + " --prefix " +
                                testdata::quoted(prefix) + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Runs a program in `folder`; returns its exit code.
int runIn(const fs::path& folder, const std::string& command) {
    const std::string line =
        "cd " + testdata::quoted(folder) + " && " + command + " >/dev/null 2>&1";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(Install, ProgramsLibraryAndDefinitionsLandWhereTheProgramsLook) {
    testdata::TempDir prefix;
    ASSERT_TRUE(install(prefix.path()));
    const fs::path bin = prefix / "bin";
    for (const char* program : {"tessarand-cli", "boxrunner"})
        EXPECT_TRUE(fs::is_regular_file(bin / program)) << program;
    // The graphical tessarand is checked only when the build made it; then its shared library must
    // sit in a library folder separate from bin.
    if (fs::exists(fs::path(TESSARAND_BUILD_DIR) / "bin" / "tessarand")) {
        EXPECT_TRUE(fs::is_regular_file(bin / "tessarand"));
        EXPECT_TRUE(fs::is_regular_file(programLibraryFolder(bin) / "libimflib.so"));
        EXPECT_NE(programLibraryFolder(bin), bin);
    }
    ASSERT_TRUE(isInstalledProgram(bin));
    // The installed definitions must equal the resources folder file for file, leaving out paths
    // that start with "desktop"; the desktop entry and icon are checked under share instead.
    std::map<std::string, Bytes> shipped = testdata::filesBelow(testdata::resourcesDir());
    std::erase_if(shipped, [](const auto& file) { return file.first.rfind("desktop", 0) == 0; });
    EXPECT_EQ(testdata::filesBelow(shippedFolder(bin)), shipped);
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "applications" / "tessarand.desktop"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "icons" / "hicolor" / "scalable" / "apps" /
                                    "tessarand.svg"));
}

// The installed command-line tool takes the palette from the installed definitions, wherever
// it is started from.
TEST(Install, InstalledCliReadsTheInstalledDefinitionsFromAnotherFolder) {
    // Skipped without game data.
    REQUIRE_GAME_DATA();
    testdata::TempDir prefix, elsewhere;
    ASSERT_TRUE(install(prefix.path()));
    const std::string cli = testdata::quoted(prefix / "bin" / "tessarand-cli");
    const std::string data = testdata::quoted(testdata::gameDataDir());
    const fs::path picture = fs::path("tile8s") / "tile00.bmp";

    ASSERT_EQ(runIn(elsewhere.path(), cli + " info " + data), 0);
    ASSERT_EQ(runIn(elsewhere.path(), cli + " export " + data + " shipped --kinds tile8s"), 0);
    // runCli runs the program from the build; the installed export must produce the same tile
    // file.
    ASSERT_EQ(testdata::runCli("export " + data + " " + testdata::quoted(elsewhere / "built") +
                               " --kinds tile8s"),
              0);
    EXPECT_EQ(readWholeFile(elsewhere / "shipped" / picture),
              readWholeFile(elsewhere / "built" / picture));

    // Another palette under the game's name in the installed definitions shows in the export.
    const fs::path palettes = shippedFolder(prefix / "bin") / "palette";
    // Overwrites the installed Wolfenstein3D.pal with SpearOfDestiny.pal; a different export
    // afterwards shows that the installed definitions are read even when the program starts in
    // another folder.
    ASSERT_TRUE(writeWholeFile(palettes / "Wolfenstein3D.pal",
                               *readWholeFile(palettes / "SpearOfDestiny.pal")));
    ASSERT_EQ(runIn(elsewhere.path(), cli + " export " + data + " other --kinds tile8s"), 0);
    EXPECT_NE(readWholeFile(elsewhere / "other" / picture),
              readWholeFile(elsewhere / "shipped" / picture));
}
