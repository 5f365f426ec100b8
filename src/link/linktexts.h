#pragma once
// Texts of the serial link shown on the error line, and the names of the port events.

#include "link/commport.h"
#include "link/linkresult.h"
#include "link/modeentry.h"
#include "shell/fixedtext.h"
#include "shell/messagetone.h"

#include <QString>

namespace knet7 {

// The name of an event code: "comEventBreak" ... for line errors, "comEvSend", "comEvCTS",
// "comEvCD", "comEvEOF" for events; "" for the others (receive, DSR, ring, unknown).
QString CommEventName(int code);

// What the event dispatcher shows for an event while no transaction runs:
// "Error: comEventFrame", "Event: comEvCTS", or "" when the code has no name.
QString CommEventText(int code);

// Where an opening error happened: the Turn ON handler maps 8005 like any other code.
enum class OpeningContext { TurnOn, ReadWrite };

// "I/O Error, code:57", "Device unavailable, change serial port", "Port already open",
// "Run-time error, code: " + code.
QString OpeningErrorText(int code, OpeningContext context);

// The error-line text of the end of an exchange, followed by what this computer tells
// about the cause (no permission on the device, device busy, device gone), if anything.
QString LinkEndText(const LinkResult& result);

// What the error line says at the end of a configuration-mode entry, in its tone: the
// opening error or the lost port (failure), an entry the modem never answered
// (information: the link goes on as if answered), nothing for an answered entry.
TonedText ModeEntryEndText(const ModeEntryResult& result);

// What a progress bar of a read or write says: "Waiting for the unit..." until the first
// byte has come or gone, then "%v / %m bytes" (the bar's own placeholders).
QString LinkProgressFormat(const LinkProgress& progress);

// A write frame answered with `received` (a byte) and CR: "Expected ACK(6). Received 21
// instead".
QString ExpectedAckText(int received);

// The error line after the port went away in the middle of an exchange: the port error
// text followed by its cause.
QString PortLostText(const PortError& error);

namespace texts {
inline constexpr FixedText NoAnswer{
    "LinkTexts",
    QT_TRANSLATE_NOOP("LinkTexts",
                      "No Answer from Radio Modem.  Check cable and serial port number")};
inline constexpr FixedText ReadInProgress{
    "LinkTexts", QT_TRANSLATE_NOOP("LinkTexts", "Wait - Reading in progress")};
inline constexpr FixedText ReadSucceeded{
    "LinkTexts", QT_TRANSLATE_NOOP("LinkTexts", "Configuration successfully read")};
inline constexpr FixedText WriteInProgress{
    "LinkTexts", QT_TRANSLATE_NOOP("LinkTexts", "Wait - Writing in progress")};
inline constexpr FixedText WriteSucceeded{
    "LinkTexts", QT_TRANSLATE_NOOP("LinkTexts", "Configuration successfully written")};
inline constexpr FixedText ResponseError{"LinkTexts",
                                         QT_TRANSLATE_NOOP("LinkTexts", "Response error")};
// The configuration-mode entry ran out of ticks without the modem's answer. The window
// goes on as if it had answered; this tells the technician what to look at.
inline constexpr FixedText ModeEntryNotConfirmed{
    "LinkTexts",
    QT_TRANSLATE_NOOP("LinkTexts", "The unit did not confirm configuration mode: check the cable "
                                   "and power, then Read")};
} // namespace texts

} // namespace knet7
