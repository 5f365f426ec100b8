#pragma once
// Programming one unit: configuration-mode entry (when asked), a backup of what the unit
// holds (read and saved, when asked), the write, and a read-back compared with what was
// written (when asked). The window's Write with its options and `knet7ctl write` both run
// this job; each step reports a structured result, and the end names the outcome and the
// text the window's error line shows.

#include "link/linksession.h"
#include "shell/messagelog.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace knet7 {

enum class UnitStep { ModeEntry, BackupRead, BackupSave, Write, ReadBack };

enum class StepOutcome {
    Succeeded,
    Failed,   // the exchange or the save failed; the job ends
    PortLost, // the port went away; the link is closed and the job ends
    Differs,  // the read-back brought a configuration other than the one written
};

struct UnitStepResult {
    UnitStep step = UnitStep::ModeEntry;
    StepOutcome outcome = StepOutcome::Failed;
    // What the window's error line shows at this step's end ("" when it shows nothing
    // of its own there).
    QString text;
    // The exchange behind the step (mode entry, read, write): its own text, the cause
    // beside it, the port error. Empty for the backup save.
    LinkResult link;
    // ModeEntry: the unit answered (an entry may also end by running out of ticks).
    bool modeEntryAnswered = false;
    // ReadBack: every difference, written -> read back, as DifferenceLines lists them
    // (profile/configdiff.h), and the same on one line.
    QStringList differences;
    QString summary;
    // BackupSave: where the backup went; on a failure the reason of the save.
    QString backupPath;
    QString saveError;

    bool ok() const { return outcome == StepOutcome::Succeeded; }
};

struct ProgramUnitResult {
    // Written, and verified when a read-back was asked for.
    bool ok = false;
    // The error-line text of the end and its tone.
    QString text;
    MessageTone tone = MessageTone::Failure;
    // The link was lost on the way (and is closed now).
    bool portLost = false;
    QList<UnitStepResult> steps;

    const UnitStepResult* step(UnitStep which) const;
    // The step the job ended on.
    const UnitStepResult& last() const { return steps.back(); }
};

struct ProgramUnitRequest {
    int comPortNumber = 1;
    // Enter configuration mode first (the window's link is already in it).
    bool enterConfigurationMode = false;
    ModemModel model = ModemModel::Lumet;
    // Read the unit first and keep it here ("" for no backup); nothing is written
    // without it.
    QString backupPath;
    // Read back afterwards and compare.
    bool verify = false;
    // The configuration to write: the block as the configuration holds it (the job packs
    // it as a write does: counter bytes cleared, sum right) and the routing table.
    ParamBlock paramBlock{};
    RoutingTable routingTable;
    // What the reads stage their bytes on (see ReadTransaction::start): the image the
    // caller holds, or an empty one.
    ParamBlock readBaseBlock{};
    RoutingTable readBaseTable;
};

class ProgramUnit : public QObject {
    Q_OBJECT
public:
    explicit ProgramUnit(LinkSession& link, QObject* parent = nullptr);

    // Starts the job on the session's link. False when something else runs on the link,
    // or when the first step could not start (the port could not be opened): finished()
    // has then been emitted with that step's failure, as for every other end.
    bool start(const ProgramUnitRequest& request);
    bool isRunning() const { return running_; }
    // The block as it goes on the line.
    const ParamBlock& sentBlock() const { return sentBlock_; }

Q_SIGNALS:
    void stepStarted(knet7::UnitStep step);
    void stepFinished(const knet7::UnitStepResult& result);
    // A text for the error line on the way ("Wait - Writing in progress", "Backup of the
    // unit saved to PATH"); the end's text comes with finished().
    void message(const QString& text, knet7::MessageTone tone);
    void finished(const knet7::ProgramUnitResult& result);

private:
    void beginStep(UnitStep step);
    void modeEntryEnded(const ModeEntryResult& entry);
    void readEnded(const ReadResult& read);
    void writeEnded(const LinkResult& written);
    void startRead(UnitStep step);
    void startWrite();
    // A step's exchange did not start (`stepsBefore`: the steps recorded before it).
    void notStarted(UnitStep step, qsizetype stepsBefore);
    // Records a step's end.
    void endStep(UnitStepResult result);
    void endJob(const QString& text, MessageTone tone);

    LinkSession& link_;
    ProgramUnitRequest request_;
    ParamBlock sentBlock_{};
    ProgramUnitResult result_;
    UnitStep current_ = UnitStep::ModeEntry;
    bool running_ = false;
    QString backupNote_; // " - backup of the unit: PATH" once the backup is kept
};

} // namespace knet7
