#include "BackupWindow.h"

#include "ui_BackupForm.h"

#include <QPushButton>
#include <QStatusBar>

BackupWindow::BackupWindow(QWidget* parent) : QMainWindow(parent), ui_(std::make_unique<Ui::BackupForm>())
{
    auto* form = new QWidget(this);
    ui_->setupUi(form);
    setCentralWidget(form);
    setWindowTitle(tr("Backup"));
    resize(440, 300);
    OfferValues();
    ConnectSignals();
}

BackupWindow::~BackupWindow() = default;

// The values a parameter can take are asked for when the user presses it:
// a click toggles, a pop-up menu offers a list. These handlers fill in
// values, which a signal cannot, so they are the control's std::function events.
void BackupWindow::OfferValues()
{
    lumetta::TLumetta* schedule = ui_->schedule;
    schedule->OnParamClick = [](QObject*, const std::string& name, std::string& value) {
        if (name == "compress")
            value = value == "Yes" ? "No" : "Yes";
    };
    schedule->OnParamPopup = [](QObject*, const std::string& name, lumetta::TStringList& values, bool& doPopup) {
        doPopup = name == "what" || name == "when";
        if (name == "what")
            values.SetText("documents\npictures\nthe whole home folder");
        if (name == "when")
            values.SetText("every hour\nevery day\nevery week");
    };
}

void BackupWindow::ConnectSignals()
{
    connect(ui_->schedule, &lumetta::TLumetta::paramEntered, this,
            [this](const QString& name, const QString& value) { statusBar()->showMessage(name + " = " + value); });
    connect(ui_->schedule, &lumetta::TLumetta::paramLeft, statusBar(), &QStatusBar::clearMessage);
    connect(ui_->schedule, &lumetta::TLumetta::paramChanged, this,
            [this](const QString& name, const QString& oldValue, const QString& newValue) {
                ui_->log->appendPlainText(tr("%1: %2 → %3").arg(name, oldValue, newValue));
            });
    connect(ui_->resetButton, &QPushButton::clicked, this, &BackupWindow::Reset);
}

void BackupWindow::Reset()
{
    ui_->schedule->SetParamValue("what", "documents");
    ui_->schedule->SetParamValue("when", "every day");
    ui_->schedule->SetParamValue("compress", "Yes");
    ui_->log->appendPlainText(tr("Reset"));
}
