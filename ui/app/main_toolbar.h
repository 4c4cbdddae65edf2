#pragma once
// The main window's vertical tool bar of load and save commands. It enables its save buttons
// from the document: a kind that is loaded can be saved, and Save All works after Load All while
// anything is unsaved.

#include <QHash>
#include <QToolBar>

class Document;
class QAction;

class CMainToolbar : public QToolBar {
    Q_OBJECT
public:
    CMainToolbar(Document& document, QWidget* parent);

    QAction* action(int commandId) const { return m_actions.value(commandId); }
    // The text a tooltip request gets: nothing while tooltips are off.
    QString tooltipFor(int commandId) const;
    void updateTooltips();
    void updateSaveButtons();

signals:
    void commandTriggered(int commandId);

protected:
    bool event(QEvent* event) override;

private:
    Document& m_doc;
    QHash<int, QAction*> m_actions;
};
