#include "demo/Form1.h"
#include "demo/TodoList.h"

#include <QApplication>
#include <QInputDialog>
#include <QScreen>

#include <vector>

namespace lumetta {

namespace {

void Offer(TStringList& values, const std::vector<std::string>& offered, bool& DoPopup)
{
    DoPopup = true;
    for (const std::string& value : offered)
        values.Add(value);
}

// The modal text input: OK takes the edit's text, Cancel or closing keeps
// value. Reports which way the dialog ended.
bool InputQuery(QWidget* parent, const QString& caption, const QString& prompt, std::string& value)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, QString::fromStdString(value), &ok);
    if (ok)
        value = text.toStdString();
    return ok;
}

// The layout's pixels were measured for a narrow dialog face: an Arial-metric
// face keeps the captions clear of the edits, and the platform's default
// stands in where that face is missing.
QFont DialogFont()
{
    QFont font = QApplication::font();
    font.setFamilies({"Liberation Sans", font.family()});
    font.setPixelSize(11);
    return font;
}

void Place(QWidget* control, const char* name, QRect geometry)
{
    control->setObjectName(name);
    control->setGeometry(geometry);
}

// Labels size themselves to their captions, keeping their place and height.
void Caption(QLabel* label, const char* text)
{
    label->setText(text);
    label->resize(label->sizeHint().width(), label->height());
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent), Lumetta1(new TLumetta(this)), GroupBox1(new QGroupBox(this)), Edit1(new QLineEdit(GroupBox1)),
      Label1(new QLabel(GroupBox1)), Label2(new QLabel(GroupBox1)), Edit2(new QLineEdit(GroupBox1)),
      Label3(new QLabel(GroupBox1)), Edit3(new QLineEdit(GroupBox1)), Button1(new QPushButton(GroupBox1)),
      Button2(new QPushButton(GroupBox1)), StatusBar1(new QStatusBar(this))
{
    SetUpForm();
    SetUpLumetta1();
    SetUpPanel();
    SetUpStatusBar();
    ConnectHandlers();
}

// A fixed dialog frame: a title and a close button, no resizing.
void TForm1::SetUpForm()
{
    setObjectName("Form1");
    setWindowTitle("Lumetta demo");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(416, 341);
    setFont(DialogFont());
    move(screen()->availableGeometry().center() - rect().center());
}

void TForm1::SetUpLumetta1()
{
    Place(Lumetta1, "Lumetta1", {16, 16, 385, 145});
    todo::SetUp(*Lumetta1);
}

void TForm1::SetUpPanel()
{
    Place(GroupBox1, "GroupBox1", {16, 176, 385, 129});
    GroupBox1->setTitle("Programmer interface");
    Place(Label1, "Label1", {16, 32, 93, 13});
    Caption(Label1, "Backup frequency :");
    Place(Label2, "Label2", {16, 64, 53, 13});
    Caption(Label2, "Send item :");
    Place(Label3, "Label3", {16, 96, 33, 13});
    Caption(Label3, "Install :");
    Place(Edit1, "Edit1", {120, 32, 121, 21});
    Place(Edit2, "Edit2", {120, 64, 121, 21});
    Place(Edit3, "Edit3", {120, 92, 121, 21});
    Place(Button1, "Button1", {264, 32, 75, 25});
    Button1->setText("Set");
    Place(Button2, "Button2", {264, 72, 75, 25});
    Button2->setText("Get");
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, Button1);
    setTabOrder(Button1, Button2);
    // The to-do list, made first, comes first in the tab order too; the
    // panel keeps the focus a form gets first, and Tab reaches the list
    // after the panel's buttons.
    Edit1->setFocus();
}

// One text area along the bottom edge, without the grip of a resizable
// window; a line sets it off from the form even while it is empty.
void TForm1::SetUpStatusBar()
{
    Place(StatusBar1, "StatusBar1", {0, 322, 416, 19});
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setStyleSheet("QStatusBar { border-top: 1px solid palette(mid); }");
}

void TForm1::ConnectHandlers()
{
    using namespace std::placeholders;
    Lumetta1->OnParamClick = std::bind(&TForm1::Lumetta1ParamClick, this, _1, _2, _3);
    Lumetta1->OnParamPopup = std::bind(&TForm1::Lumetta1ParamPopup, this, _1, _2, _3, _4);
    Lumetta1->OnParamList = std::bind(&TForm1::Lumetta1ParamList, this, _1, _2, _3, _4);
    Lumetta1->OnParamSelect = std::bind(&TForm1::Lumetta1ParamSelect, this, _1, _2, _3);
    Lumetta1->OnParamHint = std::bind(&TForm1::Lumetta1ParamHint, this, _1, _2, _3, _4);
    Lumetta1->OnParamEnter = std::bind(&TForm1::Lumetta1ParamEnter, this, _1, _2, _3);
    Lumetta1->OnParamExit = std::bind(&TForm1::Lumetta1ParamExit, this, _1, _2, _3);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(Button2); });
}

void TForm1::SetStatusText(const std::string& text) { StatusBar1->showMessage(QString::fromStdString(text)); }

// Yes and No toggle on the spot; the contact is asked for. The control
// stores whatever value comes back changed.
void TForm1::Lumetta1ParamClick(QObject*, const std::string& href, std::string& value)
{
    if (href == "install" || href == "backup" || href == "send")
        value = value == "Yes" ? "No" : "Yes";
    if (href == "contact")
        InputQuery(this, "Prepare meeting", "Contact", value);
}

void TForm1::Lumetta1ParamList(QObject*, const std::string& href, TStringList& values, bool& DoPopup)
{
    DoPopup = false;
    if (href == "os")
        Offer(values, todo::kOsValues, DoPopup);
    if (href == "sw" || href == "tool")
        Offer(values, todo::kSoftwareValues, DoPopup);
}

void TForm1::Lumetta1ParamPopup(QObject*, const std::string& href, TStringList& values, bool& DoPopup)
{
    DoPopup = false;
    if (href == "time")
        Offer(values, todo::kTimeValues, DoPopup);
    if (href == "tosend")
        Offer(values, todo::kToSendValues, DoPopup);
}

void TForm1::Button2Click(QObject*)
{
    Edit1->setText(QString::fromStdString(Lumetta1->GetParamValue("time")));
    Edit2->setText(QString::fromStdString(Lumetta1->GetParamValue("tosend")));
    Edit3->setText(QString::fromStdString(Lumetta1->GetParamValue("os")));
}

void TForm1::Button1Click(QObject*)
{
    Lumetta1->SetParamValue("time", Edit1->text().toStdString());
    Lumetta1->SetParamValue("tosend", Edit2->text().toStdString());
    Lumetta1->SetParamValue("os", Edit3->text().toStdString());
}

void TForm1::Lumetta1ParamSelect(QObject*, const std::string&, const std::string& value)
{
    SetStatusText("Last selection : " + value);
}

// The hint arrives holding the parameter's name; only three parameters have
// one, and an empty hint shows nothing.
void TForm1::Lumetta1ParamHint(QObject*, const std::string& href, std::string& hintvalue, bool&)
{
    hintvalue.clear();
    if (href == "time")
        hintvalue = "Set frequency of the backup";
    if (href == "tosend")
        hintvalue = "Select item to send";
    if (href == "os")
        hintvalue = "Select operating system";
}

void TForm1::Lumetta1ParamEnter(QObject*, const std::string& href, const std::string& value)
{
    SetStatusText(href + " = " + value);
}

void TForm1::Lumetta1ParamExit(QObject*, const std::string&, const std::string&) { SetStatusText(""); }

} // namespace lumetta
