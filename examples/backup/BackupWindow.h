#pragma once

#include <QMainWindow>

#include <memory>

namespace Ui {
class BackupForm;
}

// A backup schedule edited in place: the form comes from BackupForm.ui,
// where the schedule is a TLumetta placed through Designer's plugin.
class BackupWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit BackupWindow(QWidget* parent = nullptr);
    ~BackupWindow() override;

private:
    void OfferValues();
    void ConnectSignals();
    void Reset();

    std::unique_ptr<Ui::BackupForm> ui_;
};
