#pragma once
// File > "Program many units...": the window of a batch run. The technician chooses the
// template, the unit list and the run folder, starts the run and then only connects and
// powers one unit after another; the table shows each row's state as the run gets it,
// the note above it the units an earlier run left half written. The run itself (which
// row goes to which unit, the backups, the log, pause, skip and stop) is the core's
// BatchRun; the window only shows it and passes the technician's clicks on.
//
// One lane per port (the run's slots): slot 1 is the main window's port, the others are
// ports of the main window's map added before Start. Each lane shows its slot number, its
// port and stable name, its step line (what to do next or the step under way; lane 1's
// says what to do next while no run goes on, and the run's end), its unit's bar, its last
// unit's outcome, the label for its next unit (typed, or scanned by a barcode reader that
// types and sends Enter) and, with several lanes, its own "Go on" after a failed unit.
// A lane's controls end in its slot number (StepLine_1, GoOn_2, ...). Space and Enter go
// on for the lane that has waited longest, except in a label field, and never press
// Start, Pause, Stop or Skip.
//
// The lanes' ports are remembered by stable name (else device path) for the next time.

#include "jobs/batchrun.h"

#include "link/portmap.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class BatchWindow;
}

namespace knet7 {
class Dialogs;
} // namespace knet7

class BatchWindow : public QDialog {
    Q_OBJECT
public:
    struct Setup {
        // Slot 1: the main window's port.
        int comPortNumber = 1;
        knet7::ModemModel model = knet7::ModemModel::Lumet;
        QString portName;  // as the log names it when it is no device ("COM1")
        QString portLabel; // as the window shows it then ("COM 1 - simulated radio modem")
        // The main window's port map: its devices beside the main window's port may become
        // more lanes (the built-in simulated modem only the main window's link reaches).
        knet7::PortMap ports;
        // The more lanes' ports of the last time (stable names, else device paths), and
        // where the window tells what to remember instead.
        QStringList lanePorts;
        std::function<void(const QStringList&)> rememberLanePorts;
    };

    BatchWindow(knet7::LinkSession& link, knet7::Dialogs& dialogs, const Setup& setup,
                QWidget* parent = nullptr);
    ~BatchWindow() override;

    knet7::BatchRun& run() { return run_; }
    bool isRunning() const { return run_.isRunning(); }
    // The lanes, slot 1 included.
    int laneCount() const { return int(lanes_.size()); }
    // How "Open log" shows the log (the desktop's program for CSV files by default).
    void setLogOpener(std::function<bool(const QString& path)> opener) {
        logOpener_ = std::move(opener);
    }

    void ChooseTemplate_Click();
    void ChooseUnitList_Click();
    void ChooseRunFolder_Click();
    // The port chosen beside it becomes a lane (before a run only).
    void AddPort_Click();
    // Lane `slot` (2, 3, ...) goes, the lanes after it move up (before a run only).
    void RemovePort_Click(int slot);
    // Start, or "Go on" for the lane that has waited longest after a unit that failed.
    void StartRun_Click();
    // "Go on" of lane `slot`.
    void GoOn_Click(int slot);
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
    struct Lane;
    // The lane of the main window's port, then those of `ports` remembered and present.
    void restoreLanes(const QStringList& ports);
    // A lane on entry `entry` of the map (slot 1: on the main window's link).
    void addLane(const knet7::PortEntry& entry);
    // The lanes' widgets anew, in slot order.
    void buildLanes();
    void fillPortChoice();
    void rememberLanes();
    Lane* lane(int slot) const;
    // The lane that has waited longest for "Go on" (0: none waits).
    int longestWaiting() const;
    // The label typed in lane `l` is its next unit's.
    void takeLabel(Lane& l);
    void setStep(Lane& l, const QString& text);
    void showOutcome(Lane& l, const knet7::BatchUnitResult& unit);
    // Space or Enter: "Go on" while the run waits for it, nothing on the run's buttons
    // otherwise. True when the key was taken.
    bool goOnKey(QObject* target, QKeyEvent* key);
    // While no run goes on: the step line says what to do next.
    QString nextStepText() const;
    void showNextStep();
    // The note of the units an earlier run left half written (hidden when there is none).
    void showInterrupted(const QStringList& texts);
    void showProgress(int slot, int percent);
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
    knet7::LinkSession& link_;
    // Before run_: the run ends before the lanes' links go.
    std::vector<std::unique_ptr<Lane>> lanes_;
    QStringList missingPorts_; // remembered lanes whose device is not there
    int waits_ = 0;            // lanes that began waiting for "Go on" so far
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
