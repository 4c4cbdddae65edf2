/*
 * Connects a core undo history to Qt widgets. The model subscribes to the history's changed
 * signal, resets itself on each change and reports the new current row. The view selects and
 * scrolls to that row, and moves the history when a row is clicked. Each undo or redo action keeps
 * its own subscription, refreshed on every change and dropped when the action is destroyed.
 * takeHistoryKey routes the standard keys to a page's own actions.
 */
#include "common/undo_bridge.h"

#include "undo/undo_history.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPointer>

CUndoHistoryModel::CUndoHistoryModel(UndoHistory& history, QString emptyText, QObject* parent)
    : QAbstractListModel(parent), m_history(history), m_emptyText(std::move(emptyText)) {
    // The subscription id is kept so the destructor can disconnect; otherwise a later change would
    // call into a destroyed model.
    m_connection = m_history.changed.connect([this] {
        // Steps come and go at the end and the index moves; a reset is cheap for a list this size.
        beginResetModel();
        endResetModel();
        emit currentIndexChanged(currentIndex());
    });
}

CUndoHistoryModel::~CUndoHistoryModel() {
    m_history.changed.disconnect(m_connection);
}

int CUndoHistoryModel::rowCount(const QModelIndex& parent) const {
    // There is one row more than the step count, because row 0 is the state before any step and
    // row n is the state after n steps: 3 steps give rows 0 to 3.
    return parent.isValid() ? 0 : int(m_history.count()) + 1;
}

QVariant CUndoHistoryModel::data(const QModelIndex& index, int role) const {
    // The bound is inclusive because of the extra row 0, so the last row is the step count itself.
    if (!index.isValid() || index.row() > int(m_history.count()))
        return {};
    const size_t row = size_t(index.row());
    if (role == Qt::DisplayRole)
        return row == 0 ? m_emptyText : QString::fromStdString(m_history.step(row - 1).name());
    if (role == Qt::FontRole && m_history.cleanIndex() && *m_history.cleanIndex() == row) {
        // The saved state stands out, as in Qt's own undo view.
        QFont font;
        font.setBold(true);
        return font;
    }
    if (role == Qt::ForegroundRole && row > m_history.index())
        return QColor(Qt::gray); // undone steps, which a redo would apply again
    return {};
}

QModelIndex CUndoHistoryModel::currentIndex() const {
    return index(int(m_history.index()));
}

CUndoHistoryView::CUndoHistoryView(UndoHistory& history, QWidget* parent)
    : QListView(parent), m_model(new CUndoHistoryModel(history, tr("<empty>"), this)) {
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_model, &CUndoHistoryModel::currentIndexChanged, this,
            &CUndoHistoryView::followHistory);
    // Clicking row n sets the history index to n, undoing or redoing steps until exactly n are
    // applied.
    connect(this, &QListView::clicked, this, [this](const QModelIndex& row) {
        if (row.isValid())
            m_model->history().setIndex(size_t(row.row()));
    });
    // Selects the current row right away, before the history has signalled any change.
    followHistory();
}

void CUndoHistoryView::followHistory() {
    const QModelIndex current = m_model->currentIndex();
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
    scrollTo(current);
}

namespace {

QAction* makeHistoryAction(UndoHistory& history, QWidget* parent, bool undo,
                           std::function<void()> beforeStep) {
    auto* action = new QAction(parent);
    // The keys work only while the focus is inside the parent, so pages that each have their own
    // history can use the same keys.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    if (undo)
        action->setShortcut(QKeySequence::Undo);
    else
        action->setShortcuts(
            {QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
    parent->addAction(action);
    const QString verb = undo ? QObject::tr("Undo") : QObject::tr("Redo");
    const QString keys = action->shortcut().toString(QKeySequence::NativeText);
    // The QPointer turns the update into a no-op if a change arrives once the action is already
    // gone.
    QPointer<QAction> guard(action);
    auto follow = [guard, &history, undo, verb, keys] {
        if (!guard)
            return;
        const std::string name = undo ? history.undoName() : history.redoName();
        guard->setEnabled(undo ? history.canUndo() : history.canRedo());
        // For example, an undo name of "Color" gives "Undo Color", while an empty name leaves just
        // the verb.
        guard->setText(name.empty() ? verb : verb + ' ' + QString::fromStdString(name));
        guard->setToolTip(guard->text() + QStringLiteral(" (") + keys + ')');
    };
    const size_t connection = history.changed.connect(follow);
    QObject::connect(action, &QObject::destroyed,
                     [&history, connection] { history.changed.disconnect(connection); });
    // beforeStep runs first and may itself add a step, so the check on whether to undo or redo
    // comes after it.
    QObject::connect(action, &QAction::triggered, [&history, undo, beforeStep] {
        if (beforeStep)
            beforeStep();
        if (undo ? history.canUndo() : history.canRedo())
            undo ? history.undo() : history.redo();
    });
    // Sets the text, tooltip and enabling to the current history before any change is signalled.
    follow();
    return action;
}

} // namespace

QAction* makeUndoAction(UndoHistory& history, QWidget* parent, std::function<void()> beforeStep) {
    return makeHistoryAction(history, parent, true, std::move(beforeStep));
}

QAction* makeRedoAction(UndoHistory& history, QWidget* parent, std::function<void()> beforeStep) {
    return makeHistoryAction(history, parent, false, std::move(beforeStep));
}

bool takeHistoryKey(QEvent* event, QAction* undo, QAction* redo) {
    // Both events are handled. Accepting ShortcutOverride keeps the key from being taken as a
    // shortcut elsewhere, and the action fires only on the KeyPress that follows, so it fires once
    // per key.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool isUndo = key->matches(QKeySequence::Undo);
    // Ctrl+Y is compared on its own because the platform's Redo sequence need not include it.
    if (!isUndo && !key->matches(QKeySequence::Redo) &&
        key->keyCombination() != QKeyCombination(Qt::ControlModifier, Qt::Key_Y))
        return false;
    event->accept();
    if (event->type() == QEvent::KeyPress)
        (isUndo ? undo : redo)->trigger();
    return true;
}
