#include "demo/Form1.h"
#include "demo/TodoList.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QInputDialog>
#include <QScreen>

namespace lumetta {

namespace {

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
    LayOutPanel();
    LayOutForm();
    AnswerLumetta1();
    ConnectSignals();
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

// The list would ask for the height its text needs; the form gives it a
// room of its own instead.
void TForm1::SetUpLumetta1()
{
    Lumetta1->setObjectName("Lumetta1");
    Lumetta1->setFixedHeight(145);
    todo::SetUp(*Lumetta1);
}

void TForm1::SetUpPanel()
{
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setTitle("Programmer interface");
    GroupBox1->setFixedHeight(129);
    Label1->setObjectName("Label1");
    Label1->setText("Backup frequency :");
    Label2->setObjectName("Label2");
    Label2->setText("Send item :");
    Label3->setObjectName("Label3");
    Label3->setText("Install :");
    for (QLabel* label : {Label1, Label2, Label3})
        label->setFixedHeight(13);
    Edit1->setObjectName("Edit1");
    Edit2->setObjectName("Edit2");
    Edit3->setObjectName("Edit3");
    for (QLineEdit* edit : {Edit1, Edit2, Edit3})
        edit->setFixedSize(121, 21);
    Button1->setObjectName("Button1");
    Button1->setText("Set");
    Button2->setObjectName("Button2");
    Button2->setText("Get");
    for (QPushButton* button : {Button1, Button2})
        button->setFixedSize(75, 25);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, Button1);
    setTabOrder(Button1, Button2);
    // The to-do list, made first, comes first in the tab order too; the
    // panel keeps the focus a form gets first, and Tab reaches the list
    // after the panel's buttons.
    Edit1->setFocus();
}

// Captions and edits in a grid, the buttons in a column of their own beside
// it. The rows are as far apart as the form was drawn: the first two
// captions sit level with their edits' tops, the last one is centred on its
// edit, and the buttons keep a pitch of their own.
void TForm1::LayOutPanel()
{
    auto* fields = new QGridLayout;
    fields->setSpacing(0);
    fields->setColumnMinimumWidth(0, 104);
    fields->setRowMinimumHeight(0, 32);
    fields->setRowMinimumHeight(1, 28);
    fields->addWidget(Label1, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    fields->addWidget(Edit1, 0, 1, Qt::AlignTop);
    fields->addWidget(Label2, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    fields->addWidget(Edit2, 1, 1, Qt::AlignTop);
    fields->addWidget(Label3, 2, 0, Qt::AlignLeft | Qt::AlignVCenter);
    fields->addWidget(Edit3, 2, 1, Qt::AlignTop);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(15);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch();

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addLayout(fields);
    row->addSpacing(23);
    row->addLayout(buttons);
    row->addStretch();

    // Measured from the frame's corner rather than from below the title,
    // whose height the style decides.
    GroupBox1->setAttribute(Qt::WA_LayoutOnEntireRect);
    auto* panel = new QVBoxLayout(GroupBox1);
    panel->setContentsMargins(16, 32, 0, 0);
    panel->addLayout(row);
    panel->addStretch();
}

// One text area along the bottom edge, without the grip of a resizable
// window; a line sets it off from the form even while it is empty.
void TForm1::SetUpStatusBar()
{
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setFixedHeight(19);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setStyleSheet("QStatusBar { border-top: 1px solid palette(mid); }");
}

// The list above the panel, both inset from the form's edges, and the
// status bar along the bottom edge.
void TForm1::LayOutForm()
{
    auto* content = new QVBoxLayout;
    content->setContentsMargins(16, 16, 15, 17);
    content->setSpacing(15);
    content->addWidget(Lumetta1);
    content->addWidget(GroupBox1);

    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    form->addLayout(content);
    form->addWidget(StatusBar1);
}

void TForm1::AnswerLumetta1()
{
    todo::DeclareChoices(*Lumetta1);
    Lumetta1->OnParamClick = [this](QObject* sender, const std::string& href, std::string& value) {
        Lumetta1ParamClick(sender, href, value);
    };
    Lumetta1->OnParamHint = [this](QObject* sender, const std::string& href, std::string& hint, bool& showHint) {
        Lumetta1ParamHint(sender, href, hint, showHint);
    };
}

void TForm1::ConnectSignals()
{
    connect(Lumetta1, &TLumetta::paramSelected, this,
            [this](const QString&, const QString& value) { ShowLastSelection(value); });
    connect(Lumetta1, &TLumetta::paramEntered, this, &TForm1::ShowPointedParam);
    connect(Lumetta1, &TLumetta::paramLeft, StatusBar1, &QStatusBar::clearMessage);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
}

void TForm1::ShowLastSelection(const QString& value) { StatusBar1->showMessage("Last selection : " + value); }

void TForm1::ShowPointedParam(const QString& name, const QString& value)
{
    StatusBar1->showMessage(name + " = " + value);
}

// The contact is asked for; the control stores whatever value comes back
// changed.
void TForm1::Lumetta1ParamClick(QObject*, const std::string& href, std::string& value)
{
    if (href == "contact")
        InputQuery(this, "Prepare meeting", "Contact", value);
}

void TForm1::Button2Click()
{
    Edit1->setText(QString::fromStdString(Lumetta1->GetParamValue("time")));
    Edit2->setText(QString::fromStdString(Lumetta1->GetParamValue("tosend")));
    Edit3->setText(QString::fromStdString(Lumetta1->GetParamValue("os")));
}

void TForm1::Button1Click()
{
    Lumetta1->SetParamValue("time", Edit1->text().toStdString());
    Lumetta1->SetParamValue("tosend", Edit2->text().toStdString());
    Lumetta1->SetParamValue("os", Edit3->text().toStdString());
}

void TForm1::Lumetta1ParamSelect(QObject*, const std::string&, const std::string& value)
{
    ShowLastSelection(QString::fromStdString(value));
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
    ShowPointedParam(QString::fromStdString(href), QString::fromStdString(value));
}

void TForm1::Lumetta1ParamExit(QObject*, const std::string&, const std::string&) { StatusBar1->clearMessage(); }

} // namespace lumetta
