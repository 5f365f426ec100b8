/*
 * Runs a batch of units over one or more slots, each a port with its own LinkSession and
 * ProgramUnit. start() builds the slots and prepare() checks the list, folder, lock and journal.
 * Each slot then cycles BetweenUnits → Reading → (Question) → Programming → BetweenUnits, driven
 * by link callbacks and queued next() calls. All slots share the row blocks, values and states and
 * the interrupted rows. A "writing" journal line precedes each write and each unit's end appends a
 * line and emits unitFinished. endSlot ends one slot and endRun ends the run once every slot has
 * ended.
 */
#include "jobs/batchrun.h"

#include "files/rmnfile.h"
#include "files/safefile.h"
#include "files/writechecks.h"
#include "link/linktexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTimer>

namespace knet7 {

namespace {

// The largest existing journal prepare() reads when a run is resumed.
constexpr qint64 kBatchLogMaxBytes = 64 * 1024 * 1024;
constexpr int kNak = 0x15;

// The journal's English outcome cell; the verified text equals kJournalVerified, so
// JournalLine::verified() recognises it on resume.
QString outcomeText(const BatchUnitResult& u) {
    switch (u.outcome) {
    case BatchOutcome::Verified:
        return QString::fromLatin1(kJournalVerified);
    case BatchOutcome::Failed:
        return QStringLiteral("failed: ") + u.reason;
    case BatchOutcome::Skipped:
        return QStringLiteral("skipped: ") + u.reason;
    }
    return {};
}

// The local time with its offset from UTC ("2026-05-04T12:20:30+02:00").
QString timeText(const QDateTime& when) {
    // Converting to a fixed offset makes ISODate write the offset after the time.
    return when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODate);
}

// The block a write of `unit` puts on the line.
ParamBlock writtenBlock(const UnitConfig& unit) {
    // Rows and the template are packed as a write sends them, so they can be compared with each
    // other and with a read-back.
    return PackedForWrite(RecordFromUnitConfig(unit).paramBlock);
}

// Decodes the own address through a record that carries only the block.
int ownAddressOf(const ParamBlock& block) {
    RmnRecord record;
    record.paramBlock = block;
    return UnitConfigFromRecord(record).model.OwnAddress;
}

// Why a unit's write or read-back failed, as the journal keeps it (English) or, `shown`,
// as the window says it.
QString programFailure(const UnitStepResult& last, bool shown) {
    // One source string gives either the journal's English text or the window's translation, so
    // both say the same thing.
    const auto text = [shown](const char* source) {
        return shown ? QCoreApplication::translate("knet7::BatchRun", source)
                     : QString::fromLatin1(source);
    };
    // Checked in order: a read-back that differed, any other read-back failure, a refusal answered
    // with the kNak acknowledgement, and any other write failure.
    if (last.outcome == StepOutcome::Differs)
        return text(QT_TRANSLATE_NOOP("knet7::BatchRun", "read-back differs: %1"))
            .arg(last.summary);
    if (last.step == UnitStep::ReadBack)
        return text(QT_TRANSLATE_NOOP("knet7::BatchRun", "read-back: %1")).arg(last.text);
    if (last.link.text == ExpectedAckText(kNak))
        return text(QT_TRANSLATE_NOOP("knet7::BatchRun",
                                      "write: The unit refused the configuration (NAK)"));
    return text(QT_TRANSLATE_NOOP("knet7::BatchRun", "write: %1")).arg(last.text);
}

} // namespace

QString BatchRowStateText(BatchRowState state) {
    switch (state) {
    case BatchRowState::Waiting:
        // Waiting falls through to the text after the switch, which also serves any value not
        // listed.
        break;
    case BatchRowState::InProgress:
        return QCoreApplication::translate("knet7::BatchRun", "in progress");
    case BatchRowState::Verified:
        return QCoreApplication::translate("knet7::BatchRun", "verified");
    case BatchRowState::Failed:
        return QCoreApplication::translate("knet7::BatchRun", "failed");
    case BatchRowState::Skipped:
        return QCoreApplication::translate("knet7::BatchRun", "skipped");
    case BatchRowState::Interrupted:
        return QCoreApplication::translate("knet7::BatchRun", "interrupted");
    }
    return QCoreApplication::translate("knet7::BatchRun", "waiting");
}

QString BatchCountText(const BatchCounts& counts) {
    // E.g. 10 rows, 4 verified, 1 failed give "4 of 10 verified, 1 failed". Skipped and
    // interrupted counts are added only when above zero.
    QString text =
        counts.rows > 0
            ? QCoreApplication::translate("knet7::BatchRun", "%1 of %2 verified")
                  .arg(counts.verified)
                  .arg(counts.rows)
            : QCoreApplication::translate("knet7::BatchRun", "%1 verified").arg(counts.verified);
    text += QCoreApplication::translate("knet7::BatchRun", ", %1 failed").arg(counts.failed);
    if (counts.skipped > 0)
        text += QCoreApplication::translate("knet7::BatchRun", ", %1 skipped").arg(counts.skipped);
    if (counts.interrupted > 0)
        text += QCoreApplication::translate("knet7::BatchRun", ", %1 interrupted")
                    .arg(counts.interrupted);
    return text;
}

// clock_ dates journal lines and backup file names.
BatchRun::BatchRun(LinkSession& link, QObject* parent)
    : QObject(parent), link_(link), clock_([] { return QDateTime::currentDateTime(); }) {}

BatchRun::~BatchRun() {
    // Taken down with a run going on (the program ends): the slots let go of their links.
    for (auto& slot : slots_)
        for (const auto& c : slot->connections)
            disconnect(c);
}

// ---------------------------------------------------------------------------------
// Starting: the slots, the rows, the folder, its lock and its journal

bool BatchRun::start(const BatchRequest& request) {
    // A refused start emits no finished signal.
    if (isRunning())
        return false;
    // The run's own link is slot 1 and the extra ports follow. Every link must exist, be idle and
    // appear only once, or the start is refused.
    QList<BatchPort> ports = {BatchPort{&link_, request.comPortNumber, request.portName}};
    ports += request.morePorts;
    for (int i = 0; i < ports.size(); ++i) {
        if (!ports[i].link || ports[i].link->busy())
            return false;
        for (int j = 0; j < i; ++j)
            if (ports[j].link == ports[i].link)
                return false;
    }
    request_ = request;
    result_ = {};
    rowBlocks_.clear();
    rowValues_.clear();
    rowStates_.clear();
    interrupted_.clear();
    unitNumber_ = 0;
    unitsThisRun_ = 0;
    stopAsked_ = paused_ = false;
    endText_.clear();
    // Old slots' connections are cut before the slots are destroyed, since their lambdas hold
    // pointers to the slots.
    for (auto& old : slots_)
        for (const auto& c : old->connections)
            disconnect(c);
    slots_.clear();
    for (int i = 0; i < ports.size(); ++i) {
        auto slot = std::make_unique<Slot>();
        slot->number = i + 1;
        slot->link = ports[i].link;
        slot->comPortNumber = ports[i].comPortNumber;
        slot->portName = ports[i].portName.isEmpty()
                             ? QStringLiteral("COM%1").arg(ports[i].comPortNumber)
                             : ports[i].portName;
        slot->program = std::make_unique<ProgramUnit>(*slot->link);
        slot->status.slot = slot->number;
        slots_.push_back(std::move(slot));
    }
    // endRun and fail act only while running_ is set, so it must be set before prepare() can fail.
    running_ = true; // until the checks below pass
    QString error;
    if (!prepare(error)) {
        // fail() releases the lock and emits finished with the error.
        fail(error);
        return false;
    }
    for (const Interrupted& i : interrupted_)
        Q_EMIT notice(interruptedText(i));
    // Only a list can leave no row at start. endRun reports it and emits finished, yet start()
    // still returns false.
    if (!rowsLeft()) {
        endRun(interrupted_.isEmpty() ? tr("Every row of the list is verified already")
                                      : tr("No row is free"));
        return false;
    }
    Q_EMIT message(slots_.size() > 1 ? tr("Connect and power a unit on each port")
                                     : tr("Connect and power the first unit"),
                   MessageTone::Progress);
    // nextLater defers each slot's first step, so start() returns before any link work begins.
    for (auto& slot : slots_) {
        connectSlot(*slot);
        slot->phase = Phase::BetweenUnits;
        showConnect(*slot);
        nextLater(*slot);
    }
    return true;
}

void BatchRun::connectSlot(Slot& slot) {
    Slot* s = &slot;
    LinkSession* link = slot.link;
    ProgramUnit* program = slot.program.get();
    auto& c = slot.connections;
    // Handles are kept so endRun and the destructor can cut them. The lambdas hold the Slot
    // pointer, which stays valid while slots_ owns the slot.
    c.push_back(connect(link, &LinkSession::progress, this,
                        [this, s](const LinkProgress& p) { linkProgress(*s, p); }));
    c.push_back(connect(program, &ProgramUnit::finished, this,
                        [this, s](const ProgramUnitResult& r) { programEnded(*s, r); }));
    c.push_back(connect(program, &ProgramUnit::message, this,
                        [this, s](const QString& t, MessageTone tone) { say(*s, t, tone); }));
    c.push_back(connect(program, &ProgramUnit::stepStarted, this, [this, s](UnitStep step) {
        if (s->phase != Phase::Programming)
            return;
        // The read is a third of the unit, the write and the read-back a third each.
        if (step == UnitStep::Write) {
            setStatus(*s, BatchStep::Writing, s->current.unit, s->current.row, tr("Writing..."));
            // Progress runs 0 at the read, 33 at the write, 67 at the read-back and 100 at the
            // unit's end; linkProgress fills the steps between.
            Q_EMIT unitProgress(s->number, 33);
        } else if (step == UnitStep::ReadBack) {
            setStatus(*s, BatchStep::ReadingBack, s->current.unit, s->current.row,
                      tr("Reading back..."));
            Q_EMIT unitProgress(s->number, 67);
        }
    }));
}

bool BatchRun::prepare(QString& error) {
    const UnitList* list = request_.list ? &*request_.list : nullptr;
    // Matching by address needs each row's own address, so the list must carry that column.
    if (request_.matchAddress && (!list || !list->columns.contains(QStringLiteral("OwnAddress")))) {
        error = tr("Rows by own address need a unit list with an OwnAddress column");
        return false;
    }
    templateBlock_ = writtenBlock(request_.templ);
    if (list) {
        // Every row is built from the template with its values, and one bad row refuses the whole
        // start with its row number. The three row lists share one index, the list's order.
        for (const UnitRow& row : list->rows) {
            auto built = UnitFromRow(request_.templ, list->columns, row.values);
            if (const auto* p = std::get_if<RowProblem>(&built)) {
                error = QStringLiteral("row %1: %2").arg(row.number).arg(p->text);
                return false;
            }
            UnitConfig unit = std::get<UnitConfig>(built);
            // The routing table is always the template's, whatever the row sets.
            unit.routingTable = request_.templ.routingTable;
            rowBlocks_ << writtenBlock(unit);
            rowValues_ << RowValuesText(list->columns, unit);
            rowStates_ << BatchRowState::Waiting;
        }
    }

    if (request_.runDir.isEmpty()) {
        error = tr("No run folder is given");
        return false;
    }
    // Only a folder made here is set to owner-only; an existing folder keeps its permissions.
    if (!QFileInfo(request_.runDir).isDir()) {
        // A folder of the run's own: its backups hold the units' keys.
        if (!QDir().mkpath(request_.runDir) ||
            !QFile::setPermissions(request_.runDir, QFileDevice::ReadOwner |
                                                        QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner)) {
            error = tr("%1: the run's folder cannot be made").arg(request_.runDir);
            return false;
        }
    }
    // The lock is taken before the journal is read, so two runs never both resume or append to it.
    lock_ = std::make_unique<RunFolderLock>(request_.runDir);
    if (!lock_->acquire(error))
        return false;

    logPath_ = QDir(request_.runDir).filePath(QString::fromLatin1(kBatchLogName));
    result_.logPath = logPath_;
    QByteArray existing;
    const bool haveLog = QFileInfo::exists(logPath_);
    if (haveLog) {
        const FileResult read = ReadWholeFile(logPath_, kBatchLogMaxBytes, existing);
        if (!read.ok) {
            error = read.errorText;
            return false;
        }
    }
    // A missing or empty log means a fresh run: only the header is written.
    if (!haveLog || existing.isEmpty()) {
        // The header, which also shows the folder takes files.
        const FileResult made = AppendToFile(logPath_, QByteArray(kBatchLogHeader), true);
        if (!made.ok)
            error = made.errorText;
        return made.ok;
    }
    // An existing log is used only when resuming, so a new run never mixes its lines into another
    // run's.
    if (!request_.resume) {
        error = tr("%1: the folder holds the log of a run already: resume it or choose another "
                   "folder")
                    .arg(logPath_);
        return false;
    }
    if (!readJournal(existing, error))
        return false;
    if (!existing.endsWith('\n')) {
        // A line cut short by a crash is ended, so the next line starts on its own.
        const FileResult fixed = AppendToFile(logPath_, "\n", true);
        if (!fixed.ok)
            error = fixed.errorText;
        return fixed.ok;
    }
    return true;
}

bool BatchRun::readJournal(const QByteArray& text, QString& error) {
    JournalRead j;
    QString why;
    if (!ReadBatchJournal(text, j, why)) {
        error = logPath_ + QStringLiteral(": ") + why;
        return false;
    }
    const bool withList = request_.list.has_value();
    const QString refusal =
        QStringLiteral(": a list edited since the run began cannot be resumed; start a new run "
                       "in another folder");
    // Where each row (each unit, without a list) stands: its last line.
    QMap<int, JournalLine> last;
    for (const JournalLine& l : j.lines) {
        // A writing or verified line shows whether the earlier run had a list (row above 0) or
        // not, and the resumed run must match it.
        const bool wrote = l.writing() || l.verified();
        if (wrote && withList && l.row == 0) {
            error = logPath_ + QStringLiteral(": the run began without a unit list: resume it "
                                              "without one");
            return false;
        }
        if (wrote && !withList && l.row > 0) {
            error = logPath_ + QStringLiteral(": the run began with a unit list: resume it with "
                                              "that list");
            return false;
        }
        // Only current-format lines are checked against the list: each named row must exist and
        // carry the same values text.
        if (withList && l.row > 0 && !j.oldFormat) {
            // Rows are known by their values, not by their number alone.
            const int index = rowIndex(l.row);
            if (index < 0) {
                error = QStringLiteral("%1: the run's log names row %2, which the unit list "
                                       "does not have")
                            .arg(logPath_)
                            .arg(l.row) +
                        refusal;
                return false;
            }
            if (rowValues_[index] != l.values) {
                error = QStringLiteral("%1: row %2 of the unit list differs from the run's log "
                                       "(the log: %3; the list: %4)")
                            .arg(logPath_)
                            .arg(l.row)
                            .arg(l.values, rowValues_[index]) +
                        refusal;
                return false;
            }
        }
        // Keyed by row with a list and by unit without one. insert() replaces, so each key ends
        // with its last line, and key 0, a row-less line without a list, is dropped.
        const int key = withList ? l.row : l.unit;
        if (key > 0)
            last.insert(key, l);
    }
    // New units are numbered after the highest unit the journal names.
    unitNumber_ = j.lastUnit;
    // A last line of verified marks the row Verified, and a last line of writing marks it
    // Interrupted and queues it. For example, row 3 with writing then verified is Verified, while
    // row 5 ending on writing is Interrupted. Without a list only the queue is filled.
    for (const JournalLine& l : std::as_const(last)) {
        const int index = withList ? rowIndex(l.row) : -1;
        if (l.verified() && index >= 0)
            rowStates_[index] = BatchRowState::Verified;
        if (!l.writing())
            continue;
        if (index >= 0)
            rowStates_[index] = BatchRowState::Interrupted;
        interrupted_ << Interrupted{l.row, l.unit, l.values, l.backup};
    }
    return true;
}

// Unlike endRun, no slot is set to Ended here.
void BatchRun::fail(const QString& text) {
    result_.ok = false;
    result_.text = text;
    running_ = false;
    lock_.reset();
    for (auto& slot : slots_)
        setStatus(*slot, BatchStep::Idle, 0, 0, text);
    Q_EMIT finished(result_);
}

// ---------------------------------------------------------------------------------
// Between units

bool BatchRun::rowsLeft() const {
    // Without a list, a maxUnits of 0 or less is unlimited; otherwise new units of this run count
    // toward it, e.g. 5 of 5 means nothing is left.
    if (!request_.list)
        return request_.maxUnits <= 0 || unitsThisRun_ < request_.maxUnits;
    // With a list, any Waiting row remains, and Interrupted rows count only when the technician is
    // asked about them.
    return rowStates_.contains(BatchRowState::Waiting) ||
           (request_.askInterrupted && rowStates_.contains(BatchRowState::Interrupted));
}

bool BatchRun::rowFreeForAnotherUnit() const {
    // Only with a list, by order, and no pending interrupted questions does a row need to be
    // reserved.
    if (!request_.list || request_.matchAddress ||
        (request_.askInterrupted && !interrupted_.isEmpty()))
        return true;
    // Units read or asked about on other slots take rows not yet marked.
    qsizetype claimed = 0;
    // Each reading or asking slot will take a Waiting row. For example, 2 Waiting rows and 2 such
    // slots leave none for a third slot.
    for (const auto& slot : slots_)
        if (slot->phase == Phase::Reading || slot->phase == Phase::Question)
            ++claimed;
    return rowStates_.count(BatchRowState::Waiting) > claimed;
}

void BatchRun::nextOnEverySlot() {
    for (auto& slot : slots_)
        if (slot->phase == Phase::BetweenUnits)
            nextLater(*slot);
}

void BatchRun::nextLater(Slot& slot) {
    Slot* s = &slot;
    // The zero-delay timer runs next() after the current call returns, and only if the run is
    // still going then.
    QTimer::singleShot(0, this, [this, s] {
        if (running_)
            next(*s);
    });
}

void BatchRun::next(Slot& slot) {
    if (!running_ || slot.phase != Phase::BetweenUnits)
        return;
    if (stopAsked_ || !rowsLeft()) {
        // Stopped, or the last rows are done or on other slots: this slot is done; an
        // entry or a watch on it ends (nothing is written meanwhile).
        if (slot.link->busy())
            slot.link->turnOff();
        return endSlot(slot, stopAsked_ ? tr("Stopped") : tr("Run complete"));
    }
    // An entry or watch is already pending; its callback goes on.
    if (slot.link->busy())
        return;
    // An opening error comes through entryEnded(), which ends the slot.
    if (slot.unitOnLine) {
        Slot* s = &slot;
        if (!slot.link->awaitAbsence(
                slot.comPortNumber, request_.model, this,
                [this, s](const ModeEntryResult& r) { entryEnded(*s, r); },
                [this, s](int ticks) { unitAnswering(*s, ticks); }) &&
            slot.phase == Phase::BetweenUnits && !slot.link->busy())
            endSlot(slot, tr("Stopped: the port is in use"));
        return;
    }
    if (slot.awaitingTechnician)
        return; // goOn() goes on
    if (!rowFreeForAnotherUnit()) {
        // The rows left are being given on other slots: wait for their units.
        const QString waiting = tr("Waiting: the rows left are on the other slots");
        if (slot.status.step != BatchStep::Connect || slot.status.text != waiting)
            setStatus(slot, BatchStep::Connect, 0, 0, waiting);
        return; // a unit ending on another slot goes on
    }
    if (paused_) {
        // The status is saved only once, so repeated calls while paused never save Paused itself
        // as the status to restore.
        if (slot.status.step != BatchStep::Paused) {
            slot.beforePause = slot.status;
            setStatus(slot, BatchStep::Paused, slot.status.unit, slot.status.row,
                      tr("Paused — Resume goes on"));
        }
        return; // resume() goes on
    }
    Slot* s = &slot;
    // A new entry; entryEnded decides whether a unit begins. The same guard as above ends the slot
    // only on a refusal that left it idle.
    if (!slot.link->turnOn(slot.comPortNumber, request_.model, this,
                           [this, s](const ModeEntryResult& r) { entryEnded(*s, r); }) &&
        slot.phase == Phase::BetweenUnits && !slot.link->busy())
        endSlot(slot, tr("Stopped: the port is in use"));
}

void BatchRun::entryEnded(Slot& slot, const ModeEntryResult& entry) {
    if (!running_ || slot.phase != Phase::BetweenUnits)
        return;
    // A lost port does not end the slot: it falls through to nextLater and tries again.
    if (!entry.ok() && !entry.portLost)
        return endSlot(slot, tr("Stopped: %1").arg(entry.text)); // the port cannot be opened
    // The previous unit has gone, so the slot now waits for the next unit to answer.
    if (entry.absent) {
        slot.unitOnLine = false;
        slot.stillConnectedSaid = false;
        say(slot, tr("Waiting for the next unit to answer"), MessageTone::Progress);
        if (!slot.awaitingTechnician && !paused_)
            showConnect(slot);
    } else if (!slot.unitOnLine && entry.accepted && !paused_ && !slot.awaitingTechnician &&
               rowFreeForAnotherUnit()) {
        return beginUnit(slot);
    }
    nextLater(slot);
}

void BatchRun::unitAnswering(Slot& slot, int ticks) {
    // Said once per unit, after kStillConnectedTicks ticks; the flag is cleared when the unit goes
    // or another unit ends.
    if (!running_ || slot.phase != Phase::BetweenUnits || !slot.unitOnLine ||
        slot.stillConnectedSaid || slot.awaitingTechnician || ticks < kStillConnectedTicks)
        return;
    slot.stillConnectedSaid = true;
    const QString text = tr("%1 is still connected: disconnect it").arg(slot.lastUnitName);
    setStatus(slot, BatchStep::LastToGo, slot.current.unit, slot.current.row, text);
    say(slot, text, MessageTone::Information);
    Q_EMIT notice(slots_.size() > 1 ? tr("Slot %1: %2").arg(slot.number).arg(text) : text);
}

void BatchRun::goOn(int number) {
    for (auto& s : slots_) {
        Slot& slot = *s;
        // A number of 0 releases every slot waiting for the technician.
        if ((number != 0 && slot.number != number) || !running_ ||
            slot.phase != Phase::BetweenUnits || !slot.awaitingTechnician)
            continue;
        slot.awaitingTechnician = false;
        if (stopAsked_ || !rowsLeft()) {
            next(slot);
            continue;
        }
        // The previous unit is still connected: the status becomes LastToGo with its text
        // unchanged, and next() watches for the unit to go.
        if (slot.unitOnLine) {
            say(slot, tr("Waiting for the last unit to go"), MessageTone::Progress);
            setStatus(slot, BatchStep::LastToGo, slot.status.unit, slot.status.row,
                      slot.status.text);
        } else {
            showConnect(slot);
        }
        next(slot);
    }
}

void BatchRun::stop() {
    if (!running_ || stopAsked_)
        return;
    stopAsked_ = true;
    for (auto& s : slots_) {
        Slot& slot = *s;
        // A slot between units ends at once, a question is answered as skipped, and a unit being
        // read or written finishes first.
        switch (slot.phase) {
        case Phase::BetweenUnits:
            if (slot.link->busy())
                slot.link->turnOff(); // an entry or a watch: nothing is written meanwhile
            endSlot(slot, tr("Stopped"));
            break;
        case Phase::Question:
            // Asked about, not written: its row stays free.
            slot.current.outcome = BatchOutcome::Skipped;
            slot.current.reason = QStringLiteral("the run was stopped before the write");
            slot.current.reasonText = tr("the run was stopped before the write");
            // Interrupted rows this slot was asked about become free for other slots to ask about.
            for (Interrupted& i : interrupted_)
                if (i.askedBy == slot.number)
                    i.askedBy = 0;
            slot.askingAbout = -1;
            // takeNewUnit saves the unit's backup and unitDone journals it as skipped; if the
            // backup fails, takeNewUnit has already ended the unit.
            if (takeNewUnit(slot))
                unitDone(slot, slot.current, false);
            break;
        case Phase::Ended:
            break;
        case Phase::Reading:
        case Phase::Programming:
            // A unit on the line: its step's line says the run ends after it.
            setStatus(slot, slot.status.step, slot.status.unit, slot.status.row,
                      slot.status.text);
            break;
        }
        // Ending a slot may end the whole run, which has then ended every slot.
        if (!running_)
            return;
    }
}

void BatchRun::pause() {
    if (!running_ || paused_)
        return;
    paused_ = true;
    for (auto& s : slots_) {
        Slot& slot = *s;
        if (slot.phase == Phase::BetweenUnits && slot.status.step != BatchStep::Paused) {
            // An idle slot shows Paused, while a busy slot gets the pausing ending and finishes
            // its unit first.
            slot.beforePause = slot.status;
            setStatus(slot, BatchStep::Paused, slot.status.unit, slot.status.row,
                      tr("Paused — Resume goes on"));
        } else if (slot.phase != Phase::Ended) {
            setStatus(slot, slot.status.step, slot.status.unit, slot.status.row,
                      slot.status.text);
        }
    }
}

void BatchRun::resume() {
    if (!paused_)
        return;
    paused_ = false;
    for (auto& s : slots_) {
        Slot& slot = *s;
        // A paused slot with no unit and no confirmation pending shows Connect; otherwise its
        // saved status comes back.
        if (slot.status.step == BatchStep::Paused) {
            if (!slot.unitOnLine && !slot.awaitingTechnician)
                showConnect(slot);
            else
                setStatus(slot, slot.beforePause.step, slot.beforePause.unit,
                          slot.beforePause.row, slot.beforePause.text);
        }
        // next() returns at once for slots that are not between units.
        next(slot);
    }
}

void BatchRun::setNextLabel(int number, const QString& label) {
    // Trimmed and cut to kUnitLabelMaxLength; the slot's next beginUnit takes it and clears it.
    if (number >= 1 && number <= slotCount())
        slots_[number - 1]->nextLabel = label.trimmed().left(kUnitLabelMaxLength);
}

bool BatchRun::skipRow(int row) {
    const int index = rowIndex(row);
    // Only a Waiting row can be skipped. The journal line carries slot 0, which lineOf writes as
    // slot 1 with the first port.
    if (!running_ || index < 0 || rowStates_[index] != BatchRowState::Waiting)
        return false;
    BatchUnitResult skipped;
    skipped.slot = 0;
    skipped.row = row;
    skipped.outcome = BatchOutcome::Skipped;
    skipped.reason = QString::fromLatin1(kSkippedByTechnician);
    skipped.reasonText = tr("by the technician");
    skipped.values = rowValues_[index];
    ++result_.skipped;
    setRowState(row, BatchRowState::Skipped);
    if (!journal(lineOf(skipped, outcomeText(skipped)))) {
        // Nothing more is written without its line in the journal.
        endText_ = tr("Stopped: the log cannot be written - %1").arg(journalError_);
        stopAsked_ = true;
        for (auto& slot : slots_)
            if (slot->phase == Phase::BetweenUnits)
                next(*slot);
        return true;
    }
    // Idle slots end when no row remains; otherwise a Connect line is redrawn, since the row it
    // names may have been the skipped one.
    for (auto& slot : slots_) {
        if (slot->phase != Phase::BetweenUnits)
            continue;
        if (!rowsLeft()) {
            if (slot->link->busy())
                slot->link->turnOff();
            next(*slot);
        } else if (slot->status.step == BatchStep::Connect) {
            showConnect(*slot);
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------
// A unit

void BatchRun::beginUnit(Slot& slot) {
    slot.phase = Phase::Reading;
    slot.current = {};
    slot.current.slot = slot.number;
    slot.current.port = slot.portName;
    // unitNumber_ is not advanced here; takeNewUnit gives the number once the unit is kept, and a
    // recognised unit may keep an older one.
    slot.current.unit = unitNumber_ + 1; // the number it gets if it is a new unit
    // The label typed for this slot is consumed, so it names only this unit.
    slot.current.label = std::exchange(slot.nextLabel, QString());
    say(slot, tr("Unit %1: reading").arg(slot.current.unit), MessageTone::Progress);
    setStatus(slot, BatchStep::Reading, slot.current.unit, 0, tr("Reading..."));
    Q_EMIT unitProgress(slot.number, 0);
    Slot* s = &slot;
    // A read that cannot start, while the slot is still Reading, ends the unit at once.
    if (!slot.link->read(slot.comPortNumber, {}, {}, this,
                         [this, s](const ReadResult& r) { readEnded(*s, r); }) &&
        slot.phase == Phase::Reading) {
        slot.current.reason = QStringLiteral("the read could not start");
        slot.current.reasonText = tr("the read could not start");
        if (takeNewUnit(slot))
            unitDone(slot, slot.current, false);
    }
}

void BatchRun::readEnded(Slot& slot, const ReadResult& read) {
    if (!running_ || slot.phase != Phase::Reading)
        return;
    if (!read.ok()) {
        slot.current.outcome = BatchOutcome::Failed;
        slot.current.reason = QStringLiteral("read: ") + LinkEndText(read);
        slot.current.reasonText = tr("read: %1").arg(LinkEndText(read));
        if (takeNewUnit(slot))
            unitDone(slot, slot.current, false);
        return;
    }
    // The read is kept for the backup takeNewUnit saves.
    slot.currentRead = read;
    RmnRecord record;
    record.paramBlock = read.paramBlock;
    const UnitConfig unit = UnitConfigFromRecord(record);
    slot.current.ownAddress = unit.model.OwnAddress;
    slot.current.systemCode = unit.model.SystemCode;
    // Recognition comes first, so a unit already holding a row is never written again.
    if (recognise(slot, read))
        return;
    if (stopAsked_) {
        // Stopped while the unit was read: it is not written, its row stays free.
        slot.current.outcome = BatchOutcome::Skipped;
        slot.current.reason = QStringLiteral("the run was stopped before the write");
        slot.current.reasonText = tr("the run was stopped before the write");
        if (takeNewUnit(slot))
            unitDone(slot, slot.current, false);
        return;
    }
    askOrWrite(slot);
}

bool BatchRun::recognise(Slot& slot, const ReadResult& read) {
    // Both sides are normalised for comparison. A routing table other than the template's makes
    // the unit one to write.
    const ReadBackRecords held = ReadBackComparison(templateBlock_, request_.templ.routingTable,
                                                    read.paramBlock, read.routingTable);
    if (held.sent.routingTable != held.back.routingTable)
        return false;
    const ParamBlock& block = held.back.paramBlock;
    BatchUnitResult& current = slot.current;
    // Without a list, a unit holding the template is let go with a notice. It gets no unit number,
    // no count and no journal line.
    if (!request_.list) {
        if (block != templateBlock_)
            return false;
        // Every unit of the run holds the template: it tells no unit from another.
        slot.lastUnitName = tr("The unit that holds the template");
        const QString text = tr("This unit holds the template already — disconnect it");
        Q_EMIT notice(text);
        afterUnit(slot, text, false);
        return true;
    }
    // The row whose configuration the unit holds: one verified before, one whose write
    // was interrupted, or one not done (a unit whose read-back failed, put back).
    int found = -1;
    // Rows being written on another slot or skipped are passed over. A Verified match wins over
    // all, an Interrupted one over non-Verified ones, and otherwise the first match stands. For
    // example, if rows 2 (Failed) and 6 (Interrupted) match, row 6 is taken, and a matching
    // Verified row 4 would win over both.
    for (int i = 0; i < rowBlocks_.size(); ++i) {
        if (rowBlocks_[i] != block || rowStates_[i] == BatchRowState::Skipped ||
            rowStates_[i] == BatchRowState::InProgress)
            continue;
        if (found < 0 || rowStates_[i] == BatchRowState::Verified ||
            (rowStates_[i] == BatchRowState::Interrupted &&
             rowStates_[found] != BatchRowState::Verified))
            found = i;
    }
    if (found < 0)
        return false;
    const UnitRow& row = request_.list->rows[found];
    current.row = row.number;
    current.values = rowValues_[found];
    current.written = rowBlocks_[found];
    // Counted before: no new unit, count or journal line.
    if (rowStates_[found] == BatchRowState::Verified) {
        // A unit done already (before a stop, or put back on the line): no new unit.
        slot.lastUnitName = tr("The unit of row %1").arg(row.number);
        const QString text = tr("The unit of row %1 (%2) is verified already — disconnect it")
                                 .arg(row.number)
                                 .arg(rowName(found));
        Q_EMIT notice(text);
        afterUnit(slot, text, false);
        return true;
    }
    // It holds the row whole: its write ended, the read just made is its read-back.
    current.outcome = BatchOutcome::Verified;
    current.note = QStringLiteral("it held the row already");
    // An interrupted row the unit holds whole is finished under its old unit number and old
    // backup, so no new backup is saved.
    for (int i = 0; i < interrupted_.size(); ++i) {
        if (interrupted_[i].row == row.number) {
            const Interrupted finishing = takeInterrupted(i);
            current.unit = finishing.unit;
            current.backupPath = QDir(request_.runDir).filePath(finishing.backup);
            current.note = QStringLiteral("its write had ended before the run stopped");
            Q_EMIT notice(tr("Row %1 (%2): the unit holds it whole; finished")
                              .arg(row.number)
                              .arg(rowName(found)));
            unitDone(slot, current, true);
            return true;
        }
    }
    // A row the unit holds whole without a pending interruption is verified as a new unit, with
    // its own backup.
    if (takeNewUnit(slot))
        unitDone(slot, slot.current, true);
    return true;
}

void BatchRun::askOrWrite(Slot& slot) {
    // Whether the unit is the one of an interrupted row, only the technician can tell;
    // a row asked about on another slot is not asked about here meanwhile.
    if (request_.askInterrupted) {
        // The search starts after the last row asked about, so a No moves on. Rows another slot is
        // asking about are passed over.
        for (int i = slot.askingAbout + 1; i < interrupted_.size(); ++i) {
            Interrupted& row = interrupted_[i];
            if (row.askedBy != 0)
                continue;
            row.askedBy = slot.number;
            slot.askingAbout = i;
            slot.phase = Phase::Question;
            const QString text =
                row.row ? tr("Is this the unit that was being written when the run stopped? Row %1 "
                             "(%2), backed up in %3. Yes finishes it on this unit; No gives this "
                             "unit the next free row.")
                              .arg(row.row)
                              .arg(rowName(rowIndex(row.row)), row.backup)
                        : tr("Is this the unit that was being written when the run stopped? Unit "
                             "%1, backed up in %2. Yes finishes it on this unit; No gives this "
                             "unit the next free row.")
                              .arg(row.unit)
                              .arg(row.backup);
            setStatus(slot, BatchStep::Question, slot.current.unit, row.row, text);
            Q_EMIT question(slot.number, text);
            return;
        }
    }
    // No question remains; without a list, index -1 writes the template.
    slot.askingAbout = -1;
    int index = -1;
    if (request_.list) {
        QString why;
        QString whyText;
        index = pickRow(slot.current.ownAddress, why, whyText);
        // No row fits: the unit is kept (backup included) and journaled as skipped with pickRow's
        // reason.
        if (index < 0) {
            slot.current.outcome = BatchOutcome::Skipped;
            slot.current.reason = why;
            slot.current.reasonText = whyText;
            if (takeNewUnit(slot))
                unitDone(slot, slot.current, false);
            return;
        }
    }
    writeRow(slot, index, std::nullopt);
}

void BatchRun::answer(bool yes, int number) {
    if (number < 1 || number > slotCount())
        return;
    Slot& slot = *slots_[number - 1];
    if (!running_ || slot.phase != Phase::Question || slot.askingAbout < 0)
        return;
    Interrupted& asked = interrupted_[slot.askingAbout];
    // The row becomes free to ask about again, whatever the answer.
    asked.askedBy = 0;
    if (!yes)
        return askOrWrite(slot); // the next interrupted row, or a free one
    const int index = slot.askingAbout;
    slot.askingAbout = -1;
    const Interrupted finishing = takeInterrupted(index);
    // Yes finishes the row under its old unit number; an interruption without a row rewrites the
    // template.
    writeRow(slot, finishing.row ? rowIndex(finishing.row) : -1, finishing);
}

BatchRun::Interrupted BatchRun::takeInterrupted(int index) {
    // Removing an entry shifts later indices down for slots asking about them. A slot asking about
    // the taken row is set back one, so its askOrWrite continues with the row that now holds its
    // index. For example, if index 2 is taken, that slot's index becomes 1 and the search resumes
    // at the former index 3.
    const Interrupted taken = interrupted_.takeAt(index);
    for (auto& other : slots_) {
        if (other->askingAbout > index) {
            --other->askingAbout;
        } else if (other->askingAbout == index) {
            // Asked there about a row finished here: the question is withdrawn, and that
            // unit goes on as after a No.
            other->askingAbout = index - 1;
            askOrWrite(*other);
        }
    }
    return taken;
}

bool BatchRun::takeNewUnit(Slot& slot, int number) {
    BatchUnitResult& current = slot.current;
    // A number above 0 reuses an interrupted unit's number and does not count toward maxUnits.
    current.unit = number > 0 ? number : ++unitNumber_;
    if (number <= 0)
        ++unitsThisRun_;
    if (current.ownAddress < 0)
        return true; // not read: nothing to keep
    // The unit as it was read, kept before anything is written to it; a new file each
    // time, never over another.
    RmnRecord record;
    record.comPortNumber = quint8(slot.comPortNumber);
    record.paramBlock = slot.currentRead.paramBlock;
    record.routingTable = slot.currentRead.routingTable;
    // E.g. unit 7 labelled A12 at address 34 gives
    // "unit-7-A12-address-34-backup-<date>-<time>.rmn", with the label passed through
    // UnitLabelInFileName.
    QString backup = QDir(request_.runDir)
                         .filePath(QStringLiteral("unit-%1%2-address-%3-backup-%4.rmn")
                                       .arg(current.unit)
                                       .arg(current.label.isEmpty()
                                                ? QString()
                                                : QLatin1Char('-') +
                                                      UnitLabelInFileName(current.label))
                                       .arg(current.ownAddress)
                                       .arg(clock_().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    const RmnSaveResult saved = SaveNewRmnFile(backup, record);
    if (!saved.ok) {
        // No room for a backup: nothing is written to this unit, and the run stops.
        current.outcome = BatchOutcome::Failed;
        current.reason = QStringLiteral("backup not saved: ") + saved.errorText;
        current.reasonText = tr("backup not saved: %1").arg(saved.errorText);
        stopAsked_ = true;
        unitDone(slot, current, false);
        // Returning false tells the caller the unit has already been ended and must not be
        // written.
        return false;
    }
    current.backupPath = backup;
    return true;
}

void BatchRun::writeRow(Slot& slot, int index, const std::optional<Interrupted>& finishing) {
    BatchUnitResult& current = slot.current;
    // A label typed at the slot wins over the row's Label column.
    if (index >= 0 && current.label.isEmpty())
        current.label = request_.list->rows[index].label;
    if (!takeNewUnit(slot, finishing ? finishing->unit : 0)) {
        // The interrupted row goes back to the queue, still waiting for its unit.
        if (finishing)
            interrupted_ << *finishing; // still waits for its unit
        return;
    }
    ParamBlock block = templateBlock_;
    if (index >= 0) {
        const UnitRow& row = request_.list->rows[index];
        current.row = row.number;
        current.values = rowValues_[index];
        block = rowBlocks_[index];
        // InProgress keeps other slots and recognise() off this row until the unit ends.
        setRowState(row.number, BatchRowState::InProgress);
    }
    current.written = block;
    // The journal holds what is about to be written before its first byte leaves.
    if (!journal(lineOf(current, QString::fromLatin1(kJournalWriting)))) {
        // A failed journal line undoes the reservation, stops the run and ends the slot through
        // next(), so nothing is written without its line.
        if (index >= 0)
            setRowState(current.row, finishing ? BatchRowState::Interrupted
                                               : BatchRowState::Waiting);
        if (finishing)
            interrupted_ << *finishing;
        endText_ = tr("Stopped: the log cannot be written - %1").arg(journalError_);
        stopAsked_ = true;
        slot.phase = Phase::BetweenUnits;
        return next(slot);
    }
    ProgramUnitRequest p;
    p.comPortNumber = slot.comPortNumber;
    p.model = request_.model;
    // With verify set, ProgramUnit reads back after the write, and programEnded receives both
    // steps.
    p.verify = true;
    p.paramBlock = block;
    p.routingTable = request_.templ.routingTable;
    slot.phase = Phase::Programming;
    say(slot,
        current.row ? tr("Unit %1: writing row %2").arg(current.unit).arg(current.row)
                    : tr("Unit %1: writing").arg(current.unit),
        MessageTone::Progress);
    slot.program->start(p);
}

int BatchRun::pickRow(int ownAddress, QString& why, QString& whyText) const {
    const UnitList& list = *request_.list;
    // why stays English for the journal and whyText is translated for the window; the same
    // arguments are applied to both.
    const auto say = [&why, &whyText](const char* source) {
        why = QString::fromLatin1(source);
        whyText = tr(source);
    };
    if (request_.matchAddress) {
        // The first row whose block carries the unit's own address is the only candidate, and only
        // a Waiting row is given.
        int index = -1;
        for (int i = 0; i < rowBlocks_.size() && index < 0; ++i)
            if (ownAddressOf(rowBlocks_[i]) == ownAddress)
                index = i;
        if (index < 0) {
            say(QT_TR_NOOP("no row for own address %1"));
            why = why.arg(ownAddress);
            whyText = whyText.arg(ownAddress);
            return -1;
        }
        switch (rowStates_[index]) {
        case BatchRowState::Waiting:
            return index;
        case BatchRowState::Skipped:
            say(QT_TR_NOOP("row %1 of own address %2 is skipped"));
            break;
        case BatchRowState::Interrupted:
            say(QT_TR_NOOP("row %1 of own address %2 waits for the unit whose write was "
                           "interrupted"));
            break;
        default:
            say(QT_TR_NOOP("row %1 of own address %2 is done already"));
            break;
        }
        why = why.arg(list.rows[index].number).arg(ownAddress);
        whyText = whyText.arg(list.rows[index].number).arg(ownAddress);
        return -1;
    }
    // Without matching, the first Waiting row in list order is given.
    for (int i = 0; i < rowStates_.size(); ++i)
        if (rowStates_[i] == BatchRowState::Waiting)
            return i;
    say(interrupted_.isEmpty()
            ? QT_TR_NOOP("no row left")
            : QT_TR_NOOP("no row left: the rows left wait for the units whose write was "
                         "interrupted"));
    return -1;
}

void BatchRun::programEnded(Slot& slot, const ProgramUnitResult& result) {
    if (!running_ || slot.phase != Phase::Programming)
        return;
    BatchUnitResult& current = slot.current;
    if (result.ok) {
        current.outcome = BatchOutcome::Verified;
    } else {
        current.outcome = BatchOutcome::Failed;
        current.reason = programFailure(result.last(), false);
        current.reasonText = programFailure(result.last(), true);
        // Differences are kept only for a differing read-back, which BatchUnitRecord then records
        // as Differs.
        if (result.last().outcome == StepOutcome::Differs)
            current.differences = result.last().differences;
    }
    unitDone(slot, current, true);
}

void BatchRun::unitDone(Slot& slot, BatchUnitResult unit, bool writeBegan) {
    unit.slot = slot.number;
    unit.port = slot.portName;
    switch (unit.outcome) {
    case BatchOutcome::Verified:
        ++result_.verified;
        break;
    case BatchOutcome::Failed:
        ++result_.failed;
        break;
    case BatchOutcome::Skipped:
        ++result_.skipped;
        break;
    }
    result_.units << unit;
    // A unit with a row sets that row's state from its outcome.
    if (unit.row)
        setRowState(unit.row, unit.outcome == BatchOutcome::Verified ? BatchRowState::Verified
                              : unit.outcome == BatchOutcome::Failed ? BatchRowState::Failed
                                                                     : BatchRowState::Skipped);
    Q_EMIT unitProgress(slot.number, 100);
    // The journal line is written before the unit is reported. A failed write stops the run below,
    // after the unit has been counted.
    const bool logged = journal(lineOf(unit, outcomeText(unit)));
    slot.phase = Phase::BetweenUnits;
    Q_EMIT unitFinished(unit);
    nextOnEverySlot(); // a slot waiting for rows on this one goes on
    if (!logged) {
        endText_ = tr("Stopped: the log cannot be written - %1").arg(journalError_);
        stopAsked_ = true;
    }
    // A stopped or finished run ends this slot through next().
    if (stopAsked_ || !rowsLeft())
        return next(slot);

    QString done;
    const int index = rowIndex(unit.row);
    switch (unit.outcome) {
    case BatchOutcome::Verified:
        done = tr("Verified — connect the next unit");
        break;
    case BatchOutcome::Failed:
        // The text depends on whether the write began: if so, the unit may hold part of its row or
        // of the template and must be set aside.
        done = writeBegan && index >= 0
                   ? tr("Failed: %1 — set this unit aside: it may hold part of row %2 (%3); "
                        "connect the next unit")
                         .arg(unit.shownReason())
                         .arg(unit.row)
                         .arg(rowName(index))
               : writeBegan
                   ? tr("Failed: %1 — set this unit aside: it may hold part of the template; "
                        "connect the next unit")
                         .arg(unit.shownReason())
                   : tr("Failed: %1 — connect the next unit").arg(unit.shownReason());
        break;
    case BatchOutcome::Skipped:
        done = tr("Skipped: %1 — connect the next unit").arg(unit.shownReason());
        break;
    }
    slot.lastUnitName = tr("Unit %1").arg(unit.unit);
    // Confirmation is needed after every unit with waitForTechnician, or after a unit that was not
    // verified with confirmFailures.
    const bool confirm = request_.waitForTechnician ||
                         (request_.confirmFailures && unit.outcome != BatchOutcome::Verified);
    const QString text = tr("Unit %1 done: connect the next unit").arg(unit.unit);
    say(slot, text,
        unit.outcome == BatchOutcome::Verified ? MessageTone::Success : MessageTone::Failure);
    afterUnit(slot, done, confirm);
    // Emitted for every unit that reaches here, whether or not confirmation is needed.
    Q_EMIT waitingForTechnician(slot.number, text);
}

void BatchRun::afterUnit(Slot& slot, const QString& text, bool confirm) {
    slot.phase = Phase::BetweenUnits;
    // The unit counts as still on the line, so next() waits for it to go before a new entry.
    slot.unitOnLine = true;
    slot.stillConnectedSaid = false;
    slot.awaitingTechnician = confirm;
    setStatus(slot, confirm ? BatchStep::Confirm : BatchStep::LastToGo, slot.current.unit,
              slot.current.row, text);
    nextLater(slot);
}

void BatchRun::endSlot(Slot& slot, const QString& text) {
    if (slot.phase == Phase::Ended)
        return;
    slot.phase = Phase::Ended;
    slot.unitOnLine = slot.awaitingTechnician = false;
    // A busy link is left alone; its pending callback sees the Ended phase and returns.
    if (slot.link->state() != LinkSession::State::Closed && !slot.link->busy())
        slot.link->turnOff();
    setStatus(slot, BatchStep::Idle, 0, 0, text);
    // A slot stopped by its port ("Stopped: ...") is told apart from the others.
    if (slots_.size() > 1 && text.startsWith(tr("Stopped: %1").arg(QString())))
        Q_EMIT notice(tr("Slot %1 (%2): %3").arg(slot.number).arg(slot.portName, text));
    // While any slot still runs, the idle ones are woken, since rows this slot would have taken
    // may now be free.
    for (const auto& other : slots_)
        if (other->phase != Phase::Ended) {
            nextOnEverySlot();
            return; // the others go on
        }
    // The journal's failure wins over a stop request, a stop request over completion, and
    // completion over the last slot's own text.
    endRun(!endText_.isEmpty() ? endText_ // the journal could not be written
           : stopAsked_        ? tr("Stopped")
           : !rowsLeft()       ? tr("Run complete")
                               : text); // the last port failed
}

void BatchRun::endRun(const QString& text) {
    if (!running_)
        return;
    running_ = false;
    paused_ = false;
    result_.interrupted = interruptedTexts();
    if (request_.list) {
        // Every row verified, in this run or in the runs the journal tells of.
        result_.complete = !rowStates_.contains(BatchRowState::Waiting);
        result_.ok = rowStates_.count(BatchRowState::Verified) == rowStates_.size();
    } else {
        // Without a list, complete means maxUnits was reached. ok needs no failed or skipped unit,
        // at least one verified and nothing interrupted.
        result_.complete = request_.maxUnits > 0 && unitsThisRun_ >= request_.maxUnits;
        result_.ok = result_.failed == 0 && result_.skipped == 0 && result_.verified > 0 &&
                     interrupted_.isEmpty();
    }
    // E.g. "Run complete: 3 verified, 1 failed, 0 skipped - log: PATH", with the interrupted count
    // added when there is one.
    result_.text = tr("%1: %2 verified, %3 failed, %4 skipped")
                       .arg(text)
                       .arg(result_.verified)
                       .arg(result_.failed)
                       .arg(result_.skipped);
    if (!interrupted_.isEmpty())
        result_.text += tr(", %1 interrupted").arg(interrupted_.size());
    result_.text = tr("%1 - log: %2").arg(result_.text, logPath_);
    for (auto& slot : slots_) {
        slot->phase = Phase::Ended;
        if (slot->link->state() != LinkSession::State::Closed && !slot->link->busy())
            slot->link->turnOff();
        // Connections are cut, so late link or program signals no longer reach the ended run.
        for (const auto& c : slot->connections)
            disconnect(c);
        slot->connections.clear();
        setStatus(*slot, BatchStep::Idle, 0, 0, text);
    }
    lock_.reset();
    Q_EMIT finished(result_);
}

// ---------------------------------------------------------------------------------
// The journal and what the window shows

bool BatchRun::journal(const JournalLine& line) {
    const FileResult appended = AppendToFile(logPath_, JournalLineBytes(line), true);
    // The error is kept for the "log cannot be written" stop text.
    if (!appended.ok)
        journalError_ = appended.errorText;
    return appended.ok;
}

JournalLine BatchRun::lineOf(const BatchUnitResult& u, const QString& outcome) const {
    JournalLine l;
    l.time = timeText(clock_());
    // A row skipped by the technician has slot 0 and is journaled as slot 1 with the first slot's
    // port.
    l.slot = u.slot > 0 ? u.slot : 1;
    l.port = u.slot > 0 ? slots_[u.slot - 1]->portName : slots_.front()->portName;
    l.unit = u.unit;
    l.label = u.label;
    l.row = u.row;
    l.address = u.ownAddress;
    l.systemCode = u.systemCode;
    l.values = u.values;
    l.outcome = outcome;
    // Only the file name is kept; it is resolved against the run folder when read.
    l.backup = QFileInfo(u.backupPath).fileName();
    return l;
}

BatchCounts BatchRun::counts() const {
    BatchCounts c;
    c.failed = result_.failed;
    c.skipped = result_.skipped;
    c.interrupted = int(interrupted_.size());
    if (request_.list) {
        c.rows = int(request_.list->rows.size());
        // With a list, verified counts rows from earlier runs as well; failed and skipped count
        // this run only.
        c.verified = int(rowStates_.count(BatchRowState::Verified));
    } else {
        c.verified = result_.verified;
    }
    return c;
}

QStringList BatchRun::interruptedTexts() const {
    QStringList texts;
    for (const Interrupted& i : interrupted_)
        texts << interruptedText(i);
    return texts;
}

const BatchStatus& BatchRun::status(int slot) const {
    // Slot numbers outside 1..slotCount() get a shared idle status.
    if (slot < 1 || slot > slotCount())
        return idleStatus_;
    return slots_[slot - 1]->status;
}

int BatchRun::rowIndex(int row) const {
    if (!request_.list || row <= 0)
        return -1;
    // Rows are numbered 1, 2, ... in order.
    return row <= request_.list->rows.size() && request_.list->rows[row - 1].number == row
               ? row - 1
               : -1;
}

QString BatchRun::rowName(int index) const {
    if (index < 0 || !request_.list)
        return {};
    // With an OwnAddress column the row is named by that address, otherwise by its values text.
    if (request_.list->columns.contains(QStringLiteral("OwnAddress")))
        return QStringLiteral("OwnAddress %1").arg(ownAddressOf(rowBlocks_[index]));
    return rowValues_[index];
}

QString BatchRun::interruptedText(const Interrupted& i) const {
    if (i.row > 0)
        return tr("Row %1 (%2) was being written to the unit backed up in %3 when the run "
                  "stopped: connect that unit to finish it")
            .arg(i.row)
            .arg(rowName(rowIndex(i.row)), i.backup);
    return tr("Unit %1 was being written (backed up in %2) when the run stopped: connect it to "
              "finish it")
        .arg(i.unit)
        .arg(i.backup);
}

int BatchRun::nextRowIndex() const {
    // With address matching, the row depends on the unit read, so none is shown in advance.
    if (!request_.list || request_.matchAddress)
        return -1;
    return int(rowStates_.indexOf(BatchRowState::Waiting));
}

void BatchRun::showConnect(Slot& slot) {
    // Several slots share the rows: which one a slot's next unit gets is known only then.
    const int unit = unitNumber_ + 1;
    QString text = slots_.size() > 1 ? tr("Connect a unit") : tr("Connect unit %1").arg(unit);
    int row = 0;
    // Only a single slot knows which row its next unit gets.
    if (const int index = nextRowIndex(); index >= 0 && slots_.size() == 1) {
        row = request_.list->rows[index].number;
        text = request_.list->columns.contains(QStringLiteral("OwnAddress"))
                   ? tr("%1 (%2)").arg(text, rowName(index))
                   : tr("%1 (row %2)").arg(text).arg(row);
    }
    setStatus(slot, BatchStep::Connect, slots_.size() > 1 ? 0 : unit, row, text);
}

void BatchRun::setStatus(Slot& slot, BatchStep step, int unit, int row, const QString& text) {
    BatchStatus s{slot.number, step, unit, row, text};
    const QString stopping = tr(" — the run stops after this unit");
    const QString pausing = tr(" — pausing after this unit");
    // The ending is added only while a unit is read, written or read back, and only once. A stop
    // request takes precedence over a pause.
    const bool onUnit = step == BatchStep::Reading || step == BatchStep::Writing ||
                        step == BatchStep::ReadingBack;
    if (onUnit && stopAsked_ && !s.text.endsWith(stopping))
        s.text += stopping;
    else if (onUnit && paused_ && !stopAsked_ && !s.text.endsWith(pausing))
        s.text += pausing;
    slot.status = s;
    Q_EMIT statusChanged(s);
}

void BatchRun::setRowState(int row, BatchRowState state) {
    const int index = rowIndex(row);
    // Unknown rows and unchanged states emit nothing.
    if (index < 0 || rowStates_[index] == state)
        return;
    rowStates_[index] = state;
    Q_EMIT rowChanged(index, state);
}

void BatchRun::say(const Slot& slot, const QString& text, MessageTone tone) {
    Q_EMIT message(slots_.size() > 1 ? tr("Slot %1: %2").arg(slot.number).arg(text) : text, tone);
}

void BatchRun::linkProgress(Slot& slot, const LinkProgress& progress) {
    if ((slot.phase != Phase::Reading && slot.phase != Phase::Programming) ||
        progress.bytesTotal <= 0)
        return;
    // Reading maps to 0..33, writing to 33..67 and read-back to 67..100. For example, writing 50
    // of 200 bytes gives 33 + 34·50/200 = 41.
    int base = 0;
    int span = 33;
    if (slot.status.step == BatchStep::Writing) {
        base = 33;
        span = 34;
    } else if (slot.status.step == BatchStep::ReadingBack) {
        base = 67;
    } else if (slot.status.step != BatchStep::Reading) {
        return;
    }
    const int done = qBound(0, progress.bytesDone, progress.bytesTotal);
    // The product is taken in 64 bits, so large byte counts cannot overflow int.
    Q_EMIT unitProgress(slot.number, base + int(qint64(span) * done / progress.bytesTotal));
}

} // namespace knet7
