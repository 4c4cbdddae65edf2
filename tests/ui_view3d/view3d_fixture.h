#pragma once
// The main window with the shareware files loaded by Load All and the 3DEdit page on a clock of
// the test's own, so that walking is measured in the test's milliseconds, not the machine's.

#include "common/lazy_page.h"
#include "ui_level/level_fixture.h"
#include "view3d/edit3d_commands.h"
#include "view3d/mini_map_win.h"
#include "view3d/prop_3d_edit.h"
#include "view3d/win_wolf_ctrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>
#include <cmath>

struct View3DFixture : LevelFixture {
    uint64_t clock = 5'000'000;

    explicit View3DFixture(bool load = true) {
        if (load)
            loadAll();
        QApplication::setActiveWindow(dialog.get());
    }
    CLazyPage* lazyPage() const { return static_cast<CLazyPage*>(dialog->sheet()->widget(1)); }
    CProp3DEdit* builtPage() const { return lazyPage()->findChild<CProp3DEdit*>(); }
    // Shows the 3DEdit page (building it the first time) on the test's clock.
    CProp3DEdit& page3D() {
        dialog->sheet()->setCurrentIndex(1);
        waitUntilShown();
        CProp3DEdit* page = builtPage();
        page->view()->setClock([this] { return clock; });
        return *page;
    }
    // A page made while its tab is shown appears with the next turn of the event loop.
    void waitUntilShown() {
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return builtPage() && builtPage()->view()->isVisible(); }, 2000));
    }
    CWinWolfCtrl& view() { return *builtPage()->view(); }
    ViewState& state() { return view().state(); }
    // Stands the view at (x, y) in cells, facing `angle`, and draws it.
    void standAt(double x, double y, int angle) {
        setPosition(state(), int32_t(std::lround(x * kCellUnit)),
                    int32_t(std::lround(y * kCellUnit)));
        setAngle(state(), angle);
        view().render();
    }
    double cellX() { return state().x / double(kCellUnit); }
    double cellY() { return state().y / double(kCellUnit); }
    // Moves the clock on and lets the timer take its step; false when it did not.
    bool stepBy(uint64_t ms) {
        clock += ms;
        return QTest::qWaitFor([this] { return state().lastTick == uint32_t(clock); }, 2000);
    }
    // The code on the left or right button's wall, as a tile window's pick sets it.
    void pickWall(uint16_t code, bool left = true) {
        CellReport pick{1, 0, 0, code};
        dialog->sendAppMessage(AppMessage::PenChanged, left ? 1 : 0, &pick);
    }
    void clickBox(int id) {
        QCheckBox* box = builtPage()->checkBox(id);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    uint16_t wallAt(int x, int y) { return dialog->maps().plane(0, 0)[cellIndex(x, y)]; }
    uint16_t objectAt(int x, int y) { return dialog->maps().plane(0, 1)[cellIndex(x, y)]; }
};
