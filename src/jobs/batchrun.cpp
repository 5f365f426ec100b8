#include "jobs/batchrun.h"

#include "files/rmnfile.h"
#include "files/safefile.h"
#include "files/writechecks.h"
#include "link/linktexts.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace knet7 {

namespace {

constexpr qint64 kBatchLogMaxBytes = 64 * 1024 * 1024;

QString outcomeText(const BatchUnitResult& u) {
    switch (u.outcome) {
    case BatchOutcome::Verified:
        return QStringLiteral("verified");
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
    return text;
}

bool ReadBatchLog(const QByteArray& text, QSet<int>& verifiedRows, int& units, QString& error) {
    verifiedRows.clear();
    units = 0;
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.first() + '\n' != QByteArray(kBatchLogHeader)) {
        error = QStringLiteral("not the log of a batch run");
        return false;
    }
    QStringList cells;
    for (int i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue; // the end, or a line a crash cut short before its end was written
        // A line cut short (a crash while it was written) tells nothing: its unit is
        // offered again.
        if (!SplitCsvLine(QString::fromUtf8(lines[i]), cells) || cells.size() != 8)
            continue;
        // A row the technician skipped is no unit.
        if (cells[6] != QLatin1String("skipped: ") + QLatin1String(kSkippedByTechnician))
            ++units;
        if (cells[6] == QLatin1String("verified") && cells[2].toInt() > 0)
            verifiedRows.insert(cells[2].toInt());
    }
    return true;
}

BatchRun::BatchRun(LinkSession& link, QObject* parent)
    : QObject(parent), link_(link), program_(link),
      clock_([] { return QDateTime::currentDateTime(); }) {
    connect(&link_, &LinkSession::modeEntryFinished, this, &BatchRun::entryEnded);
    connect(&link_, &LinkSession::readFinished, this, &BatchRun::readEnded);
    connect(&program_, &ProgramUnit::finished, this, &BatchRun::programEnded);
    connect(&program_, &ProgramUnit::message, this, &BatchRun::message);
    connect(&program_, &ProgramUnit::stepStarted, this, [this](UnitStep step) {
        if (state_ != State::Programming)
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

bool BatchRun::start(const BatchRequest& request) {
    if (isRunning() || link_.busy())
        return false;
    request_ = request;
    result_ = {};
    usedRows_.clear();
    lastRead_.reset();
    lastSent_.reset();
    unitNumber_ = 0;
    unitsThisRun_ = 0;
    stopAsked_ = false;
    paused_ = false;
    parked_ = false;
    skippedRows_.clear();
    rowStates_.clear();
    lastDoneText_.clear();
    state_ = State::Technician; // running, until the checks below pass

    if (request_.runDir.isEmpty() || !QDir().mkpath(request_.runDir)) {
        fail(request_.runDir + QStringLiteral(": the run's folder cannot be made"));
        return false;
    }
    logPath_ = QDir(request_.runDir).filePath(QString::fromLatin1(kBatchLogName));
    result_.logPath = logPath_;
    QByteArray existing;
    const bool haveLog = QFileInfo::exists(logPath_);
    if (haveLog) {
        const FileResult read = ReadWholeFile(logPath_, kBatchLogMaxBytes, existing);
        if (!read.ok) {
            fail(read.errorText);
            return false;
        }
    }
    if (haveLog && !existing.isEmpty()) {
        if (!request_.resume) {
            fail(logPath_ + QStringLiteral(": the folder holds the log of a run already: resume "
                                           "it or choose another folder"));
            return false;
        }
        QString error;
        if (!ReadBatchLog(existing, usedRows_, unitNumber_, error)) {
            fail(logPath_ + QStringLiteral(": ") + error);
            return false;
        }
        // A line cut short by a crash is ended, so the next line starts on its own.
        if (!existing.endsWith('\n')) {
            const FileResult fixed = AppendToFile(logPath_, "\n");
            if (!fixed.ok) {
                fail(fixed.errorText);
                return false;
            }
        }
    } else {
        // The header, which also shows the folder takes files.
        const FileResult made = AppendToFile(logPath_, QByteArray(kBatchLogHeader));
        if (!made.ok) {
            fail(made.errorText);
            return false;
        }
    }
    if (request_.list)
        for (const UnitRow& r : request_.list->rows)
            rowStates_ << (usedRows_.contains(r.number) ? BatchRowState::Verified
                                                         : BatchRowState::Waiting);
    if (request_.list && !rowsLeft()) {
        endRun(QStringLiteral("Every row of the list is verified already"));
        return false;
    }
    state_ = State::WaitUnit;
    Q_EMIT message(QStringLiteral("Connect and power the first unit"), MessageTone::Progress);
    showConnect();
    QTimer::singleShot(0, this, &BatchRun::nextEntry);
    return true;
}

void BatchRun::fail(const QString& text) {
    result_.ok = false;
    result_.text = text;
    state_ = State::Idle;
    setStatus(BatchStep::Idle, 0, 0, text);
    Q_EMIT finished(result_);
}

bool BatchRun::rowsLeft() const {
    if (!request_.list)
        return request_.maxUnits <= 0 || unitsThisRun_ < request_.maxUnits;
    for (const UnitRow& r : request_.list->rows)
        if (!usedRows_.contains(r.number))
            return true;
    return false;
}

void BatchRun::goOn() {
    if (state_ != State::Technician)
        return;
    if (stopAsked_ || !rowsLeft())
        return afterUnit();
    state_ = State::WaitGone;
    Q_EMIT message(QStringLiteral("Waiting for the last unit to go"), MessageTone::Progress);
    setStatus(BatchStep::LastToGo, current_.unit, 0, lastDoneText_);
    nextEntry();
}

bool BatchRun::betweenUnits() const {
    return state_ == State::Technician || state_ == State::WaitGone ||
           state_ == State::WaitUnit || state_ == State::CheckingGone;
}

void BatchRun::endBetweenUnits(const QString& text) {
    if (link_.activity() == LinkSession::Activity::ModeEntry ||
        link_.activity() == LinkSession::Activity::Read)
        link_.turnOff();
    endRun(text);
}

void BatchRun::stop() {
    if (!isRunning() || (stopAsked_ && !betweenUnits()))
        return;
    stopAsked_ = true;
    if (betweenUnits())
        return endBetweenUnits(QStringLiteral("Stopped"));
    // A unit on the line: its step's line says the run ends after it.
    setStatus(status_.step, status_.unit, status_.row, status_.text);
}

void BatchRun::pause() {
    if (!isRunning() || paused_)
        return;
    paused_ = true;
    if (betweenUnits() && status_.step != BatchStep::Paused) {
        beforePause_ = status_;
        setStatus(BatchStep::Paused, status_.unit, status_.row,
                  QStringLiteral("Paused — Resume goes on"));
    }
}

void BatchRun::resume() {
    if (!paused_)
        return;
    paused_ = false;
    if (status_.step == BatchStep::Paused) {
        if (state_ == State::WaitUnit)
            showConnect();
        else
            setStatus(beforePause_.step, beforePause_.unit, beforePause_.row, beforePause_.text);
    }
    if (parked_) {
        parked_ = false;
        nextEntry();
    }
}

bool BatchRun::skipRow(int row) {
    const int index = rowIndex(row);
    if (!isRunning() || index < 0 || rowStates_[index] != BatchRowState::Waiting)
        return false;
    usedRows_.insert(row);
    skippedRows_.insert(row);
    BatchUnitResult skipped;
    skipped.row = row;
    skipped.outcome = BatchOutcome::Skipped;
    skipped.reason = QString::fromLatin1(kSkippedByTechnician);
    skipped.values = RowValuesText(request_.list->columns, request_.list->rows[index].values);
    skipped.logLine = logLine(skipped);
    ++result_.skipped;
    setRowState(row, BatchRowState::Skipped);
    const FileResult logged = AppendToFile(logPath_, skipped.logLine.toUtf8());
    if (!logged.ok) {
        // Nothing more is written without its line in the log.
        stopAsked_ = true;
        if (betweenUnits())
            endBetweenUnits(QStringLiteral("Stopped: the log cannot be written - ") +
                            logged.errorText);
        return true;
    }
    if (!rowsLeft() && betweenUnits())
        endBetweenUnits(QStringLiteral("Run complete"));
    else if (status_.step == BatchStep::Connect)
        showConnect();
    return true;
}

BatchCounts BatchRun::counts() const {
    BatchCounts c;
    c.failed = result_.failed;
    c.skipped = result_.skipped;
    if (request_.list) {
        c.rows = int(request_.list->rows.size());
        c.verified = int(rowStates_.count(BatchRowState::Verified));
    } else {
        c.verified = result_.verified;
    }
    return c;
}

int BatchRun::rowIndex(int row) const {
    if (!request_.list)
        return -1;
    for (int i = 0; i < request_.list->rows.size(); ++i)
        if (request_.list->rows[i].number == row)
            return i;
    return -1;
}

int BatchRun::nextRowIndex() const {
    if (!request_.list || request_.matchAddress)
        return -1;
    for (int i = 0; i < request_.list->rows.size(); ++i)
        if (!usedRows_.contains(request_.list->rows[i].number))
            return i;
    return -1;
}

void BatchRun::showConnect() {
    const int unit = unitNumber_ + 1;
    QString text = QStringLiteral("Connect unit %1").arg(unit);
    int row = 0;
    if (const int index = nextRowIndex(); index >= 0) {
        const UnitRow& r = request_.list->rows[index];
        row = r.number;
        const qsizetype column = request_.list->columns.indexOf(QStringLiteral("OwnAddress"));
        text += column >= 0 ? QStringLiteral(" (OwnAddress %1)").arg(r.values[column])
                            : QStringLiteral(" (row %1)").arg(r.number);
    }
    setStatus(BatchStep::Connect, unit, row, text);
}

void BatchRun::setStatus(BatchStep step, int unit, int row, const QString& text) {
    BatchStatus s{step, unit, row, text};
    const QString stopping = QStringLiteral(" — the run stops after this unit");
    const bool onUnit =
        step == BatchStep::Reading || step == BatchStep::Writing || step == BatchStep::ReadingBack;
    if (onUnit && stopAsked_ && !s.text.endsWith(stopping))
        s.text += stopping;
    else if (onUnit && paused_ && !stopAsked_ && !s.text.endsWith(QStringLiteral(" — pausing after this unit")))
        s.text += QStringLiteral(" — pausing after this unit");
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
    if ((state_ != State::Reading && state_ != State::Programming) || progress.bytesTotal <= 0)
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

void BatchRun::nextEntry() {
    if (state_ != State::WaitGone && state_ != State::WaitUnit)
        return;
    if (paused_) {
        // Held between units: nothing is asked until resume().
        parked_ = true;
        if (status_.step != BatchStep::Paused) {
            beforePause_ = status_;
            setStatus(BatchStep::Paused, status_.unit, status_.row,
                      QStringLiteral("Paused — Resume goes on"));
        }
        return;
    }
    // A port that cannot be opened is reported through entryEnded(), which ends the run.
    if (!link_.turnOn(request_.comPortNumber, request_.model) &&
        (state_ == State::WaitGone || state_ == State::WaitUnit))
        endRun(QStringLiteral("Stopped: the port is in use"));
}

void BatchRun::entryEnded(const ModeEntryResult& entry) {
    if (state_ != State::WaitGone && state_ != State::WaitUnit)
        return;
    if (!entry.ok() && !entry.portLost) {
        // The port could not be opened.
        return endRun(QStringLiteral("Stopped: ") + entry.text);
    }
    if (state_ == State::WaitGone) {
        if (entry.accepted) {
            // A unit answers: the last one still, or already the next one? Its read tells.
            state_ = State::CheckingGone;
            if (!link_.read(request_.comPortNumber, {}, {}) && state_ == State::CheckingGone) {
                state_ = State::WaitGone;
                QTimer::singleShot(0, this, &BatchRun::nextEntry);
            }
            return;
        }
        state_ = State::WaitUnit;
        Q_EMIT message(QStringLiteral("Waiting for the next unit to answer"),
                       MessageTone::Progress);
        if (!paused_)
            showConnect();
        QTimer::singleShot(0, this, &BatchRun::nextEntry);
        return;
    }
    if (!entry.accepted || paused_) {
        // Paused: a unit that answers is taken once the run goes on.
        QTimer::singleShot(0, this, &BatchRun::nextEntry);
        return;
    }
    // A unit answered: read it.
    state_ = State::Reading;
    current_ = {};
    current_.unit = ++unitNumber_;
    ++unitsThisRun_;
    Q_EMIT message(QStringLiteral("Unit %1: reading").arg(current_.unit), MessageTone::Progress);
    setStatus(BatchStep::Reading, current_.unit, 0, QStringLiteral("Reading..."));
    Q_EMIT unitProgress(0);
    if (!link_.read(request_.comPortNumber, {}, {})) {
        if (state_ == State::Reading) {
            current_.reason = QStringLiteral("the read could not start");
            unitDone(current_);
        }
    }
}

bool BatchRun::isLastUnit(const ReadResult& read) const {
    if (lastRead_ &&
        ReadBackDifferences(PackedForWrite(lastRead_->paramBlock), lastRead_->routingTable,
                            read.paramBlock, read.routingTable)
            .isEmpty())
        return true;
    return lastSent_ &&
           ReadBackDifferences(PackedForWrite(lastSent_->paramBlock), lastSent_->routingTable,
                               read.paramBlock, read.routingTable)
               .isEmpty();
}

void BatchRun::readEnded(const ReadResult& read) {
    if (state_ == State::CheckingGone) {
        if (!read.ok() || isLastUnit(read)) {
            state_ = State::WaitGone;
            QTimer::singleShot(0, this, &BatchRun::nextEntry);
            return;
        }
        if (paused_) {
            // Another unit, but the run is held: it is taken once the run goes on.
            state_ = State::WaitUnit;
            QTimer::singleShot(0, this, &BatchRun::nextEntry);
            return;
        }
        // Another unit: the read just made is its read.
        state_ = State::Reading;
        current_ = {};
        current_.unit = ++unitNumber_;
        ++unitsThisRun_;
        setStatus(BatchStep::Reading, current_.unit, 0, QStringLiteral("Reading..."));
        Q_EMIT unitProgress(0);
        return unitRead(read);
    }
    if (state_ != State::Reading)
        return;
    unitRead(read);
}

int BatchRun::verifiedRowHeld(const ReadResult& read) const {
    if (!request_.list)
        return 0;
    const UnitList& list = *request_.list;
    RmnRecord record;
    record.paramBlock = read.paramBlock;
    const int address = UnitConfigFromRecord(record).model.OwnAddress;
    const qsizetype column = list.columns.indexOf(QStringLiteral("OwnAddress"));
    for (int i = 0; i < list.rows.size(); ++i) {
        if (rowStates_.value(i) != BatchRowState::Verified ||
            (column >= 0 && list.rows[i].values[column].trimmed() != QString::number(address)))
            continue;
        const auto built = UnitFromRow(request_.templ, list.columns, list.rows[i].values);
        if (const auto* unit = std::get_if<UnitConfig>(&built);
            unit && ReadBackDifferences(PackedForWrite(RecordFromUnitConfig(*unit).paramBlock),
                                        request_.templ.routingTable, read.paramBlock,
                                        read.routingTable)
                        .isEmpty())
            return list.rows[i].number;
    }
    return 0;
}

void BatchRun::unitRead(const ReadResult& read) {
    if (!read.ok()) {
        current_.outcome = BatchOutcome::Failed;
        current_.reason = QStringLiteral("read: ") + LinkEndText(read);
        return unitDone(current_);
    }
    if (const int row = verifiedRowHeld(read); row > 0) {
        // A unit done already (before a stop), still on the line: it is no new unit.
        --unitNumber_;
        --unitsThisRun_;
        lastRead_ = read;
        lastSent_.reset();
        lastDoneText_ =
            QStringLiteral("The unit of row %1 is verified already — connect the next unit")
                .arg(row);
        state_ = State::WaitGone;
        setStatus(BatchStep::LastToGo, unitNumber_, row, lastDoneText_);
        QTimer::singleShot(0, this, &BatchRun::nextEntry);
        return;
    }
    RmnRecord record;
    record.comPortNumber = quint8(request_.comPortNumber);
    record.paramBlock = read.paramBlock;
    record.routingTable = read.routingTable;
    const UnitConfig unit = UnitConfigFromRecord(record);
    current_.ownAddress = unit.model.OwnAddress;
    current_.systemCode = unit.model.SystemCode;

    lastRead_ = read;
    lastSent_.reset();
    const QDateTime now = clock_();
    const QString backup = UnitBackupPath(QDir(request_.runDir)
                                              .filePath(QStringLiteral("unit-%1-address-%2.rmn")
                                                            .arg(current_.unit)
                                                            .arg(current_.ownAddress)),
                                          request_.runDir, now);
    const RmnSaveResult saved = SaveRmnFile(backup, record);
    if (!saved.ok) {
        // No room for a backup: nothing is written to this unit, and the run stops.
        current_.outcome = BatchOutcome::Failed;
        current_.reason = QStringLiteral("backup not saved: ") + saved.errorText;
        stopAsked_ = true;
        return unitDone(current_);
    }
    current_.backupPath = backup;
    if (stopAsked_) {
        // Stopped while the unit was read: it is not written, and its row stays free.
        current_.outcome = BatchOutcome::Skipped;
        current_.reason = QStringLiteral("the run was stopped before the write");
        return unitDone(current_);
    }

    // The unit's configuration: the template with its row.
    UnitConfig wanted = request_.templ;
    if (request_.list) {
        QString why;
        const int index = pickRow(current_.ownAddress, why);
        if (index < 0) {
            current_.outcome = BatchOutcome::Skipped;
            current_.reason = why;
            return unitDone(current_);
        }
        const UnitRow& row = request_.list->rows[index];
        current_.row = row.number;
        usedRows_.insert(row.number);
        setRowState(row.number, BatchRowState::InProgress);
        current_.values = RowValuesText(request_.list->columns, row.values);
        const auto built = UnitFromRow(request_.templ, request_.list->columns, row.values);
        if (const auto* p = std::get_if<RowProblem>(&built)) {
            current_.outcome = BatchOutcome::Skipped;
            current_.reason = QStringLiteral("row %1: %2").arg(row.number).arg(p->text);
            return unitDone(current_);
        }
        wanted = std::get<UnitConfig>(built);
    }
    wanted.routingTable = request_.templ.routingTable;

    ProgramUnitRequest p;
    p.comPortNumber = request_.comPortNumber;
    p.model = request_.model;
    p.verify = true;
    p.paramBlock = RecordFromUnitConfig(wanted).paramBlock;
    p.routingTable = wanted.routingTable;
    state_ = State::Programming;
    lastSent_ = p;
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
        const int index = list.rowOfOwnAddress(ownAddress);
        if (index < 0) {
            why = QStringLiteral("no row for own address %1").arg(ownAddress);
            return -1;
        }
        if (skippedRows_.contains(list.rows[index].number)) {
            why = QStringLiteral("row %1 of own address %2 is skipped")
                      .arg(list.rows[index].number)
                      .arg(ownAddress);
            return -1;
        }
        if (usedRows_.contains(list.rows[index].number)) {
            why = QStringLiteral("row %1 of own address %2 is done already")
                      .arg(list.rows[index].number)
                      .arg(ownAddress);
            return -1;
        }
        return index;
    }
    for (int i = 0; i < list.rows.size(); ++i)
        if (!usedRows_.contains(list.rows[i].number))
            return i;
    why = QStringLiteral("no row left");
    return -1;
}

void BatchRun::programEnded(const ProgramUnitResult& result) {
    if (state_ != State::Programming)
        return;
    if (result.ok) {
        current_.outcome = BatchOutcome::Verified;
    } else {
        current_.outcome = BatchOutcome::Failed;
        const UnitStepResult& last = result.last();
        if (last.outcome == StepOutcome::Differs) {
            current_.differences = last.differences;
            current_.reason =
                QStringLiteral("read-back differs: ") + last.summary;
        } else if (last.step == UnitStep::ReadBack) {
            current_.reason = QStringLiteral("read-back: ") + last.text;
        } else {
            current_.reason = QStringLiteral("write: ") + last.text;
        }
    }
    unitDone(current_);
}

QString BatchRun::logLine(const BatchUnitResult& u) const {
    const QStringList cells = {
        timeText(clock_()),
        request_.portName.isEmpty() ? QStringLiteral("COM%1").arg(request_.comPortNumber)
                                    : request_.portName,
        u.row ? QString::number(u.row) : QString(),
        u.ownAddress >= 0 ? QString::number(u.ownAddress) : QString(),
        u.systemCode >= 0 ? QString::number(u.systemCode) : QString(),
        u.values,
        outcomeText(u),
        QFileInfo(u.backupPath).fileName(),
    };
    QStringList quoted;
    for (const QString& c : cells)
        quoted << CsvCell(c);
    return quoted.join(QLatin1Char(',')) + QLatin1Char('\n');
}

void BatchRun::unitDone(BatchUnitResult unit) {
    unit.logLine = logLine(unit);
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
    const FileResult logged = AppendToFile(logPath_, unit.logLine.toUtf8());
    Q_EMIT unitFinished(unit);
    if (!logged.ok) {
        // Nothing more is written without its line in the log.
        state_ = State::Technician;
        return endRun(QStringLiteral("Stopped: the log cannot be written - ") + logged.errorText);
    }
    state_ = State::Technician;
    if (stopAsked_ || !rowsLeft())
        return afterUnit();
    const QString text = QStringLiteral("Unit %1 done: connect the next unit").arg(unit.unit);
    Q_EMIT message(text, unit.outcome == BatchOutcome::Verified ? MessageTone::Success
                                                                : MessageTone::Failure);
    switch (unit.outcome) {
    case BatchOutcome::Verified:
        lastDoneText_ = QStringLiteral("Verified — connect the next unit");
        break;
    case BatchOutcome::Failed:
        lastDoneText_ = QStringLiteral("Failed: %1 — connect the next unit").arg(unit.reason);
        break;
    case BatchOutcome::Skipped:
        lastDoneText_ = QStringLiteral("Skipped: %1 — connect the next unit").arg(unit.reason);
        break;
    }
    const bool confirm = request_.waitForTechnician ||
                         (request_.confirmFailures && unit.outcome != BatchOutcome::Verified);
    setStatus(confirm ? BatchStep::Confirm : BatchStep::LastToGo, unit.unit, unit.row,
              lastDoneText_);
    Q_EMIT waitingForTechnician(text);
    if (!confirm)
        QTimer::singleShot(0, this, &BatchRun::goOn);
}

void BatchRun::afterUnit() {
    if (stopAsked_ && rowsLeft())
        return endRun(QStringLiteral("Stopped"));
    endRun(QStringLiteral("Run complete"));
}

void BatchRun::endRun(const QString& text) {
    if (!isRunning())
        return;
    state_ = State::Idle;
    paused_ = false;
    parked_ = false;
    if (request_.list) {
        // Every row verified, in this run or in the runs the log tells of.
        result_.complete = !rowsLeft();
        result_.ok = !rowStates_.contains(BatchRowState::Waiting) &&
                     !rowStates_.contains(BatchRowState::InProgress) &&
                     !rowStates_.contains(BatchRowState::Failed) &&
                     !rowStates_.contains(BatchRowState::Skipped);
    } else {
        result_.complete = request_.maxUnits > 0 && !rowsLeft();
        result_.ok = result_.failed == 0 && result_.skipped == 0 && result_.verified > 0;
    }
    result_.text = QStringLiteral("%1: %2 verified, %3 failed, %4 skipped - log: %5")
                       .arg(text)
                       .arg(result_.verified)
                       .arg(result_.failed)
                       .arg(result_.skipped)
                       .arg(logPath_);
    if (link_.state() != LinkSession::State::Closed && !link_.busy())
        link_.turnOff();
    setStatus(BatchStep::Idle, 0, 0, text);
    Q_EMIT finished(result_);
}

} // namespace knet7
