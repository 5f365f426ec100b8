#pragma once
// Programming many units alike: a technician connects and powers one unit after another,
// and each gets the template's configuration with its own row of a unit list.
//
// Which unit is on the line is known by the line, never guessed from contents: after a
// unit ends (verified, failed or skipped) the run keeps sending the configuration-mode
// command until no unit has answered for a while (the unit left the line), and only then
// takes the next answer for the next unit. A unit that stays is never written again.
// Contents only recognise a unit the run knows already: one that holds exactly the
// configuration of a row verified before, or of a row whose write was interrupted.
//
// For each new unit: read it (kept in the run's folder as its backup, a new file each),
// build its configuration (template + row, checked whole), put "writing" in the journal
// (synced) before the first write frame leaves, write it through ProgramUnit, read it
// back, compare, and end its row in the journal. A run stopped or killed at any moment is
// resumed from the journal (batchjournal.h): rows verified are not offered again, rows
// whose write was interrupted wait for their unit, and a list edited since is refused.
// One run works in a folder at a time.

#include "jobs/batchjournal.h"
#include "jobs/programunit.h"
#include "profile/unitlist.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace knet7 {

struct BatchRequest {
    int comPortNumber = 1;
    QString portName; // as the journal names the port ("COM1", "/dev/ttyUSB0")
    ModemModel model = ModemModel::Lumet;
    UnitConfig templ;             // the template (its routing table goes to every unit)
    std::optional<UnitList> list; // none: every unit gets the template as it is
    // Give each unit the row whose OwnAddress is the address read from it (else the next
    // free row in order). Needs a list with an OwnAddress column.
    bool matchAddress = false;
    QString runDir;
    // Go on from the journal in runDir (else a folder holding a journal is refused).
    bool resume = false;
    // After each unit wait for goOn() (the technician connected the next one); else go on
    // as soon as the next unit answers.
    bool waitForTechnician = true;
    // Without a list: end after this many units (0: until stop()).
    int maxUnits = 0;
    // Going on by itself (waitForTechnician false): still wait for goOn() after a unit
    // that failed or was skipped, so the technician sees it before the next one.
    bool confirmFailures = false;
    // Ask (question()) whether a new unit is the one whose write an earlier run left
    // unfinished; else such rows stay reserved for a unit that holds them exactly.
    bool askInterrupted = true;
};

enum class BatchOutcome { Verified, Failed, Skipped };

// A row of the list as the run has got it so far.
enum class BatchRowState { Waiting, InProgress, Verified, Failed, Skipped, Interrupted };
// "waiting", "in progress", "verified", "failed", "skipped", "interrupted".
QString BatchRowStateText(BatchRowState state);

// What the run does now.
enum class BatchStep {
    Idle,        // not running (the text is the end's)
    Connect,     // waiting for the next unit to answer
    LastToGo,    // a unit is done; waiting for it to leave the line
    Reading,     // reading the unit (its backup)
    Question,    // asking whether the unit is the one of an interrupted row
    Writing,     // writing it
    ReadingBack, // reading it back to compare
    Confirm,     // a unit is done: waiting for goOn()
    Paused,      // paused between units: waiting for resume()
};

struct BatchStatus {
    BatchStep step = BatchStep::Idle;
    int unit = 0; // the unit the step is about (for Connect: the next one)
    int row = 0;  // its row (0: none, or not known before the unit is read)
    // The window's current-step line: "Connect unit 4 (OwnAddress 7)", "Writing...",
    // "Verified — connect the next unit", "Unit 3 is still connected: disconnect it".
    QString text;
};

struct BatchCounts {
    int verified = 0; // rows verified (with those of a resumed journal), or units without a list
    int failed = 0;   // units that failed in this run
    int skipped = 0;  // units and rows skipped in this run
    int interrupted = 0; // rows (units) an earlier run left half written, not finished yet
    int rows = 0;     // rows of the list (0: no list)
};
// "7 of 20 verified, 1 failed" (", 2 skipped", ", 1 interrupted" when some are);
// "7 verified, 1 failed" without a list.
QString BatchCountText(const BatchCounts& counts);

// The reason a row the technician skipped is logged with.
inline constexpr char kSkippedByTechnician[] = "by the technician";

struct BatchUnitResult {
    int unit = 0;        // 1, 2, ... in the journal
    int row = 0;         // the row of the list (0: no list, or no row found)
    int ownAddress = -1; // as read from the unit (-1: not read)
    int systemCode = -1;
    QString values; // what the row set (a key as "set")
    BatchOutcome outcome = BatchOutcome::Failed;
    QString reason; // of a failure or a skip
    QString note;   // "it held the configuration already": verified without a write
    QString backupPath;
    QStringList differences; // of a read-back that differs
};

struct BatchResult {
    bool ok = false;       // every row (or every unit of the run) verified
    bool complete = false; // every row was offered to a unit
    QString text;          // the end's text (with the interrupted rows left, if any)
    QString logPath;
    int verified = 0;
    int failed = 0;
    int skipped = 0;
    QList<BatchUnitResult> units;
    // "Row 1 (OwnAddress 21) was being written to the unit backed up in ... when the run
    // stopped: ..." for each row (unit) still unfinished at the end.
    QStringList interrupted;
};

class BatchRun : public QObject {
    Q_OBJECT
public:
    explicit BatchRun(LinkSession& link, QObject* parent = nullptr);
    ~BatchRun() override;

    // Checks the request (run folder, lock, journal) and starts waiting for the first
    // unit. False when it cannot start; finished() has then reported why.
    bool start(const BatchRequest& request);
    bool isRunning() const { return phase_ != Phase::Idle; }
    // The technician connected the next unit (or saw a failure): go on.
    void goOn();
    // The answer to question(): Yes, the unit on the line is the one of the interrupted
    // row (it gets that row); No, it is another unit (it gets the next free row).
    void answer(bool yes);
    // End the run now between units, or after the unit on the line (a unit being read or
    // asked about is then not written; a write runs to its end and is read back).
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
    // The rows (units, without a list) an earlier run left half written that still wait for
    // their unit, each as notice() told it at the start: what the technician must connect.
    QStringList interruptedTexts() const;

    // For tests only: the clock of the journal and the backups' names.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    // Ticks of a unit still answering after it ended before the run says so.
    static constexpr int kStillConnectedTicks = 30;

Q_SIGNALS:
    // "Waiting for a unit to answer...", "Unit 3: writing row 3", ...
    void message(const QString& text, knet7::MessageTone tone);
    // What the technician must know now: rows an earlier run left half written, a unit
    // still connected, a unit recognised.
    void notice(const QString& text);
    void unitFinished(const knet7::BatchUnitResult& result);
    // A unit is done ("Unit N done: connect the next unit"): goOn() goes on when the run
    // waits for the technician.
    void waitingForTechnician(const QString& text);
    // "Is this the unit that was being written when the run stopped? ...": answer().
    void question(const QString& text);
    void finished(const knet7::BatchResult& result);
    // The current step changed (see status()).
    void statusChanged(const knet7::BatchStatus& status);
    // Row `index` (0-based in the list) changed its state.
    void rowChanged(int index, knet7::BatchRowState state);
    // The unit in progress, 0..100: its read, write and read-back in turn.
    void unitProgress(int percent);

private:
    enum class Phase { Idle, BetweenUnits, Reading, Question, Programming };
    // A row (a unit, without a list) whose write an earlier run left unfinished.
    struct Interrupted {
        int row = 0;
        int unit = 0;
        QString values;
        QString backup; // file name in the run's folder
    };

    bool prepare(QString& error);
    bool readJournal(const QByteArray& text, QString& error);
    void fail(const QString& text);
    // Between units: what the link does next (watch the last unit leave, wait for the
    // next one to answer, or nothing while the technician or a pause holds the run).
    void next();
    void entryEnded(const ModeEntryResult& entry);
    void readEnded(const ReadResult& read);
    void unitAnswering(int ticks);
    void beginUnit();
    // A unit that holds a configuration the run knows: true when it was taken care of.
    bool recognise(const ReadResult& read);
    void askOrWrite();
    // Gives the unit on the line its number (`number`, or the next new one) and keeps what
    // was read from it as its backup. False when the backup cannot be saved: the unit has
    // ended then, and the run stops.
    bool takeNewUnit(int number = 0);
    void writeRow(int index, const std::optional<Interrupted>& finishing);
    void programEnded(const ProgramUnitResult& result);
    void unitDone(BatchUnitResult unit, bool writeBegan);
    // The unit on the line is done or known: wait for it to leave (and for the
    // technician when `confirm`), showing `text`.
    void afterUnit(const QString& text, bool confirm);
    void endRun(const QString& text);
    bool journal(const JournalLine& line);
    JournalLine lineOf(const BatchUnitResult& unit, const QString& outcome) const;
    int pickRow(int ownAddress, QString& why) const;
    bool rowsLeft() const;
    void setStatus(BatchStep step, int unit, int row, const QString& text);
    void setRowState(int row, BatchRowState state);
    int rowIndex(int row) const;
    int nextRowIndex() const;
    QString rowName(int index) const;
    QString interruptedText(const Interrupted& i) const;
    void showConnect();
    void linkProgress(const LinkProgress& progress);

    LinkSession& link_;
    ProgramUnit program_;
    BatchRequest request_;
    Phase phase_ = Phase::Idle;
    BatchResult result_;
    QString logPath_;
    std::unique_ptr<RunFolderLock> lock_;
    // Each row's configuration as a write sends it (the template alone without a list),
    // its values as the journal writes them, and its state.
    QList<ParamBlock> rowBlocks_;
    QStringList rowValues_;
    QList<BatchRowState> rowStates_;
    ParamBlock templateBlock_{};
    QList<Interrupted> interrupted_;
    int askingAbout_ = -1; // index into interrupted_ of the question asked
    int unitNumber_ = 0;   // the last unit number given
    int unitsThisRun_ = 0;
    bool stopAsked_ = false;
    bool paused_ = false;
    bool unitOnLine_ = false;     // the last unit may still be on the line
    bool awaitingTechnician_ = false;
    bool stillConnectedSaid_ = false;
    QString lastUnitName_; // "Unit 3": the unit waited for to leave
    QString journalError_;
    BatchStatus status_;
    BatchStatus beforePause_;
    BatchUnitResult current_;
    ReadResult currentRead_;
    std::function<QDateTime()> clock_;
};

} // namespace knet7
