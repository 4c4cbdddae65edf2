/*
 * Creates the MapEdit level controls as children of the owner and forwards their clicks as
 * signals. The Prev, Goto and Next Level buttons emit commandTriggered with their command id. Add
 * and Delete Map and the four popup menu entries each emit a signal of their own. The name and
 * number labels are written and read through setMapName, setMapNumber and their getters.
 */
#include "level/map_navigation.h"

#include "app/commands.h"
#include "level/map_edit_commands.h"
#include "level/map_edit_icons.h"

#include <QLabel>
#include <QMenu>
#include <QToolButton>

CMapNavigation::CMapNavigation(QWidget* owner) : QObject(owner) {
    // A nonzero id gives an auto-raised icon button. Id 0 gives a plain text button labelled with
    // its name, which is how Add and Delete Map are made.
    auto button = [owner](const QString& name, const QString& tooltip, int id) {
        auto* b = new QToolButton(owner);
        b->setObjectName(name);
        b->setToolTip(tooltip);
        if (id) {
            b->setIcon(mapEditIcon(id));
            b->setAutoRaise(true);
        } else {
            b->setText(name);
        }
        return b;
    };
    m_prev = button("Prev Level", "Prev Level", mapedit::PrevLevel);
    m_goto = button("Goto Level", "Goto Level", mapedit::GotoLevel);
    m_next = button("Next Level", "Next Level", mapedit::NextLevel);
    m_insert = button("Add Map", "Add Levelmap", 0);
    m_delete = button("Delete Map", "Delete Levelmap", 0);
    m_importExport = button("Import/Export Map", "Import/Export Map", mapedit::ImportExportMap);
    // InstantPopup opens the menu on any click, so the button itself triggers nothing; only the
    // menu entries act.
    m_importExport->setPopupMode(QToolButton::InstantPopup);
    m_importExportMenu = new QMenu(m_importExport);
    m_importExportMenu->addAction("Import Map", this, &CMapNavigation::importMapRequested);
    m_importExportMenu->addAction("Export Map", this, &CMapNavigation::exportMapRequested);
    m_importExportMenu->addAction("Make Wall TestMap", this, &CMapNavigation::wallTestMapRequested);
    m_importExportMenu->addAction("Make Object TestMap", this,
                                  &CMapNavigation::objectTestMapRequested);
    m_importExport->setMenu(m_importExportMenu);
    m_name = new QLabel(owner);
    m_name->setObjectName("static1026");
    m_number = new QLabel(owner);
    m_number->setObjectName("static1027");
    m_number->setToolTip("Map-Number/Total Maps");

    connect(m_prev, &QToolButton::clicked, this,
            [this] { emit commandTriggered(command::PrevLevel); });
    connect(m_next, &QToolButton::clicked, this,
            [this] { emit commandTriggered(command::NextLevel); });
    connect(m_goto, &QToolButton::clicked, this,
            [this] { emit commandTriggered(command::GotoLevel); });
    connect(m_insert, &QToolButton::clicked, this, &CMapNavigation::insertMapRequested);
    connect(m_delete, &QToolButton::clicked, this, &CMapNavigation::deleteMapRequested);

    // Every button except Add Map starts disabled.
    for (QToolButton* b : {m_prev, m_next, m_goto, m_delete, m_importExport})
        b->setEnabled(false);
}

// Lets a tool bar built from a list of command ids place the three level buttons by their ids.
QToolButton* CMapNavigation::levelButton(int commandId) const {
    switch (commandId) {
    case command::PrevLevel:
        return m_prev;
    case command::GotoLevel:
        return m_goto;
    case command::NextLevel:
        return m_next;
    default:
        return nullptr;
    }
}

void CMapNavigation::setMapName(const QString& name) {
    m_name->setText(name);
}
void CMapNavigation::setMapNumber(const QString& text) {
    m_number->setText(text);
}
QString CMapNavigation::mapName() const {
    return m_name->text();
}
QString CMapNavigation::mapNumber() const {
    return m_number->text();
}
