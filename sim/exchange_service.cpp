// The service exchanges on the device side: the test board and the unit's service side
// take their bytes before the modem's own exchanges look at them.

#include "sim/radiomodem.h"

namespace knet7 {

void RadioModem::connectTestBoard() {
    connect(&board_, &TestBoard::answer, this, [this](const QByteArray& bytes) { send(bytes); });
}

RadioModem::ServiceTake RadioModem::takeService() {
    switch (board_.take(inbox_)) {
    case TestBoard::Take::Took:
        return ServiceTake::Took;
    case TestBoard::Take::NeedMore:
        return ServiceTake::NeedMore;
    case TestBoard::Take::NotMine:
        break;
    }
    return ServiceTake::NotMine;
}

} // namespace knet7
