/*
 * ServiceConnection::open sets up the port from the parsed options, creates the service session on
 * it, keeps each message text in last_, and, if the connection fails to open, reports that last
 * text and returns 1.
 */
#include "servicecli.h"

#include "command.h"
#include "rmnview.h"

#include <QTextStream>

namespace knet7ctl {

std::optional<int> ServiceConnection::open(const QCommandLineParser& parser) {
    int status = ExitUsage;
    if (!link_.setUp(parser, status))
        return status;
    session_ = std::make_unique<knet7::ServiceSession>(link_.port());
    QObject::connect(session_.get(), &knet7::ServiceSession::message,
                     [this](const QString& text, knet7::MessageTone) { last_ = text; });
    // The COM number given is the runner's own, so the session and the port agree.
    if (!session_->openConnection(link_.comPortNumber())) {
        reportError(last_);
        return ExitFailure;
    }
    return std::nullopt;
}

} // namespace knet7ctl
