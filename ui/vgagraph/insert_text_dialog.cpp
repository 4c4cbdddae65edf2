/*
 * An OK/Cancel dialog holding one line edit, whose contents text() returns.
 */
#include "vgagraph/insert_text_dialog.h"

#include "vgagraph/text_screen.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>

CInsertTextDlg::CInsertTextDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Insert Text");
    m_edit = new QLineEdit(this);
    // The edit cuts off longer input itself, so text() never exceeds kScreenColumns characters.
    m_edit->setMaxLength(kScreenColumns);
    m_edit->setMinimumWidth(400);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
}

QString CInsertTextDlg::text() const {
    return m_edit->text();
}
