#pragma once
// What the commands that talk to a radio modem share: the port from --port (COMn through
// the port map, with the built-in simulated radio modem, or a device path), the link
// session on it, configuration-mode entry, and running a read or write to its end with
// progress on a terminal.

#include "link/linksession.h"
#include "sim/radiomodem.h"

#include <QCommandLineParser>

#include <memory>
#include <optional>

namespace knet7ctl {

// --port, --model, --timing and --map, added to a command's parser.
void addLinkOptions(QCommandLineParser& parser);

class LinkSession {
public:
    // Sets up the port named by --port; on a wrong option writes the reason to stderr and
    // returns the exit status in `status`.
    bool setUp(const QCommandLineParser& parser, int& status);

    knet7::CommPort& port() { return link_->port(); }
    knet7::LinkSession& link() { return *link_; }
    // The n of COMn given, or 1 for a device path (the number a saved file carries).
    int comPortNumber() const { return comPortNumber_; }

    // Configuration-mode entry; false (message on stderr) when the port cannot be opened.
    bool enterConfigurationMode();
    // setUp() and enterConfigurationMode(): the exit status when either fails.
    std::optional<int> openInConfigurationMode(const QCommandLineParser& parser);
    // A whole read; the result on failure has its text on stderr already.
    knet7::ReadResult read();
    // Saves what a read brought as a .rmn file of this session's port; a failure is
    // reported on stderr.
    bool saveRead(const knet7::ReadResult& result, const QString& path) const;
    knet7::LinkResult write(const knet7::ParamBlock& block, const knet7::RoutingTable& table);

private:
    knet7::RadioModem simulated_;
    std::unique_ptr<knet7::LinkSession> link_;
    int comPortNumber_ = 1;
    knet7::ModemModel model_ = knet7::ModemModel::Lumet;
    bool timing_ = false;
};

// The error line of a failed exchange on stderr: its text, and the cause beside it.
void reportFailure(const knet7::LinkResult& result);

} // namespace knet7ctl
