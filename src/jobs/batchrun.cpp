#include "jobs/batchrun.h"

#include "files/rmnfile.h"
#include "files/safefile.h"
#include "files/writechecks.h"
#include "link/linktexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTimer>

namespace knet7 {

namespace {

constexpr qint64 kBatchLogMaxBytes = 64 * 1024 * 1024;
constexpr int kNak = 0x15;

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
    return when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODate);
}

// The block a write of `unit` puts on the line.
ParamBlock writtenBlock(const UnitConfig& unit) {
    return PackedForWrite(RecordFromUnitConfig(unit).paramBlock);
}

int ownAddressOf(const ParamBlock& block) {
    RmnRecord record;
    record.paramBlock = block;
    return UnitConfigFromRecord(record).model.OwnAddress;
}

// Why a unit's write or read-back failed, as the journal and the window say it.
QString programFailure(const UnitStepResult& last) {
    if (last.outcome == StepOutcome::Differs)
        return QStringLiteral("read-back differs: ") + last.summary;
    if (last.step == UnitStep::ReadBack)
        return QStringLiteral("read-back: ") + last.text;
    if (last.link.text == ExpectedAckText(kNak))
        return QStringLiteral("write: The unit refused the configuration (NAK)");
    return QStringLiteral("write: ") + last.text;
}

} // namespace

QString BatchRowStateText(BatchRowState state) {
    switch (state) {
    case BatchRowState::Waiting:
        break;
    case BatchRowState::InProgress:
        return QStringLiteral("in progress");
    case BatchRowState::Verified:
        return QStringLiteral("verified");
    case BatchRowState::Failed:
        return QStringLiteral("failed");
    case BatchRowState::Skipped:
        return QStringLiteral("skipped");
    case BatchRowState::Interrupted:
        return QStringLiteral("interrupted");
    }
    return QStringLiteral("waiting");
}

QString BatchCountText(const BatchCounts& counts) {
    QString text = counts.rows > 0
                       ? QStringLiteral("%1 of %2 verified").arg(counts.verified).arg(counts.rows)
                       : QStringLiteral("%1 verified").arg(counts.verified);
    text += QStringLiteral(", %1 failed").arg(counts.failed);
    if (counts.skipped > 0)
        text += QStringLiteral(", %1 skipped").arg(counts.skipped);
    if (counts.interrupted > 0)
        text += QStringLiteral(", %1 interrupted").arg(counts.interrupted);
    return text;
}

BatchRun::BatchRun(LinkSession& link, QObject* parent)
    : QObject(parent), link_(link), program_(link),
      clock_([] { return QDateTime::currentDateTime(); }) {
    connect(&link_, &LinkSession::modeEntryFinished, this, &BatchRun::entryEnded);
    connect(&link_, &LinkSession::readFinished, this, &BatchRun::readEnded);
    connect(&link_, &LinkSession::unitAnswering, this, &BatchRun::unitAnswering);
    connect(&program_, &ProgramUnit::finished, this, &BatchRun::programEnded);
    connect(&program_, &ProgramUnit::message, this, &BatchRun::message);
    connect(&program_, &ProgramUnit::stepStarted, this, [this](UnitStep step) {
        if (phase_ != Phase::Programming)
            return;
        // The read is a third of the unit, the write and the read-back a third each.
        if (step == UnitStep::Write) {
            setStatus(BatchStep::Writing, current_.unit, current_.row, QStringLiteral("Writing..."));
            Q_EMIT unitProgress(33);
        } else if (step == UnitStep::ReadBack) {
            setStatus(BatchStep::ReadingBack, current_.unit, current_.row,
                      QStringLiteral("Reading back..."));
            Q_EMIT unitProgress(67);
        }
    });
    connect(&link_, &LinkSession::progress, this, &BatchRun::linkProgress);
}

BatchRun::~BatchRun() = default;

// ---------------------------------------------------------------------------------
// Starting: the rows, the folder, its lock and its journal

bool BatchRun::start(const BatchRequest& request) {
    if (isRunning() || link_.busy())
        return false;
    request_ = request;
    result_ = {};
    rowBlocks_.clear();
    rowValues_.clear();
    rowStates_.clear();
    interrupted_.clear();
    askingAbout_ = -1;
    unitNumber_ = 0;
    unitsThisRun_ = 0;
    stopAsked_ = paused_ = unitOnLine_ = awaitingTechnician_ = stillConnectedSaid_ = false;
    lastUnitName_.clear();
    current_ = {};
    phase_ = Phase::BetweenUnits; // running, until the checks below pass
    QString error;
    if (!prepare(error)) {
        fail(error);
        return false;
    }
    for (const Interrupted& i : interrupted_)
        Q_EMIT notice(interruptedText(i));
    if (!rowsLeft()) {
        endRun(interrupted_.isEmpty() ? QStringLiteral("Every row of the list is verified already")
                                      : QStringLiteral("No row is free"));
        return false;
    }
    Q_EMIT message(QStringLiteral("Connect and power the first unit"), MessageTone::Progress);
    showConnect();
    QTimer::singleShot(0, this, &BatchRun::next);
    return true;
}

bool BatchRun::prepare(QString& error) {
    const UnitList* list = request_.list ? &*request_.list : nullptr;
    if (request_.matchAddress && (!list || !list->columns.contains(QStringLiteral("OwnAddress")))) {
        error = QStringLiteral("Rows by own address need a unit list with an OwnAddress column");
        return false;
    }
    templateBlock_ = writtenBlock(request_.templ);
    if (list) {
        for (const UnitRow& row : list->rows) {
            auto built = UnitFromRow(request_.templ, list->columns, row.values);
            if (const auto* p = std::get_if<RowProblem>(&built)) {
                error = QStringLiteral("row %1: %2").arg(row.number).arg(p->text);
                return false;
            }
            UnitConfig unit = std::get<UnitConfig>(built);
            unit.routingTable = request_.templ.routingTable;
            rowBlocks_ << writtenBlock(unit);
            rowValues_ << RowValuesText(list->columns, unit);
            rowStates_ << BatchRowState::Waiting;
        }
    }

    if (request_.runDir.isEmpty()) {
        error = QStringLiteral("No run folder is given");
        return false;
    }
    if (!QFileInfo(request_.runDir).isDir()) {
        // A folder of the run's own: its backups hold the units' keys.
        if (!QDir().mkpath(request_.runDir) ||
            !QFile::setPermissions(request_.runDir, QFileDevice::ReadOwner |
                                                        QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner)) {
            error = request_.runDir + QStringLiteral(": the run's folder cannot be made");
            return false;
        }
    }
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
    if (!haveLog || existing.isEmpty()) {
        // The header, which also shows the folder takes files.
        const FileResult made = AppendToFile(logPath_, QByteArray(kBatchLogHeader), true);
        if (!made.ok)
            error = made.errorText;
        return made.ok;
    }
    if (!request_.resume) {
        error = logPath_ + QStringLiteral(": the folder holds the log of a run already: resume "
                                          "it or choose another folder");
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
        const int key = withList ? l.row : l.unit;
        if (key > 0)
            last.insert(key, l);
    }
    unitNumber_ = j.lastUnit;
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

void BatchRun::fail(const QString& text) {
    result_.ok = false;
    result_.text = text;
    phase_ = Phase::Idle;
    lock_.reset();
    setStatus(BatchStep::Idle, 0, 0, text);
    Q_EMIT finished(result_);
}

// ---------------------------------------------------------------------------------
// Between units

bool BatchRun::rowsLeft() const {
    if (!request_.list)
        return request_.maxUnits <= 0 || unitsThisRun_ < request_.maxUnits;
    return rowStates_.contains(BatchRowState::Waiting) ||
           (request_.askInterrupted && rowStates_.contains(BatchRowState::Interrupted));
}

void BatchRun::next() {
    if (phase_ != Phase::BetweenUnits || link_.busy())
        return;
    if (stopAsked_)
        return endRun(QStringLiteral("Stopped"));
    if (!rowsLeft())
        return endRun(QStringLiteral("Run complete"));
    // An opening error comes through entryEnded(), which ends the run.
    if (unitOnLine_) {
        if (!link_.awaitAbsence(request_.comPortNumber, request_.model) && isRunning() &&
            !link_.busy())
            endRun(QStringLiteral("Stopped: the port is in use"));
        return;
    }
    if (awaitingTechnician_)
        return; // goOn() goes on
    if (paused_) {
        if (status_.step != BatchStep::Paused) {
            beforePause_ = status_;
            setStatus(BatchStep::Paused, status_.unit, status_.row,
                      QStringLiteral("Paused — Resume goes on"));
        }
        return; // resume() goes on
    }
    if (!link_.turnOn(request_.comPortNumber, request_.model) && isRunning() && !link_.busy())
        endRun(QStringLiteral("Stopped: the port is in use"));
}

void BatchRun::entryEnded(const ModeEntryResult& entry) {
    if (phase_ != Phase::BetweenUnits)
        return;
    if (!entry.ok() && !entry.portLost)
        return endRun(QStringLiteral("Stopped: ") + entry.text); // the port cannot be opened
    if (entry.absent) {
        unitOnLine_ = false;
        stillConnectedSaid_ = false;
        Q_EMIT message(QStringLiteral("Waiting for the next unit to answer"),
                       MessageTone::Progress);
        if (!awaitingTechnician_ && !paused_)
            showConnect();
    } else if (!unitOnLine_ && entry.accepted && !paused_ && !awaitingTechnician_) {
        return beginUnit();
    }
    QTimer::singleShot(0, this, &BatchRun::next);
}

void BatchRun::unitAnswering(int ticks) {
    if (phase_ != Phase::BetweenUnits || !unitOnLine_ || stillConnectedSaid_ ||
        awaitingTechnician_ || ticks < kStillConnectedTicks)
        return;
    stillConnectedSaid_ = true;
    const QString text = lastUnitName_ + QStringLiteral(" is still connected: disconnect it");
    setStatus(BatchStep::LastToGo, current_.unit, current_.row, text);
    Q_EMIT message(text, MessageTone::Information);
    Q_EMIT notice(text);
}

void BatchRun::goOn() {
    if (phase_ != Phase::BetweenUnits || !awaitingTechnician_)
        return;
    awaitingTechnician_ = false;
    if (stopAsked_ || !rowsLeft())
        return next();
    if (unitOnLine_) {
        Q_EMIT message(QStringLiteral("Waiting for the last unit to go"), MessageTone::Progress);
        setStatus(BatchStep::LastToGo, status_.unit, status_.row, status_.text);
    } else {
        showConnect();
    }
    next();
}

void BatchRun::stop() {
    if (!isRunning() || (stopAsked_ && phase_ != Phase::BetweenUnits))
        return;
    stopAsked_ = true;
    switch (phase_) {
    case Phase::BetweenUnits:
        if (link_.busy())
            link_.turnOff(); // an entry or a watch: nothing is written meanwhile
        return endRun(QStringLiteral("Stopped"));
    case Phase::Question: {
        // Asked about, not written: its row stays free.
        current_.outcome = BatchOutcome::Skipped;
        current_.reason = QStringLiteral("the run was stopped before the write");
        if (takeNewUnit())
            unitDone(current_, false);
        return;
    }
    case Phase::Idle:
    case Phase::Reading:
    case Phase::Programming:
        break;
    }
    // A unit on the line: its step's line says the run ends after it.
    setStatus(status_.step, status_.unit, status_.row, status_.text);
}

void BatchRun::pause() {
    if (!isRunning() || paused_)
        return;
    paused_ = true;
    if (phase_ == Phase::BetweenUnits && status_.step != BatchStep::Paused) {
        beforePause_ = status_;
        setStatus(BatchStep::Paused, status_.unit, status_.row,
                  QStringLiteral("Paused — Resume goes on"));
    } else {
        setStatus(status_.step, status_.unit, status_.row, status_.text);
    }
}

void BatchRun::resume() {
    if (!paused_)
        return;
    paused_ = false;
    if (status_.step == BatchStep::Paused) {
        if (!unitOnLine_ && !awaitingTechnician_)
            showConnect();
        else
            setStatus(beforePause_.step, beforePause_.unit, beforePause_.row, beforePause_.text);
    }
    next();
}

bool BatchRun::skipRow(int row) {
    const int index = rowIndex(row);
    if (!isRunning() || index < 0 || rowStates_[index] != BatchRowState::Waiting)
        return false;
    BatchUnitResult skipped;
    skipped.row = row;
    skipped.outcome = BatchOutcome::Skipped;
    skipped.reason = QString::fromLatin1(kSkippedByTechnician);
    skipped.values = rowValues_[index];
    ++result_.skipped;
    setRowState(row, BatchRowState::Skipped);
    if (!journal(lineOf(skipped, outcomeText(skipped)))) {
        // Nothing more is written without its line in the journal.
        stopAsked_ = true;
        if (phase_ == Phase::BetweenUnits)
            endRun(QStringLiteral("Stopped: the log cannot be written - ") + journalError_);
        return true;
    }
    if (phase_ == Phase::BetweenUnits && !rowsLeft()) {
        if (link_.busy())
            link_.turnOff();
        endRun(QStringLiteral("Run complete"));
    } else if (status_.step == BatchStep::Connect) {
        showConnect();
    }
    return true;
}

// ---------------------------------------------------------------------------------
// A unit

void BatchRun::beginUnit() {
    phase_ = Phase::Reading;
    current_ = {};
    current_.unit = unitNumber_ + 1; // the number it gets if it is a new unit
    Q_EMIT message(QStringLiteral("Unit %1: reading").arg(current_.unit), MessageTone::Progress);
    setStatus(BatchStep::Reading, current_.unit, 0, QStringLiteral("Reading..."));
    Q_EMIT unitProgress(0);
    if (!link_.read(request_.comPortNumber, {}, {}) && phase_ == Phase::Reading) {
        current_.reason = QStringLiteral("the read could not start");
        if (takeNewUnit())
            unitDone(current_, false);
    }
}

void BatchRun::readEnded(const ReadResult& read) {
    if (phase_ != Phase::Reading)
        return;
    if (!read.ok()) {
        current_.outcome = BatchOutcome::Failed;
        current_.reason = QStringLiteral("read: ") + LinkEndText(read);
        if (takeNewUnit())
            unitDone(current_, false);
        return;
    }
    currentRead_ = read;
    RmnRecord record;
    record.paramBlock = read.paramBlock;
    const UnitConfig unit = UnitConfigFromRecord(record);
    current_.ownAddress = unit.model.OwnAddress;
    current_.systemCode = unit.model.SystemCode;
    if (recognise(read))
        return;
    if (stopAsked_) {
        // Stopped while the unit was read: it is not written, its row stays free.
        current_.outcome = BatchOutcome::Skipped;
        current_.reason = QStringLiteral("the run was stopped before the write");
        if (takeNewUnit())
            unitDone(current_, false);
        return;
    }
    askOrWrite();
}

bool BatchRun::recognise(const ReadResult& read) {
    const ReadBackRecords held = ReadBackComparison(templateBlock_, request_.templ.routingTable,
                                                    read.paramBlock, read.routingTable);
    if (held.sent.routingTable != held.back.routingTable)
        return false;
    const ParamBlock& block = held.back.paramBlock;
    if (!request_.list) {
        if (block != templateBlock_)
            return false;
        // Every unit of the run holds the template: it tells no unit from another.
        lastUnitName_ = QStringLiteral("The unit that holds the template");
        const QString text =
            QStringLiteral("This unit holds the template already — disconnect it");
        Q_EMIT notice(text);
        afterUnit(text, false);
        return true;
    }
    // The row whose configuration the unit holds: one verified before, one whose write
    // was interrupted, or one not done (a unit whose read-back failed, put back).
    int found = -1;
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
    current_.row = row.number;
    current_.values = rowValues_[found];
    if (rowStates_[found] == BatchRowState::Verified) {
        // A unit done already (before a stop, or put back on the line): no new unit.
        lastUnitName_ = QStringLiteral("The unit of row %1").arg(row.number);
        const QString text = QStringLiteral("The unit of row %1 (%2) is verified already — "
                                            "disconnect it")
                                 .arg(row.number)
                                 .arg(rowName(found));
        Q_EMIT notice(text);
        afterUnit(text, false);
        return true;
    }
    // It holds the row whole: its write ended, the read just made is its read-back.
    current_.outcome = BatchOutcome::Verified;
    current_.note = QStringLiteral("it held the row already");
    for (int i = 0; i < interrupted_.size(); ++i) {
        if (interrupted_[i].row == row.number) {
            const Interrupted finishing = interrupted_.takeAt(i);
            current_.unit = finishing.unit;
            current_.backupPath = QDir(request_.runDir).filePath(finishing.backup);
            current_.note = QStringLiteral("its write had ended before the run stopped");
            Q_EMIT notice(QStringLiteral("Row %1 (%2): the unit holds it whole; finished")
                              .arg(row.number)
                              .arg(rowName(found)));
            unitDone(current_, true);
            return true;
        }
    }
    if (takeNewUnit())
        unitDone(current_, true);
    return true;
}

void BatchRun::askOrWrite() {
    // Whether the unit is the one of an interrupted row, only the technician can tell.
    if (request_.askInterrupted && askingAbout_ + 1 < interrupted_.size()) {
        ++askingAbout_;
        phase_ = Phase::Question;
        const Interrupted& i = interrupted_[askingAbout_];
        const QString text =
            QStringLiteral("Is this the unit that was being written when the run stopped? ") +
            (i.row ? QStringLiteral("Row %1 (%2)").arg(i.row).arg(rowName(rowIndex(i.row)))
                   : QStringLiteral("Unit %1").arg(i.unit)) +
            QStringLiteral(", backed up in %1. Yes finishes it on this unit; No gives this unit "
                           "the next free row.")
                .arg(i.backup);
        setStatus(BatchStep::Question, current_.unit, i.row, text);
        Q_EMIT question(text);
        return;
    }
    askingAbout_ = -1;
    int index = -1;
    if (request_.list) {
        QString why;
        index = pickRow(current_.ownAddress, why);
        if (index < 0) {
            current_.outcome = BatchOutcome::Skipped;
            current_.reason = why;
            if (takeNewUnit())
                unitDone(current_, false);
            return;
        }
    }
    writeRow(index, std::nullopt);
}

void BatchRun::answer(bool yes) {
    if (phase_ != Phase::Question)
        return;
    if (!yes)
        return askOrWrite(); // the next interrupted row, or a free one
    const Interrupted finishing = interrupted_.takeAt(askingAbout_);
    askingAbout_ = -1;
    writeRow(finishing.row ? rowIndex(finishing.row) : -1, finishing);
}

bool BatchRun::takeNewUnit(int number) {
    current_.unit = number > 0 ? number : ++unitNumber_;
    if (number <= 0)
        ++unitsThisRun_;
    if (phase_ == Phase::Reading && current_.ownAddress < 0)
        return true; // not read: nothing to keep
    // The unit as it was read, kept before anything is written to it; a new file each
    // time, never over another.
    RmnRecord record;
    record.comPortNumber = quint8(request_.comPortNumber);
    record.paramBlock = currentRead_.paramBlock;
    record.routingTable = currentRead_.routingTable;
    QString backup = QDir(request_.runDir)
                         .filePath(QStringLiteral("unit-%1-address-%2-backup-%3.rmn")
                                       .arg(current_.unit)
                                       .arg(current_.ownAddress)
                                       .arg(clock_().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    const RmnSaveResult saved = SaveNewRmnFile(backup, record);
    if (!saved.ok) {
        // No room for a backup: nothing is written to this unit, and the run stops.
        current_.outcome = BatchOutcome::Failed;
        current_.reason = QStringLiteral("backup not saved: ") + saved.errorText;
        stopAsked_ = true;
        unitDone(current_, false);
        return false;
    }
    current_.backupPath = backup;
    return true;
}

void BatchRun::writeRow(int index, const std::optional<Interrupted>& finishing) {
    if (!takeNewUnit(finishing ? finishing->unit : 0))
        return;
    ParamBlock block = templateBlock_;
    if (index >= 0) {
        const UnitRow& row = request_.list->rows[index];
        current_.row = row.number;
        current_.values = rowValues_[index];
        block = rowBlocks_[index];
        setRowState(row.number, BatchRowState::InProgress);
    }
    // The journal holds what is about to be written before its first byte leaves.
    if (!journal(lineOf(current_, QString::fromLatin1(kJournalWriting)))) {
        if (index >= 0)
            setRowState(current_.row, finishing ? BatchRowState::Interrupted
                                                : BatchRowState::Waiting);
        if (finishing)
            interrupted_ << *finishing;
        phase_ = Phase::BetweenUnits;
        return endRun(QStringLiteral("Stopped: the log cannot be written - ") + journalError_);
    }
    ProgramUnitRequest p;
    p.comPortNumber = request_.comPortNumber;
    p.model = request_.model;
    p.verify = true;
    p.paramBlock = block;
    p.routingTable = request_.templ.routingTable;
    phase_ = Phase::Programming;
    Q_EMIT message(
        current_.row
            ? QStringLiteral("Unit %1: writing row %2").arg(current_.unit).arg(current_.row)
            : QStringLiteral("Unit %1: writing").arg(current_.unit),
        MessageTone::Progress);
    program_.start(p);
}

int BatchRun::pickRow(int ownAddress, QString& why) const {
    const UnitList& list = *request_.list;
    if (request_.matchAddress) {
        int index = -1;
        for (int i = 0; i < rowBlocks_.size() && index < 0; ++i)
            if (ownAddressOf(rowBlocks_[i]) == ownAddress)
                index = i;
        if (index < 0) {
            why = QStringLiteral("no row for own address %1").arg(ownAddress);
            return -1;
        }
        switch (rowStates_[index]) {
        case BatchRowState::Waiting:
            return index;
        case BatchRowState::Skipped:
            why = QStringLiteral("row %1 of own address %2 is skipped");
            break;
        case BatchRowState::Interrupted:
            why = QStringLiteral("row %1 of own address %2 waits for the unit whose write was "
                                 "interrupted");
            break;
        default:
            why = QStringLiteral("row %1 of own address %2 is done already");
            break;
        }
        why = why.arg(list.rows[index].number).arg(ownAddress);
        return -1;
    }
    for (int i = 0; i < rowStates_.size(); ++i)
        if (rowStates_[i] == BatchRowState::Waiting)
            return i;
    why = interrupted_.isEmpty()
              ? QStringLiteral("no row left")
              : QStringLiteral("no row left: the rows left wait for the units whose write was "
                               "interrupted");
    return -1;
}

void BatchRun::programEnded(const ProgramUnitResult& result) {
    if (phase_ != Phase::Programming)
        return;
    if (result.ok) {
        current_.outcome = BatchOutcome::Verified;
    } else {
        current_.outcome = BatchOutcome::Failed;
        current_.reason = programFailure(result.last());
        if (result.last().outcome == StepOutcome::Differs)
            current_.differences = result.last().differences;
    }
    unitDone(current_, true);
}

void BatchRun::unitDone(BatchUnitResult unit, bool writeBegan) {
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
    if (unit.row)
        setRowState(unit.row, unit.outcome == BatchOutcome::Verified ? BatchRowState::Verified
                              : unit.outcome == BatchOutcome::Failed ? BatchRowState::Failed
                                                                     : BatchRowState::Skipped);
    Q_EMIT unitProgress(100);
    const bool logged = journal(lineOf(unit, outcomeText(unit)));
    phase_ = Phase::BetweenUnits;
    Q_EMIT unitFinished(unit);
    if (!logged)
        return endRun(QStringLiteral("Stopped: the log cannot be written - ") + journalError_);
    if (stopAsked_ || !rowsLeft())
        return next();

    QString done;
    const int index = rowIndex(unit.row);
    switch (unit.outcome) {
    case BatchOutcome::Verified:
        done = QStringLiteral("Verified — connect the next unit");
        break;
    case BatchOutcome::Failed:
        done = writeBegan && index >= 0
                   ? QStringLiteral("Failed: %1 — set this unit aside: it may hold part of row "
                                    "%2 (%3); connect the next unit")
                         .arg(unit.reason)
                         .arg(unit.row)
                         .arg(rowName(index))
               : writeBegan
                   ? QStringLiteral("Failed: %1 — set this unit aside: it may hold part of the "
                                    "template; connect the next unit")
                         .arg(unit.reason)
                   : QStringLiteral("Failed: %1 — connect the next unit").arg(unit.reason);
        break;
    case BatchOutcome::Skipped:
        done = QStringLiteral("Skipped: %1 — connect the next unit").arg(unit.reason);
        break;
    }
    lastUnitName_ = QStringLiteral("Unit %1").arg(unit.unit);
    const bool confirm = request_.waitForTechnician ||
                         (request_.confirmFailures && unit.outcome != BatchOutcome::Verified);
    const QString text = QStringLiteral("Unit %1 done: connect the next unit").arg(unit.unit);
    Q_EMIT message(text, unit.outcome == BatchOutcome::Verified ? MessageTone::Success
                                                                : MessageTone::Failure);
    afterUnit(done, confirm);
    Q_EMIT waitingForTechnician(text);
}

void BatchRun::afterUnit(const QString& text, bool confirm) {
    phase_ = Phase::BetweenUnits;
    unitOnLine_ = true;
    stillConnectedSaid_ = false;
    awaitingTechnician_ = confirm;
    setStatus(confirm ? BatchStep::Confirm : BatchStep::LastToGo, current_.unit, current_.row,
              text);
    QTimer::singleShot(0, this, &BatchRun::next);
}

void BatchRun::endRun(const QString& text) {
    if (!isRunning())
        return;
    phase_ = Phase::Idle;
    paused_ = awaitingTechnician_ = unitOnLine_ = false;
    result_.interrupted = interruptedTexts();
    if (request_.list) {
        // Every row verified, in this run or in the runs the journal tells of.
        result_.complete = !rowStates_.contains(BatchRowState::Waiting);
        result_.ok = rowStates_.count(BatchRowState::Verified) == rowStates_.size();
    } else {
        result_.complete = request_.maxUnits > 0 && unitsThisRun_ >= request_.maxUnits;
        result_.ok = result_.failed == 0 && result_.skipped == 0 && result_.verified > 0 &&
                     interrupted_.isEmpty();
    }
    result_.text = QStringLiteral("%1: %2 verified, %3 failed, %4 skipped")
                       .arg(text)
                       .arg(result_.verified)
                       .arg(result_.failed)
                       .arg(result_.skipped);
    if (!interrupted_.isEmpty())
        result_.text += QStringLiteral(", %1 interrupted").arg(interrupted_.size());
    result_.text += QStringLiteral(" - log: ") + logPath_;
    if (link_.state() != LinkSession::State::Closed && !link_.busy())
        link_.turnOff();
    lock_.reset();
    setStatus(BatchStep::Idle, 0, 0, text);
    Q_EMIT finished(result_);
}

// ---------------------------------------------------------------------------------
// The journal and what the window shows

bool BatchRun::journal(const JournalLine& line) {
    const FileResult appended = AppendToFile(logPath_, JournalLineBytes(line), true);
    if (!appended.ok)
        journalError_ = appended.errorText;
    return appended.ok;
}

JournalLine BatchRun::lineOf(const BatchUnitResult& u, const QString& outcome) const {
    JournalLine l;
    l.time = timeText(clock_());
    l.port = request_.portName.isEmpty() ? QStringLiteral("COM%1").arg(request_.comPortNumber)
                                         : request_.portName;
    l.unit = u.unit;
    l.row = u.row;
    l.address = u.ownAddress;
    l.systemCode = u.systemCode;
    l.values = u.values;
    l.outcome = outcome;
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
    if (request_.list->columns.contains(QStringLiteral("OwnAddress")))
        return QStringLiteral("OwnAddress %1").arg(ownAddressOf(rowBlocks_[index]));
    return rowValues_[index];
}

QString BatchRun::interruptedText(const Interrupted& i) const {
    if (i.row > 0)
        return QStringLiteral("Row %1 (%2) was being written to the unit backed up in %3 when "
                              "the run stopped: connect that unit to finish it")
            .arg(i.row)
            .arg(rowName(rowIndex(i.row)), i.backup);
    return QStringLiteral("Unit %1 was being written (backed up in %2) when the run stopped: "
                          "connect it to finish it")
        .arg(i.unit)
        .arg(i.backup);
}

int BatchRun::nextRowIndex() const {
    if (!request_.list || request_.matchAddress)
        return -1;
    return int(rowStates_.indexOf(BatchRowState::Waiting));
}

void BatchRun::showConnect() {
    const int unit = unitNumber_ + 1;
    QString text = QStringLiteral("Connect unit %1").arg(unit);
    int row = 0;
    if (const int index = nextRowIndex(); index >= 0) {
        row = request_.list->rows[index].number;
        text += request_.list->columns.contains(QStringLiteral("OwnAddress"))
                    ? QStringLiteral(" (%1)").arg(rowName(index))
                    : QStringLiteral(" (row %1)").arg(row);
    }
    setStatus(BatchStep::Connect, unit, row, text);
}

void BatchRun::setStatus(BatchStep step, int unit, int row, const QString& text) {
    BatchStatus s{step, unit, row, text};
    const QString stopping = QStringLiteral(" — the run stops after this unit");
    const QString pausing = QStringLiteral(" — pausing after this unit");
    const bool onUnit = step == BatchStep::Reading || step == BatchStep::Writing ||
                        step == BatchStep::ReadingBack;
    if (onUnit && stopAsked_ && !s.text.endsWith(stopping))
        s.text += stopping;
    else if (onUnit && paused_ && !stopAsked_ && !s.text.endsWith(pausing))
        s.text += pausing;
    status_ = s;
    Q_EMIT statusChanged(status_);
}

void BatchRun::setRowState(int row, BatchRowState state) {
    const int index = rowIndex(row);
    if (index < 0 || rowStates_[index] == state)
        return;
    rowStates_[index] = state;
    Q_EMIT rowChanged(index, state);
}

void BatchRun::linkProgress(const LinkProgress& progress) {
    if ((phase_ != Phase::Reading && phase_ != Phase::Programming) || progress.bytesTotal <= 0)
        return;
    int base = 0;
    int span = 33;
    if (status_.step == BatchStep::Writing) {
        base = 33;
        span = 34;
    } else if (status_.step == BatchStep::ReadingBack) {
        base = 67;
    } else if (status_.step != BatchStep::Reading) {
        return;
    }
    const int done = qBound(0, progress.bytesDone, progress.bytesTotal);
    Q_EMIT unitProgress(base + int(qint64(span) * done / progress.bytesTotal));
}

} // namespace knet7
