// render-map writes exactly the picture the map control shows: every shareware map, with the
// grid and without, compared pixel for pixel with the control's grab.
#include "app/commands.h"
#include "document/document.h"
#include "level_fixture.h"
#include "support/cli_runner.h"

#include <QCheckBox>
#include <gtest/gtest.h>

// For both grid settings and all ten maps, the control's grab and the PNG written by the
// command-line render-map must be the same size (513 with grid, 450 without) and equal in every
// pixel.
TEST(RenderMap, TheCommandLinePictureIsTheControlsForEveryMap) {
    REQUIRE_GAME_DATA();
    LevelFixture f;
    f.loadAll();
    testdata::TempDir out;
    const int maps = f.dialog->maps().mapCount();
    ASSERT_EQ(maps, 10);
    for (bool grid : {true, false}) {
        // The grid switch is set before the map loop, and --no-grid is passed to match it, so the
        // control and the command line render the same way.
        f.page().displayBox(1003)->setChecked(grid);
        for (int map = 0; map < maps; ++map) {
            f.dialog->document().selectMap(map);
            const QImage shown = f.map().grab().toImage().convertToFormat(QImage::Format_RGB32);
            const std::filesystem::path png =
                out / ("map" + std::to_string(map) + (grid ? "g" : "") + ".png");
            ASSERT_EQ(testdata::runCli("render-map " + testdata::quoted(testdata::gameDataDir()) +
                                       " " + std::to_string(map) + " " + testdata::quoted(png) +
                                       (grid ? "" : " --no-grid")),
                      0);
            const QImage written =
                QImage(QString::fromStdString(png.string())).convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(written.size(), QSize(grid ? 513 : 450, grid ? 513 : 450));
            ASSERT_EQ(shown.size(), written.size()) << map;
            // Counts every differing pixel rather than stopping at the first, giving one check per
            // map and grid setting.
            int different = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    different += shown.pixel(x, y) != written.pixel(x, y);
            EXPECT_EQ(different, 0) << "map " << map << (grid ? " with grid" : " without grid");
        }
    }
    // Usage errors.
    EXPECT_EQ(testdata::runCli("render-map " + testdata::quoted(testdata::gameDataDir()) + " 10 " +
                               testdata::quoted(out / "x.png")),
              2);
    EXPECT_EQ(testdata::runCli("render-map " + testdata::quoted(testdata::gameDataDir()) + " 0 " +
                               testdata::quoted(out / "x.png") + " --split sideways"),
              2);
}
