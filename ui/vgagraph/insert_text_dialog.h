#pragma once
// "Insert Text": one line of at most 80 characters that becomes a floating block.

#include <QDialog>

class QLineEdit;

class CInsertTextDlg : public QDialog {
    Q_OBJECT
public:
    explicit CInsertTextDlg(QWidget* parent = nullptr);
    QString text() const;
    QLineEdit* edit() const { return m_edit; }

private:
    QLineEdit* m_edit;
};
