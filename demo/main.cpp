#include "demo/Form1.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

namespace {

// The form as it first shows, without the window frame.
int SaveScreenshot(QWidget& form, const QString& path)
{
    QApplication::processEvents();
    if (!form.grab().save(path, "PNG")) {
        std::fprintf(stderr, "lumetta-demo: cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("A to-do list whose parameters are edited in place.");
    parser.addHelpOption();
    const QCommandLineOption screenshot("screenshot", "Show the form, save it as a PNG into <file> and exit.", "file");
    parser.addOption(screenshot);
    parser.process(application);

    lumetta::TForm1 Form1;
    Form1.show();
    if (parser.isSet(screenshot))
        return SaveScreenshot(Form1, parser.value(screenshot));
    return application.exec();
}
