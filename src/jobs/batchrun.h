#pragma once
// Programming many units alike: a technician connects and powers one unit after another,
// and each gets the template's configuration with its own row of a unit list. For each
// unit the run waits until a unit answers configuration-mode entry (the entry is retried
// until one does; after a unit, the run first waits until that unit no longer answers,
// or a unit answers that holds neither what the last one held nor what it was given, so
// a unit still on the line is never taken twice), reads it and keeps that read as the
// unit's backup in the run's folder, builds the unit's configuration (template + row,
// checked whole), writes it through ProgramUnit, reads it back and compares, and appends
// one line to the run's log. A unit that fails is logged with the reason and its backup
// kept; the run never writes a unit twice by itself. The log is appended and synced line
// by line, so a stopped or crashed run is resumed from it: rows already verified are not
// offered again.

#include "jobs/programunit.h"
#include "profile/unitlist.h"

#include <QDateTime>
#include <QObject>
#include <QSet>

#include <optional>

namespace knet7 {

struct BatchRequest {
    int comPortNumber = 1;
    QString portName; // as the log names the port ("COM1", "/dev/ttyUSB0")
    ModemModel model = ModemModel::Lumet;
    UnitConfig templ;             // the template (its routing table goes to every unit)
    std::optional<UnitList> list; // none: every unit gets the template as it is
    // Give each unit the row whose OwnAddress is the address read from it (else the next
    // unused row in order).
    bool matchAddress = false;
    QString runDir;
    // Go on from the log in runDir (else a folder holding a log is refused).
    bool resume = false;
    // After each unit wait for goOn() (the technician connected the next one); else go on
    // as soon as the next unit answers.
    bool waitForTechnician = true;
    // Without a list: end after this many units (0: until stop()).
    int maxUnits = 0;
    // Going on by itself (waitForTechnician false): still wait for goOn() after a unit
    // that failed or was skipped, so the technician sees it before the next one.
    bool confirmFailures = false;
};

enum class BatchOutcome { Verified, Failed, Skipped };

// A row of the list as the run has got it so far.
enum class BatchRowState { Waiting, InProgress, Verified, Failed, Skipped };
// "waiting", "in progress", "verified", "failed", "skipped".
QString BatchRowStateText(BatchRowState state);

// What the run does now.
enum class BatchStep {
    Idle,        // not running (the text is the end's)
    Connect,     // waiting for the next unit to answer
    LastToGo,    // a unit is done; waiting for it to leave the line
    Reading,     // reading the unit (its backup)
    Writing,     // writing it
    ReadingBack, // reading it back to compare
    Confirm,     // a unit failed or was skipped: waiting for goOn()
    Paused,      // paused between units: waiting for resume()
};

struct BatchStatus {
    BatchStep step = BatchStep::Idle;
    int unit = 0; // the unit the step is about (for Connect: the next one)
    int row = 0;  // its row (0: none, or not known before the unit is read)
    // The window's current-step line: "Connect unit 4 (OwnAddress 7)", "Writing...",
    // "Verified — connect the next unit".
    QString text;
};

struct BatchCounts {
    int verified = 0; // rows verified (with those of a resumed log), or units without a list
    int failed = 0;   // units that failed in this run
    int skipped = 0;  // units and rows skipped in this run
    int rows = 0;     // rows of the list (0: no list)
};
// "7 of 20 verified, 1 failed" (", 2 skipped" when some were); "7 verified, 1 failed"
// without a list.
QString BatchCountText(const BatchCounts& counts);

// The reason a row the technician skipped is logged with.
inline constexpr char kSkippedByTechnician[] = "by the technician";

struct BatchUnitResult {
    int unit = 0;        // 1, 2, ... in the log
    int row = 0;         // the row of the list (0: no list, or no row found)
    int ownAddress = -1; // as read from the unit (-1: not read)
    int systemCode = -1;
    QString values; // what the row set
    BatchOutcome outcome = BatchOutcome::Failed;
    QString reason; // of a failure or a skip
    QString backupPath;
    QStringList differences; // of a read-back that differs
    QString logLine;
};

struct BatchResult {
    bool ok = false;       // every row (or every unit of the run) verified
    bool complete = false; // every row was offered to a unit
    QString text;          // the end's text
    QString logPath;
    int verified = 0;
    int failed = 0;
    int skipped = 0;
    QList<BatchUnitResult> units;
};

// The run's log: one line per unit attempt.
inline constexpr char kBatchLogName[] = "batch-log.csv";
inline constexpr char kBatchLogHeader[] =
    "time,port,row,address,system code,values,outcome,backup\n";

// Rows a log names as verified (what a resumed run does not offer again), and how many
// units it names; false with `error` when the text is no log of a batch run.
bool ReadBatchLog(const QByteArray& text, QSet<int>& verifiedRows, int& units, QString& error);

class BatchRun : public QObject {
    Q_OBJECT
public:
    explicit BatchRun(LinkSession& link, QObject* parent = nullptr);

    // Checks the request (run folder, log) and starts waiting for the first unit. False
    // when it cannot start; finished() has then reported why.
    bool start(const BatchRequest& request);
    bool isRunning() const { return state_ != State::Idle; }
    // The technician connected the next unit (or confirmed a failure): go on.
    void goOn();
    // End the run now between units, or after the unit on the line (a unit being read is
    // then not written; a write runs to its end and is read back).
    void stop();
    // Hold the run before the next unit (after the unit on the line, if any); resume()
    // goes on.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // The technician skips row `row` (its number): it is not offered in this run and is
    // logged as skipped. False when the row is not waiting.
    bool skipRow(int row);

    const BatchStatus& status() const { return status_; }
    // Every row of the list in order (empty without a list).
    const QList<BatchRowState>& rowStates() const { return rowStates_; }
    BatchCounts counts() const;

    // For tests only: the clock of the log lines and the backups' names.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

Q_SIGNALS:
    // "Waiting for a unit to answer...", "Unit 3: writing row 3", ...
    void message(const QString& text, knet7::MessageTone tone);
    void unitFinished(const knet7::BatchUnitResult& result);
    // A unit is done ("Unit N done: connect the next unit"): goOn() goes on when the run
    // waits for the technician.
    void waitingForTechnician(const QString& text);
    void finished(const knet7::BatchResult& result);
    // The current step changed (see status()).
    void statusChanged(const knet7::BatchStatus& status);
    // Row `index` (0-based in the list) changed its state.
    void rowChanged(int index, knet7::BatchRowState state);
    // The unit in progress, 0..100: its read, write and read-back in turn.
    void unitProgress(int percent);

private:
    enum class State { Idle, Technician, WaitGone, CheckingGone, WaitUnit, Reading, Programming };

    void fail(const QString& text);
    void nextEntry();
    void entryEnded(const ModeEntryResult& entry);
    void readEnded(const ReadResult& read);
    void unitRead(const ReadResult& read);
    bool isLastUnit(const ReadResult& read) const;
    // The row already verified whose configuration the unit holds (a unit done before a
    // stop, still on the line when the run goes on), or 0.
    int verifiedRowHeld(const ReadResult& read) const;
    void programEnded(const ProgramUnitResult& result);
    void unitDone(BatchUnitResult unit);
    void afterUnit();
    void endRun(const QString& text);
    int pickRow(int ownAddress, QString& why) const;
    bool rowsLeft() const;
    QString logLine(const BatchUnitResult& unit) const;
    void setStatus(BatchStep step, int unit, int row, const QString& text);
    bool betweenUnits() const;
    void setRowState(int row, BatchRowState state);
    int rowIndex(int row) const;
    // The row offered to the next unit (in order), -1 when it is not known before the
    // unit is read (rows by address) or none is left.
    int nextRowIndex() const;
    void showConnect();
    void linkProgress(const LinkProgress& progress);
    // Ends the run between units: an entry or a check read on the way stops.
    void endBetweenUnits(const QString& text);

    LinkSession& link_;
    ProgramUnit program_;
    BatchRequest request_;
    State state_ = State::Idle;
    BatchResult result_;
    QString logPath_;
    QSet<int> usedRows_; // verified before (resume) or offered in this run
    int unitNumber_ = 0;
    int unitsThisRun_ = 0;
    bool stopAsked_ = false;
    bool paused_ = false;
    bool parked_ = false; // paused, and no entry runs
    QSet<int> skippedRows_;
    QList<BatchRowState> rowStates_;
    BatchStatus status_;
    BatchStatus beforePause_;
    QString lastDoneText_; // "Verified — connect the next unit", ...
    BatchUnitResult current_;
    // The last unit as it was read and as it was written, to know it when it still answers.
    std::optional<ReadResult> lastRead_;
    std::optional<ProgramUnitRequest> lastSent_;
    std::function<QDateTime()> clock_;
};

} // namespace knet7
