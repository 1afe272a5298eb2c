/*
 * Builds the backup form as the central widget and ties its schedule control to the status bar and
 * the log. The form is set up first, since the later steps reach its widgets through ui_. From
 * then on signals drive the window: entering a parameter shows it in the status bar, and a change
 * adds a log line.
 */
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

// Defined here because unique_ptr needs the complete form type to delete it, and the header only
// forward-declares it.
BackupWindow::~BackupWindow() = default;

// The values each parameter can take, and how a press offers them: a click
// steps the toggle on, a press opens a menu of the others.
void BackupWindow::OfferValues()
{
    using Style = lumetta::TLumetta::ChoiceStyle;
    lumetta::TLumetta* schedule = ui_->schedule;
    schedule->setParamChoices("what", {tr("documents"), tr("pictures"), tr("the whole home folder")}, Style::Menu);
    schedule->setParamChoices("when", {tr("every hour"), tr("every day"), tr("every week")}, Style::Menu);
    schedule->setParamChoices("compress", {tr("Yes"), tr("No")}, Style::Toggle);
}

void BackupWindow::ConnectSignals()
{
    connect(ui_->schedule, &lumetta::TLumetta::paramEntered, this,
            [this](const QString& name, const QString& value) { statusBar()->showMessage(name + " = " + value); });
    connect(ui_->schedule, &lumetta::TLumetta::paramLeft, statusBar(), &QStatusBar::clearMessage);
    connect(ui_->schedule, &lumetta::TLumetta::paramChanged, this,
            [this](const QString& name, const QString& oldValue, const QString& newValue) {
                // One arg call with all three keeps a "%1" inside a value from being substituted
                // again.
                ui_->log->appendPlainText(tr("%1: %2 → %3").arg(name, oldValue, newValue));
            });
    connect(ui_->resetButton, &QPushButton::clicked, this, &BackupWindow::Reset);
}

void BackupWindow::Reset()
{
    // The texts repeat ones offered in OfferValues, so a reset lands on a listed choice.
    ui_->schedule->setParamValue("what", tr("documents"));
    ui_->schedule->setParamValue("when", tr("every day"));
    ui_->schedule->setParamValue("compress", tr("Yes"));
    ui_->log->appendPlainText(tr("Reset"));
}
