/*
 * Lets one port at a time hold the simulated line. Claiming again as the holder succeeds. Because
 * holder_ is a QPointer, a destroyed holder frees the line.
 */
#include "link/simulateddevice.h"

namespace knet7 {

bool SimulatedDevice::claim(QObject* port) {
    if (holder_ && holder_ != port)
        return false;
    holder_ = port;
    return true;
}

void SimulatedDevice::release(QObject* port) {
    if (holder_ == port)
        holder_ = nullptr;
}

} // namespace knet7
