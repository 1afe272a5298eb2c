/*
 * Gives a TLumetta control the demo's look, its markup and the values its parameters offer. The
 * markup is read from resources compiled into the program, so no outside file is needed at run
 * time. Setting up and declaring choices are separate calls, and the form makes them in that
 * order. The Hebrew text goes in over a list already set up, replacing the text but not the
 * values.
 */
#include "demo/TodoList.h"

#include <QFile>

namespace lumetta::todo {

namespace {

constexpr int kAnsiCharset = 0;

// The list is the sample file itself, compiled in.
QByteArray Markup(const char* resource = ":/demo/todo.markup")
{
    QFile todo(resource);
    // qFatal ends the program, so a missing resource never passes for an empty list.
    if (!todo.open(QIODevice::ReadOnly))
        qFatal("the compiled-in to-do list %s is missing", resource);
    return todo.readAll();
}

// Reads each string as UTF-8 and keeps the order, so "every day" stays first among the times.
QStringList ToQStringList(const std::vector<std::string>& values)
{
    QStringList list;
    for (const std::string& value : values)
        list << QString::fromStdString(value);
    return list;
}

} // namespace

// A const at namespace scope is private to its file by default; the header's extern declarations
// make these four visible elsewhere. They are filled during static initialisation, so another
// file's static initialisers cannot count on them.
const std::vector<std::string> kTimeValues{"every day", "every week", "every month", "every hour"};
const std::vector<std::string> kToSendValues{"email", "file", "fax", "package", "CD ROM"};
const std::vector<std::string> kOsValues{"Linux", "Windows 98", "Windows ME", "Windows NT", "Windows 2000", "Solaris"};
const std::vector<std::string> kSoftwareValues{"Tessera",  "Forgewright", "Clearcode",
                                               "Harrowby", "Quillmark",   "Vantor"};

void DeclareChoices(TLumetta& control)
{
    using Style = TLumetta::ChoiceStyle;
    control.setParamChoices("time", ToQStringList(kTimeValues), Style::Menu);
    control.setParamChoices("tosend", ToQStringList(kToSendValues), Style::Menu);
    control.setParamChoices("os", ToQStringList(kOsValues), Style::List);
    // Two parameters draw on one list: a name added to kSoftwareValues is offered for both.
    for (const char* software : {"sw", "tool"})
        control.setParamChoices(software, ToQStringList(kSoftwareValues), Style::List);
    for (const char* yesNo : {"backup", "send", "install"})
        control.setParamChoices(yesNo, {"Yes", "No"}, Style::Toggle);
}

lumetta::Font Font()
{
    lumetta::Font font;
    font.Face = "Sans";
    font.PixelHeight = 12;
    font.Charset = kAnsiCharset;
    font.Color = clWindowText;
    return font;
}

void UseFrame(TLumetta& control)
{
    control.SetBevelOuter(bvLowered);
    control.SetBorderStyle(bsSingle);
}

void SetUp(TLumetta& control)
{
    control.SetFont(Font());
    control.SetColor(clWindow); // the palette's, as the text colour is: white on a light palette, dark on a dark one
    control.SetShowHint(true);
    control.SetAutoSizing(false);
    UseFrame(control);
    control.SetHover(true);
    control.SetHoverColor(clInfoBk);
    control.SetHoverFontColor(clRed);
    control.SetParamHint(true);
    control.SetShadowColor(clGray);
    control.SetShadowOffset(2);
    control.HTMLText().SetText(Markup().toStdString());
}

void TranslateToHebrew(TLumetta& control)
{
    control.setTextKeepingValues(QString::fromUtf8(Markup(":/demo/todo.he.markup")));
}

} // namespace lumetta::todo
