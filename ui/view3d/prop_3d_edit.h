#pragma once
// The 3DEdit page: the 3D view of the current level with its mini map, the tool bar (level
// navigation, the difficulty of the enemies shown, the edit mode, how floors and ceilings are
// filled, floor symbols), the walking options and locks, the buttons that open the tile
// selection windows, the wall pens as the view paints with them, and the keyboard and mouse
// help. The view keeps the keyboard focus: after every command and whenever the page is shown.

#include "common/signal.h"
#include "level/map_pens.h"
#include "view3d/view_state.h"

#include <QHash>
#include <QWidget>

class CMapNavigation;
class CMiniMap;
class CTileWindows;
class CWallTextureCtrl;
class CWinWolfCtrl;
class Document;
class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QToolBar;

class CProp3DEdit : public QWidget {
    Q_OBJECT
public:
    CProp3DEdit(Document& document, CTileWindows& tileWindows, QWidget* parent = nullptr);
    ~CProp3DEdit() override;

    CWinWolfCtrl* view() const { return m_view; }
    CMiniMap* miniMap() const { return m_miniMap; }
    // Prev, Goto and Next Level and "Map n/m"; the level navigator runs and updates them.
    CMapNavigation* navigation() const { return m_navigation; }
    QToolBar* toolBar() const { return m_toolBar; }
    // A tool bar command (ids in view3d/edit3d_commands.h).
    QAction* commandAction(int id) const { return m_actions.value(id); }
    QCheckBox* checkBox(int id) const { return m_checks.value(id); }
    QPushButton* button(int id) const { return m_buttons.value(id); }
    // The two wall pens as the view paints with them, and their caption.
    CWallTextureCtrl* penPicture(bool left) const { return left ? m_leftPen : m_rightPen; }
    QLabel* penCaption() const { return m_penCaption; }

    // Runs a tool bar command or a button as a click does.
    void runCommand(int id);
    // Goto-3D from the map control.
    void gotoCell(int x, int y);
    // A player start was drawn in the map: the view goes there when it next rebuilds.
    void waitForPlayerStart();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildToolBar();
    QWidget* buildControls();
    void setEditMode(ViewEditMode mode);
    void setFloorCeiling(FloorCeilingMode mode);
    void followDocumentEditMode();
    void showPens(bool active);
    void updateButtons();

    Document& m_doc;
    CTileWindows& m_tileWindows;
    CWinWolfCtrl* m_view;
    CMiniMap* m_miniMap;
    CMapNavigation* m_navigation;
    QToolBar* m_toolBar = nullptr;
    QHash<int, QAction*> m_actions;
    QHash<int, QCheckBox*> m_checks;
    QHash<int, QPushButton*> m_buttons;
    QLabel* m_penCaption = nullptr;
    CWallTextureCtrl* m_leftPen = nullptr;
    CWallTextureCtrl* m_rightPen = nullptr;
    // The map control's edit mode last seen, so that only its changes move the view's.
    MapEditMode m_documentEditMode;
    SignalConnections m_connections;
};
