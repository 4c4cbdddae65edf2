#pragma once
// The main window with the shareware files loaded by Load All, and the MapEdit page's parts.

#include "app/load_all_scan.h"
#include "app/status_panel.h"
#include "level/level_map_ctrl.h"
#include "level/prop_map_edit.h"
#include "ui/shell_fixture.h"

#include <QTest>

struct LevelFixture : ShellFixture {
    LevelFixture() {
        dialog->show();
        prompter.clear();
    }
    void loadAll() {
        std::optional<FolderScan> scan = scanFolder(game.path());
        ASSERT_TRUE(scan);
        dialog->files().LoadAllFiles(selectFilesForExtension(*scan, game.path().string(), "WL1"),
                                     false);
        // The map ignores clicks just after a file operation; the tests click at once.
        dialog->state().lastFileOperationMs = 0;
        ASSERT_TRUE(prompter.empty()) << prompter.prompts()[0].text;
    }
    CPropMapEdit& page() { return *dialog->mapEditPage(); }
    CLevelMapCtrl& map() { return *page().mapCtrl(); }
    // The middle of a cell's symbol, in the control's coordinates.
    QPoint centre(int x, int y) {
        const int pitch = mapPitch(map().grid()), zoom = map().zoom();
        return {(1 + x * pitch + 3) * zoom, (1 + y * pitch + 3) * zoom};
    }
    std::vector<uint16_t> plane(int map, int p) {
        auto span = dialog->maps().plane(map, p);
        return {span.begin(), span.end()};
    }
};
