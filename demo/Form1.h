#pragma once

#include "lumetta/Lumetta.h"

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

    // The control asks these for a value and a hint: a signal cannot answer,
    // so they are its On... events. The other parameters' values are
    // declared choices (todo::DeclareChoices).
    void Lumetta1ParamClick(QObject* Sender, const std::string& href, std::string& value);
    void Lumetta1ParamHint(QObject* Sender, const std::string& href, std::string& hintvalue, bool& showhint);

    // The status bar's reports with the signatures of the control's On...
    // events, for code that sets them as those events; the form itself
    // connects the control's signals to the slots below.
    void Lumetta1ParamSelect(QObject* Sender, const std::string& href, const std::string& value);
    void Lumetta1ParamEnter(QObject* Sender, const std::string& href, const std::string& value);
    void Lumetta1ParamExit(QObject* Sender, const std::string& href, const std::string& value);

public slots:
    // Set writes the edits into their parameters, Get reads them back.
    void Button1Click();
    void Button2Click();

private slots:
    void ShowLastSelection(const QString& value);
    void ShowPointedParam(const QString& name, const QString& value);

private:
    void SetUpForm();
    void SetUpLumetta1();
    void SetUpPanel();
    void SetUpStatusBar();
    void LayOutPanel();
    void LayOutForm();
    void AnswerLumetta1();
    void ConnectSignals();
};

} // namespace lumetta
