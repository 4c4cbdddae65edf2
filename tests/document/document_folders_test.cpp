// Where an installed editor reads and keeps its settings and definitions, from start to exit.

#include "app/definition_folders.h"
#include "common/file_io.h"
#include "document/document.h"
#include "image/palette_files.h"
#include "support/file_tree.h"
#include "support/installed_program.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <map>

namespace fs = std::filesystem;

namespace {

// A missing file gives "", so find reports npos and the check fails.
std::string fileText(const fs::path& path) {
    auto data = readWholeFile(path);
    return data ? std::string(data->begin(), data->end()) : std::string();
}

} // namespace

// In the second case the user folder would sit below a regular file, so it cannot be made. One
// message is then expected, and the shared folder serves as the program folder.
TEST(DocumentFolders, InstalledEditorReadsShippedFilesAndKeepsItsOwnInTheUserFolder) {
    testdata::InstalledProgram installed;
    testdata::TempDir home;
    const fs::path bin = installed.bin, shared = installed.shared;
    // "file" is a regular file, so home / "file" / ... can never become a folder.
    ASSERT_TRUE(writeWholeFile(home / "file", Bytes{'x'}));

    const struct Case {
        const char* what;
        fs::path config;
        size_t messages;
        bool keeps;
    } cases[] = {
        {"a user folder", home / "config" / "Tessarand", 0, true},
        {"a user folder that cannot be made", home / "file" / "Tessarand", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingPrompter prompter;
        {
            Document document(prompter);
            document.startUp(bin, c.config);
            EXPECT_EQ(prompter.prompts().size(), c.messages);
            // The user folder is used when it could be made, and the shared folder otherwise.
            EXPECT_EQ(document.programFolder(), c.keeps ? c.config : shared);
            EXPECT_TRUE(document.builtinLevel.fromFile);
            EXPECT_EQ(document.palette, *readPaletteFile(shared / "palette" / "Wolfenstein3D.pal"));
            EXPECT_FALSE(document.state.extensions.entries.empty());
            EXPECT_FALSE(document.state.mapObjectFolders.empty());
            document.settings.lastExtension = "SOD";
            document.state.extensions.entries.push_back({"OZ6", "Wolfenstein 3D", "Wolfenstein3D"});
            // The settings are written by shutDown, and the block ends the Document before its
            // files are checked.
            document.shutDown();
        }
        // Never a shipped file overwritten, nothing added beside them.
        EXPECT_EQ(testdata::filesBelow(shared), testdata::filesBelow(testdata::resourcesDir()));
        if (c.keeps) {
            EXPECT_NE(fileText(c.config / "Tessarand.ini").find("LastExtension=SOD\n"),
                      std::string::npos);
            EXPECT_NE(fileText(c.config / "extensions.txt").find("OZ6,Wolfenstein 3D"),
                      std::string::npos);
        }
    }
}
