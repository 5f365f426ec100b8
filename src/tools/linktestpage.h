#pragma once
// The "Link Test" page of the main window: the route and text of the test, the frame
// counters and the last measurements, and beyond them a live chart of the signal both
// ways and of the remote battery over the frames of the run, the share of answered
// frames and a CSV log of the run. The page runs the link test on the port it is
// attached to and tells the window what it must do (read/write buttons, exit, the port
// it closed); it knows nothing else of the window.

#include "tools/linktest.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class LinkTestPage;
}

namespace knet7 {
class Dialogs;
class ErrorLine;
} // namespace knet7

class LinkTestChart;

class LinkTestPage : public QWidget {
    Q_OBJECT
public:
    // What the window provides when a test starts.
    struct StartInputs {
        // The system code as the node editor shows it for P2_TargetAddr, P2_PwSavOff,
        // the checked spacing and the ticked channels among P2_Ch_0..2.
        knet7::LinkTestRadio radio;
        // For the log's header: the unit's own address (-1 unknown) and its channel plan
        // (LinkTestChannelPlanText; "" unknown).
        int ownAddress = -1;
        QString channelPlan;
        // Not empty while the window cannot lend its port (a read, write or mode entry
        // runs): the text goes to the error line and the test does not start.
        QString refusal;
    };

    explicit LinkTestPage(QWidget* parent = nullptr);
    ~LinkTestPage() override;

    // Everything the page needs from the window. `comPortNumber` and `startInputs` are
    // asked at each start.
    void attach(knet7::CommPort& port, std::function<int()> comPortNumber,
                std::function<StartInputs()> startInputs, knet7::ErrorLine& errorLine,
                knet7::Dialogs& dialogs);

    // A test is switching, running or stopping.
    bool isRunning() const;
    // The window closes the port itself (Turn OFF, port selector, leaving): the test
    // ends at once and the page is back to idle; no signal but runningChanged(false).
    void cancel();

    knet7::LinkTest* linkTest() const { return test_.get(); }
    // The thresholds the measurements are coloured by, from LTBattThreshold and
    // LTRssiThreshold.
    knet7::LinkTestThresholds thresholds() const;
    // Every cycle of the last run.
    const QList<knet7::LinkTestSample>& samples() const { return samples_; }
    // The last run has cycles that "Save log..." has not kept yet.
    bool hasUnsavedLog() const { return !samples_.isEmpty() && !logSaved_; }

    // For tests only: a shorter switch wait and a fixed cycle period (0 keeps the
    // computed one).
    void setSwitchWaitMs(int ms);
    void setPeriodOverrideMs(int ms) { periodOverrideMs_ = ms; }

    // Control handlers, under the names of the controls.
    void LTStartTest_Click();
    void LTCounterReset_Click();
    void LTExitRestore_Click();
    void LTTargetInput_Change();
    void SaveLog_Click();

Q_SIGNALS:
    // true: the read and write buttons are disabled; false: enabled again.
    void runningChanged(bool running);
    // LTExitRestore: the window runs its exit command.
    void exitRequested();
    // The test closed the port at its end (or found it gone): the window goes back to
    // "Turn ON".
    void portClosedByTest();

protected:
    // The chart is built when the page is first shown: the charts module costs tens of
    // milliseconds at its first use, which a window that opens on another page need not pay.
    void showEvent(QShowEvent* event) override;

private:
    bool startTest();
    void showCounters(qint64 sent, qint64 received);
    void showAnswer(const knet7::LinkTestAnswer& answer);
    void onSample(const knet7::LinkTestSample& sample);
    void onFinished(const knet7::LinkTestResult& result);
    void showCountdown(int remainingMs, int totalMs);
    void showLevels();
    void showSummary();
    // The verdict of the run that ended; `completed`: it reached its count or duration.
    void showVerdict(bool completed);
    void setIdleControls(bool idle);
    void setStopRequestColour(bool on);
    void limitText();
    void ensureChart();

    std::unique_ptr<Ui::LinkTestPage> ui;
    std::unique_ptr<knet7::LinkTest> test_;
    std::unique_ptr<LinkTestChart> chart_;
    std::function<int()> comPortNumber_;
    std::function<StartInputs()> startInputs_;
    knet7::ErrorLine* errorLine_ = nullptr;
    knet7::Dialogs* dialogs_ = nullptr;
    QList<knet7::LinkTestSample> samples_;
    knet7::LinkTestLogContext logContext_; // of the last run
    std::optional<knet7::LinkTestAnswer> lastAnswer_;
    int switchWaitMs_ = 0;
    int periodOverrideMs_ = 0;
    bool limitingText_ = false;
    bool logSaved_ = false; // the cycles of the last run are in a file
};
