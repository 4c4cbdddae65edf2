/*
 * Places the piano roll under a toolbar of four zoom actions and a label showing the time at the
 * view's left edge. Each action stores its command id as data, which action() searches for, and
 * triggers the matching zoom method on the editor. Every viewMoved from the editor rewrites the
 * label.
 */
#include "music/music_channel_dlg.h"

#include "music/music_ch_edit.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

CMusicChannelDlg::CMusicChannelDlg(QWidget* parent) : QGroupBox("Channel", parent) {
    setObjectName("Channel");
    m_toolBar = new QToolBar(this);
    m_toolBar->setIconSize(QSize(16, 15));
    m_edit = new MusicChEdit(this);
    const struct {
        int id;
        const char* text;
        const char* tip;
        void (MusicChEdit::*zoom)();
    } buttons[] = {
        {kZoomIn, "H+", "Zoom in horizontally", &MusicChEdit::zoomIn},
        {kZoomOut, "H-", "Zoom out horizontally", &MusicChEdit::zoomOut},
        {kVerticalZoomIn, "V+", "Zoom in vertically", &MusicChEdit::verticalZoomIn},
        {kVerticalZoomOut, "V-", "Zoom out vertically", &MusicChEdit::verticalZoomOut},
    };
    for (const auto& button : buttons) {
        QAction* action = m_toolBar->addAction(button.text);
        action->setData(button.id);
        action->setToolTip(button.tip);
        // The member function pointer from the table is connected directly, so each action calls
        // its own zoom method on m_edit.
        connect(action, &QAction::triggered, m_edit, button.zoom);
    }
    m_time = new QLabel(this);
    m_time->setObjectName("ViewTime");

    auto* top = new QHBoxLayout;
    top->addWidget(m_toolBar);
    top->addStretch(1);
    top->addWidget(m_time);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(m_edit);
    connect(m_edit, &MusicChEdit::viewMoved, this, &CMusicChannelDlg::showTime);
    // Sets the label once before the view has moved.
    showTime();
}

QAction* CMusicChannelDlg::action(int commandId) const {
    // Linear search by the id stored in each action's data; an id not in the table returns
    // nullptr.
    for (QAction* action : m_toolBar->actions())
        if (action->data().toInt() == commandId)
            return action;
    return nullptr;
}

void CMusicChannelDlg::showTime() {
    // The time text is derived from the view's scroll and zoom.
    m_time->setText(
        QString::fromStdString(viewTimeText(m_edit->view().scroll(), m_edit->view().zoom())));
}
