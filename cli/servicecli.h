#pragma once
// What `diag` and `lbt` share: the service panel's connection on the port of --port, and
// the last error-line text of its exchanges.

#include "linkrunner.h"
#include "service/servicesession.h"

#include <QCommandLineParser>

#include <memory>
#include <optional>

namespace knet7ctl {

class ServiceConnection {
public:
    // Sets up the port of the parsed options and opens the service connection on it (DTR
    // and RTS on). Returns the exit status when the command is to stop here, with the
    // reason on stderr.
    std::optional<int> open(const QCommandLineParser& parser);

    knet7::ServiceSession& session() { return *session_; }
    knet7::CommPort& port() { return link_.port(); }
    const LinkRunner& runner() const { return link_; }
    // The last text the exchanges wrote for the error line.
    const QString& lastMessage() const { return last_; }

private:
    LinkRunner link_;
    std::unique_ptr<knet7::ServiceSession> session_;
    QString last_;
};

} // namespace knet7ctl
