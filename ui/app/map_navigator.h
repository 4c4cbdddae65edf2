#pragma once
// Keeps the MapEdit page's level controls in step with the document (name, "Map n/m", which
// buttons work) and runs them: Prev, Next, Goto Level, Insert, Delete, Import and Export Map,
// and undo and redo of the map history.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class CMapNavigation;
class Document;
class QWidget;

class CMapNavigator : public QObject {
    Q_OBJECT
public:
    // chooseFile answers the Import and Export Map dialogs (empty: cancelled).
    using FileQuestion = std::function<QString(bool importing)>;
    CMapNavigator(Document& document, CMapNavigation& controls, QWidget* dialogParent,
                  FileQuestion chooseFile);

    // Selects map n for the map editor and the 3D view; out of range: message, no change.
    void SetCurrentMap(int n);
    void previous();
    void next();
    void askGotoLevel();
    // The level number typed into Goto Level, as the dialog's OK does.
    void gotoLevel(const QString& levelText);

    void insertMap();
    void deleteMap();
    void ImportMap(const QString& path);
    void ExportMap(const QString& path);

    void undo();
    void redo();

    // Shows the current map and the button states again.
    void refresh();
    // Another page's Prev, Goto and Next Level and "Map n/m", run and kept in step as well.
    void follow(CMapNavigation* controls);

private:
    void show(CMapNavigation& controls);

    Document& m_doc;
    CMapNavigation& m_controls;
    QList<QPointer<CMapNavigation>> m_followers;
    QWidget* m_dialogParent;
    FileQuestion m_chooseFile;
};
