#pragma once
// The record of each operation on a unit, made from what its exchange or job reports.
// The window and knet7ctl make their records here alike and hand them to the recorder
// once the operation has ended: a read, a write with its backup and verification, the
// comparison of the form with the unit, a batch run's unit, a link test, a diagnostic,
// a counter write.

#include "history/historyrecord.h"
#include "history/historyrecorder.h"
#include "jobs/batchrun.h"
#include "jobs/programunit.h"
#include "link/linksession.h"
#include "service/diagnostic.h"
#include "tools/counterwritetransaction.h"
#include "tools/linktest.h"
#include "tools/linktestlog.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace knet7 {

// Who records and on which port: the same for every record of a session on a port.
struct HistoryContext {
    QString program; // "knet7ctl", "knet7-configurator"
    QString programVersion;
    QString station; // the computer's host name
    QString user;    // the login name
    QString port;    // "COM2", "/dev/ttyUSB0"
    QString portStableName;
    QString model; // "Lumet", "Sorvik"
    int comPortNumber = 1;
    bool keepKeys = false; // the technician lets the history keep AES keys
};

// The context of `program` on this computer, for the user running it.
HistoryContext MakeHistoryContext(const QString& program, const QString& version);
// The port's part: COM n as the port map names it (or `portName` as given) and its
// stable name, and the model.
void SetHistoryPort(HistoryContext& context, const PortMap& map, int comPortNumber,
                    const QString& portName, ModemModel model);
// "Lumet", "Sorvik".
QString ModemModelName(ModemModel model);

// An operation that ended before its exchange began (the port could not be opened, the
// unit did not answer the entry): its action, the failure and the text shown.
HistoryRecord FailedOperationRecord(const HistoryContext& context, HistoryAction action,
                                    const QString& message);

// A read: the configuration read, or the failure.
HistoryRecord ReadRecord(const HistoryContext& context, const ReadResult& read);

// A write (ProgramUnit): the configuration written as it was given (a file's record, the
// form's), the backup read before it where the job kept one (`backup`), and whether the
// read-back differed.
HistoryRecord WriteRecord(const HistoryContext& context, const ProgramUnitRequest& request,
                          const ProgramUnitResult& result, const std::optional<RmnRecord>& backup);

// The form's configuration compared with the unit's (read for the comparison):
// `differences` counted by the comparison.
HistoryRecord VerifyRecord(const HistoryContext& context, const ReadResult& read,
                           qsizetype differences, const QString& message);

// A unit of a batch run: its row, the run's folder, the backup (read from its file) and
// what it was given.
HistoryRecord BatchUnitRecord(const HistoryContext& context, const BatchRequest& request,
                              const BatchUnitResult& unit);

// What a link test was asked to do.
struct LinkTestRun {
    quint8 target = 0;
    QList<quint8> digipeaters;
    bool limited = false; // a frame count or a duration ends it by itself
    std::optional<double> maxLossPercent;
    std::optional<RmnRecord> configuration; // the unit's own, where one is at hand
};
HistoryRecord LinkTestRecord(const HistoryContext& context, const LinkTestRun& run,
                             const LinkTestResult& result, const QList<LinkTestSample>& samples);

// A diagnostic run: every verdict, whether it ran to its end, its errors and the end's
// text.
HistoryRecord DiagnosticRecord(const HistoryContext& context, const QList<DiagVerdict>& verdicts,
                               bool ended, int errors, const QString& end);

// A counter write of `value`.
HistoryRecord CounterRecord(const HistoryContext& context, quint32 value,
                            const CounterWriteResult& result);

// Records every unit `run` finishes, as it finishes it; `contextOf` gives the context of a
// slot (1, 2, ...).
void RecordBatchUnits(BatchRun& run, HistoryRecorder& recorder,
                      std::function<HistoryContext(int slot)> contextOf);

} // namespace knet7
