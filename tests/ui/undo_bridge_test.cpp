// The Qt face of a core undo history: the rows a history view shows, a click that goes to a
// state, and Undo/Redo actions that follow the history.
#include "common/undo_bridge.h"
#include "undo/undo_history.h"

#include <QAction>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A minimal undoable step. apply writes the new value into the referenced int, and revert writes
// back the value that int held when the step was constructed, so the step must be built before the
// value changes.
struct SetValue : UndoCommand {
    SetValue(int& target, int value, std::string name)
        : m_target(target), m_value(value), m_before(target), m_name(std::move(name)) {}
    void apply() override { m_target = m_value; }
    void revert() override { m_target = m_before; }
    std::string name() const override { return m_name; }
    int& m_target;
    int m_value, m_before;
    std::string m_name;
};

// Collects the display text of each row of the history model, in row order.
QStringList rows(const CUndoHistoryModel& model) {
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.data(model.index(row)).toString();
    return out;
}

} // namespace

TEST(UndoBridge, ViewListsTheStepsAndAClickGoesToThatState) {
    UndoHistory history;
    int value = 0;
    CUndoHistoryView view(history);
    history.push(std::make_unique<SetValue>(value, 1, "Pen"));
    history.push(std::make_unique<SetValue>(value, 2, "Fill"));
    history.push(std::make_unique<SetValue>(value, 3, "Rectangle"));
    CUndoHistoryModel& model = *view.historyModel();
    // Row 0 stands for the state before any step, so three pushes give four rows and row 3 is
    // current.
    EXPECT_EQ(rows(model), QStringList({"<empty>", "Pen", "Fill", "Rectangle"}));
    EXPECT_EQ(view.currentIndex().row(), 3);

    view.resize(200, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Clicking row 1 moves the history to index 1, reverting Fill and Rectangle, so value returns
    // to 1.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      view.visualRect(model.index(1)).center());
    EXPECT_EQ(history.index(), 1u);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(view.currentIndex().row(), 1);

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      view.visualRect(model.index(0)).center());
    EXPECT_EQ(value, 0);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      view.visualRect(model.index(3)).center());
    EXPECT_EQ(value, 3);

    // A new step after an undo drops the steps that could have been redone.
    history.undo();
    history.push(std::make_unique<SetValue>(value, 9, "Paste"));
    // After one undo the index is 2, so Paste replaces Rectangle as row 3 and becomes current.
    EXPECT_EQ(rows(model), QStringList({"<empty>", "Pen", "Fill", "Paste"}));
    EXPECT_EQ(view.currentIndex().row(), 3);
}

TEST(UndoBridge, ActionsFollowTheHistoryAndWorkFromTheKeyboard) {
    UndoHistory history;
    int value = 0;
    QWidget page;
    QAction* undo = makeUndoAction(history, &page);
    QAction* redo = makeRedoAction(history, &page);
    // With an empty history both actions are off and Undo carries no step name.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_EQ(undo->text(), "Undo");

    history.push(std::make_unique<SetValue>(value, 5, "Fill"));
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "Undo Fill");
    EXPECT_TRUE(undo->toolTip().contains("Ctrl+Z"));
    EXPECT_TRUE(redo->toolTip().contains("Ctrl+Y"));

    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.setFocus();
    // The shortcuts are sent to the page that parents the actions, which must be shown and focused
    // first.
    QTest::keyClick(&page, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(redo->text(), "Redo Fill");
    QTest::keyClick(&page, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(value, 5);
    QTest::keyClick(&page, Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Z acts as a second redo shortcut: the undo before it drops value to 0 and this
    // brings it back to 5.
    QTest::keyClick(&page, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(value, 5);
}

TEST(UndoBridge, WidgetsGoneBeforeTheHistoryLeaveNoListeners) {
    UndoHistory history;
    int value = 0;
    {
        // The widgets are created and destroyed inside this scope while the history lives on.
        QWidget page;
        makeUndoAction(history, &page);
        CUndoHistoryView view(history);
    }
    // Nothing left listening: a push after the widgets are gone must not reach them.
    history.push(std::make_unique<SetValue>(value, 1, "Pen"));
    // The push still applies its step even though the widgets that listened to the history are
    // gone.
    EXPECT_EQ(value, 1);
}
