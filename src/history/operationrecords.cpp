/*
 * Builds one history record per finished operation on a unit from what that operation's exchange
 * or job reports. base() stamps every record with a fresh id, the current UTC time and the
 * context's station, user, program, port and model. Each builder then sets the outcome, message
 * and summary, and may attach images. Images come from MakeHistoryImage, which honours the
 * context's keepKeys, and identify() copies the own address and system code from one of them.
 * MakeHistoryContext and SetHistoryPort fill a context once per session and port, and
 * RecordBatchUnits hands each unit a batch run finishes to the recorder.
 */
#include "history/operationrecords.h"

#include "files/rmnfile.h"
#include "link/linktexts.h"

#include <QDir>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace knet7 {

namespace {

// Takes the effective user's passwd entry first, then the USER variable, then a numeric fallback.
// For example, euid 1000 with no passwd entry and no USER gives "uid 1000".
QString loginName() {
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QStringLiteral("uid %1").arg(::geteuid()) : user;
}

// Each call draws a new id and reads the clock, so two records made from one context never share
// an id.
HistoryRecord base(const HistoryContext& c, HistoryAction action) {
    HistoryRecord r;
    r.id = NewHistoryId();
    r.time = QDateTime::currentDateTimeUtc();
    r.station = c.station;
    r.user = c.user;
    r.program = c.program;
    r.programVersion = c.programVersion;
    r.port = c.port;
    r.portStableName = c.portStableName;
    r.action = action;
    r.model = c.model;
    return r;
}

// The context's COM port number is narrowed to quint8, so it must fit 0..255 to be kept as given.
RmnRecord recordOf(const HistoryContext& c, const ParamBlock& block, const RoutingTable& table) {
    RmnRecord r;
    r.comPortNumber = quint8(c.comPortNumber);
    r.paramBlock = block;
    r.routingTable = table;
    return r;
}

// The unit as a configuration names it.
void identify(HistoryRecord& r, const HistoryImage& image) {
    r.ownAddress = image.ownAddress;
    r.systemCode = image.systemCode;
}

} // namespace

// Only who and where are filled here; the port, its stable name and the model keep their defaults
// until SetHistoryPort is called.
HistoryContext MakeHistoryContext(const QString& program, const QString& version) {
    HistoryContext c;
    c.program = program;
    c.programVersion = version;
    c.station = QSysInfo::machineHostName();
    c.user = loginName();
    return c;
}

QString ModemModelName(ModemModel model) {
    // Only one enum value is tested, so every other value, present or added later, gets the second
    // name.
    return model == ModemModel::Sorvik ? QStringLiteral("Sorvik") : QStringLiteral("Lumet");
}

void SetHistoryPort(HistoryContext& c, const PortMap& map, int comPortNumber,
                    const QString& portName, ModemModel model) {
    c.comPortNumber = comPortNumber;
    c.model = ModemModelName(model);
    // The stable name comes from the map entry even when a portName is given.
    const PortEntry& e = map.entry(comPortNumber);
    c.portStableName = e.stableName;
    // An empty portName falls back to the COM name, e.g. 3 gives "COM3".
    c.port = portName.isEmpty() ? QStringLiteral("COM%1").arg(comPortNumber) : portName;
    if (ComNumberOf(c.port) == 0)
        return; // a device path names itself
    // Only a COM name is annotated: a device adds the entry's system location in parentheses, a
    // simulated port adds a fixed note, and any other kind adds nothing.
    if (e.kind == PortKind::Device)
        c.port += QStringLiteral(" (") + e.systemLocation + QLatin1Char(')');
    else if (e.kind == PortKind::Simulated)
        c.port += QStringLiteral(" (simulated radio modem)");
}

HistoryRecord FailedOperationRecord(const HistoryContext& c, HistoryAction action,
                                    const QString& message) {
    // Carries no image and no address: the exchange never began, so nothing was read.
    HistoryRecord r = base(c, action);
    r.outcome = historyoutcome::Failed;
    r.message = message;
    return r;
}

HistoryRecord ReadRecord(const HistoryContext& c, const ReadResult& read) {
    HistoryRecord r = base(c, HistoryAction::Read);
    // The link's end text is kept for both a failed and a successful read.
    r.message = LinkEndText(read);
    if (!read.ok()) {
        r.outcome = historyoutcome::Failed;
        return r;
    }
    r.outcome = historyoutcome::Success;
    // Address and system code come from the image of what was read, so they show the unit as it
    // stood.
    r.image = MakeHistoryImage(recordOf(c, read.paramBlock, read.routingTable), c.keepKeys);
    identify(r, *r.image);
    return r;
}

HistoryRecord WriteRecord(const HistoryContext& c, const ProgramUnitRequest& request,
                          const ProgramUnitResult& result, const std::optional<RmnRecord>& backup) {
    HistoryRecord r = base(c, HistoryAction::Write);
    // Differs is chosen only when the last step reported it; an empty step list always gives
    // Failed.
    if (result.ok)
        r.outcome = historyoutcome::Success;
    else if (!result.steps.isEmpty() && result.last().outcome == StepOutcome::Differs)
        r.outcome = historyoutcome::Differs;
    else
        r.outcome = historyoutcome::Failed;
    // The message falls back from the result text to the last step's text, then to its link text.
    // A failed write with nothing to say gets a fixed phrase, while a successful one may stay
    // empty.
    r.message = result.text;
    if (r.message.isEmpty() && !result.steps.isEmpty())
        r.message = result.last().text.isEmpty() ? result.last().link.text : result.last().text;
    if (r.message.isEmpty() && !result.ok)
        r.message = QStringLiteral("the write could not start");
    // The summary marks a read-back only when that step exists and succeeded.
    if (const UnitStepResult* back = result.step(UnitStep::ReadBack); back && back->ok())
        r.summary = historysummary::ReadBack;
    // The configuration as it was given (the file, the form): its fingerprint is the
    // file's; the counter, which a write leaves to the unit, stays as given.
    r.image = MakeHistoryImage(recordOf(c, request.paramBlock, request.routingTable), c.keepKeys);
    // With a backup, the address and system code are the ones the unit held before the write;
    // without one, they are the ones written.
    if (backup) {
        r.previous = MakeHistoryImage(*backup, c.keepKeys);
        identify(r, *r.previous);
    } else {
        identify(r, *r.image);
    }
    return r;
}

HistoryRecord VerifyRecord(const HistoryContext& c, const ReadResult& read, qsizetype differences,
                           const QString& message) {
    HistoryRecord r = base(c, HistoryAction::Verify);
    // A caller's message always wins; the link text only fills an empty message on a failed read.
    r.message = message;
    if (!read.ok()) {
        r.outcome = historyoutcome::Failed;
        if (r.message.isEmpty())
            r.message = LinkEndText(read);
        return r;
    }
    // Any nonzero count gives Differs, e.g. 3 differences.
    r.outcome = differences == 0 ? historyoutcome::Success : historyoutcome::Differs;
    r.image = MakeHistoryImage(recordOf(c, read.paramBlock, read.routingTable), c.keepKeys);
    identify(r, *r.image);
    return r;
}

HistoryRecord BatchUnitRecord(const HistoryContext& c, const BatchRequest& request,
                              const BatchUnitResult& u) {
    HistoryRecord r = base(c, HistoryAction::Batch);
    switch (u.outcome) {
    case BatchOutcome::Verified:
        r.outcome = historyoutcome::Success;
        r.message = QStringLiteral("verified");
        if (!u.note.isEmpty())
            r.message += QStringLiteral(" (") + u.note + QLatin1Char(')');
        break;
    case BatchOutcome::Failed:
        // A failure that counted differences is recorded as Differs, matching WriteRecord's
        // read-back case.
        r.outcome = u.differences.isEmpty() ? historyoutcome::Failed : historyoutcome::Differs;
        r.message = QStringLiteral("failed: ") + u.reason;
        break;
    case BatchOutcome::Skipped:
        r.outcome = historyoutcome::Skipped;
        r.message = QStringLiteral("skipped: ") + u.reason;
        break;
    }
    if (!u.values.isEmpty())
        r.summary = u.values;
    r.ownAddress = u.ownAddress;
    // The system code is kept only when the own address is known (not negative); otherwise both
    // show as unknown.
    r.systemCode = u.ownAddress >= 0 ? u.systemCode : -1;
    r.label = u.label;
    // The run folder is stored absolute, so the record names it whatever the working directory
    // was.
    r.run = QDir(request.runDir).absolutePath();
    r.row = u.row;
    r.runUnit = u.unit;
    std::optional<RmnRecord> backup;
    // The backup is read back from its file; a file that cannot be opened leaves the record
    // without a previous image.
    if (!u.backupPath.isEmpty()) {
        const RmnOpenResult opened = OpenRmnFile(u.backupPath);
        if (opened.ok())
            backup = opened.record;
    }
    // The written block is paired with the template's routing table, which every unit of the run
    // gets. Without a write, the backup, the unit as read, becomes the image.
    if (u.written) {
        r.image = MakeHistoryImage(recordOf(c, *u.written, request.templ.routingTable), c.keepKeys);
        if (backup)
            r.previous = MakeHistoryImage(*backup, c.keepKeys);
    } else if (backup) {
        r.image = MakeHistoryImage(*backup, c.keepKeys);
    }
    return r;
}

HistoryRecord LinkTestRecord(const HistoryContext& c, const LinkTestRun& run,
                             const LinkTestResult& result, const QList<LinkTestSample>& samples) {
    HistoryRecord r = base(c, HistoryAction::LinkTest);
    // Only a given configuration yields an image and an address.
    if (run.configuration) {
        r.image = MakeHistoryImage(*run.configuration, c.keepKeys);
        identify(r, *r.image);
    }
    QString route;
    // Digipeaters come first, then the target, e.g. 5 and 7 then 12 give "5 > 7 > 12".
    for (const quint8 d : run.digipeaters)
        route += QString::number(d) + QStringLiteral(" > ");
    route += QString::number(run.target);
    const LinkTestSummary summary = SummarizeLinkTest(samples);
    QStringList parts{QStringLiteral("to ") + route};
    parts << LinkTestSummaryLines(summary);
    QString verdict;
    // A verdict exists only with a loss limit and a test that started without losing its port.
    if (run.maxLossPercent && !result.portLost && result.started) {
        verdict = LinkTestVerdictText(summary.sent, summary.answered, *run.maxLossPercent);
        parts << verdict;
    }
    r.summary = parts.join(QStringLiteral("; "));

    // Checked in order: never started or port lost gives Failed; cancelled, or a self-ending test
    // that did not complete, gives Interrupted; a loss limit judges the counts; otherwise any
    // answer at all counts as Success.
    if (!result.started || result.portLost) {
        r.outcome = historyoutcome::Failed;
    } else if (result.cancelled || (run.limited && !result.completed)) {
        r.outcome = historyoutcome::Interrupted;
    } else if (run.maxLossPercent) {
        r.outcome = JudgeLinkTest(summary.sent, summary.answered, *run.maxLossPercent) ==
                            LinkTestVerdict::Pass
                        ? historyoutcome::Success
                        : historyoutcome::Failed;
    } else {
        r.outcome = summary.answered > 0 ? historyoutcome::Success : historyoutcome::Failed;
    }
    r.message = result.text;
    if (r.message.isEmpty())
        r.message = verdict.isEmpty() ? LinkTestSummaryLines(summary).value(0) : verdict;
    if (result.cancelled && r.message.isEmpty())
        r.message = QStringLiteral("stopped before the first frame");
    return r;
}

HistoryRecord DiagnosticRecord(const HistoryContext& c, const QList<DiagVerdict>& verdicts,
                               bool ended, int errors, const QString& end) {
    HistoryRecord r = base(c, HistoryAction::Diag);
    // Success needs both a run to its end and a zero error count.
    r.outcome = ended && errors == 0 ? historyoutcome::Success : historyoutcome::Failed;
    r.message = end;
    int measured = 0;
    QStringList bad;
    // Counts every measured verdict and writes one line for each verdict that is not good:
    // "function.subfunction name", then the value and window if measured, else its text.
    for (const DiagVerdict& v : verdicts) {
        if (v.measured)
            ++measured;
        if (v.good)
            continue;
        QString line = QStringLiteral("%1.%2 %3").arg(v.function).arg(v.subFunction).arg(v.name);
        if (v.measured)
            line += QStringLiteral(" %1 (window %2)").arg(v.valueText, v.windowText);
        else if (!v.text.isEmpty())
            line += QStringLiteral(": ") + v.text;
        bad << line;
    }
    // The error count is the caller's, not recounted from the verdicts. For example, 12 measured
    // values with errors 2 give "12 values checked, 2 errors: ...".
    r.summary = QStringLiteral("%1 values checked, %2 errors").arg(measured).arg(errors);
    if (!bad.isEmpty())
        r.summary += QStringLiteral(": ") + bad.join(QStringLiteral("; "));
    return r;
}

HistoryRecord CounterRecord(const HistoryContext& c, quint32 value,
                            const CounterWriteResult& result) {
    HistoryRecord r = base(c, HistoryAction::Counter);
    r.outcome = result.ok() ? historyoutcome::Success : historyoutcome::Failed;
    r.message = result.text;
    // Gives e.g. "counter set to 5" or "counter not set to 5".
    r.summary = QStringLiteral("counter %1 %2")
                    .arg(result.ok() ? QStringLiteral("set to") : QStringLiteral("not set to"))
                    .arg(value);
    return r;
}

void RecordBatchUnits(BatchRun& run, HistoryRecorder& recorder,
                      std::function<HistoryContext(int slot)> contextOf) {
    // The recorder is the context object, so the connection ends with either side. Each finished
    // unit is recorded with its slot's context and the run's request as it stands at that moment.
    QObject::connect(&run, &BatchRun::unitFinished, &recorder,
                     [&run, &recorder, contextOf](const BatchUnitResult& u) {
                         recorder.record(BatchUnitRecord(contextOf(u.slot), run.request(), u));
                     });
}

} // namespace knet7
