#pragma once
// The service panel's own connection to a radio modem on its test board: opening and
// closing the port, the power setting, the LBT threshold, the RTX I/O check and the
// automatic diagnostic, each a service step evaluated when the answer timer fires (or, in
// the diagnostic, when a test answer is received). It writes the texts of the error line
// and keeps what the panel shows in a ServiceDisplay.
//
// While an answer is awaited or a test request is due, no other command goes out: an
// answer arriving late can then never be taken for the answer of another command. A
// test answer is evaluated only while its request is pending and only when it echoes that
// request; anything else is discarded.

#include "link/commport.h"
#include "service/diagnostic.h"
#include "service/servicecommand.h"
#include "service/servicedisplay.h"

#include <QObject>
#include <QTimer>

namespace knet7 {

class ServiceSession : public QObject {
    Q_OBJECT
public:
    // Which operation waits for an answer.
    enum Step : quint8 {
        Idle = 0,
        LbtReading = 1,
        EnteringPowerMode = 2,
        StoringPowerLevels = 3,
        DiagnosticCommandSent = 4,
        DiagnosticAcknowledged = 5,
        DiagnosticRunning = 6,
        WaitingForConfigurationMode = 7,
        RtxCheck = 8,
    };

    // Where the automatic diagnostic is.
    enum class Run {
        Idle,     // not started
        Starting, // configuration mode and diagnostic command
        Running,  // requests and answers follow each other
        Stopped,  // a bad value, a faulty or missing answer: Enter or Space go on
        Ended,    // function 13 answered
        Failed,   // the start did not succeed; the diagnostic can be started again
    };
    Q_ENUM(Run)

    // The waits of the panel. Tests may shorten them; the product never does.
    struct Durations {
        int answerMs = 200;             // power setting, power store, LBT, RTX I/O check
        int configurationModeMs = 6000; // the test board's answer to 0x0F 0x0F
        int diagnosticCommandMs = 400;  // "DI" CR
        int diagnosticStartMs = 100;    // from the acknowledge to the run
        int requestDelayMs = 200;       // from one answer (or key) to the next request
        int watchdogMs = kWatchdogMs;
        int firstFunctionWatchdogMs = kFirstFunctionWatchdogMs;
        int fullScaleWatchdogMs = kFullScaleWatchdogMs;
    };

    explicit ServiceSession(CommPort& port, QObject* parent = nullptr);
    ~ServiceSession() override;

    void setDurations(const Durations& durations) { durations_ = durations; }
    const Durations& durations() const { return durations_; }

    // OpenComm: opens the port when it is closed (19200 baud, whole reads, no receive
    // events), switches DTR and RTS on and uncovers the operations. False, with the
    // opening error on the error line, when the port cannot be opened.
    bool openConnection(int comPortNumber);
    // CloseComm: stops every wait, closes the port and covers the operations again.
    void closeConnection();
    bool isOpen() const { return port_.PortOpen(); }

    // The operations; each returns false (and sends nothing) while another waits for its
    // answer or a test request is due.
    bool startPowerSetting();        // StartPowerSet
    bool sendPowerKey(PowerKey key); // PLow, PMid, PHigh, PDown, PUp: only when open
    bool storePowerLevels();         // PowerStore
    bool readLbtThreshold();         // WriteLBT
    bool checkRadioIO();             // RadioIOTest
    bool startAutoDiagnostic();      // StartAutoDiag
    // The keys of the run: Enter goes on with the next function, Space with the next
    // sub-function (for a test without sub-functions: the same test again).
    void enterKey();
    void spaceKey();

    bool busy() const;
    const DiagProgress& progress() const { return progress_; }
    Run run() const { return run_; }
    const ServiceDisplay& display() const { return display_; }

Q_SIGNALS:
    // A text for the main window's error line, in the tone of the outcome it tells.
    void message(const QString& text, knet7::MessageTone tone);
    void beep();
    void displayChanged();
    // The port was opened or closed (also when it went away).
    void connectionChanged(bool open);
    // The end of a power setting, power store, LBT reading or RTX I/O check: `good` when
    // the answer was right (and, for the LBT, the offset in range).
    void operationFinished(quint8 step, bool good);
    void runChanged(ServiceSession::Run run);
    // Every test answer evaluated (discarded late answers are not).
    void verdict(const DiagVerdict& verdict);

private:
    void onAnswerTimer();
    void onRequestTimer();
    void onPortEvent();
    void evaluateStepAnswer(quint8 step, const QByteArray& answer);
    void evaluateTestAnswer();
    void noAnswer();
    void wrongAnswer();
    void sendCommand(const char* text);
    void sendBytes(const QByteArray& bytes);
    void startAnswerTimer(int ms);
    void scheduleRequest();
    void stopTimers();
    void showCountdown();
    void endCountdown();
    void finishStep(quint8 step, bool good);
    void setRun(Run run);
    void showMessage(const QString& text, MessageTone tone) { Q_EMIT message(text, tone); }
    void changed() { Q_EMIT displayChanged(); }
    void coverOperations();
    // Another operation after a stopped diagnostic run: the run is over, Start Auto Diag
    // is offered again (Enter would no longer continue it).
    void leaveStoppedRun();

    CommPort& port_;
    Durations durations_;
    QTimer answerTimer_;  // Timer1: the answer timer, and the watchdog of a test request
    QTimer requestTimer_; // Timer2: the pacing of the test requests
    QTimer countdownTimer_; // the time left of the configuration-mode wait, for the panel
    quint8 step_ = Idle;
    DiagProgress progress_;
    bool requestPending_ = false;
    quint8 pendingFunction_ = 0;
    quint8 pendingSubFunction_ = 0;
    Run run_ = Run::Idle;
    ServiceDisplay display_;
    QMetaObject::Connection portConnection_;
};

} // namespace knet7
