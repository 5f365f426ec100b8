#pragma once
// File > "Program many units...": the window of a batch run. The technician chooses the
// template, the unit list and the run folder, starts the run and then only connects and
// powers one unit after another; the table shows each row's state as the run gets it,
// the big line what to do next or the step under way, the note below it the units an
// earlier run left half written, the bar the unit in progress. The run itself (which row
// goes to which unit, the backups, the log, pause, skip and stop) is the core's BatchRun;
// the window only shows it and passes the technician's clicks on. Space and Enter go on
// after a failed unit and never press Start, Pause, Stop or Skip.

#include "jobs/batchrun.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class BatchWindow;
}

namespace knet7 {
class Dialogs;
} // namespace knet7

class BatchWindow : public QDialog {
    Q_OBJECT
public:
    // The port of the run: the main window's.
    struct Setup {
        int comPortNumber = 1;
        knet7::ModemModel model = knet7::ModemModel::Lumet;
        QString portName;  // as the log names it ("COM1")
        QString portLabel; // as the window shows it ("COM1 - simulated radio modem")
    };

    BatchWindow(knet7::LinkSession& link, knet7::Dialogs& dialogs, const Setup& setup,
                QWidget* parent = nullptr);
    ~BatchWindow() override;

    knet7::BatchRun& run() { return run_; }
    bool isRunning() const { return run_.isRunning(); }
    // How "Open log" shows the log (the desktop's program for CSV files by default).
    void setLogOpener(std::function<bool(const QString& path)> opener) {
        logOpener_ = std::move(opener);
    }

    void ChooseTemplate_Click();
    void ChooseUnitList_Click();
    void ChooseRunFolder_Click();
    // Start, or "Go on" after a unit that failed.
    void StartRun_Click();
    void PauseRun_Click();
    void StopRun_Click();
    void SkipRow_Click();
    void OpenLog_Click();
    // Close, Esc: while a run goes on, asks to stop it first.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

Q_SIGNALS:
    // A run began or ended: the main window leaves its link alone meanwhile.
    void runningChanged(bool running);

private:
    // Space or Enter: "Go on" while the run waits for it, nothing on the run's buttons
    // otherwise. True when the key was taken.
    bool goOnKey(QObject* target, QKeyEvent* key);
    // While no run goes on: the step line says what to do next.
    QString nextStepText() const;
    void showNextStep();
    // The note of the units an earlier run left half written (hidden when there is none).
    void showInterrupted(const QStringList& texts);
    void showProgress(int percent);
    void showStatus(const knet7::BatchStatus& status);
    void showRow(int index, knet7::BatchRowState state);
    void unitFinished(const knet7::BatchUnitResult& unit);
    void runFinished(const knet7::BatchResult& result);
    void fillTable();
    // The table's row of unit `unit` in a run without a list (added when missing).
    int unitRow(int unit);
    void setState(int tableRow, knet7::BatchRowState state);
    void showCounts();
    void updateButtons();
    // The row "Skip this row" skips: the one selected, else the one the step line names.
    int rowToSkip() const;
    // Why "Skip this row" cannot skip now, or what it does.
    QString skipHint(int row, bool skippable) const;
    void refuse(const QString& text);

    std::unique_ptr<Ui::BatchWindow> ui;
    knet7::Dialogs& dialogs_;
    Setup setup_;
    knet7::BatchRun run_;
    std::optional<knet7::UnitConfig> templ_;
    std::optional<knet7::UnitList> list_;
    QString logPath_;
    knet7::BatchResult lastResult_;
    bool finishedSeen_ = false; // finished() came (start() refused, or a run ended)
    bool stopping_ = false;
    bool closeAfterRun_ = false;
    std::function<bool(const QString&)> logOpener_;
};
