/*
 * Connects the --history options to a HistoryRecorder for the commands that work on a unit.
 * addHistoryOptions declares the options, historyLocationOf turns them into a store location
 * through ChooseHistoryLocation, and CommandHistory::setUp builds the recorder from that location,
 * sets its key-masking choice and sends its notices to stderr. record and the destructor's flush
 * only act once setUp has made a recorder; until then record drops what it is given. context
 * stamps each record with the program, the port of a LinkRunner and the same keep-keys choice.
 */
#include "commandhistory.h"

#include "command.h"
#include "linkrunner.h"
#include "rmnview.h"

#include <QTextStream>

using namespace knet7;

namespace knet7ctl {

void addHistoryOptions(QCommandLineParser& parser) {
    parser.addOption(
        {QStringLiteral("history"),
         QStringLiteral("Where the operation is recorded: a PostgreSQL URL "
                        "(postgresql://user@host:port/db, no password: ~/.pgpass or "
                        "PGPASSWORD), an SQLite file, or off. Default: KNET7_HISTORY, else "
                        "~/.local/share/knet7-configurator/history.sqlite."),
         QStringLiteral("URL")});
    parser.addOption({QStringLiteral("history-keeps-keys"),
                      QStringLiteral("Keep the AES key in the configurations the history "
                                     "stores (masked otherwise).")});
}

// The option's value is passed as given, empty when --history is absent; ChooseHistoryLocation
// decides what that means and gives either a location or an error text, never reported twice since
// this is the only place it goes to stderr.
std::optional<HistoryLocation> historyLocationOf(const QCommandLineParser& parser) {
    const HistoryLocationChoice choice =
        ChooseHistoryLocation(parser.value(QStringLiteral("history")));
    if (!choice.location)
        reportError(choice.error);
    return choice.location;
}

CommandHistory::CommandHistory() = default;

// Flushing here lets records still queued on the recorder's thread be written before the command
// returns its exit status.
CommandHistory::~CommandHistory() {
    if (recorder_)
        recorder_->flush();
}

// `status` is only written on refusal, and then always to ExitUsage, so callers can pass a
// variable already holding any value.
bool CommandHistory::setUp(const QCommandLineParser& parser, int& status) {
    const std::optional<HistoryLocation> location = historyLocationOf(parser);
    if (!location) {
        status = ExitUsage;
        return false;
    }
    keepKeys_ = parser.isSet(QStringLiteral("history-keeps-keys"));
    recorder_ = std::make_unique<HistoryRecorder>(*location);
    recorder_->setKeepKeys(keepKeys_);
    // The lambda has no context object, so the connection lives as long as the recorder itself.
    QObject::connect(recorder_.get(), &HistoryRecorder::notice,
                     [](const QString& text) { reportError(text); });
    return true;
}

// Built fresh on each call from the runner's current port state, so it should be taken after the
// runner's setUp has chosen the port.
HistoryContext CommandHistory::context(const LinkRunner& runner) const {
    HistoryContext c =
        MakeHistoryContext(QStringLiteral("knet7ctl"), QStringLiteral(KNET7_VERSION));
    SetHistoryPort(c, runner.portMap(), runner.comPortNumber(), runner.portName(), runner.model());
    c.keepKeys = keepKeys_;
    return c;
}

// Without a successful setUp there is no recorder and the record is silently dropped.
void CommandHistory::record(const HistoryRecord& record) {
    if (recorder_)
        recorder_->record(record);
}

} // namespace knet7ctl
