/*
 * Asks for a new palette's name and where its colours come from. Each of the three source buttons
 * ends the dialog with CopyCurrent plus its position, so exec() returns 100, 101 or 102, while
 * Cancel rejects. The source buttons are enabled only while the name is not empty.
 */
#include "customize/new_palette_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CNewPaletteDlg::CNewPaletteDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("New palette...");
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Palette name:", this), 0, 0);
    m_name = new QLineEdit(this);
    m_name->setObjectName("PaletteName");
    layout->addWidget(m_name, 0, 1);
    const char* captions[3] = {"Copy current palette", "Rip palette from clipboard",
                               "Import palette"};
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new QPushButton(captions[i], this);
        m_buttons[i]->setEnabled(false);
        // None of the buttons becomes the dialog's default on focus, so pressing Enter in the name
        // field does not pick a source.
        m_buttons[i]->setAutoDefault(false);
        layout->addWidget(m_buttons[i], 1 + i, 1);
        connect(m_buttons[i], &QPushButton::clicked, this, [this, i] { done(CopyCurrent + i); });
    }
    m_cancel = new QPushButton("Cancel", this);
    m_cancel->setAutoDefault(false);
    layout->addWidget(m_cancel, 4, 1);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& text) {
        for (QPushButton* button : m_buttons)
            button->setEnabled(!text.isEmpty());
    });
}

QString CNewPaletteDlg::name() const {
    return m_name->text();
}

QPushButton* CNewPaletteDlg::button(Result result) const {
    // The result must be one of the three codes; for example, ImportFile (102) gives index 2.
    return m_buttons[result - CopyCurrent];
}
