#pragma once
// What the commands that talk to a radio modem share: the port from --port (COMn through
// the port map, with the built-in simulated radio modem, or a device path), the core's
// link session on it, and running its exchanges and jobs to their end from the command
// line, with progress on a terminal and their failures on stderr.

#include "jobs/programunit.h"
#include "link/linksession.h"
#include "monitor/linemonitor.h"
#include "sim/radiomodem.h"

#include <QCommandLineParser>

#include <functional>
#include <memory>
#include <optional>

namespace knet7ctl {

// --port, --model, --timing and --map, added to a command's parser.
void addLinkOptions(QCommandLineParser& parser);

class LinkRunner {
public:
    // Sets up the port named by --port; on a wrong option writes the reason to stderr and
    // returns the exit status in `status`.
    bool setUp(const QCommandLineParser& parser, int& status);
    // The same on `port` instead of --port's (one of several ports of a command).
    bool setUp(const QCommandLineParser& parser, int& status, const QString& port);

    knet7::CommPort& port() { return link_->port(); }
    knet7::LinkSession& link() { return *link_; }
    // The n of COMn given, or 1 for a device path (the number a saved file carries).
    int comPortNumber() const { return comPortNumber_; }
    // The port as it was given ("COM2", "/dev/ttyUSB0").
    const QString& portName() const { return portName_; }
    knet7::ModemModel model() const { return model_; }
    const knet7::PortMap& portMap() const { return link_->portMap(); }
    // The text of the last exchange that failed (as reported on stderr).
    const QString& lastFailure() const { return lastFailure_; }

    // Configuration-mode entry; false (message on stderr) when the port cannot be opened.
    bool enterConfigurationMode();
    // setUp() and enterConfigurationMode(): the exit status when either fails.
    std::optional<int> openInConfigurationMode(const QCommandLineParser& parser);
    // A whole read; the result on failure has its text on stderr already.
    knet7::ReadResult read();
    // Saves what a read brought as a .rmn file of this session's port; a failure is
    // reported on stderr.
    bool saveRead(const knet7::ReadResult& result, const QString& path) const;
    // Programs the unit (entry, backup, write, read-back as `request` asks); each step's
    // failure is on stderr, and `stepEnded` hears every step's end after that.
    knet7::ProgramUnitResult
    programUnit(const knet7::ProgramUnitRequest& request,
                const std::function<void(const knet7::UnitStepResult&)>& stepEnded);

private:
    knet7::RadioModem simulated_;
    std::unique_ptr<knet7::LinkSession> link_;
    std::unique_ptr<knet7::LineMonitor> trace_; // --trace: the port's bytes on stderr
    int comPortNumber_ = 1;
    QString portName_;
    knet7::ModemModel model_ = knet7::ModemModel::Lumet;
    bool timing_ = false;
    QString lastFailure_;
};

// The error line of a failed exchange on stderr: its text, and the cause beside it.
void reportFailure(const knet7::LinkResult& result);
// The note when configuration mode was not confirmed.
void reportNotConfirmed();

} // namespace knet7ctl
