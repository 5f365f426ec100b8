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

// A port of the run beside the run's own: a slot of its own, with its own unit cycle.
struct BatchPort {
    LinkSession* link = nullptr;
    int comPortNumber = 1;
    QString portName; // as the journal names the port
};

struct BatchRequest {
    // Slot 1: the run's own link on this port.
    int comPortNumber = 1;
    QString portName; // as the journal names the port ("COM1", "/dev/ttyUSB0")
    // Slots 2, 3, ...: units are programmed side by side, one on each port, from one unit
    // list and one journal.
    QList<BatchPort> morePorts;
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
    int slot = 1; // the slot (port) the status is of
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
    int slot = 1;        // where the unit was connected
    QString port;
    int unit = 0;        // 1, 2, ... in the journal
    QString label;       // typed or scanned at its slot, or its row's
    int row = 0;         // the row of the list (0: no list, or no row found)
    int ownAddress = -1; // as read from the unit (-1: not read)
    int systemCode = -1;
    QString values; // what the row set (a key as "set")
    BatchOutcome outcome = BatchOutcome::Failed;
    QString reason;     // of a failure or a skip, as the journal and the history keep it
    QString reasonText; // the same as the window says it, in its language
    QString note;   // "it held the configuration already": verified without a write
    QString backupPath;
    QStringList differences; // of a read-back that differs
    // The block the run gave the unit as its write sends it (with the template's routing
    // table), or found it holding already; none when no write began.
    std::optional<ParamBlock> written;

    // The reason as the window shows it (the journal's when no other was given).
    QString shownReason() const { return reasonText.isEmpty() ? reason : reasonText; }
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
    // `link` is slot 1's; more slots come with the request (BatchRequest::morePorts).
    explicit BatchRun(LinkSession& link, QObject* parent = nullptr);
    ~BatchRun() override;

    // Checks the request (run folder, lock, journal) and starts waiting for the first
    // unit on every slot. False when it cannot start; finished() has then reported why.
    bool start(const BatchRequest& request);
    bool isRunning() const { return running_; }
    int slotCount() const { return int(slots_.size()); }
    // The technician connected the next unit on `slot` (0: on every slot that waits), or
    // saw its failure: go on.
    void goOn(int slot = 0);
    // The answer to question() on `slot`: Yes, the unit there is the one of the
    // interrupted row (it gets that row); No, it is another unit (the next free row).
    void answer(bool yes, int slot = 1);
    // End the run now between units, or after the units on the line (a unit being read or
    // asked about is then not written; a write runs to its end and is read back).
    void stop();
    // Hold every slot before its next unit (after the unit on the line, if any); resume()
    // goes on.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // The label of the next unit on `slot` (a serial number typed or scanned there); it
    // goes into the journal and the backup's name, before the row's own label.
    void setNextLabel(int slot, const QString& label);
    // The technician skips row `row` (its number): it is not offered in this run and is
    // logged as skipped. False when the row is not waiting.
    bool skipRow(int row);

    // What slot `slot` (1, 2, ...) does now.
    const BatchStatus& status(int slot = 1) const;
    // Every row of the list in order (empty without a list).
    const QList<BatchRowState>& rowStates() const { return rowStates_; }
    BatchCounts counts() const;
    // The rows (units, without a list) an earlier run left half written that still wait for
    // their unit, each as notice() told it at the start: what the technician must connect.
    QStringList interruptedTexts() const;

    // What the run was started with.
    const BatchRequest& request() const { return request_; }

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
    // A unit is done on `slot` ("Unit N done: connect the next unit"): goOn() goes on when
    // the run waits for the technician.
    void waitingForTechnician(int slot, const QString& text);
    // "Is this the unit that was being written when the run stopped? ...": answer().
    void question(int slot, const QString& text);
    void finished(const knet7::BatchResult& result);
    // A slot's current step changed (see status()).
    void statusChanged(const knet7::BatchStatus& status);
    // Row `index` (0-based in the list) changed its state.
    void rowChanged(int index, knet7::BatchRowState state);
    // The unit in progress on `slot`, 0..100: its read, write and read-back in turn.
    void unitProgress(int slot, int percent);

private:
    enum class Phase { Ended, BetweenUnits, Reading, Question, Programming };
    // A row (a unit, without a list) whose write an earlier run left unfinished.
    struct Interrupted {
        int row = 0;
        int unit = 0;
        QString values;
        QString backup;   // file name in the run's folder
        int askedBy = 0;  // the slot asking about it now (0: none)
    };
    // A port of the run and the unit cycle on it.
    struct Slot {
        int number = 1;
        LinkSession* link = nullptr;
        int comPortNumber = 1;
        QString portName;
        std::unique_ptr<ProgramUnit> program;
        Phase phase = Phase::Ended;
        BatchUnitResult current;
        ReadResult currentRead;
        bool unitOnLine = false; // the last unit may still be on the line
        bool awaitingTechnician = false;
        bool stillConnectedSaid = false;
        QString lastUnitName; // "Unit 3": the unit waited for to leave
        QString nextLabel;    // typed or scanned for the next unit
        int askingAbout = -1; // index into interrupted_ of the question asked
        BatchStatus status;
        BatchStatus beforePause;
        std::vector<QMetaObject::Connection> connections;
    };

    bool prepare(QString& error);
    bool readJournal(const QByteArray& text, QString& error);
    void fail(const QString& text);
    void connectSlot(Slot& slot);
    // Between units: what the slot's link does next (watch the last unit leave, wait for
    // the next one to answer, or nothing while the technician or a pause holds it).
    void next(Slot& slot);
    void nextLater(Slot& slot);
    void entryEnded(Slot& slot, const ModeEntryResult& entry);
    void readEnded(Slot& slot, const ReadResult& read);
    void unitAnswering(Slot& slot, int ticks);
    void beginUnit(Slot& slot);
    // A unit that holds a configuration the run knows: true when it was taken care of.
    bool recognise(Slot& slot, const ReadResult& read);
    void askOrWrite(Slot& slot);
    // Takes interrupted row `index` off the list; a question about it on another slot is
    // withdrawn.
    Interrupted takeInterrupted(int index);
    // Gives the unit on the slot its number (`number`, or the next new one) and keeps what
    // was read from it as its backup. False when the backup cannot be saved: the unit has
    // ended then, and the run stops.
    bool takeNewUnit(Slot& slot, int number = 0);
    void writeRow(Slot& slot, int index, const std::optional<Interrupted>& finishing);
    void programEnded(Slot& slot, const ProgramUnitResult& result);
    void unitDone(Slot& slot, BatchUnitResult unit, bool writeBegan);
    // The unit on the slot is done or known: wait for it to leave (and for the technician
    // when `confirm`), showing `text`.
    void afterUnit(Slot& slot, const QString& text, bool confirm);
    // The slot takes no more units (`text` says why); the run ends with its last slot.
    void endSlot(Slot& slot, const QString& text);
    void endRun(const QString& text);
    bool journal(const JournalLine& line);
    JournalLine lineOf(const BatchUnitResult& unit, const QString& outcome) const;
    // `why` as the journal keeps it, `whyText` as the window says it.
    int pickRow(int ownAddress, QString& why, QString& whyText) const;
    bool rowsLeft() const;
    // Whether a new unit may be read on a slot: a row is left that no unit being read on
    // another slot will take.
    bool rowFreeForAnotherUnit() const;
    void nextOnEverySlot();
    void setStatus(Slot& slot, BatchStep step, int unit, int row, const QString& text);
    void setRowState(int row, BatchRowState state);
    int rowIndex(int row) const;
    int nextRowIndex() const;
    QString rowName(int index) const;
    QString interruptedText(const Interrupted& i) const;
    void showConnect(Slot& slot);
    void linkProgress(Slot& slot, const LinkProgress& progress);
    void say(const Slot& slot, const QString& text, MessageTone tone);

    LinkSession& link_;
    BatchRequest request_;
    bool running_ = false;
    QString endText_; // why the run ends, once its last unit is done
    std::vector<std::unique_ptr<Slot>> slots_;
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
    int unitNumber_ = 0; // the last unit number given
    int unitsThisRun_ = 0;
    bool stopAsked_ = false;
    bool paused_ = false;
    QString journalError_;
    BatchStatus idleStatus_;
    std::function<QDateTime()> clock_;
};

} // namespace knet7
