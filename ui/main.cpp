// The application object: one main dialog, run until it closes. `tessarand FOLDER` runs Load All
// on FOLDER (or on the folder of a game file) as soon as the window is up.

#include "app/tessarand_dlg.h"

#include <QApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tessarand");
    // Lets the desktop match the window to the menu entry and its icon.
    QApplication::setDesktopFileName("tessarand");
    // Before the dialog exists: it makes the last game folder the current directory.
    QString gamePath;
    for (const QString& argument : QApplication::arguments().mid(1))
        if (!argument.startsWith('-')) {
            gamePath = QFileInfo(argument).absoluteFilePath();
            break;
        }
    int result = 0;
    {
        CTessarandDlg::Options options;
        // Used when the program's own folder is not for writing (an installed editor).
        options.userConfigFolder =
            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        // Opening a game straight away asks no more than Load All does.
        options.allowAboutOnStart = gamePath.isEmpty();
        CTessarandDlg dialog(options);
        dialog.show();
        if (!gamePath.isEmpty())
            QTimer::singleShot(0, &dialog, [&dialog, gamePath] { dialog.openGamePath(gamePath); });
        result = app.exec();
    }
    return result;
}
