#pragma once
// The waits of a link in tests: configuration-mode ticks and no-answer timeouts short
// enough for a suite that runs in minutes (the product keeps its own).

#include "link/linksession.h"

inline knet7::LinkSession::Durations ShortDurations(int tickMs = 3, int timeoutMs = 300) {
    knet7::LinkSession::Durations d;
    d.modeEntryFirstTickMs = 1;
    d.modeEntryTickMs = tickMs;
    d.readTimeoutMs = timeoutMs;
    d.writeTimeoutMs = timeoutMs;
    return d;
}
