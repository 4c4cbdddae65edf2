/*
 * Asks whether all textures or sprites should become 128 x 128. Blend and Stretch end the dialog
 * through done() with kBlend or kStretch, and Cancel rejects. The word passed in sits top-aligned
 * beside the fixed question. CImageListPage treats any result other than the two codes as a
 * cancel.
 */
#include "pagefile/hires_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CHiResDlg::CHiResDlg(const QString& word, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Switch to high resolution?");
    auto* text =
        new QLabel("Do you really want to convert all your\nto a 128x128 resolution?", this);
    auto* what = new QLabel(word, this);
    auto* blend = new QPushButton("Blend them!", this);
    auto* stretch = new QPushButton("Stretch them!", this);
    auto* cancel = new QPushButton("Cancel", this);
    blend->setObjectName("blend");
    stretch->setObjectName("stretch");
    // done() makes exec() return these codes instead of Accepted.
    connect(blend, &QPushButton::clicked, this, [this] { done(kBlend); });
    connect(stretch, &QPushButton::clicked, this, [this] { done(kStretch); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(text);
    top->addWidget(what, 0, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(blend);
    buttons->addWidget(stretch);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
}
