#pragma once
// Texts of the serial link shown on the error line, and the names of the port events.

#include "link/commport.h"
#include "link/linkresult.h"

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

// The error line after the port went away in the middle of an exchange: the port error
// text followed by its cause.
QString PortLostText(const PortError& error);

namespace texts {
inline const QString NoAnswer =
    QStringLiteral("No Answer from Radio Modem.  Check cable and serial port number");
inline const QString ReadInProgress = QStringLiteral("Wait - Reading in progress");
inline const QString ReadSucceeded = QStringLiteral("Configuration successfully read");
inline const QString WriteInProgress = QStringLiteral("Wait - Writing in progress");
inline const QString WriteSucceeded = QStringLiteral("Configuration successfully written");
inline const QString ResponseError = QStringLiteral("Response error");
} // namespace texts

} // namespace knet7
