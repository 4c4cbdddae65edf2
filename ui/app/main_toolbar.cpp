/*
 * Builds the vertical tool bar from kMainToolbarLayout: a zero there becomes a separator, and any
 * other id becomes an action whose trigger re-emits that id through commandTriggered. The actions
 * are kept by command id, so updateSaveButtons can enable or grey them from the document's state
 * each time a kind's changed flag or loaded state moves. Tooltip events are answered through
 * tooltipFor, which returns nothing while tooltips are off.
 */
#include "app/main_toolbar.h"

#include "app/commands.h"
#include "app/toolbar_icons.h"
#include "document/document.h"

#include <QAction>
#include <QHelpEvent>
#include <QToolTip>

CMainToolbar::CMainToolbar(Document& document, QWidget* parent)
    : QToolBar(parent), m_doc(document) {
    setOrientation(Qt::Vertical);
    setIconSize(QSize(16, 15));
    setMovable(false);
    for (int id : kMainToolbarLayout) {
        // A zero marks a separator rather than a command, so it gets no entry in m_actions.
        if (id == 0) {
            addSeparator();
            continue;
        }
        QAction* action =
            addAction(mainToolbarIcon(id), QString::fromStdString(commandTooltip(id)));
        // The id stored in the action's data is what event() reads back to find the command under
        // the mouse.
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { emit commandTriggered(id); });
        m_actions.insert(id, action);
    }
    // QHash::value gives a null pointer for an id that is not in the layout, so each id listed
    // here must also be in kMainToolbarLayout.
    for (int id : kInitiallyDisabledCommands)
        m_actions.value(id)->setEnabled(false);
    setGeometry(5, 35, sizeHint().width() + 12, 465);

    // Both signals lead to a full recount of every save button, whichever kind changed.
    m_doc.changedFlagChanged.connect([this](DataKind) { updateSaveButtons(); });
    m_doc.loadedChanged.connect([this](DataKind) { updateSaveButtons(); });
}

void CMainToolbar::updateSaveButtons() {
    const DocumentState& state = m_doc.state;
    // Save All stays greyed without Load All. After Load All it is enabled only while something is
    // unsaved.
    if (state.loadAllUsed)
        m_actions.value(command::SaveAll)->setEnabled(state.anythingUnsaved());
    else
        m_actions.value(command::SaveAll)->setEnabled(false);
    const std::pair<int, DataKind> saves[] = {{command::SaveMaps, DataKind::Maps},
                                              {command::SaveWalls, DataKind::Walls},
                                              {command::SaveSprites, DataKind::Sprites},
                                              {command::SaveSounds, DataKind::Sounds}};
    for (const auto& [id, kind] : saves)
        m_actions.value(id)->setEnabled(state.loaded(kind));
    // VGAGRAPH saving is enabled as soon as any one of graphics, fonts, tile 8s or screens is
    // loaded.
    bool anyVgaPart = false;
    for (DataKind kind : {DataKind::Graphics, DataKind::Fonts, DataKind::Tile8s, DataKind::Screens})
        anyVgaPart = anyVgaPart || state.loaded(kind);
    m_actions.value(command::SaveVgaGraph)->setEnabled(anyVgaPart);
    // Music is the only button here that needs a change rather than just a load.
    m_actions.value(command::SaveMusic)->setEnabled(state.changed(DataKind::Music));
}

void CMainToolbar::updateTooltips() {
    for (auto it = m_actions.begin(); it != m_actions.end(); ++it)
        it.value()->setToolTip(QString::fromStdString(commandTooltip(it.key())));
}

QString CMainToolbar::tooltipFor(int commandId) const {
    if (!m_doc.state.tooltipsEnabled)
        return {};
    return QString::fromStdString(tooltipForRequest(commandId, true));
}

bool CMainToolbar::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QAction* action = actionAt(help->pos());
        QString text = action ? tooltipFor(action->data().toInt()) : QString();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        // Returning true for every tooltip event keeps QToolBar's own tooltip from showing. An
        // empty text hides one that is already up.
        return true;
    }
    return QToolBar::event(event);
}
