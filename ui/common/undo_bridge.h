#pragma once
// Shows a core UndoHistory in Qt: a list model for a history view (the state before the first
// step, then one row per step by name), a view in which a click goes to that state, and Undo and
// Redo actions whose text and enabling follow the history. Edits stay core commands; these only
// read the history and call undo(), redo() and setIndex().

#include <QAbstractListModel>
#include <QListView>

#include <functional>

class QAction;
class QEvent;
class UndoHistory;

class CUndoHistoryModel : public QAbstractListModel {
    Q_OBJECT
public:
    // emptyText names row 0, the state before the first step.
    CUndoHistoryModel(UndoHistory& history, QString emptyText = tr("<empty>"),
                      QObject* parent = nullptr);
    ~CUndoHistoryModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    UndoHistory& history() { return m_history; }
    // The row of the current state: the number of applied steps.
    QModelIndex currentIndex() const;

signals:
    void currentIndexChanged(const QModelIndex& index);

private:
    UndoHistory& m_history;
    QString m_emptyText;
    size_t m_connection = 0;
};

class CUndoHistoryView : public QListView {
    Q_OBJECT
public:
    explicit CUndoHistoryView(UndoHistory& history, QWidget* parent = nullptr);
    CUndoHistoryModel* historyModel() const { return m_model; }

private:
    void followHistory();
    CUndoHistoryModel* m_model;
};

// "Undo <name>" / "Redo <name>", enabled while there is something to undo or redo. The shortcut
// (Ctrl+Z; Ctrl+Y and Ctrl+Shift+Z) works while the parent widget or one of its children has
// the focus; its keys are named in the tooltip. `beforeStep`, when given, runs before the history
// moves (a page ends a stroke or a drag in progress there).
QAction* makeUndoAction(UndoHistory& history, QWidget* parent,
                        std::function<void()> beforeStep = {});
QAction* makeRedoAction(UndoHistory& history, QWidget* parent,
                        std::function<void()> beforeStep = {});
// For the event() of a page with a history of its own: Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z inside
// the page trigger its actions instead of walking the main window's map history. True when the
// event was one of those keys.
bool takeHistoryKey(QEvent* event, QAction* undo, QAction* redo);
