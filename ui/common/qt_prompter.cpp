/*
 * Shows core prompts as Qt message boxes, mapping the prompt's icon and button set to Qt's
 * standard ones and the pressed button back to an answer. On the user-interface thread ask() shows
 * the box directly. From any other thread it hands the box to that thread and blocks until it is
 * answered.
 */
#include "common/qt_prompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>

PromptAnswer QtPrompter::ask(const Prompt& prompt) {
    if (QThread::currentThread() == qApp->thread())
        return askOnGuiThread(prompt);
    PromptAnswer answer = PromptAnswer::Cancel;
    // BlockingQueuedConnection makes the calling thread wait until the lambda has run on the
    // application's thread, so capturing answer and prompt by reference stays valid. If the call
    // never runs, the preset Cancel is returned.
    QMetaObject::invokeMethod(
        qApp, [&] { answer = askOnGuiThread(prompt); }, Qt::BlockingQueuedConnection);
    return answer;
}

PromptAnswer QtPrompter::askOnGuiThread(const Prompt& prompt) {
    QMessageBox box(m_parent);
    box.setWindowTitle(QString::fromStdString(prompt.title));
    box.setText(QString::fromStdString(prompt.text));
    switch (prompt.icon) {
    case PromptIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case PromptIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case PromptIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case PromptIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case PromptIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (prompt.buttons) {
    case PromptButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case PromptButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case PromptButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case PromptButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    // Cancel and any result not listed here both become Cancel.
    default:
        return PromptAnswer::Cancel;
    }
}
