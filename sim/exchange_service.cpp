// The service exchanges on the device side: the test board and the unit's service side
// take their bytes before the modem's own exchanges look at them.

#include "sim/radiomodem.h"

namespace knet7 {

void RadioModem::connectTestBoard() {
    connect(&board_, &TestBoard::answer, this, [this](const QByteArray& bytes) { send(bytes); });
}

} // namespace knet7
