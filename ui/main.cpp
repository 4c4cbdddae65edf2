// The application object: one main dialog, run until it closes.

#include "app/tessarand_dlg.h"

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tessarand");
    // Lets the desktop match the window to the menu entry and its icon.
    QApplication::setDesktopFileName("tessarand");
    int result = 0;
    {
        CTessarandDlg::Options options;
        // Used when the program's own folder is not for writing (an installed editor).
        options.userConfigFolder =
            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        CTessarandDlg dialog(options);
        dialog.show();
        result = app.exec();
    }
    return result;
}
