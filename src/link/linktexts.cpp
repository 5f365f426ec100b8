/*
 * Builds the link's user-visible strings from event codes, opening error codes and exchange
 * results, translated in the LinkTexts context except the raw event names. CommEventText builds on
 * CommEventName, PortLostText on OpeningErrorText, and ModeEntryEndText on LinkEndText.
 */
#include "link/linktexts.h"

#include <QCoreApplication>

namespace knet7 {

QString CommEventName(int code) {
    switch (code) {
    case comEventBreak:
        return QStringLiteral("comEventBreak");
    case comEventFrame:
        return QStringLiteral("comEventFrame");
    case comEventOverrun:
        return QStringLiteral("comEventOverrun");
    case comEventRxOver:
        return QStringLiteral("comEventRxOver");
    case comEventRxParity:
        return QStringLiteral("comEventRxParity");
    case comEventTxFull:
        return QStringLiteral("comEventTxFull");
    case comEventDCB:
        return QStringLiteral("comEventDCB");
    case comEvSend:
        return QStringLiteral("comEvSend");
    case comEvCTS:
        return QStringLiteral("comEvCTS");
    case comEvCD:
        return QStringLiteral("comEvCD");
    case comEvEOF:
        return QStringLiteral("comEvEOF");
    default:
        return {};
    }
}

QString CommEventText(int code) {
    const QString name = CommEventName(code);
    if (name.isEmpty())
        return {};
    // Only named codes get here; 1000 and above are reported as errors, lower codes as events.
    return (code >= 1000 ? QCoreApplication::translate("LinkTexts", "Error: %1")
                         : QCoreApplication::translate("LinkTexts", "Event: %1"))
        .arg(name);
}

QString OpeningErrorText(int code, OpeningContext context) {
    switch (code) {
    case comIOError:
        return QCoreApplication::translate("LinkTexts", "I/O Error, code:%1").arg(code);
    case comPortNotAvailable:
        return QCoreApplication::translate("LinkTexts", "Device unavailable, change serial port");
    case comPortAlreadyOpen:
        // In the Turn ON context this code falls through to the run-time error text.
        if (context == OpeningContext::ReadWrite)
            return QCoreApplication::translate("LinkTexts", "Port already open");
        break;
    default:
        break;
    }
    return QCoreApplication::translate("LinkTexts", "Run-time error, code: %1").arg(code);
}

QString LinkEndText(const LinkResult& result) {
    // Detail is skipped when empty or already in the text; a lost-port result, whose text from
    // PortLostText ends with the cause, shows the cause once.
    if (result.detail.isEmpty() || result.text.contains(result.detail))
        return result.text;
    return result.text + QStringLiteral(" - ") + result.detail;
}

TonedText ModeEntryEndText(const ModeEntryResult& result) {
    // A lost port counts as a failure even when the result reports success.
    if (!result.ok() || result.portLost)
        return {LinkEndText(result), MessageTone::Failure};
    if (!result.accepted)
        return {texts::ModeEntryNotConfirmed, MessageTone::Information};
    // An answered entry gives an empty text.
    return {};
}

QString LinkProgressFormat(const LinkProgress& progress) {
    if (progress.bytesDone <= 0)
        return QCoreApplication::translate("LinkTexts", "Waiting for the unit...");
    // %v and %m are left for the progress bar to fill with its value and maximum.
    return QCoreApplication::translate("LinkTexts", "%v / %m bytes");
}

QString ExpectedAckText(int received) {
    return QCoreApplication::translate("LinkTexts", "Expected ACK(6). Received %1 instead")
        .arg(received);
}

QString PortLostText(const PortError& error) {
    QString text = OpeningErrorText(error.code, OpeningContext::ReadWrite);
    if (!error.cause.isEmpty())
        text += QStringLiteral(" - ") + error.cause;
    return text;
}

} // namespace knet7
