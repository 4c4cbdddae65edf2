/*
 * Keeps the MapEdit page's level controls, and any follower controls, in step with the document.
 * The current-map, map-edit and maps-loaded signals all lead to refresh, which rewrites the name,
 * the "Map n/m" text and the button states on every control set. The controls' insert, delete,
 * import and export requests go to the document's map commands. Moving between maps goes through
 * SetCurrentMap, which hands the index to Document::selectMap. A successful import or export
 * stamps lastFileOperationMs.
 */
#include "app/map_navigator.h"

#include "app/goto_level_dialog.h"
#include "app/status_texts.h"
#include "document/document.h"
#include "document/map_navigation_rules.h"
#include "document/map_set_commands.h"
#include "level/map_navigation.h"
#include "maps/map_exchange.h"

#include <QDateTime>
#include <QToolButton>

// The controls are the QObject parent, so the navigator is deleted together with them.
CMapNavigator::CMapNavigator(Document& document, CMapNavigation& controls, QWidget* dialogParent,
                             FileQuestion chooseFile)
    : QObject(&controls), m_doc(document), m_controls(controls), m_dialogParent(dialogParent),
      m_chooseFile(std::move(chooseFile)) {
    m_doc.currentMapChanged.connect([this](int) { refresh(); });
    m_doc.mapsEdited.connect([this] { refresh(); });
    // Of the loaded kinds, only the maps feed levelButtons, so other kinds are ignored.
    m_doc.loadedChanged.connect([this](DataKind kind) {
        if (kind == DataKind::Maps)
            refresh();
    });
    connect(&controls, &CMapNavigation::insertMapRequested, this, &CMapNavigator::insertMap);
    connect(&controls, &CMapNavigation::deleteMapRequested, this, &CMapNavigator::deleteMap);
    connect(&controls, &CMapNavigation::exportMapRequested, this, [this] {
        // false asks the export question and true the import one. An empty path means cancelled,
        // and nothing runs.
        QString path = m_chooseFile(false);
        if (!path.isEmpty())
            ExportMap(path);
    });
    connect(&controls, &CMapNavigation::importMapRequested, this, [this] {
        QString path = m_chooseFile(true);
        if (!path.isEmpty())
            ImportMap(path);
    });
}

void CMapNavigator::refresh() {
    show(m_controls);
    // A follower that has been deleted turns into a null QPointer and is skipped, but it stays in
    // the list.
    for (const QPointer<CMapNavigation>& controls : m_followers)
        if (controls)
            show(*controls);
}

void CMapNavigator::follow(CMapNavigation* controls) {
    m_followers.append(controls);
    // Its commands go where the MapEdit page's go.
    connect(controls, &CMapNavigation::commandTriggered, &m_controls,
            &CMapNavigation::commandTriggered);
    // A new follower shows the current state at once instead of waiting for the next change.
    show(*controls);
}

void CMapNavigator::show(CMapNavigation& controls) {
    const int n = m_doc.currentMap();
    const MapSet& maps = m_doc.maps;
    // Without a map at index n, for example when no maps are loaded, both texts are cleared.
    if (maps.hasMap(n)) {
        controls.setMapName(QString::fromStdString(maps.header(n).nameText()));
        controls.setMapNumber(
            QString::fromStdString(mapNumberText(unsigned(n), unsigned(maps.mapCount()))));
    } else {
        controls.setMapName({});
        controls.setMapNumber({});
    }
    // The buttons depend only on the index, the highest map index and whether maps are loaded.
    LevelButtons buttons =
        levelButtons(n, maps.highestMapIndex(), m_doc.state.loaded(DataKind::Maps));
    controls.prevButton()->setEnabled(buttons.previous);
    controls.nextButton()->setEnabled(buttons.next);
    controls.gotoButton()->setEnabled(buttons.gotoLevel);
    controls.insertButton()->setEnabled(buttons.insert);
    controls.deleteButton()->setEnabled(buttons.remove);
    controls.importExportButton()->setEnabled(buttons.importExport);
}

void CMapNavigator::SetCurrentMap(int n) {
    m_doc.selectMap(n);
}

void CMapNavigator::previous() {
    // Previous stops at 0 and next stops at highestMapIndex, so at either end the press does
    // nothing.
    if (m_doc.currentMap() > 0)
        SetCurrentMap(m_doc.currentMap() - 1);
}

void CMapNavigator::next() {
    if (m_doc.currentMap() < m_doc.maps.highestMapIndex())
        SetCurrentMap(m_doc.currentMap() + 1);
}

void CMapNavigator::askGotoLevel() {
    CGotoLevelDlg dialog(m_dialogParent);
    if (dialog.exec() == QDialog::Accepted)
        gotoLevel(dialog.levelText());
}

void CMapNavigator::gotoLevel(const QString& levelText) {
    int index = mapIndexForLevelText(levelText.toStdString(), m_doc.maps.highestMapIndex());
    // A negative index means the text names no level in range. The message is shown and the
    // current map stays.
    if (index < 0) {
        m_doc.prompter().tell("Error", "This level doesn't exist!");
        return;
    }
    SetCurrentMap(index);
}

void CMapNavigator::insertMap() {
    ::insertMap(m_doc);
}

void CMapNavigator::deleteMap() {
    ::deleteMap(m_doc);
}

void CMapNavigator::ImportMap(const QString& path) {
    // The time is stamped only when the import reports success.
    if (importMapFile(m_doc, path.toStdString()))
        m_doc.state.lastFileOperationMs = uint64_t(QDateTime::currentMSecsSinceEpoch());
}

void CMapNavigator::ExportMap(const QString& path) {
    // With no map at the current index, the export is skipped without a message.
    if (m_doc.maps.hasMap(m_doc.currentMap()) &&
        exportMap(m_doc.maps, m_doc.currentMap(), path.toStdString(), m_doc.prompter()))
        m_doc.state.lastFileOperationMs = uint64_t(QDateTime::currentMSecsSinceEpoch());
}

void CMapNavigator::undo() {
    m_doc.mapHistory.undo();
}

void CMapNavigator::redo() {
    m_doc.mapHistory.redo();
}
