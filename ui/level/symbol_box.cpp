/*
 * Wraps a horizontal or vertical symbol picker in a tool window and turns each pick into a
 * document pick.
 */
#include "level/symbol_box.h"

#include "document/document.h"
#include "level/symbol_editor.h"
#include "level/symbol_pick_ctrl.h"

#include <QCloseEvent>
#include <QVBoxLayout>

CSymbolBox::CSymbolBox(Document& document, bool vertical, QWidget* parent)
    : QDialog(parent, Qt::Tool) {
    setObjectName(vertical ? "SymbolBoxVertical" : "SymbolBoxHorizontal");
    setWindowTitle("Symbols");
    m_picker =
        vertical ? new CSymbolPickVertCtrl(document, this) : new CSymbolPickCtrl(document, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_picker);
    // The dialog takes the picker's fixed size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The lambda holds the document by reference, so the document must outlive the box.
    connect(m_picker, &CSymbolPickCtrl::symbolPicked, this,
            [&document](int symbol, bool left) { document.pick(symbolPickReport(symbol), left); });
}

void CSymbolBox::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    emit closed();
}
