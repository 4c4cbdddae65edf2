#pragma once
// The MapEdit page on the shareware maps (Load All done), with what the clipboard and level
// operation tests share: the whole map set to compare after an undo, a selection dragged with
// the mouse, codes picked on the tile pages, and the maps a save wrote.

#include "app/commands.h"
#include "app/map_navigator.h"
#include "document/document.h"
#include "level/map_edit_commands.h"
#include "level/map_editing_panel.h"
#include "level/tile_code_list_view.h"
#include "maps/map_files.h"
#include "ui_level/level_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QTabWidget>

struct MapSetSnapshot {
    std::vector<MapContent> maps;
    int current = 0;
    int highest = -1;
    bool operator==(const MapSetSnapshot&) const = default;
};

struct MapOpsFixture : LevelFixture {
    MapOpsFixture() {
        QApplication::clipboard()->clear();
        loadAll();
        QApplication::setActiveWindow(dialog.get());
    }
    Document& doc() { return dialog->document(); }
    UndoHistory& history() { return doc().mapHistory; }

    MapSetSnapshot snapshot() {
        MapSetSnapshot s{{}, doc().currentMap(), doc().maps.highestMapIndex()};
        for (int i = 0; i <= s.highest; ++i)
            s.maps.push_back(doc().maps.content(i));
        return s;
    }

    // A Rectangle Selection dragged with the left button from one cell to another.
    void select(MapCell from, MapCell to) {
        page().runCommand(mapedit::RectangleSelection);
        QTest::mousePress(&map(), Qt::LeftButton, {}, centre(from.x, from.y));
        QTest::mouseMove(&map(), centre(to.x, to.y));
        QTest::mouseRelease(&map(), Qt::LeftButton, {}, centre(to.x, to.y));
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        map().setFocus();
        QTest::keyClick(&map(), Qt::Key(key), modifiers);
    }

    // A left or right click on a code of the Walls (tab 2), Objects (3) or Floors (4) page.
    void pick(int tab, uint16_t code, Qt::MouseButton button = Qt::LeftButton) {
        dialog->sheet()->setCurrentIndex(tab);
        auto* list = dialog->sheet()->widget(tab)->findChild<CTileCodeListView*>();
        ASSERT_TRUE(list);
        bool found = false;
        for (int row = 0; row < list->count() && !found; ++row)
            if (list->codeAt(row) == code) {
                QTest::mouseClick(list->viewport(), button, {},
                                  list->visualItemRect(list->item(row)).center());
                found = true;
            }
        ASSERT_TRUE(found) << "code " << code;
        dialog->sheet()->setCurrentIndex(0);
    }

    // Save All, then the map set as the files now hold it.
    MapSet savedMaps() {
        dialog->runCommand(command::SaveAll);
        EXPECT_FALSE(dialog->state().changed(DataKind::Maps));
        MapSet saved;
        MapFileOptions options;
        EXPECT_TRUE(loadMapsHere(saved, gameFile("GAMEMAPS.WL1"), gameFile("MAPHEAD.WL1"), options,
                                 prompter));
        return saved;
    }
    static std::vector<uint16_t> planeOf(const MapSet& maps, int map, int p) {
        auto span = maps.plane(map, p);
        return {span.begin(), span.end()};
    }
};
