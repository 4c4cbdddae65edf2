#pragma once
// The tool bar of an image page: the drawing tools as one check group (Pen pressed at start),
// Cut, Copy, Paste, Undo and Redo, Import and Export, and the page's own commands, each with
// its tooltip and key. The keys themselves are handled by the page (common/image_keys.h), so that
// they act where the page has the focus and nowhere else.

#include <QToolBar>

#include <map>
#include <vector>

class QActionGroup;

class CImagePageToolbar : public QToolBar {
    Q_OBJECT
public:
    // Command ids from left to right; 0 is a separator.
    explicit CImagePageToolbar(const std::vector<int>& layout, QWidget* parent = nullptr);

    QAction* action(int commandId) const;
    // Presses the button of a tool (0 Pen .. 6 Magnifying glass) without triggering it.
    void setToolChecked(int tool);

signals:
    void commandTriggered(int commandId);

private:
    std::map<int, QAction*> m_actions;
    QActionGroup* m_tools;
};

// The picture on a command's button, drawn here rather than shipped.
QIcon imageCommandIcon(int commandId);
