/*
 * Builds the 3DEdit page: a tool bar of level, difficulty, edit-mode and floor/ceiling buttons,
 * the 3D view, the mini map, check boxes, selection buttons and the two pen pictures. Every
 * control is routed through runCommand by its id. runCommand writes the view's ViewState and asks
 * the view to rebuild or render. setEditMode and setFloorCeiling keep in step the checked actions,
 * the document's edit mode, the tile windows and which buttons are enabled. The page also follows
 * the document: pen and edit-mode changes, map edits that turn off the third plane, and maps being
 * unloaded.
 */
#include "view3d/prop_3d_edit.h"

#include "document/document.h"
#include "level/map_navigation.h"
#include "level/tile_windows.h"
#include "level/wall_texture_ctrl.h"
#include "view3d/edit3d_commands.h"
#include "view3d/edit3d_icons.h"
#include "view3d/mini_map_win.h"
#include "view3d/view_options.h"
#include "view3d/win_wolf_ctrl.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {

// The fixed size of every tool-bar button; the height is also the bar's height.
constexpr int kButtonWidth = 23, kButtonHeight = 31;

int difficultyOf(int id) {
    // Any id other than the two named ones counts as difficulty 4.
    return id == edit3d::Difficulty1 ? 1 : id == edit3d::Difficulty3 ? 3 : 4;
}

// The buttons of the floor/ceiling modes and of the edit modes, in the order of the modes.
constexpr int kFloorCeilingCommands[] = {edit3d::NoFloorCeiling, edit3d::FloorCeilingColours,
                                         edit3d::SingleTextures, edit3d::PlaneTextures};
// Indexed by the ViewEditMode value, so the array must list the buttons in the enum's order.
constexpr int kEditModeCommands[] = {edit3d::EditWalls, edit3d::EditObjects, edit3d::EditFloors,
                                     edit3d::EditFloorCeiling};

int floorCeilingCommand(FloorCeilingMode mode) {
    // The mode's value is the index, so a mode outside the four would read past the array.
    return kFloorCeilingCommands[size_t(mode)];
}

FloorCeilingMode floorCeilingModeOf(int id) {
    const auto* at =
        std::find(std::begin(kFloorCeilingCommands), std::end(kFloorCeilingCommands), id);
    // An id missing from the list gives 4, one past the last mode. runCommand only passes the four
    // floor/ceiling ids.
    return FloorCeilingMode(at - std::begin(kFloorCeilingCommands));
}

int editModeCommand(ViewEditMode mode) {
    return kEditModeCommands[size_t(mode)];
}

} // namespace

CProp3DEdit::CProp3DEdit(Document& document, CTileWindows& tileWindows, QWidget* parent)
    : QWidget(parent), m_doc(document), m_tileWindows(tileWindows),
      m_documentEditMode(document.editMode) {
    setObjectName("3DEdit");
    m_navigation = new CMapNavigation(this);
    // Adding, deleting and exchanging maps belong to the MapEdit page.
    for (QWidget* unused : {static_cast<QWidget*>(m_navigation->insertButton()),
                            static_cast<QWidget*>(m_navigation->deleteButton()),
                            static_cast<QWidget*>(m_navigation->importExportButton()),
                            static_cast<QWidget*>(m_navigation->nameLabel())})
        unused->hide();
    // The view must exist before the mini map, which takes it by reference and connects to its
    // frameRendered.
    m_view = new CWinWolfCtrl(document, this);
    m_miniMap = new CMiniMap(document, *m_view, this);
    // buildToolBar needs m_navigation for the level buttons, and it must run before anything reads
    // m_actions.
    buildToolBar();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->addWidget(m_toolBar);
    top->addStretch(1);
    top->addWidget(m_navigation->numberLabel());
    layout->addLayout(top);
    layout->addWidget(m_view, 0, Qt::AlignHCenter);
    // buildControls places m_miniMap and creates the buttons and pen pictures that updateButtons
    // and showPens use, so it must come before the calls below.
    layout->addWidget(buildControls());
    layout->addStretch(1);

    // The edit mode starts from the map control's edit plane: objects, or walls.
    const ViewEditMode mode =
        m_doc.editMode == MapEditMode::Objects ? ViewEditMode::Objects : ViewEditMode::Walls;
    // Set directly rather than through setEditMode, so the document's mode is left alone. Walls
    // stands for every map mode other than Objects, Floors included.
    m_view->state().editMode = mode;
    m_actions[editModeCommand(mode)]->setChecked(true);
    // Also checks NoFloorCeiling, hides the colour and floor/ceiling windows and updates the
    // buttons.
    setFloorCeiling(FloorCeilingMode::None);

    // On a pens change the page also takes over any new document edit mode; followDocumentEditMode
    // ignores an unchanged one.
    m_connections.connect(m_doc.pensChanged, [this] {
        followDocumentEditMode();
        // The pens are shown as floor/ceiling textures only while the page is visible.
        showPens(isVisible());
    });
    // Plane textures go with the third plane (switched off, or undone).
    m_connections.connect(m_doc.mapsEdited, [this] {
        if (m_view->state().floorCeiling == FloorCeilingMode::PlaneTextures &&
            !m_doc.maps.thirdPlaneEnabled())
            setFloorCeiling(FloorCeilingMode::None);
    });
    m_connections.connect(m_doc.loadedChanged, [this](DataKind kind) {
        // Only the unloading of maps resets the floor/ceiling mode. Every load change calls
        // updateButtons, which reads texture and sprite availability again.
        if (kind == DataKind::Maps && !m_doc.state.loaded(DataKind::Maps))
            setFloorCeiling(FloorCeilingMode::None);
        updateButtons();
    });
    // A pick in a selection window sends the keys back to the view while this page is shown.
    m_tileWindows.setFocusReturn([view = QPointer<CWinWolfCtrl>(m_view)]() -> QWidget* {
        if (!view)
            return nullptr;
        // While the view is hidden, its top-level window gets the focus instead.
        return view->isVisible() ? static_cast<QWidget*>(view) : view->window();
    });
    updateButtons();
    // The page starts hidden, so the pens show wall codes until showEvent.
    showPens(false);
}

CProp3DEdit::~CProp3DEdit() = default;

void CProp3DEdit::buildToolBar() {
    using namespace edit3d;
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName("3DEditToolBar");
    // Matches the 16 x 15 images that edit3DIcon draws.
    m_toolBar->setIconSize(QSize(16, 15));
    // The page is only as tall as the sheet: the bar takes no more than its buttons.
    m_toolBar->setFixedHeight(kButtonHeight);
    m_toolBar->layout()->setContentsMargins(0, 0, 0, 0);
    auto* difficulty = new QActionGroup(this);
    auto* editMode = new QActionGroup(this);
    auto* floorCeiling = new QActionGroup(this);
    // Ids are visited in kToolbarLayout order, so the bar follows that array.
    for (int id : kToolbarLayout) {
        if (id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        // An id the navigation control has a button for is added as that button and never gets an
        // action in m_actions.
        if (QToolButton* button = m_navigation->levelButton(id)) {
            button->setFixedSize(kButtonWidth, kButtonHeight);
            m_toolBar->addWidget(button);
            continue;
        }
        auto* action = new QAction(edit3DIcon(id), commandTooltip(id), this);
        action->setData(id);
        // Every action is checkable. The three groups make their members mutually exclusive, and
        // ShowFloorSymbols stays a lone toggle.
        action->setCheckable(true);
        if (id == Difficulty1 || id == Difficulty3 || id == Difficulty4)
            difficulty->addAction(action);
        else if (id == EditWalls || id == EditObjects || id == EditFloors || id == EditFloorCeiling)
            editMode->addAction(action);
        else if (id != ShowFloorSymbols)
            floorCeiling->addAction(action);
        // The id is captured by value, so each action runs its own command.
        connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
        m_actions.insert(id, action);
        m_toolBar->addAction(action);
        if (QWidget* button = m_toolBar->widgetForAction(action))
            button->setFixedSize(kButtonWidth, kButtonHeight);
    }
    // The initial checks; the constructor checks the edit mode later.
    m_actions[Difficulty4]->setChecked(true);
    m_actions[NoFloorCeiling]->setChecked(true);
}

QWidget* CProp3DEdit::buildControls() {
    using namespace edit3d;
    auto* controls = new QWidget(this);
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_miniMap, 0, Qt::AlignTop);

    auto* options = new QVBoxLayout;
    options->setSpacing(0);
    const struct {
        int id;
        const char* text;
        const char* tooltip;
        bool checked;
    } boxes[] = {
        {ClipMoves, "Clip moves", "Don't walk through walls", true},
        {LockDoors, "Lock door editing", "Don't change doors", true},
        {LockPushwalls, "Lock pushwall editing", "Only change texture for pushwalls", true},
        {HideDirectionMarks, "Hide direction marks", "", false},
    };
    for (const auto& box : boxes) {
        auto* check = new QCheckBox(box.text, controls);
        // Object names come from the ids: Clip moves becomes "check1123".
        check->setObjectName(QString("check%1").arg(box.id));
        check->setToolTip(box.tooltip);
        // The box is checked before toggled is connected, so these starting values run no command.
        check->setChecked(box.checked);
        // NoFocus keeps the keyboard on the 3D view, which takes the arrow keys.
        check->setFocusPolicy(Qt::NoFocus);
        const int id = box.id;
        // runCommand reads the box's state itself through m_checks.
        connect(check, &QCheckBox::toggled, this, [this, id] { runCommand(id); });
        m_checks.insert(id, check);
        options->addWidget(check);
    }
    options->addSpacing(2);
    const struct {
        int id;
        const char* text;
    } buttons[] = {{SelectTexture, "Select Texture"},
                   {SelectObject, "Select Object"},
                   {SelectFloorCeiling, "Select Floor/Ceiling"}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(b.text, controls);
        button->setObjectName(QString("button%1").arg(b.id));
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedHeight(22);
        const int id = b.id;
        connect(button, &QPushButton::clicked, this, [this, id] { runCommand(id); });
        m_buttons.insert(id, button);
        options->addWidget(button);
    }
    options->addStretch(1);
    row->addLayout(options);

    auto* pens = new QGridLayout;
    pens->setSpacing(2);
    m_penCaption = new QLabel(controls);
    m_penCaption->setObjectName("penCaption");
    // Both pictures show the document's pens; showPens decides whether as wall codes or as
    // textures.
    m_leftPen = new CWallTextureCtrl(m_doc, controls);
    m_leftPen->setObjectName("leftPenPicture");
    m_leftPen->setToolTip("Left pen");
    m_rightPen = new CWallTextureCtrl(m_doc, controls);
    m_rightPen->setObjectName("rightPenPicture");
    m_rightPen->setToolTip("Right pen");
    pens->addWidget(m_penCaption, 0, 0, 1, 2);
    pens->addWidget(m_leftPen, 1, 0);
    pens->addWidget(m_rightPen, 1, 1);
    // The empty row 2 takes any extra height, so the caption and pens stay at the top.
    pens->setRowStretch(2, 1);
    row->addLayout(pens);

    auto* help = new QLabel(controls);
    help->setObjectName("help");
    help->setText("Keyboard usage:\n"
                  "Arrows - Move and turn\n"
                  "Shift - Run\n"
                  "Alt or Ctrl - Strafe\n"
                  "Mouse usage:\n"
                  "  Left button - Use left pen\n"
                  "Right button - Use right pen\n"
                  "Middle button - Rubber");
    help->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The help text takes the remaining width.
    row->addWidget(help, 1);
    return controls;
}

void CProp3DEdit::runCommand(int id) {
    using namespace edit3d;
    ViewState& state = m_view->state();
    switch (id) {
    case Difficulty1:
    case Difficulty3:
    case Difficulty4:
        // Checking here as well covers calls that do not come from the action's own click.
        m_actions[id]->setChecked(true);
        // The view is rebuilt only on a real change, for example from 4 to 1.
        if (state.difficulty != difficultyOf(id)) {
            state.difficulty = difficultyOf(id);
            m_view->rebuild();
        }
        break;
    case EditWalls:
        setEditMode(ViewEditMode::Walls);
        break;
    case EditObjects:
        setEditMode(ViewEditMode::Objects);
        break;
    case EditFloors:
        setEditMode(ViewEditMode::Floors);
        break;
    case EditFloorCeiling:
        // Does nothing while the button is disabled, however runCommand was reached.
        if (m_actions[id]->isEnabled())
            setEditMode(ViewEditMode::FloorCeilingTextures);
        break;
    case NoFloorCeiling:
    case FloorCeilingColours:
    case SingleTextures:
    case PlaneTextures:
        // chooseFloorCeilingMode decides from the requested mode, the current one, whether maps
        // are loaded and whether the third plane is on, and it gets the document's prompter.
        // setFloorCeiling applies whatever it returns, even the current mode, which re-checks the
        // matching button.
        setFloorCeiling(chooseFloorCeilingMode(floorCeilingModeOf(id), state.floorCeiling,
                                               m_doc.state.loaded(DataKind::Maps),
                                               m_doc.maps.thirdPlaneEnabled(), m_doc.prompter()));
        break;
    case ShowFloorSymbols: {
        QAction* action = m_actions[id];
        // Without maps the toggle is forced off before the view reads it.
        if (!m_doc.state.loaded(DataKind::Maps))
            action->setChecked(false);
        m_view->setShowFloorSymbols(action->isChecked());
        break;
    }
    case ClipMoves:
        state.clipMoves = m_checks[id]->isChecked();
        break;
    case LockDoors:
        state.lockDoors = m_checks[id]->isChecked();
        break;
    case LockPushwalls:
        state.lockPushwalls = m_checks[id]->isChecked();
        break;
    case HideDirectionMarks:
        state.hideDirectionMarks = m_checks[id]->isChecked();
        // Only this box asks for a new frame; the other three only set state.
        m_view->render();
        break;
    case SelectTexture:
        m_tileWindows.toggleTextures();
        break;
    case SelectObject:
        m_tileWindows.toggleSprites();
        break;
    case SelectFloorCeiling:
        // Colours mode toggles the colour window. A texture mode toggles the floor/ceiling window
        // only if textures are available, and with no floor/ceiling nothing opens.
        if (state.floorCeiling == FloorCeilingMode::Colours)
            m_tileWindows.toggleColors();
        else if (state.floorCeiling != FloorCeilingMode::None && m_tileWindows.texturesAvailable())
            m_tileWindows.toggleFloorCeiling();
        break;
    default:
        // Ids not handled here return before focus is changed.
        return;
    }
    // After every handled command the focus goes back to the view, so the keys keep steering it.
    m_view->setFocus(Qt::OtherFocusReason);
}

void CProp3DEdit::setEditMode(ViewEditMode mode) {
    ViewState& state = m_view->state();
    state.editMode = mode;
    // Checks the button even when the change comes from the document and not from the tool bar.
    m_actions[editModeCommand(mode)]->setChecked(true);
    switch (mode) {
    case ViewEditMode::Walls:
        m_doc.setEditMode(MapEditMode::Walls);
        break;
    case ViewEditMode::Objects:
        m_doc.setEditMode(MapEditMode::Objects);
        break;
    case ViewEditMode::Floors:
        m_doc.setEditMode(MapEditMode::Floors);
        break;
    // Floor/ceiling textures have no map mode, so the document keeps the mode it has.
    case ViewEditMode::FloorCeilingTextures:
        break;
    }
    // Recording the document's mode here keeps followDocumentEditMode from applying this same
    // change again.
    m_documentEditMode = m_doc.editMode;
    // What lies under the mouse is highlighted by the mode.
    clearHover(state);
    // The pen pictures switch between wall codes and floor/ceiling textures with the mode.
    showPens(isVisible());
    m_view->render();
}

void CProp3DEdit::followDocumentEditMode() {
    // A pens change with an unchanged document mode stops here, so it does not pull the view out
    // of a mode such as FloorCeilingTextures.
    if (m_doc.editMode == m_documentEditMode)
        return;
    m_documentEditMode = m_doc.editMode;
    // Any document mode other than Objects or Floors maps to Walls.
    setEditMode(m_doc.editMode == MapEditMode::Objects  ? ViewEditMode::Objects
                : m_doc.editMode == MapEditMode::Floors ? ViewEditMode::Floors
                                                        : ViewEditMode::Walls);
}

void CProp3DEdit::setFloorCeiling(FloorCeilingMode mode) {
    using namespace edit3d;
    ViewState& state = m_view->state();
    state.floorCeiling = mode;
    // The tile windows are told the mode before the buttons and windows are updated.
    m_tileWindows.setFloorCeilingMode(mode);
    // The mode indexes kFloorCeilingCommands, so Colours checks the FloorCeilingColours button.
    m_actions[floorCeilingCommand(mode)]->setChecked(true);
    // Windows that the new mode has no use for are hidden; the ones it uses are not opened.
    switch (mode) {
    case FloorCeilingMode::None:
        m_tileWindows.hideColors();
        m_tileWindows.hideFloorCeiling();
        break;
    case FloorCeilingMode::Colours:
        m_tileWindows.hideFloorCeiling();
        break;
    case FloorCeilingMode::SingleTextures:
    case FloorCeilingMode::PlaneTextures:
        m_tileWindows.hideColors();
        break;
    }
    // The buttons are updated before the fallback below, because whether EditFloorCeiling is
    // enabled depends on the new mode.
    updateButtons();
    // Switching floor and ceiling off drops the floor/ceiling edit mode back to walls.
    if (mode == FloorCeilingMode::None && state.editMode == ViewEditMode::FloorCeilingTextures)
        setEditMode(ViewEditMode::Walls);
    m_view->render();
}

void CProp3DEdit::updateButtons() {
    using namespace edit3d;
    const FloorCeilingButtons floorCeiling =
        floorCeilingButtons(m_view->state().floorCeiling, m_tileWindows.texturesAvailable());
    m_actions[EditFloorCeiling]->setEnabled(floorCeiling.editTextures);
    m_buttons[SelectFloorCeiling]->setEnabled(floorCeiling.selectFloorCeiling);
    // SelectTexture and SelectObject depend only on what the tile windows have available.
    m_buttons[SelectTexture]->setEnabled(m_tileWindows.texturesAvailable());
    m_buttons[SelectObject]->setEnabled(m_tileWindows.spritesAvailable());
}

void CProp3DEdit::showPens(bool active) {
    // In floor/ceiling mode the wall pens are floor and ceiling textures (their low byte).
    const bool textures = active && m_view->state().editMode == ViewEditMode::FloorCeilingTextures;
    // Example: in texture mode a pen with wall code 0x0123 shows texture 0x23; while the page is
    // hidden, wall codes are always shown.
    m_penCaption->setText(textures ? "Floor/Ceiling textures" : "Walls");
    for (bool left : {true, false}) {
        CWallTextureCtrl* picture = penPicture(left);
        const uint16_t code = m_doc.pen(left).wall;
        if (textures)
            picture->setTexture(code & 0xFF);
        else
            picture->setWallCode(code);
    }
}

void CProp3DEdit::gotoCell(int x, int y) {
    m_view->gotoCell(x, y);
}

void CProp3DEdit::waitForPlayerStart() {
    // Only sets the flag; the view acts on it.
    m_view->state().waitingForStart = true;
}

void CProp3DEdit::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The pens are shown before the view is activated; hideEvent reverses this order.
    showPens(true);
    m_view->activate();
}

void CProp3DEdit::hideEvent(QHideEvent* event) {
    // The view is deactivated before the base handler runs.
    m_view->deactivate();
    showPens(false);
    QWidget::hideEvent(event);
}
