#pragma once
// "New palette...": the name of the palette to create and where its colours come from. The
// three ways are enabled only while the name is not empty; each ends the dialog with its result.

#include <QDialog>

class QLineEdit;
class QPushButton;

class CNewPaletteDlg : public QDialog {
    Q_OBJECT
public:
    enum Result { CopyCurrent = 100, RipFromClipboard = 101, ImportFile = 102 };

    explicit CNewPaletteDlg(QWidget* parent = nullptr);

    QString name() const;
    QLineEdit* nameEdit() const { return m_name; }
    // CopyCurrent, RipFromClipboard, ImportFile.
    QPushButton* button(Result result) const;
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QLineEdit* m_name;
    QPushButton* m_buttons[3];
    QPushButton* m_cancel;
};
