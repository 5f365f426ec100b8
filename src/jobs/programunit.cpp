/*
 * ProgramUnit takes one unit through a chain of link exchanges: an optional configuration-mode
 * entry, an optional read of the unit saved as a backup file, the write, and an optional read-back
 * compared with what was sent. Each step begins in beginStep, which records it in current_, and
 * ends in endStep, which appends it to result_.steps. endJob clears running_ and emits finished
 * with the whole result. Every link callback checks running_ and current_, so an answer arriving
 * after the job ended or for another step is ignored. start refuses while a job runs or the link
 * is busy.
 */
#include "jobs/programunit.h"

#include "files/recorddiff.h"
#include "files/rmnfile.h"
#include "files/writechecks.h"
#include "link/linktexts.h"
#include "profile/configdiff.h"

#include <QCoreApplication>

namespace knet7 {

// Returns the first recorded step of that kind, or null when it never ran; the pointer points into
// steps, so it holds only while that list is unchanged.
const UnitStepResult* ProgramUnitResult::step(UnitStep which) const {
    for (const UnitStepResult& s : steps)
        if (s.step == which)
            return &s;
    return nullptr;
}

namespace {

// A lost port is reported as PortLost even when the result would otherwise count as a plain
// failure, so callers can tell the two apart.
StepOutcome outcomeOf(const LinkResult& result) {
    if (result.portLost)
        return StepOutcome::PortLost;
    return result.ok() ? StepOutcome::Succeeded : StepOutcome::Failed;
}

UnitStepResult exchangeStep(UnitStep step, const LinkResult& result) {
    UnitStepResult s;
    s.step = step;
    s.outcome = outcomeOf(result);
    s.link = result;
    s.text = LinkEndText(result);
    return s;
}

} // namespace

ProgramUnit::ProgramUnit(LinkSession& link, QObject* parent) : QObject(parent), link_(link) {}

// The return value is running_ after the first exchange was asked for, so a request the link
// refused at once comes back false with finished already emitted by notStarted.
bool ProgramUnit::start(const ProgramUnitRequest& request) {
    if (running_ || link_.busy())
        return false;
    request_ = request;
    // What goes on the line: the block as a write packs it (the counter of the unit the
    // configuration came from stays behind, the sum is right), the table as it stands.
    sentBlock_ = PackedForWrite(request.paramBlock);
    result_ = {};
    backupNote_.clear();
    running_ = true;
    // The chain starts at its earliest requested step: mode entry, else the backup read when a
    // backup path is given, else the write directly.
    if (request.enterConfigurationMode) {
        beginStep(UnitStep::ModeEntry);
        if (!link_.turnOn(request.comPortNumber, request.model, this,
                          [this](const ModeEntryResult& r) { modeEntryEnded(r); }))
            notStarted(UnitStep::ModeEntry, 0);
    } else if (!request.backupPath.isEmpty()) {
        startRead(UnitStep::BackupRead);
    } else {
        startWrite();
    }
    return running_;
}

void ProgramUnit::beginStep(UnitStep step) {
    current_ = step;
    Q_EMIT stepStarted(step);
}

void ProgramUnit::startRead(UnitStep step) {
    beginStep(step);
    Q_EMIT message(texts::ReadInProgress, MessageTone::Progress);
    // The step count before the call lets notStarted tell a refusal the link already reported as a
    // step from one it reported nowhere.
    const qsizetype before = result_.steps.size();
    if (!link_.read(request_.comPortNumber, request_.readBaseBlock, request_.readBaseTable, this,
                    [this](const ReadResult& r) { readEnded(r); }))
        notStarted(step, before);
}

void ProgramUnit::startWrite() {
    beginStep(UnitStep::Write);
    Q_EMIT message(texts::WriteInProgress, MessageTone::Progress);
    const qsizetype before = result_.steps.size();
    if (!link_.write(request_.comPortNumber, sentBlock_, request_.routingTable, this,
                     [this](const LinkResult& r) { writeEnded(r); }))
        notStarted(UnitStep::Write, before);
}

void ProgramUnit::modeEntryEnded(const ModeEntryResult& entry) {
    if (!running_ || current_ != UnitStep::ModeEntry)
        return;
    UnitStepResult s = exchangeStep(UnitStep::ModeEntry, entry);
    s.modeEntryAnswered = entry.accepted;
    if (s.ok())
        s.text.clear(); // answered or not, the link goes on as if the answer had come
    endStep(s);
    // A failed mode entry ends the job before anything is read or written.
    if (!s.ok())
        return endJob(s.text, MessageTone::Failure);
    if (!request_.backupPath.isEmpty())
        return startRead(UnitStep::BackupRead);
    startWrite();
}

void ProgramUnit::readEnded(const ReadResult& read) {
    if (!running_ || (current_ != UnitStep::BackupRead && current_ != UnitStep::ReadBack))
        return;
    UnitStepResult s = exchangeStep(current_, read);
    const QString endText = s.text;

    if (current_ == UnitStep::BackupRead) {
        if (s.outcome == StepOutcome::Failed)
            s.text =
                QCoreApplication::translate(
                    "ProgramUnit", "Not written: the backup of the unit could not be read - %1")
                    .arg(endText);
        endStep(s);
        if (!s.ok())
            return endJob(s.text, MessageTone::Failure);

        UnitStepResult saved;
        saved.step = UnitStep::BackupSave;
        saved.backupPath = request_.backupPath;
        RmnRecord record;
        record.comPortNumber = quint8(request_.comPortNumber);
        record.paramBlock = read.paramBlock;
        record.routingTable = read.routingTable;
        // The backup file holds the read block and table with the request's port number; if it
        // cannot be saved the job ends before the write, so a unit is never written without its
        // backup.
        const RmnSaveResult save = SaveRmnFile(request_.backupPath, record);
        if (!save.ok) {
            saved.outcome = StepOutcome::Failed;
            saved.saveError = save.errorText;
            saved.text =
                QCoreApplication::translate(
                    "ProgramUnit", "Not written: the backup of the unit could not be saved - %1")
                    .arg(save.errorText);
            endStep(saved);
            return endJob(saved.text, MessageTone::Failure);
        }
        saved.outcome = StepOutcome::Succeeded;
        saved.text = QCoreApplication::translate("ProgramUnit", "Backup of the unit saved to %1")
                         .arg(request_.backupPath);
        endStep(saved);
        // Kept as a suffix for every later end text, so the final message of a write or read-back
        // still names the backup file.
        backupNote_ = QCoreApplication::translate("ProgramUnit", " - backup of the unit: %1")
                          .arg(request_.backupPath);
        Q_EMIT message(saved.text, MessageTone::Success);
        return startWrite();
    }

    // The read-back.
    const QString written = texts::WriteSucceeded;
    if (!s.ok()) {
        s.text = QCoreApplication::translate("ProgramUnit", "%1, but not verified: %2")
                     .arg(written, endText) +
                 backupNote_;
        endStep(s);
        return endJob(s.text, MessageTone::Failure);
    }
    const ReadBackRecords compared =
        ReadBackComparison(sentBlock_, request_.routingTable, read.paramBlock, read.routingTable);
    const QStringList bytewise = RecordDifferences(compared.sent, compared.back);
    if (bytewise.isEmpty()) {
        s.text = QCoreApplication::translate("ProgramUnit", "%1 and verified").arg(written) +
                 backupNote_;
        endStep(s);
        return endJob(s.text, MessageTone::Success);
    }
    s.outcome = StepOutcome::Differs;
    const QList<ConfigDifference> labelled = CompareConfigurations(compared.sent, compared.back);
    // Bytes that no value of the form shows (a stored sum alone) are named as they are.
    s.differences = labelled.isEmpty() ? bytewise : DifferenceLines(labelled);
    s.summary = labelled.isEmpty() ? bytewise.join(QStringLiteral("; ")) : DifferenceSummary(labelled);
    s.text = QCoreApplication::translate("ProgramUnit",
                                         "Verify after write: the radio modem holds a different "
                                         "configuration (written -> read back): %1")
                 .arg(s.summary) +
             backupNote_;
    endStep(s);
    endJob(s.text, MessageTone::Failure);
}

void ProgramUnit::writeEnded(const LinkResult& written) {
    if (!running_ || current_ != UnitStep::Write)
        return;
    // A write takes no new reference: leaving still compares with what was last read,
    // opened or saved.
    UnitStepResult s = exchangeStep(UnitStep::Write, written);
    s.text += backupNote_;
    endStep(s);
    if (!s.ok())
        return endJob(s.text, MessageTone::Failure);
    // Without verify the job ends as a success right after the write, and no ReadBack step is
    // recorded.
    if (!request_.verify)
        return endJob(s.text, MessageTone::Success);
    startRead(UnitStep::ReadBack);
}

void ProgramUnit::notStarted(UnitStep step, qsizetype stepsBefore) {
    // An opening error has ended the step already; otherwise the link was taken by
    // something else meanwhile and nothing was reported.
    if (!running_ || result_.steps.size() != stepsBefore)
        return;
    UnitStepResult s;
    s.step = step;
    // The recorded step keeps its default outcome and an empty text.
    endStep(s);
    endJob({}, MessageTone::Failure);
}

void ProgramUnit::endStep(UnitStepResult result) {
    result_.steps << result;
    // portLost stays set once any step lost the port, even if a later step succeeded.
    if (result.outcome == StepOutcome::PortLost)
        result_.portLost = true;
    Q_EMIT stepFinished(result_.steps.back());
}

void ProgramUnit::endJob(const QString& text, MessageTone tone) {
    running_ = false;
    result_.text = text;
    result_.tone = tone;
    // ok is derived only from the tone, so the Success tone is what marks a job that succeeded.
    result_.ok = tone == MessageTone::Success;
    Q_EMIT finished(result_);
}

} // namespace knet7
