#pragma once

#include "control/Lumetta.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>

#include <string>

namespace lumetta {

// The demo's main window: a to-do list whose parameters are edited in place,
// a panel that reads and writes three of them by name, and a status bar that
// reports what the user points at and what was last chosen. The form keeps
// no state of its own; every value lives in Lumetta1's markup.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // Owned by the form, as its children.
    TLumetta* Lumetta1;
    QGroupBox* GroupBox1;
    QLineEdit* Edit1;
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Edit2;
    QLabel* Label3;
    QLineEdit* Edit3;
    QPushButton* Button1;
    QPushButton* Button2;
    QStatusBar* StatusBar1;

    void Lumetta1ParamClick(QObject* Sender, const std::string& href, std::string& value);
    void Lumetta1ParamList(QObject* Sender, const std::string& href, TStringList& values, bool& DoPopup);
    void Lumetta1ParamPopup(QObject* Sender, const std::string& href, TStringList& values, bool& DoPopup);
    void Button2Click(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Lumetta1ParamSelect(QObject* Sender, const std::string& href, const std::string& value);
    void Lumetta1ParamHint(QObject* Sender, const std::string& href, std::string& hintvalue, bool& showhint);
    void Lumetta1ParamEnter(QObject* Sender, const std::string& href, const std::string& value);
    void Lumetta1ParamExit(QObject* Sender, const std::string& href, const std::string& value);

private:
    void SetUpForm();
    void SetUpLumetta1();
    void SetUpPanel();
    void SetUpStatusBar();
    void ConnectHandlers();
    void SetStatusText(const std::string& text);
};

} // namespace lumetta
