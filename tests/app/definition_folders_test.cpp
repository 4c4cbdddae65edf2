/*
 * Tests how the definition folders are chosen and filled. A writable portable copy keeps
 * everything beside the program. An installed program seeds the user folder once and later
 * restores only missing files. A user folder that cannot be made falls back to the shipped copy
 * with one message. A read-only portable copy seeds the user folder. Each test uses fresh
 * temporary folders.
 */
#include "app/definition_folders.h"
#include "common/file_io.h"
#include "support/file_tree.h"
#include "support/installed_program.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <map>

namespace fs = std::filesystem;

using testdata::copyResources;
using testdata::InstalledProgram;

namespace {

// The shipped files that are definitions the user may change (not the built-in level).
std::map<std::string, Bytes> shippedDefinitions() {
    // rfind with position 0 is a prefix test. Names starting with builtin or desktop are dropped
    // because the seeded user folder holds none of them.
    std::map<std::string, Bytes> files = testdata::filesBelow(testdata::resourcesDir());
    std::erase_if(files, [](const auto& file) {
        return file.first.rfind("builtin", 0) == 0 || file.first.rfind("desktop", 0) == 0;
    });
    return files;
}

} // namespace

TEST(DefinitionFolders, PortableCopyKeepsEverythingNextToTheProgram) {
    testdata::TempDir program, home;
    copyResources(program.path());
    RecordingPrompter prompter;
    const DefinitionFolders folders =
        prepareDefinitionFolders(program.path(), home / "config", prompter);
    EXPECT_EQ(folders.settings, program.path());
    EXPECT_EQ(folders.shipped, program.path());
    EXPECT_TRUE(folders.writable);
    EXPECT_TRUE(prompter.empty());
    // With a writable program folder, the user folder is not even created.
    EXPECT_FALSE(fs::exists(home / "config"));
    EXPECT_EQ(programLibraryFolder(program.path()), program.path());
}

TEST(DefinitionFolders, InstalledProgramSeedsTheUserFolderOnce) {
    InstalledProgram installed;
    testdata::TempDir home;
    const fs::path config = home / ".config" / "Tessarand";
    RecordingPrompter prompter;
    const DefinitionFolders folders = prepareDefinitionFolders(installed.bin, config, prompter);
    EXPECT_EQ(folders.settings, config);
    EXPECT_EQ(folders.shipped, installed.shared);
    EXPECT_TRUE(folders.writable);
    EXPECT_TRUE(prompter.empty());
    // The seeded folder matches the shipped definitions file for file and byte for byte.
    EXPECT_EQ(testdata::filesBelow(config), shippedDefinitions());
    EXPECT_EQ(installedLibraryFolder(installed.bin), programLibraryFolder(installed.bin));
    // The library folder lies two levels below the install prefix.
    EXPECT_EQ(installedLibraryFolder(installed.bin).parent_path().parent_path(),
              installed.prefix.path());

    // The user's edits survive the next start; only what is missing comes back.
    const fs::path extensions = config / "extensions.txt";
    const fs::path palette = config / "palette" / "Wolfenstein3D.pal";
    const fs::path lists = config / "MapObjects" / "Wolfenstein 3D" / "Lists.txt";
    ASSERT_TRUE(writeWholeFile(extensions, Bytes{'O', 'Z', '6', ',', 'a', ',', 'b', '\n'}));
    ASSERT_TRUE(writeWholeFile(palette, Bytes(768, 9)));
    // The .bak files left beside the two rewritten files are removed, so they do not count among
    // the user's files.
    fs::remove(extensions.string() + ".bak");
    fs::remove(palette.string() + ".bak");
    fs::remove(lists);
    // Expected result: the edited files as they now stand, plus the deleted Lists.txt back in its
    // shipped form.
    std::map<std::string, Bytes> expected = testdata::filesBelow(config);
    expected["MapObjects/Wolfenstein 3D/Lists.txt"] =
        shippedDefinitions().at("MapObjects/Wolfenstein 3D/Lists.txt");

    const DefinitionFolders again = prepareDefinitionFolders(installed.bin, config, prompter);
    EXPECT_EQ(again.settings, config);
    EXPECT_TRUE(prompter.empty());
    EXPECT_EQ(testdata::filesBelow(config), expected);
    // Seeding only reads the shared folder, so it still equals the resources.
    EXPECT_EQ(testdata::filesBelow(installed.shared),
              testdata::filesBelow(testdata::resourcesDir()));
}

TEST(DefinitionFolders, AFolderThatCannotBeMadeFallsBackToTheShippedCopyWithOneMessage) {
    InstalledProgram installed;
    testdata::TempDir home;
    ASSERT_TRUE(writeWholeFile(home / "file", Bytes{'x'}));
    // Two user folders that cannot exist: a path below a regular file, and an empty path.
    const struct Case {
        const char* what;
        fs::path config;
    } cases[] = {
        {"below a file", home / "file" / "Tessarand"},
        {"none known", fs::path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingPrompter prompter;
        const DefinitionFolders folders =
            prepareDefinitionFolders(installed.bin, c.config, prompter);
        EXPECT_EQ(folders.settings, installed.shared);
        EXPECT_FALSE(folders.writable);
        ASSERT_EQ(prompter.prompts().size(), 1u);
        EXPECT_EQ(prompter.prompts()[0].title, "Tessarand");
        EXPECT_NE(prompter.prompts()[0].text.find(c.config.string()), std::string::npos);
        EXPECT_EQ(prompter.prompts()[0].icon, PromptIcon::Exclamation);
    }
    EXPECT_EQ(testdata::filesBelow(installed.shared),
              testdata::filesBelow(testdata::resourcesDir()));
    // Only the file written above exists under home, so a failed attempt creates nothing.
    EXPECT_EQ(testdata::filesBelow(home.path()).size(), 1u);
}

TEST(DefinitionFolders, ReadOnlyPortableCopyUsesTheUserFolder) {
    testdata::TempDir program, home;
    copyResources(program.path());
    // Write permission is taken from the program folder for owner, group and others.
    fs::permissions(program.path(),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Under rights that ignore permissions, the folder still takes entries. Owner write is
    // restored before skipping, so the temporary folder can be emptied.
    const bool acceptsEntries = folderAcceptsNewEntries(program.path());
    if (acceptsEntries) {
        fs::permissions(program.path(), fs::perms::owner_write, fs::perm_options::add);
        GTEST_SKIP() << "the administrator writes into read-only folders";
    }
    RecordingPrompter prompter;
    const DefinitionFolders folders =
        prepareDefinitionFolders(program.path(), home / "config", prompter);
    // Write access is restored right after the call, before the checks, for the same cleanup.
    fs::permissions(program.path(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(folders.settings, home / "config");
    EXPECT_EQ(folders.shipped, program.path());
    EXPECT_TRUE(prompter.empty());
    // A read-only program folder gets the same seeding into the user folder as an installed
    // program.
    EXPECT_EQ(testdata::filesBelow(home / "config"), shippedDefinitions());
}
