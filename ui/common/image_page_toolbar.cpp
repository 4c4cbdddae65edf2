/*
 * Builds an image page's toolbar from a list of command ids and paints every button's 16 by 16
 * icon in code. Each action keeps its id as data and re-emits it through commandTriggered; the
 * drawing tools are checkable members of one exclusive group. m_actions maps ids to actions, which
 * the page uses to enable buttons and to tell which commands it has.
 */
#include "common/image_page_toolbar.h"

#include "app/image_commands.h"

#include <QAction>
#include <QActionGroup>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

QIcon imageCommandIcon(int id) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Antialiasing is off so the lines fall on whole pixels of the small icon.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor ink(30, 30, 30);
    p.setPen(QPen(ink, 1));
    switch (id) {
    case imagecmd::Pen:
        p.setPen(QPen(ink, 2));
        p.drawLine(3, 13, 12, 4);
        p.setPen(QPen(QColor(200, 60, 40), 2));
        p.drawLine(11, 5, 13, 3);
        break;
    case imagecmd::Pipette:
        p.setPen(QPen(ink, 2));
        p.drawLine(3, 13, 10, 6);
        p.setBrush(ink);
        p.drawEllipse(QPoint(12, 4), 2, 2);
        break;
    case imagecmd::Fill:
        p.setBrush(QColor(60, 120, 220));
        p.drawPolygon(QPolygon({QPoint(2, 8), QPoint(8, 2), QPoint(14, 8), QPoint(8, 14)}));
        break;
    case imagecmd::Line:
        p.setPen(QPen(ink, 2));
        p.drawLine(2, 14, 14, 2);
        break;
    case imagecmd::Rectangle:
        p.setBrush(QColor(60, 120, 220));
        p.drawRect(3, 4, 10, 8);
        break;
    case imagecmd::RectangleSelection:
        p.setPen(QPen(ink, 1, Qt::DashLine));
        p.drawRect(2, 3, 11, 9);
        break;
    case imagecmd::Magnifier:
        p.setPen(QPen(ink, 2));
        p.drawEllipse(QPoint(6, 6), 4, 4);
        p.drawLine(9, 9, 14, 14);
        break;
    case imagecmd::Cut:
        p.drawLine(4, 2, 11, 11);
        p.drawLine(11, 2, 4, 11);
        p.drawEllipse(QPoint(4, 13), 2, 2);
        p.drawEllipse(QPoint(11, 13), 2, 2);
        break;
    case imagecmd::Copy:
        p.setBrush(Qt::white);
        p.drawRect(2, 2, 8, 9);
        p.drawRect(6, 5, 8, 9);
        break;
    case imagecmd::Paste:
        p.setBrush(QColor(190, 150, 90));
        p.drawRect(2, 3, 10, 12);
        p.setBrush(Qt::white);
        p.drawRect(6, 6, 8, 9);
        break;
    case imagecmd::Undo:
    case imagecmd::Redo: {
        // Redo mirrors the Undo drawing: translating by 16 and scaling x by -1 sends x to 16 - x,
        // so the arrow tip at (1, 7) lands at (15, 7).
        if (id == imagecmd::Redo) {
            p.translate(16, 0);
            p.scale(-1, 1);
        }
        p.setPen(QPen(ink, 2));
        QPainterPath path;
        path.moveTo(4, 7);
        path.cubicTo(8, 3, 14, 5, 13, 12);
        p.drawPath(path);
        p.setBrush(ink);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygon({QPoint(1, 7), QPoint(7, 3), QPoint(7, 10)}));
        break;
    }
    case imagecmd::Import:
    case imagecmd::Export:
        p.setBrush(Qt::white);
        p.drawRect(1, 6, 9, 8);
        p.setPen(QPen(QColor(40, 140, 60), 2));
        // Both share the sheet from (1, 6) to (10, 14); Import's arrow ends with its head at (6,
        // 9) inside it, Export's starts there and heads out to (13, 2).
        if (id == imagecmd::Import) {
            p.drawLine(13, 2, 6, 9);
            p.drawLine(6, 9, 6, 5);
            p.drawLine(6, 9, 10, 9);
        } else {
            p.drawLine(6, 9, 13, 2);
            p.drawLine(13, 2, 9, 2);
            p.drawLine(13, 2, 13, 6);
        }
        break;
    case imagecmd::InsertTexture:
    case imagecmd::InsertSprite:
    case imagecmd::InsertGraphic:
        p.setPen(QPen(QColor(40, 140, 60), 3));
        p.drawLine(8, 2, 8, 14);
        p.drawLine(2, 8, 14, 8);
        break;
    case imagecmd::RemoveTexture:
    case imagecmd::RemoveSprite:
    case imagecmd::RemoveGraphic:
        p.setPen(QPen(QColor(200, 40, 40), 3));
        p.drawLine(2, 8, 14, 8);
        break;
    case imagecmd::DeleteCharacter:
        p.setPen(QPen(QColor(200, 40, 40), 2));
        p.drawLine(3, 3, 13, 13);
        p.drawLine(13, 3, 3, 13);
        break;
    default:
        // Any other id gets a plain square.
        p.drawRect(2, 2, 11, 11);
        break;
    }
    return QIcon(pixmap);
}

CImagePageToolbar::CImagePageToolbar(const std::vector<int>& layout, QWidget* parent)
    : QToolBar(parent), m_tools(new QActionGroup(this)) {
    setIconSize(QSize(16, 16));
    setFloatable(false);
    setMovable(false);
    m_tools->setExclusive(true);
    for (int id : layout) {
        // A 0 in the layout is a separator and gets no action.
        if (id == 0) {
            addSeparator();
            continue;
        }
        QAction* action =
            addAction(imageCommandIcon(id), QString::fromStdString(imageCommandTooltip(id)));
        // The button text is the plain tooltip; the tooltip shown is the one with the key.
        action->setToolTip(QString::fromStdString(imageCommandTooltipWithKey(id)));
        action->setData(id);
        if (drawToolOfCommand(id) >= 0) {
            action->setCheckable(true);
            m_tools->addAction(action);
        }
        connect(action, &QAction::triggered, this, [this, id] { emit commandTriggered(id); });
        // A repeated id overwrites the entry, so action() returns the last button made for it.
        m_actions[id] = action;
    }
    // Checks tool 0's button; if the layout has no button for it, no tool starts checked.
    setToolChecked(0);
}

QAction* CImagePageToolbar::action(int commandId) const {
    auto it = m_actions.find(commandId);
    // nullptr for an id the layout did not contain.
    return it == m_actions.end() ? nullptr : it->second;
}

void CImagePageToolbar::setToolChecked(int tool) {
    // The exclusive group unchecks the previous tool; a tool without a button leaves the check
    // unchanged.
    if (QAction* action = this->action(commandOfDrawTool(tool)))
        action->setChecked(true);
}
