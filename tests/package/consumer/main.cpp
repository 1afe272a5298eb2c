// A press on a parameter whose click handler answers Yes: paramChanged must
// reach a lambda connected to it. The markup and a frame are set as a form
// sets them, through the meta-object system, which a shared library must
// share with the program. Exit status 0 when all of it worked.
#include <lumetta/Lumetta.h>
#include <lumetta/LumettaVersion.h>

#include <QApplication>
#include <QMouseEvent>

#include <cstdio>

static_assert(LUMETTA_VERSION >= LUMETTA_VERSION_CHECK(0, 3, 0), "the version header is installed");

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    lumetta::TLumetta label;
    label.resize(300, 40);
    label.setProperty("HTMLText", QStringList{"Backup: <A href=\"backup\">No</A>"});
    label.setProperty("BevelInner", QVariant::fromValue(lumetta::bvLowered));
    QObject* object = &label;
    if (qobject_cast<lumetta::TLumetta*>(object) != &label || label.BevelInner() != lumetta::bvLowered) {
        std::fprintf(stderr, "the properties set through the meta-object system did not reach the control\n");
        return 1;
    }
    label.OnParamClick = [](QObject*, const std::string&, std::string& value) { value = "Yes"; };
    QString changed;
    QObject::connect(&label, &lumetta::TLumetta::paramChanged,
                     [&changed](const QString& name, const QString& oldValue, const QString& newValue) {
                         changed = name + ": " + oldValue + " -> " + newValue;
                     });
    label.show();

    const std::optional<lumetta::TRect> rect = label.ParamRect("backup");
    if (!rect) {
        std::fprintf(stderr, "no parameter backup on the label\n");
        return 1;
    }
    const QPointF at((rect->Left + rect->Right) / 2, (rect->Top + rect->Bottom) / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, label.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&label, &press);

    std::printf("Lumetta %s: %s\n", LUMETTA_VERSION_STRING, qPrintable(changed));
    return changed == "backup: No -> Yes" && label.GetParamValue("backup") == "Yes" ? 0 : 1;
}
