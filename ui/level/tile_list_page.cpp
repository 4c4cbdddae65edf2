/*
 * A page holding one code list of a fixed kind with a caption. Clicks become document picks of
 * that kind, and the list is refilled whenever the vocabulary or symbols change.
 */
#include "level/tile_list_page.h"

#include "document/document.h"

#include <QLabel>
#include <QVBoxLayout>

CTileListPage::CTileListPage(Document& document, CTileCodeListView::Kind kind, QWidget* parent)
    : QWidget(parent), m_doc(document), m_kind(kind) {
    using Kind = CTileCodeListView::Kind;
    m_list = new CTileCodeListView(this);
    m_list->setObjectName("tileList");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(new QLabel(kind == Kind::Walls     ? "Choose your Wall here...."
                                 : kind == Kind::Objects ? "Choose your Object here...."
                                                         : "Choose your Floor here....",
                                 this));
    connect(m_list, &CTileCodeListView::codeClicked, this, [this](uint16_t code, bool left) {
        // Pick kinds: 1 wall, 2 object, 3 floor.
        switch (m_kind) {
        case CTileCodeListView::Kind::Walls:
            m_doc.pick({1, 0, 0, code}, left);
            break;
        case CTileCodeListView::Kind::Objects:
            m_doc.pick({2, 0, code, 0}, left);
            break;
        case CTileCodeListView::Kind::Floors:
            m_doc.pick({3, 0, 0, code}, left);
            break;
        }
    });
    m_connections.connect(m_doc.vocabularyChanged, [this] { refill(); });
    m_connections.connect(m_doc.symbolsChanged, [this] { refill(); });
    // Fills once now, since the connections only cover later changes.
    refill();
}

void CTileListPage::refill() {
    m_list->fill(m_kind, m_doc.vocabulary, m_doc.symbols);
}
