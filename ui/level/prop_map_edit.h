#pragma once
// The MapEdit page: the map control in a scroll area (for zoom), its tool bar (level
// navigation, the five tools, the three edit modes, 3rd plane and top/bottom editing, the
// clipboard, the symbol boxes, map import/export, undo and redo), the display switches, the
// level's name and number, the editing panel (ProfMode) or the statistics, and the history of
// the map edits.

#include "common/signal.h"
#include "document/map_level_edits.h"
#include "level/level_planes.h"
#include "level/map_tools.h"

#include <QHash>
#include <QWidget>

class CLevelMapCtrl;
class CLevelStatisticsPanel;
class CMapEditingPanel;
class CMapNavigation;
class CSymbolBox;
class CSymbolList;
class CTileWindows;
class CUndoHistoryView;
class Document;
class QAction;
class QActionGroup;
class QCheckBox;
class QMenu;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolBar;

class CPropMapEdit : public QWidget {
    Q_OBJECT
public:
    CPropMapEdit(Document& document, CTileWindows& tileWindows, QWidget* parent = nullptr);
    ~CPropMapEdit() override;

    CLevelMapCtrl* mapCtrl() const { return m_map; }
    CMapNavigation* navigation() const { return m_navigation; }
    CLevelStatisticsPanel* statisticsPanel() const { return m_statistics; }
    CMapEditingPanel* editingPanel() const { return m_editing; }
    CUndoHistoryView* historyView() const { return m_history; }
    QToolBar* toolBar() const { return m_toolBar; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // A tool bar command (ids in level/map_edit_commands.h).
    QAction* commandAction(int id) const { return m_actions.value(id); }
    // The pop-up of the Clear Map button: "Clear Map" and "Init Map".
    QMenu* clearMapMenu() const { return m_clearMenu; }
    // The Delete key: empties the selected cells.
    QAction* deleteSelectionAction() const { return m_deleteSelection; }
    QAction* undoAction() const { return m_undo; }
    QAction* redoAction() const { return m_redo; }
    QAction* gotoIn3DAction() const { return m_goto3D; }
    QCheckBox* displayBox(int id) const;
    QMenu* symbolBoxMenu() const { return m_symbolMenu; }
    // Made the first time they are asked for.
    CSymbolBox* symbolBox(bool vertical);
    CSymbolList* symbolList();

    // Runs a tool bar command as its button does.
    void runCommand(int id);
    // The tool of the checked tool button (Pen when none is).
    PenMode checkedTool() const;
    SplitMode splitMode() const;
    bool thirdPlaneEditing() const { return m_thirdPlane.active(); }
    // The current map and the plane the map control edits as its walls plane.
    LevelTarget levelTarget() const;

    // The map clipboard and the operations on the level, as their buttons and keys run them.
    void copySelection();
    void cutSelection();
    // Takes the block on the clipboard into the map control's floating paste; a clipboard
    // without a block that can be pasted changes nothing.
    void pasteBlock();
    void deleteSelection();
    void clearMap();
    void initMap();
    void autofloor();
    void makeTestMap(bool objects);
    // Paste works while the clipboard holds a map block, Cut and Copy while there is a
    // selection; called whenever either may have changed.
    void updateClipboardCommands();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildToolBar();
    QWidget* buildSidePanel();
    void refreshMap();
    void refreshStatistics();
    void showEditMode();
    void setThirdPlaneEditing(bool on);
    void applySplit();
    void setProfMode(bool on);
    void zoomBy(int steps);
    void keepUnderMouse(int zoom, QPointF imagePoint, QPoint anchor);

    Document& m_doc;
    CTileWindows& m_tileWindows;
    CMapNavigation* m_navigation;
    CLevelMapCtrl* m_map;
    bool m_mapFocusedOnce = false;
    QScrollArea* m_scroll;
    QToolBar* m_toolBar = nullptr;
    QHash<int, QAction*> m_actions;
    QActionGroup* m_tools = nullptr;
    QActionGroup* m_planes = nullptr;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QAction* m_goto3D = nullptr;
    QMenu* m_symbolMenu = nullptr;
    QMenu* m_clearMenu = nullptr;
    QAction* m_deleteSelection = nullptr;
    QAction* m_menuHorizontal = nullptr;
    QAction* m_menuVertical = nullptr;
    QAction* m_menuList = nullptr;
    QAction* m_menuTextures = nullptr;
    QAction* m_menuObjects = nullptr;
    QCheckBox* m_objects = nullptr;
    QCheckBox* m_floors = nullptr;
    QCheckBox* m_grid = nullptr;
    QCheckBox* m_profMode = nullptr;
    QStackedWidget* m_panels = nullptr;
    CMapEditingPanel* m_editing = nullptr;
    CLevelStatisticsPanel* m_statistics = nullptr;
    CUndoHistoryView* m_history = nullptr;
    QPushButton* m_gotoButton = nullptr;
    CSymbolBox* m_boxHorizontal = nullptr;
    CSymbolBox* m_boxVertical = nullptr;
    CSymbolList* m_symbolList = nullptr;
    ThirdPlaneEditing m_thirdPlane;
    SignalConnections m_connections;
};
