#pragma once
// "Goto Level": asks for a 1-based level number.

#include <QDialog>

class QLineEdit;

class CGotoLevelDlg : public QDialog {
    Q_OBJECT
public:
    explicit CGotoLevelDlg(QWidget* parent = nullptr);
    QLineEdit* levelEdit() const { return m_level; }
    QString levelText() const;

private:
    QLineEdit* m_level;
};
