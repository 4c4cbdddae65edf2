/*
 * Builds and runs the MapEdit page: a tool bar of map commands, a scrolled CLevelMapCtrl, and a
 * side panel. The side panel holds the display boxes, the stacked editing and statistics panels, a
 * Goto in 3DEdit button and the map undo history. The constructor must call buildToolBar before
 * buildSidePanel, since the side panel's Goto button is wired to the m_goto3D action made there.
 * Both must run before refreshMap, which reads m_editing and m_actions. Document signals lead to
 * refreshMap and refreshStatistics, tool bar actions lead to runCommand, and edits go through
 * document functions on the target that levelTarget picks.
 */
#include "level/prop_map_edit.h"

#include "common/undo_bridge.h"
#include "document/document.h"
#include "document/level_problems.h"
#include "document/map_page_commands.h"
#include "level/level_map_ctrl.h"
#include "level/level_statistics_panel.h"
#include "level/map_clip.h"
#include "level/map_clipboard.h"
#include "level/map_edit_commands.h"
#include "level/map_edit_icons.h"
#include "level/map_editing_panel.h"
#include "level/map_navigation.h"
#include "level/symbol_box.h"
#include "level/symbol_list.h"
#include "level/tile_windows.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kSidePanelWidth = 112;

// Turns a command's key text into a shortcut. It is only used for commands whose key text is not
// empty.
QKeySequence keyOf(int id) {
    return QKeySequence(mapedit::commandKey(id));
}

} // namespace

CPropMapEdit::CPropMapEdit(Document& document, CTileWindows& tileWindows, QWidget* parent)
    : QWidget(parent), m_doc(document), m_tileWindows(tileWindows) {
    setObjectName("MapEdit");
    m_navigation = new CMapNavigation(this);
    // Created without a parent; setWidget below makes the scroll area its parent.
    m_map = new CLevelMapCtrl(document);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName("mapScroll");
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(m_map);
    m_scroll->setMinimumSize(mapImageSide(true), mapImageSide(true));

    buildToolBar();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(m_toolBar);
    auto* body = new QHBoxLayout;
    body->setSpacing(2);
    body->addWidget(m_scroll, 1);
    body->addWidget(buildSidePanel());
    layout->addLayout(body, 1);

    // Keeps the tool buttons in step when the map switches tool on its own. Both the floating
    // paste and rectangle selection check the Rectangle Selection button, and any other mode
    // leaves the buttons as they are. setChecked emits toggled, not triggered, so runCommand does
    // not run again.
    connect(m_map, &CLevelMapCtrl::toolChanged, this, [this](PenMode mode) {
        const int id = mode == PenMode::PasteFloat   ? mapedit::RectangleSelection
                       : mode == PenMode::RectSelect ? mapedit::RectangleSelection
                                                     : -1;
        if (id >= 0)
            m_actions[id]->setChecked(true);
    });
    // After a Goto 3D click the tool of the checked button comes back.
    connect(m_map, &CLevelMapCtrl::wentTo3D, this, [this] { m_map->setPenMode(checkedTool()); });
    connect(m_map, &CLevelMapCtrl::zoomChanged, this, &CPropMapEdit::keepUnderMouse);
    connect(m_map, &CLevelMapCtrl::selectionChanged, this, &CPropMapEdit::updateClipboardCommands);
    // Another program (or another editor) may put a block there at any time.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            &CPropMapEdit::updateClipboardCommands);
    connect(m_navigation, &CMapNavigation::wallTestMapRequested, this,
            [this] { makeTestMap(false); });
    connect(m_navigation, &CMapNavigation::objectTestMapRequested, this,
            [this] { makeTestMap(true); });
    // The blocker keeps the box's toggled handler from calling back into the map that sent this
    // signal, so the setting is stored here directly.
    connect(m_map, &CLevelMapCtrl::showObjectsChanged, this, [this](bool shown) {
        const QSignalBlocker block(m_objects);
        m_objects->setChecked(shown);
        m_doc.settings.showObjects = shown;
    });

    m_connections.connect(m_doc.currentMapChanged, [this](int) { refreshMap(); });
    m_connections.connect(m_doc.mapsEdited, [this] { refreshMap(); });
    // A Maps load goes through refreshMap, which also refreshes the statistics. A Walls load,
    // handled below, only needs the statistics.
    m_connections.connect(m_doc.loadedChanged, [this](DataKind kind) {
        if (kind == DataKind::Maps)
            refreshMap();
    });
    m_connections.connect(m_doc.vocabularyChanged, [this] { refreshStatistics(); });
    // Codes without a texture depend on the walls loaded.
    m_connections.connect(m_doc.loadedChanged, [this](DataKind kind) {
        if (kind == DataKind::Walls)
            refreshStatistics();
    });
    m_connections.connect(m_doc.pageImagesChanged, [this](PageKind kind) {
        if (kind == PageKind::Walls)
            refreshStatistics();
    });
    m_connections.connect(m_doc.pensChanged, [this] { showEditMode(); });

    // WidgetWithChildrenShortcut makes each key act only while the focus is somewhere inside this
    // page.
    auto shortcut = [this](const QKeySequence& keys, auto slot) {
        auto* s = new QShortcut(keys, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, slot);
    };
    // Escape reaches the map whichever control of the page has the focus.
    shortcut(QKeySequence(Qt::Key_Escape), [this] { m_map->escape(); });
    // toggle emits toggled, so Ctrl+G stores the setting and redraws the grid just as a click
    // does.
    shortcut(QKeySequence("Ctrl+G"), [this] { m_grid->toggle(); });
    shortcut(QKeySequence::ZoomIn, [this] { zoomBy(1); });
    // A second zoom-in key beside the platform's ZoomIn sequence.
    shortcut(QKeySequence("Ctrl+="), [this] { zoomBy(1); });
    shortcut(QKeySequence::ZoomOut, [this] { zoomBy(-1); });

    // This first fill needs every control built above.
    refreshMap();
    showEditMode();
}

CPropMapEdit::~CPropMapEdit() = default;

void CPropMapEdit::buildToolBar() {
    using namespace mapedit;
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName("MapEditToolBar");
    m_toolBar->setIconSize(QSize(16, 15));
    m_tools = new QActionGroup(this);
    m_planes = new QActionGroup(this);
    // kToolbarLayout lists the ids in tool bar order, with 0 standing for a separator. The level
    // buttons and the import/export button come from CMapNavigation, and Undo and Redo come from
    // the map history. Every other id gets a new QAction stored in m_actions.
    for (int id : kToolbarLayout) {
        if (id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        if (QToolButton* button = m_navigation->levelButton(id)) {
            m_toolBar->addWidget(button);
            continue;
        }
        if (id == ImportExportMap) {
            m_toolBar->addWidget(m_navigation->importExportButton());
            continue;
        }
        if (id == Undo || id == Redo) {
            QAction* action = id == Undo ? makeUndoAction(m_doc.mapHistory, this)
                                         : makeRedoAction(m_doc.mapHistory, this);
            // The main window's keys walk the same history; two shortcuts would block each other.
            action->setShortcuts({});
            action->setIcon(mapEditIcon(id));
            m_toolBar->addAction(action);
            (id == Undo ? m_undo : m_redo) = action;
            m_actions.insert(id, action);
            continue;
        }
        // The data holds the id, so checkedTool can map the checked action back to its tool.
        auto* action = new QAction(mapEditIcon(id), commandName(id), this);
        action->setData(id);
        const QString key = commandKey(id);
        action->setToolTip(key.isEmpty() ? commandName(id)
                                         : QString("%1 (%2)").arg(commandName(id), key));
        if (!key.isEmpty()) {
            action->setShortcut(keyOf(id));
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            // Adding the action to the page as well makes its key work wherever the focus is
            // inside the page, not only on the tool bar.
            addAction(action);
        }
        m_actions.insert(id, action);
        // Tool commands share the exclusive m_tools group and the three edit planes share the
        // exclusive m_planes group, so checking one button unchecks the others in its group.
        if (toolOfCommand(id) >= 0) {
            action->setCheckable(true);
            m_tools->addAction(action);
        } else if (id == EditWalls || id == EditObjects || id == EditFloors) {
            action->setCheckable(true);
            m_planes->addAction(action);
        } else if (id == Edit3rdPlane || id == EditTopBottom) {
            action->setCheckable(true);
            action->setEnabled(false);
        } else if (id == Cut || id == Copy || id == Paste || id == ClearMap || id == Autofloor) {
            // Enabled by the selection, the clipboard and the maps (updateClipboardCommands).
            action->setEnabled(false);
        }
        // Cut, Copy and Paste use the platform's standard keys instead, which replace any shortcut
        // set above. Their tooltip shows those keys in native text.
        if (id == Cut || id == Copy || id == Paste) {
            const QKeySequence keys = id == Cut    ? QKeySequence::Cut
                                      : id == Copy ? QKeySequence::Copy
                                                   : QKeySequence::Paste;
            action->setShortcut(keys);
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            action->setToolTip(
                QString("%1 (%2)").arg(commandName(id), keys.toString(QKeySequence::NativeText)));
            addAction(action);
        }
        // Clear Map's button only opens its menu, and the continue skips the runCommand
        // connection.
        if (id == ClearMap) {
            m_clearMenu = new QMenu(this);
            connect(m_clearMenu->addAction("Clear Map"), &QAction::triggered, this,
                    &CPropMapEdit::clearMap);
            connect(m_clearMenu->addAction("Init Map"), &QAction::triggered, this,
                    &CPropMapEdit::initMap);
            action->setMenu(m_clearMenu);
            m_toolBar->addAction(action);
            if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(action)))
                button->setPopupMode(QToolButton::InstantPopup);
            continue;
        }
        // The symbol menu follows the same pattern. Its three checkable entries show or hide the
        // floating boxes, each made on first use. The two Select entries toggle the tile windows,
        // and each time the menu opens they are enabled only if those windows have something
        // available.
        if (id == OpenSymbolbox) {
            m_symbolMenu = new QMenu(this);
            m_menuHorizontal = m_symbolMenu->addAction("Horizontal");
            m_menuVertical = m_symbolMenu->addAction("Vertical");
            m_menuList = m_symbolMenu->addAction("List");
            for (QAction* entry : {m_menuHorizontal, m_menuVertical, m_menuList})
                entry->setCheckable(true);
            m_menuTextures = m_symbolMenu->addAction("Select Texture");
            m_menuObjects = m_symbolMenu->addAction("Select Object");
            connect(m_symbolMenu, &QMenu::aboutToShow, this, [this] {
                m_menuTextures->setEnabled(m_tileWindows.texturesAvailable());
                m_menuObjects->setEnabled(m_tileWindows.spritesAvailable());
            });
            connect(m_menuHorizontal, &QAction::toggled, this,
                    [this](bool on) { symbolBox(false)->setVisible(on); });
            connect(m_menuVertical, &QAction::toggled, this,
                    [this](bool on) { symbolBox(true)->setVisible(on); });
            connect(m_menuList, &QAction::toggled, this,
                    [this](bool on) { symbolList()->setVisible(on); });
            connect(m_menuTextures, &QAction::triggered, this,
                    [this] { m_tileWindows.toggleTextures(); });
            connect(m_menuObjects, &QAction::triggered, this,
                    [this] { m_tileWindows.toggleSprites(); });
            action->setMenu(m_symbolMenu);
            m_toolBar->addAction(action);
            if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(action)))
                button->setPopupMode(QToolButton::InstantPopup);
            continue;
        }
        // The two toggle buttons act on their toggled signal.
        if (id != Edit3rdPlane && id != EditTopBottom)
            connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
        m_toolBar->addAction(action);
    }
    // The page starts with the Pen tool and wall editing. These four ids must appear in
    // kToolbarLayout, because m_actions only holds the ids added in the loop.
    m_actions[Pen]->setChecked(true);
    m_actions[EditWalls]->setChecked(true);
    connect(m_actions[Edit3rdPlane], &QAction::toggled, this, &CPropMapEdit::setThirdPlaneEditing);
    connect(m_actions[EditTopBottom], &QAction::toggled, this, [this] { applySplit(); });

    // Delete has no tool bar button and works only through its key. updateClipboardCommands
    // enables it to match the selection.
    m_deleteSelection = new QAction("Delete", this);
    m_deleteSelection->setShortcut(QKeySequence::Delete);
    m_deleteSelection->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_deleteSelection->setEnabled(false);
    addAction(m_deleteSelection);
    connect(m_deleteSelection, &QAction::triggered, this, &CPropMapEdit::deleteSelection);

    m_goto3D = new QAction("Goto in 3DEdit", this);
    m_goto3D->setToolTip("Goto in 3DEdit (G)");
    m_goto3D->setShortcut(QKeySequence("G"));
    m_goto3D->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(m_goto3D);
    // The map takes the Goto3D pen mode, and the wentTo3D handler in the constructor brings back
    // the checked tool after the click.
    connect(m_goto3D, &QAction::triggered, this, [this] { m_map->setPenMode(PenMode::Goto3D); });
}

QWidget* CPropMapEdit::buildSidePanel() {
    auto* side = new QWidget(this);
    side->setFixedWidth(kSidePanelWidth);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    QLabel* name = m_navigation->nameLabel();
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    layout->addWidget(name);
    layout->addWidget(m_navigation->numberLabel());

    // Object names follow check<id>, the same ids that displayBox maps back to these boxes.
    auto box = [&](int id, const QString& text, bool checked) {
        auto* check = new QCheckBox(text, side);
        check->setObjectName(QString("check%1").arg(id));
        check->setChecked(checked);
        layout->addWidget(check);
        return check;
    };
    const Settings& settings = m_doc.settings;
    m_objects = box(1006, "Objects", settings.showObjects);
    m_floors = box(1005, "Floors", settings.showFloors);
    m_grid = box(1003, "Grid", settings.showGrid);
    m_grid->setToolTip("Grid (Ctrl+G)");
    m_profMode = box(1007, "ProfMode", settings.profMode);
    // The boxes were checked before any handler was connected, so the map receives the stored
    // settings directly here.
    m_map->setShowObjects(settings.showObjects);
    m_map->setShowFloors(settings.showFloors);
    m_map->setGrid(settings.showGrid);
    connect(m_objects, &QCheckBox::toggled, this, [this](bool on) {
        m_doc.settings.showObjects = on;
        m_map->setShowObjects(on);
    });
    connect(m_floors, &QCheckBox::toggled, this, [this](bool on) {
        m_doc.settings.showFloors = on;
        m_map->setShowFloors(on);
    });
    connect(m_grid, &QCheckBox::toggled, this, [this](bool on) {
        m_doc.settings.showGrid = on;
        m_map->setGrid(on);
    });
    connect(m_profMode, &QCheckBox::toggled, this, &CPropMapEdit::setProfMode);

    m_panels = new QStackedWidget(side);
    m_editing = new CMapEditingPanel(m_doc, *m_navigation, m_panels);
    m_statistics = new CLevelStatisticsPanel(m_panels);
    m_panels->addWidget(m_editing);
    m_panels->addWidget(m_statistics);
    layout->addWidget(m_panels);
    // Shows the panel that matches the stored ProfMode, since its box was also checked before its
    // handler was connected.
    setProfMode(settings.profMode);

    m_gotoButton = new QPushButton("Goto in 3DEdit", side);
    m_gotoButton->setObjectName("button1021");
    m_gotoButton->setToolTip("Goto in 3DEdit (G)");
    // This needs m_goto3D from buildToolBar; the button and the G key run the same action.
    connect(m_gotoButton, &QPushButton::clicked, m_goto3D, &QAction::trigger);
    layout->addWidget(m_gotoButton);

    m_history = new CUndoHistoryView(m_doc.mapHistory, side);
    m_history->setObjectName("mapHistory");
    m_history->setToolTip("History of the map edits");
    // Stretch factor 1 gives the history all the height that is left over.
    layout->addWidget(m_history, 1);

    connect(m_editing, &CMapEditingPanel::nameEdited, this, [this](const QString& text) {
        renameMap(m_doc, m_doc.currentMap(), text.toStdString());
    });
    // Top/Bottom can only be chosen while Splitmap is on. applySplit combines the two into the
    // map's split mode.
    connect(m_editing, &CMapEditingPanel::splitToggled, this, [this](bool on) {
        m_actions[mapedit::EditTopBottom]->setEnabled(on);
        applySplit();
    });
    connect(m_editing, &CMapEditingPanel::thirdPlaneToggled, this, [this](bool on) {
        setThirdPlane(m_doc, on);
        refreshMap();
    });
    // The panel's own handler enables the flag boxes; this one stores the setting in the maps.
    connect(m_editing->featureFlagsBox(), &QCheckBox::toggled, this,
            [this](bool on) { m_doc.maps.setFeatureFlagsEnabled(on); });
    connect(m_editing, &CMapEditingPanel::flagToggled, this, [this](FeatureFlag flag, bool on) {
        setFeatureFlagOf(m_doc, m_doc.currentMap(), flag, on);
    });
    connect(m_statistics, &CLevelStatisticsPanel::filterToggled, m_map,
            &CLevelMapCtrl::setCategoryShown);
    return side;
}

// The floating boxes are seldom opened: each is made the first time it is asked for.
CSymbolBox* CPropMapEdit::symbolBox(bool vertical) {
    // A reference to the member, so a new box is stored in the member for its orientation.
    CSymbolBox*& box = vertical ? m_boxVertical : m_boxHorizontal;
    if (!box) {
        box = new CSymbolBox(m_doc, vertical, this);
        QAction* entry = vertical ? m_menuVertical : m_menuHorizontal;
        // Closing a box unchecks its menu entry, whose toggled handler then hides the box that is
        // already closed.
        connect(box, &CSymbolBox::closed, this, [entry] { entry->setChecked(false); });
    }
    return box;
}

CSymbolList* CPropMapEdit::symbolList() {
    if (!m_symbolList) {
        m_symbolList = new CSymbolList(m_doc, this);
        connect(m_symbolList, &CSymbolList::closed, this,
                [this] { m_menuList->setChecked(false); });
    }
    return m_symbolList;
}

// The ids match the object names given in buildSidePanel; any other id gives null.
QCheckBox* CPropMapEdit::displayBox(int id) const {
    switch (id) {
    case 1006:
        return m_objects;
    case 1005:
        return m_floors;
    case 1003:
        return m_grid;
    case 1007:
        return m_profMode;
    default:
        return nullptr;
    }
}

void CPropMapEdit::setProfMode(bool on) {
    m_doc.settings.profMode = on;
    // Checked shows the editing panel, unchecked shows the statistics panel.
    m_panels->setCurrentWidget(on ? static_cast<QWidget*>(m_editing) : m_statistics);
}

void CPropMapEdit::runCommand(int id) {
    using namespace mapedit;
    // A tool command checks its button and sets the map's pen mode, and does nothing else.
    if (toolOfCommand(id) >= 0) {
        m_actions[id]->setChecked(true);
        m_map->setPenMode(PenMode(toolOfCommand(id)));
        return;
    }
    switch (id) {
    case EditWalls:
        m_doc.setEditMode(MapEditMode::Walls);
        break;
    case EditFloors:
        m_doc.setEditMode(MapEditMode::Floors);
        break;
    case EditObjects:
        // Objects cannot be edited while the 3rd plane is being edited. The break still reaches
        // showEditMode, which checks the button of the document's unchanged mode, so the click on
        // Edit Objects is undone on screen.
        if (m_thirdPlane.active())
            break;
        // Objects are made visible whenever they are being edited.
        m_objects->setChecked(true);
        m_doc.setEditMode(MapEditMode::Objects);
        break;
    case Edit3rdPlane:
    case EditTopBottom:
        m_actions[id]->toggle();
        break;
    // The clipboard and Autofloor commands return early, since they leave the edit mode alone.
    case Cut:
        cutSelection();
        return;
    case Copy:
        copySelection();
        return;
    case Paste:
        pasteBlock();
        return;
    case Autofloor:
        autofloor();
        return;
    default:
        break;
    }
    // Checks the plane button that matches the document, which may differ from the button that was
    // clicked.
    showEditMode();
}

PenMode CPropMapEdit::checkedTool() const {
    QAction* checked = m_tools->checkedAction();
    // When no tool is checked, or the checked command maps to a negative tool, the result is
    // PenMode(0).
    const int tool = checked ? mapedit::toolOfCommand(checked->data().toInt()) : 0;
    return PenMode(tool < 0 ? 0 : tool);
}

SplitMode CPropMapEdit::splitMode() const {
    return splitModeFor(m_editing->splitBox()->isChecked(),
                        m_actions[mapedit::EditTopBottom]->isChecked());
}

void CPropMapEdit::applySplit() {
    m_map->setSplit(splitMode());
}

void CPropMapEdit::showEditMode() {
    using namespace mapedit;
    // Any mode other than Objects or Floors shows as Edit Walls.
    const int id = m_doc.editMode == MapEditMode::Objects  ? EditObjects
                   : m_doc.editMode == MapEditMode::Floors ? EditFloors
                                                           : EditWalls;
    m_actions[id]->setChecked(true);
}

void CPropMapEdit::setThirdPlaneEditing(bool on) {
    // Returns when editing is already in the requested state, so refreshMap's call with false does
    // nothing while editing is off.
    if (on == m_thirdPlane.active())
        return;
    // show is passed to m_thirdPlane.setActive, and the value it holds afterwards is written to
    // the Objects box.
    bool show = m_objects->isChecked();
    m_thirdPlane.setActive(on, show);
    m_actions[mapedit::EditObjects]->setEnabled(!on);
    // Moving the document out of the Objects mode keeps it off a plane whose button has just been
    // disabled.
    if (on && m_doc.editMode == MapEditMode::Objects)
        m_doc.setEditMode(MapEditMode::Walls);
    m_objects->setChecked(show);
    m_map->setThirdPlaneEditing(on);
    // Blocked so that checking the button, when this is called from refreshMap, does not re-enter
    // through the toggled signal.
    const QSignalBlocker block(m_actions[mapedit::Edit3rdPlane]);
    m_actions[mapedit::Edit3rdPlane]->setChecked(on);
}

void CPropMapEdit::refreshMap() {
    const MapSet& maps = m_doc.maps;
    const int map = m_doc.currentMap();
    // have is false when maps are not loaded or the current index has no map. In that case the
    // name is empty and the feature word is 0.
    const bool have = m_doc.state.loaded(DataKind::Maps) && maps.hasMap(map);
    std::span<const uint16_t> plane0 = have ? maps.plane(map, 0) : std::span<const uint16_t>();
    m_editing->showMap(have ? QString::fromStdString(maps.header(map).nameText()) : QString(),
                       plane0.empty() ? 0 : plane0[kFeatureFlagsCell], maps.thirdPlaneEnabled());
    {
        // Blocked, so the panel's handler that enables the flag boxes does not run; the loop below
        // does that work instead.
        const QSignalBlocker block(m_editing->featureFlagsBox());
        m_editing->featureFlagsBox()->setChecked(maps.featureFlagsEnabled());
        for (FeatureFlag flag : {kStarSky, kParallaxSky, kRain, kSnow})
            m_editing->flagBox(flag)->setEnabled(maps.featureFlagsEnabled());
    }
    m_actions[mapedit::Edit3rdPlane]->setEnabled(maps.thirdPlaneEnabled());
    // When the maps have no third plane, 3rd plane editing is switched off.
    if (!maps.thirdPlaneEnabled())
        setThirdPlaneEditing(false);
    m_actions[mapedit::ClearMap]->setEnabled(have);
    m_actions[mapedit::Autofloor]->setEnabled(have);
    updateClipboardCommands();
    refreshStatistics();
}

LevelTarget CPropMapEdit::levelTarget() const {
    // Example: with 3rd Plane editing on and third planes enabled, edits target plane 2 of the
    // current map; in every other case they target plane 0.
    const bool thirdPlane = m_thirdPlane.active() && m_doc.maps.thirdPlaneEnabled();
    return {m_doc.currentMap(), thirdPlane ? 2 : 0};
}

void CPropMapEdit::updateClipboardCommands() {
    const bool have = m_doc.state.loaded(DataKind::Maps) && m_doc.maps.hasMap(m_doc.currentMap());
    // Cut, Copy and Delete need a nonempty selection. Paste only needs a map and a map block on
    // the clipboard.
    const bool selected = have && m_map->selectionNonEmpty();
    m_actions[mapedit::Cut]->setEnabled(selected);
    m_actions[mapedit::Copy]->setEnabled(selected);
    m_deleteSelection->setEnabled(selected);
    m_actions[mapedit::Paste]->setEnabled(have && clipboardHoldsMapClip());
}

void CPropMapEdit::copySelection() {
    if (!m_map->selectionNonEmpty())
        return;
    putMapBlock(copyMapBlock(m_map->planes(), m_map->selection()));
}

void CPropMapEdit::cutSelection() {
    if (!m_map->selectionNonEmpty())
        return;
    // Any gesture in progress ends before the document edit. The block is then copied before its
    // cells are emptied, and only afterwards put on the clipboard.
    m_map->tools().endGesture();
    const CellRect cells = m_map->selection();
    const MapBlock block = copyMapBlock(m_map->planes(), cells);
    emptyCells(m_doc, levelTarget(), cells, "Cut");
    putMapBlock(block);
}

void CPropMapEdit::deleteSelection() {
    if (!m_map->selectionNonEmpty())
        return;
    m_map->tools().endGesture();
    emptyCells(m_doc, levelTarget(), m_map->selection(), "Delete");
}

void CPropMapEdit::pasteBlock() {
    if (!m_doc.state.loaded(DataKind::Maps))
        return;
    // Does nothing when the clipboard holds no map block.
    if (std::optional<MapBlock> block = mapBlockOnClipboard())
        m_map->enterPasteMode(std::move(*block));
}

void CPropMapEdit::clearMap() {
    m_map->tools().endGesture();
    clearLevel(m_doc, levelTarget());
}

void CPropMapEdit::initMap() {
    m_map->tools().endGesture();
    initLevel(m_doc, levelTarget());
}

void CPropMapEdit::autofloor() {
    m_map->tools().endGesture();
    autofloorLevel(m_doc, levelTarget());
}

void CPropMapEdit::makeTestMap(bool objects) {
    m_map->tools().endGesture();
    if (objects)
        makeObjectTestLevel(m_doc, levelTarget());
    else
        makeWallTestLevel(m_doc, levelTarget());
}

void CPropMapEdit::refreshStatistics() {
    const int map = m_doc.currentMap();
    const EngineLimits& limits = m_doc.vocabulary.limits;
    // The statistics count planes 0 and 1 of the current map, and checkLevel also reads the loaded
    // wall textures. Without a map, the panel gets empty statistics and just the limits.
    if (m_doc.state.loaded(DataKind::Maps) && m_doc.maps.hasMap(map)) {
        const LevelStatistics statistics = countLevelStatistics(
            m_doc.maps.plane(map, 0), m_doc.maps.plane(map, 1), m_doc.vocabulary);
        m_statistics->setStatistics(statistics, limits,
                                    checkLevel(statistics, m_doc.maps.plane(map, 0),
                                               m_doc.vocabulary,
                                               loadedWallTextures(m_doc.pageFile)));
    } else {
        m_statistics->setStatistics(LevelStatistics{}, limits);
    }
}

void CPropMapEdit::zoomBy(int steps) {
    const QPoint mouse = m_map->mapFromGlobal(QCursor::pos());
    // Zooms around the mouse when it is over the map. Otherwise it zooms around the visible centre
    // of the viewport, converted to map coordinates.
    const QPoint anchor =
        m_map->rect().contains(mouse)
            ? mouse
            : m_map->mapFrom(m_scroll->viewport(), m_scroll->viewport()->rect().center());
    m_map->setZoom(m_map->zoom() + steps, anchor);
}

void CPropMapEdit::keepUnderMouse(int zoom, QPointF imagePoint, QPoint viewportPoint) {
    // Scrolls so the image point lands under the same viewport point. Example: image point (100,
    // 50) at zoom 3 under viewport point (120, 40) gives scroll values 180 and 110. The scroll
    // bars clamp any value outside their range.
    m_scroll->horizontalScrollBar()->setValue(int(imagePoint.x() * zoom) - viewportPoint.x());
    m_scroll->verticalScrollBar()->setValue(int(imagePoint.y() * zoom) - viewportPoint.y());
}

void CPropMapEdit::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first keys of a fresh window belong to the map (Ctrl+V of a block copied in another
    // editor), not to the Mapname field that comes first in the focus chain.
    if (!m_mapFocusedOnce) {
        // Only the first show moves the focus; later shows leave it where the user put it.
        m_mapFocusedOnce = true;
        m_map->setFocus(Qt::OtherFocusReason);
    }
}
