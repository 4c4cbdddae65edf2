#pragma once
// The Walls, Objects and Floors pages: the codes of Lists.txt with names and symbols, and a
// caption under the list. A left or right click makes a code that button's wall, object or
// floor and switches the map editor to editing that.

#include "common/signal.h"
#include "level/tile_code_list_view.h"

#include <QWidget>

class Document;

class CTileListPage : public QWidget {
    Q_OBJECT
public:
    CTileListPage(Document& document, CTileCodeListView::Kind kind, QWidget* parent = nullptr);
    CTileCodeListView* list() const { return m_list; }

private:
    void refill();

    Document& m_doc;
    CTileCodeListView::Kind m_kind;
    CTileCodeListView* m_list;
    SignalConnections m_connections;
};
