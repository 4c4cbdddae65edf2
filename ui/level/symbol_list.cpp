/*
 * A tool window that lists walls, objects or floors, chosen by three radio buttons. The checked
 * button sets m_kind, which drives both the list fill and the kind of each pick.
 */
#include "level/symbol_list.h"

#include "document/document.h"
#include "level/tile_code_list_view.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

CSymbolList::CSymbolList(Document& document, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_doc(document) {
    setObjectName("SymbolList");
    setWindowTitle("Symbols");
    resize(260, 400);
    m_list = new CTileCodeListView(this);
    auto* kinds = new QHBoxLayout;
    const char* names[3] = {"Walls", "Objects", "Floors"};
    for (int i = 0; i < 3; ++i) {
        m_kinds[i] = new QRadioButton(names[i], this);
        kinds->addWidget(m_kinds[i]);
        // Only the button being checked acts; the button being unchecked also fires toggled, with
        // false.
        connect(m_kinds[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) {
                m_kind = i;
                refill();
            }
        });
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_list, 1);
    layout->addLayout(kinds);
    // Checking Walls after the connections exist fires the first refill, so the list is filled
    // from the constructor.
    m_kinds[0]->setChecked(true);
    connect(m_list, &CTileCodeListView::codeClicked, this, [this](uint16_t code, bool left) {
        // Pick kinds 1 wall, 2 object, 3 floor.
        const uint16_t kind = uint16_t(m_kind + 1);
        // Objects carry the code in the third field, walls and floors in the fourth: in Floors
        // mode m_kind is 2, giving {3, 0, 0, code}.
        m_doc.pick({kind, 0, m_kind == 1 ? code : uint16_t(0), m_kind == 1 ? uint16_t(0) : code},
                   left);
    });
    m_connections.connect(m_doc.vocabularyChanged, [this] { refill(); });
    m_connections.connect(m_doc.symbolsChanged, [this] { refill(); });
}

void CSymbolList::refill() {
    m_list->fill(CTileCodeListView::Kind(m_kind), m_doc.vocabulary, m_doc.symbols);
}

void CSymbolList::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    emit closed();
}
