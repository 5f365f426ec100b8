#pragma once
// What a link transaction reports at its end, and what the window does with the four
// read/write buttons afterwards.

#include "link/commport.h"

#include <QString>

namespace knet7 {

enum class LinkStatus { Succeeded, Failed };

struct LinkResult {
    LinkStatus status = LinkStatus::Failed;
    // The error-line text of the end ("" when the end shows nothing).
    QString text;
    // A cause or hint beside the text for the user of this machine: no permission on the
    // device (and how to get it), device busy, device missing, device gone. May be empty.
    QString detail;
    // The port error behind a failed opening or a lost port; code 0 otherwise.
    PortError portError;
    // The port went away during the exchange and is closed now.
    bool portLost = false;

    bool ok() const { return status == LinkStatus::Succeeded; }
};

// Progress of a read or write: bytes across the line so far of those expected, and the
// frame being exchanged (0 while the node count is awaited).
struct LinkProgress {
    int bytesDone = 0;
    int bytesTotal = 0;
    int frame = 0;
    int frameCount = 0;
    bool operator==(const LinkProgress&) const = default;
};

// Which of the read buttons (ReadData, ReadData2) and write buttons (WriteData,
// WriteData2) are enabled.
struct LinkButtons {
    bool read = false;
    bool write = false;
    bool operator==(const LinkButtons&) const = default;
};

// After the configuration-mode entry finished (answer accepted or ticks used up) and
// after any end of a read or write (success, error, no answer, opening error): the read
// buttons, and the write buttons only when there is a configuration to write (one was
// read, opened or begun with a mode choice); a failed read with nothing loaded must not
// offer to send the start-up image to the unit.
inline LinkButtons LinkButtonsOffered(bool configLoaded) {
    return {true, configLoaded};
}

} // namespace knet7
