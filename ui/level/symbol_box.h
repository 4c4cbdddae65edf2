#pragma once
// A floating box of all symbols beside the map ("SymbolBox"): horizontal or vertical. Picking a
// symbol makes it the wall (symbols below 512) or the object of the clicked button.

#include <QDialog>

class CSymbolPickCtrl;
class Document;

class CSymbolBox : public QDialog {
    Q_OBJECT
public:
    CSymbolBox(Document& document, bool vertical, QWidget* parent = nullptr);
    CSymbolPickCtrl* picker() const { return m_picker; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CSymbolPickCtrl* m_picker;
};
