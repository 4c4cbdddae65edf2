#pragma once
// The level controls of the MapEdit page: the level's name and "Map n/m", Prev, Goto and Next
// Level, Add and Delete Map, and the Import/Export Map popup (Import Map, Export Map, Make Wall
// TestMap, Make Object TestMap). The page places them (tool bar,
// panels); CMapNavigator keeps them in step with the document and runs them.

#include <QObject>

class QLabel;
class QMenu;
class QToolButton;
class QWidget;

class CMapNavigation : public QObject {
    Q_OBJECT
public:
    // The controls are made as children of `owner`, not yet placed.
    explicit CMapNavigation(QWidget* owner);

    QToolButton* prevButton() const { return m_prev; }
    QToolButton* nextButton() const { return m_next; }
    QToolButton* gotoButton() const { return m_goto; }
    // The button of Prev, Goto or Next Level for a tool bar; null for any other command.
    QToolButton* levelButton(int commandId) const;
    QToolButton* insertButton() const { return m_insert; }
    QToolButton* deleteButton() const { return m_delete; }
    QToolButton* importExportButton() const { return m_importExport; }
    QMenu* importExportMenu() const { return m_importExportMenu; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* numberLabel() const { return m_number; }

    void setMapName(const QString& name);
    void setMapNumber(const QString& text);
    QString mapName() const;
    QString mapNumber() const;

signals:
    void commandTriggered(int commandId);
    void insertMapRequested();
    void deleteMapRequested();
    void exportMapRequested();
    void importMapRequested();
    void wallTestMapRequested();
    void objectTestMapRequested();

private:
    QLabel* m_name;
    QLabel* m_number;
    QToolButton* m_prev;
    QToolButton* m_next;
    QToolButton* m_goto;
    QToolButton* m_insert;
    QToolButton* m_delete;
    QToolButton* m_importExport;
    QMenu* m_importExportMenu;
};
