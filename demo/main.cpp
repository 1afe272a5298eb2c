#include "demo/Form1.h"
#include "demo/TodoList.h"
#include "lumetta/LumettaVersion.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstring>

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

// Help and version are answered by a core application, which needs no
// display; every other run needs the QApplication, which also takes Qt's
// own options (-platform) off the command line before the parser reads it.
bool AsksForTextOnly(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        for (const char* option : {"-h", "--help", "-?", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0)
                return true;
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationName("lumetta-demo");
    QCoreApplication::setApplicationVersion(LUMETTA_VERSION_STRING);
    QCommandLineParser parser;
    parser.setApplicationDescription("A to-do list whose parameters are edited in place.");
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption screenshot("screenshot", "Show the form, save it as a PNG into <file> and exit.", "file");
    parser.addOption(screenshot);
    const QCommandLineOption language("lang", "Show the to-do list in <language>: en (the default) or he (Hebrew).",
                                      "language", "en");
    parser.addOption(language);
    if (AsksForTextOnly(argc, argv)) {
        QCoreApplication textOnly(argc, argv);
        parser.process(textOnly); // prints and exits
    }

    QApplication application(argc, argv);
    parser.process(application);
    const QString lang = parser.value(language);
    if (lang != "en" && lang != "he") {
        std::fprintf(stderr, "lumetta-demo: --lang: expected en or he, not %s\n", qPrintable(lang));
        return 2;
    }
    if (lang == "he")
        QApplication::setLayoutDirection(Qt::RightToLeft);
    lumetta::TForm1 Form1;
    if (lang == "he")
        lumetta::todo::TranslateToHebrew(*Form1.Lumetta1);
    Form1.show();
    if (parser.isSet(screenshot))
        return SaveScreenshot(Form1, parser.value(screenshot));
    return application.exec();
}
