/*
 * Fills a list with the codes of one kind from the vocabulary, storing each code in its item's
 * user data, and reports left and right clicks on items as codes.
 */
#include "level/tile_code_list_view.h"

#include "level/level_pictures.h"

#include <QMouseEvent>
#include <QPixmap>

CTileCodeListView::CTileCodeListView(QWidget* parent) : QListWidget(parent) {
    setIconSize(QSize(14, 14));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void CTileCodeListView::fill(Kind kind, const TileVocabulary& vocabulary,
                             const SymbolImage& symbols) {
    m_kind = kind;
    const TileCodeList& codes = kind == Kind::Walls     ? vocabulary.wallCodes
                                : kind == Kind::Objects ? vocabulary.objectCodes
                                                        : vocabulary.floorCodes;
    // Updates are off while the list is rebuilt, so it repaints once instead of once per item.
    setUpdatesEnabled(false);
    clear();
    // Stops at the list end marker or after kMaxTileListEntries, whichever comes first.
    for (size_t i = 0; i < kMaxTileListEntries && codes[i] != kTileListEnd; ++i) {
        const uint16_t code = uint16_t(codes[i]);
        // Floors use the wall names.
        const std::string name = kind == Kind::Objects ? vocabulary.labelledObjectName(code)
                                                       : vocabulary.labelledWallName(code);
        auto* item = new QListWidgetItem(QString::fromStdString(name).trimmed(), this);
        item->setData(Qt::UserRole, int(code));
        // Only the first kPictureStrip items get an icon; later ones show just their name.
        if (i < size_t(kPictureStrip)) {
            const int symbol =
                kind == Kind::Objects ? objectSymbolIndex(code) : wallSymbolIndex(code);
            item->setIcon(QPixmap::fromImage(symbolPicture(symbols, symbol).scaled(14, 14)));
        }
    }
    setUpdatesEnabled(true);
}

uint16_t CTileCodeListView::codeAt(int row) const {
    const QListWidgetItem* entry = item(row);
    // A row with no item gives 0.
    return entry ? uint16_t(entry->data(Qt::UserRole).toInt()) : 0;
}

void CTileCodeListView::mousePressEvent(QMouseEvent* event) {
    // The base handler runs first, so the clicked item is selected before its code is reported; a
    // click on empty space reports nothing.
    QListWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    if (QListWidgetItem* entry = itemAt(event->position().toPoint()))
        emit codeClicked(uint16_t(entry->data(Qt::UserRole).toInt()),
                         event->button() == Qt::LeftButton);
}
