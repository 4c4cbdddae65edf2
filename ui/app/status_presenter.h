#pragma once
// Fills the status panel from the document: the names, symbols and pictures of the codes on the
// two mouse buttons, and the position and codes under the cursor.

#include "app/app_messages.h"
#include "common/signal.h"

class CStatusPanel;
class Document;

class CStatusPresenter {
public:
    CStatusPresenter(Document& document, CStatusPanel& panel);

    void showCursor(const CellReport& cell);
    void showPens();

private:
    Document& m_doc;
    CStatusPanel& m_panel;
    SignalConnections m_connections;
};
