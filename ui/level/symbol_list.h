#pragma once
// The floating symbol list ("SymbolList"): the walls, objects or floors of Lists.txt with their
// names and symbols; a click picks the code into the clicked button's pen.

#include "common/signal.h"

#include <QDialog>

class CTileCodeListView;
class Document;
class QRadioButton;

class CSymbolList : public QDialog {
    Q_OBJECT
public:
    explicit CSymbolList(Document& document, QWidget* parent = nullptr);
    CTileCodeListView* list() const { return m_list; }
    QRadioButton* kindButton(int kind) const { return m_kinds[kind]; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refill();

    Document& m_doc;
    CTileCodeListView* m_list;
    QRadioButton* m_kinds[3];
    int m_kind = 0;
    SignalConnections m_connections;
};
