#pragma once
// The channel view of the Music page: its tool bar of zoom buttons, the piano roll MusicChEdit
// and the time at the left edge of the view ("%.2i:%.2i").

#include <QGroupBox>

class MusicChEdit;
class QAction;
class QLabel;
class QToolBar;

class CMusicChannelDlg : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int kZoomIn = 32917;
    static constexpr int kZoomOut = 32899;
    static constexpr int kVerticalZoomIn = 32915;
    static constexpr int kVerticalZoomOut = 32898;

    explicit CMusicChannelDlg(QWidget* parent = nullptr);

    MusicChEdit* edit() const { return m_edit; }
    QToolBar* toolBar() const { return m_toolBar; }
    QAction* action(int commandId) const;
    QLabel* timeLabel() const { return m_time; }

private:
    void showTime();

    MusicChEdit* m_edit;
    QToolBar* m_toolBar;
    QLabel* m_time;
};
