/*
 * Common machinery of the read and the write. openPort opens the shared port, listens to its
 * events and starts the progress timer, and endCommon undoes all three. The no-answer timer,
 * restarted through armNoAnswer, and the progress timer end in the subclass's fail and
 * reportProgress; takeReceiveEvent filters each port event and turns a lost port into a failure.
 */
#include "link/linktransaction.h"

#include "link/linktexts.h"

namespace knet7 {

LinkTransaction::LinkTransaction(CommPort& port, int noAnswerMs, QObject* parent)
    : QObject(parent), port_(port), noAnswerMs_(noAnswerMs) {
    noAnswerTimer_.setSingleShot(true);
    // Single shot: if it runs out before being restarted or stopped, the transaction fails with
    // the no-answer text.
    connect(&noAnswerTimer_, &QTimer::timeout, this, [this] { fail(texts::NoAnswer); });
    progressTimer_.setInterval(kProgressIntervalMs);
    connect(&progressTimer_, &QTimer::timeout, this, [this] { reportProgress(); });
}

void LinkTransaction::cancel() {
    if (running_)
        endCommon();
}

bool LinkTransaction::openPort(int comPortNumber) {
    const PortError error = OpenLinkPort(port_, comPortNumber);
    if (!error.ok()) {
        // The opening error ends the transaction through fail, so the caller gets a result;
        // nothing is listened to.
        fail(OpeningErrorText(error.code, OpeningContext::ReadWrite), error.cause, error);
        return false;
    }
    // Kept so endCommon drops exactly this connection and no others on the port.
    portConnection_ = connect(&port_, &CommPort::OnComm, this, [this] { onPortEvent(); });
    progressTimer_.start();
    return true;
}

bool LinkTransaction::takeReceiveEvent() {
    if (!running_)
        return false;
    // A lost port fails with portLost true, so the session closes the link when it hears the end.
    if (port_.CommEvent() == comEventPortLost) {
        const PortError error = port_.LastError();
        fail(PortLostText(error), error.cause, error, true);
        return false;
    }
    return port_.CommEvent() == comEvReceive;
}

void LinkTransaction::endCommon() {
    running_ = false;
    noAnswerTimer_.stop();
    progressTimer_.stop();
    disconnect(portConnection_);
    // Turns off receive events only on a port still open.
    if (port_.PortOpen())
        port_.setRThreshold(0);
}

} // namespace knet7
