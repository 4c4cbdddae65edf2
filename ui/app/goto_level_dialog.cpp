/*
 * Asks for a level in a single line edit of at most four characters, with OK and Cancel. levelText
 * returns the raw text, unchecked, so the caller must parse and validate it.
 */
#include "app/goto_level_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

CGotoLevelDlg::CGotoLevelDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Goto Level");
    m_level = new QLineEdit(this);
    m_level->setMaxLength(4);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow("Level :", m_level);
    layout->addRow(buttons);
}

QString CGotoLevelDlg::levelText() const {
    return m_level->text();
}
