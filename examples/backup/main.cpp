/*
 * Shows one backup window and runs Qt's event loop until exit.
 */
#include "BackupWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    BackupWindow window;
    window.show();
    return application.exec();
}
