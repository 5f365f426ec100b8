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
    if (request_.list && !rowsLeft()) {
        endRun(QStringLiteral("Every row of the list is verified already"));
        return false;
    }
    state_ = State::WaitUnit;
    Q_EMIT message(QStringLiteral("Connect and power the first unit"), MessageTone::Progress);
    QTimer::singleShot(0, this, &BatchRun::nextEntry);
    return true;
}

void BatchRun::fail(const QString& text) {
    result_.ok = false;
    result_.text = text;
    state_ = State::Idle;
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
    nextEntry();
}

void BatchRun::stop() {
    if (!isRunning())
        return;
    stopAsked_ = true;
    if (state_ == State::Technician || state_ == State::WaitGone || state_ == State::WaitUnit ||
        state_ == State::CheckingGone) {
        if (link_.activity() == LinkSession::Activity::ModeEntry ||
            link_.activity() == LinkSession::Activity::Read)
            link_.turnOff();
        endRun(QStringLiteral("Stopped"));
    }
}

void BatchRun::nextEntry() {
    if (state_ != State::WaitGone && state_ != State::WaitUnit)
        return;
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
        QTimer::singleShot(0, this, &BatchRun::nextEntry);
        return;
    }
    if (!entry.accepted) {
        QTimer::singleShot(0, this, &BatchRun::nextEntry);
        return;
    }
    // A unit answered: read it.
    state_ = State::Reading;
    current_ = {};
    current_.unit = ++unitNumber_;
    ++unitsThisRun_;
    Q_EMIT message(QStringLiteral("Unit %1: reading").arg(current_.unit), MessageTone::Progress);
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
        // Another unit: the read just made is its read.
        state_ = State::Reading;
        current_ = {};
        current_.unit = ++unitNumber_;
        ++unitsThisRun_;
        return unitRead(read);
    }
    if (state_ != State::Reading)
        return;
    unitRead(read);
}

void BatchRun::unitRead(const ReadResult& read) {
    if (!read.ok()) {
        current_.outcome = BatchOutcome::Failed;
        current_.reason = QStringLiteral("read: ") + LinkEndText(read);
        return unitDone(current_);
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
    Q_EMIT waitingForTechnician(text);
    if (!request_.waitForTechnician)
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
    if (request_.list) {
        // Every row verified, in this run or in the runs the log tells of.
        QSet<int> verified = usedRows_;
        for (const BatchUnitResult& u : result_.units)
            if (u.outcome != BatchOutcome::Verified)
                verified.remove(u.row);
        for (const BatchUnitResult& u : result_.units)
            if (u.outcome == BatchOutcome::Verified)
                verified.insert(u.row);
        result_.complete = !rowsLeft();
        result_.ok = true;
        for (const UnitRow& r : request_.list->rows)
            result_.ok = result_.ok && verified.contains(r.number);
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
    Q_EMIT finished(result_);
}

} // namespace knet7
