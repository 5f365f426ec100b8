#pragma once
// The history of a command that works on a unit: the store named by --history or
// KNET7_HISTORY (the local file by default), the recorder every record goes through, its
// notices on stderr, and the context of the command's port. The records are written on
// the recorder's own thread; the object waits for them when it goes.

#include "history/historyrecorder.h"
#include "history/operationrecords.h"

#include <QCommandLineParser>

#include <memory>

namespace knet7ctl {

class LinkRunner;

// --history URL|FILE|off and --history-keeps-keys, added to the parser of every command
// that records.
void addHistoryOptions(QCommandLineParser& parser);

// The store the options and the environment name; the reason on stderr and nothing when
// they name none (a URL with a password).
std::optional<knet7::HistoryLocation> historyLocationOf(const QCommandLineParser& parser);

class CommandHistory {
public:
    CommandHistory();
    ~CommandHistory();
    // Sets the recorder up; false (the reason on stderr, `status` 2) when the store
    // named is refused.
    bool setUp(const QCommandLineParser& parser, int& status);

    // The context of records made on `runner`'s port.
    knet7::HistoryContext context(const LinkRunner& runner) const;
    void record(const knet7::HistoryRecord& record);
    knet7::HistoryRecorder& recorder() { return *recorder_; }

private:
    std::unique_ptr<knet7::HistoryRecorder> recorder_;
    bool keepKeys_ = false;
};

} // namespace knet7ctl
