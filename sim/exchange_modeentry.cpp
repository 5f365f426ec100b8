// Configuration-mode entry on the device side: the 46-byte command (two copies of 23
// bytes) is answered with ACK CR once, and the copy that follows it is let pass.

#include "sim/radiomodem.h"

#include "link/configframes.h"
#include "link/modeentry.h"

namespace knet7 {

namespace {

constexpr int kCommandCopySize = 23;

} // namespace

// Does the inbox start with one copy of a configuration-mode command (either model)?
RadioModem::CommandMatch RadioModem::matchModeCommand() const {
    for (ModemModel model : {ModemModel::Lumet, ModemModel::Sorvik}) {
        const QByteArray copy = ModeEntryCommand(model).left(kCommandCopySize);
        const qsizetype n = qMin(inbox_.size(), copy.size());
        if (inbox_.left(n) != copy.left(n))
            continue;
        return n == copy.size() ? CommandMatch::Whole : CommandMatch::NeedMore;
    }
    return CommandMatch::No;
}

// Outside configuration mode only the configuration-mode command is heard.
bool RadioModem::handleNormal() {
    const qsizetype k = inbox_.indexOf('K');
    if (k < 0) {
        inbox_.clear();
        return false;
    }
    if (k > 0) {
        inbox_.remove(0, k);
        swallowCommandCopy_ = false;
    }
    bool answered = false;
    return takeModeCommand(answered);
}

// Takes one copy of the command off the inbox (or the first byte when it starts no
// command). The command is sent twice in a row; the modem answers the first copy and
// lets the second pass.
bool RadioModem::takeModeCommand(bool& answered) {
    answered = false;
    switch (matchModeCommand()) {
    case CommandMatch::NeedMore:
        return false;
    case CommandMatch::No:
        inbox_.remove(0, 1);
        swallowCommandCopy_ = false;
        return true;
    case CommandMatch::Whole:
        break;
    }
    inbox_.remove(0, kCommandCopySize);
    if (swallowCommandCopy_) {
        swallowCommandCopy_ = false;
        return true;
    }
    swallowCommandCopy_ = true;
    answered = true;
    mode_ = Mode::Configuration;
    exchange_ = Exchange::Idle;
    ++modeEntryAnswers_;
    send(twoBytes(kAck, kCarriageReturn));
    return true;
}

} // namespace knet7
