#pragma once
// "Switch to high resolution?": asks how all textures (or sprites) are to become 128 x 128.

#include <QDialog>

class QLabel;

class CHiResDlg : public QDialog {
    Q_OBJECT
public:
    // The dialog's results besides Rejected (Cancel).
    static constexpr int kBlend = 10;
    static constexpr int kStretch = 11;

    // word: "textures" or "sprites".
    explicit CHiResDlg(const QString& word, QWidget* parent = nullptr);
};
