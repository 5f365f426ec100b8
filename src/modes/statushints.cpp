/*
 * Looks up rows of the status-hint table and builds the hints whose rows carry no text. Each
 * builder checks the facts of the form in a fixed order and returns the first matching message,
 * translated in the "StatusHints" context.
 */
#include "modes/statushints.h"

#include "model/paramblock.h"

#include <QCoreApplication>

namespace knet7 {

// Linear search by objectName that returns the first row with that name. The pointer refers into
// the constexpr table, so it stays valid; nullptr means the control has no status hint.
const StatusHint* StatusHintFor(QAnyStringView control) {
    for (const StatusHint& hint : kStatusHints) {
        if (control == QLatin1StringView(hint.Control))
            return &hint;
    }
    return nullptr;
}

// Channel 0 always gets the main-channel text. For any other channel, a cleared Linked option
// comes before every other check. For example, k = 2 with linked false and channel2 false shows
// the Linked text, not the channel-2 text.
QString ChannelHint(int k, const ChannelFacts& facts) {
    if (k == 0)
        return QCoreApplication::translate("StatusHints",
                                           "This is the Main Channel and can't be disabled");
    if (!facts.linked)
        return QCoreApplication::translate(
            "StatusHints", "If the Linked option is disabled the agility feature cannot be used");
    // The third box (k = 2) depends on the second channel being ticked.
    if (k == 2 && !facts.channel2)
        return QCoreApplication::translate(
            "StatusHints", "This channel can be enabled only if the channel 2 is enable");
    // The second box (k = 1) cannot be cleared while the third channel is ticked.
    if (k == 1 && facts.channel3)
        return QCoreApplication::translate("StatusHints",
                                           "Before disable this channel unselect the channel 3");
    return QCoreApplication::translate(
        "StatusHints", "Enables/disables the relative channel. If more then one channel is "
                       "enabled the agility feature is used");
}

// A ticked second channel means agility is in use, which outranks the link state.
QString LinkHint(const ChannelFacts& facts) {
    if (facts.channel2)
        return QCoreApplication::translate(
            "StatusHints",
            "When the Agility feature is enabled, the Linked option cannot be disabled");
    if (!facts.linked)
        return QCoreApplication::translate(
            "StatusHints",
            "The RX and TX frequency are now independent. Click this box to link them");
    return QCoreApplication::translate(
        "StatusHints",
        "The RX and TX frequency are now linked. Click this box to make them indipendent");
}

// A frequency that is too close outranks the box's own text. Box 1 is RX, and every other value is
// treated as the TX box.
QString FrequencyHint(int box, bool linked, bool tooClose) {
    if (tooClose)
        return QCoreApplication::translate(
            "StatusHints", "Distance between frequencies less than two channel. Modify the "
                           "frequency value by F5 or F6 button");
    if (box == 1)
        return linked
                   ? QCoreApplication::translate(
                         "StatusHints", "This is the frequency expressed in MHz. Press F5 / F6 to "
                                        "decrement / increment")
                   : QCoreApplication::translate(
                         "StatusHints", "This is the RX frequency expressed in MHz. Press F5 / F6 "
                                        "to decrement / increment");
    return linked ? QCoreApplication::translate(
                        "StatusHints", "Use the above frequency input box (RX) to write a new "
                                       "frequency value or use F5/F6 button")
                  : QCoreApplication::translate(
                        "StatusHints", "This is the TX frequency expressed in MHz. Press F5/F6 to "
                                       "decrement/increment");
}

// Modbus mode is checked first, so `lowEnergySlave` only matters in Low Energy mode.
QString TargetAddressHint(int operatingMode, bool lowEnergySlave) {
    if (isMode(operatingMode, Mode::ModbusStandard))
        return QCoreApplication::translate(
            "StatusHints", "Set the Node Address. Double click or Enter to set the routing table");
    if (isMode(operatingMode, Mode::LowEnergy) && lowEnergySlave)
        return QCoreApplication::translate("StatusHints", "Double click to set the SYSTEM CODE");
    return QCoreApplication::translate(
        "StatusHints", "Set the target Address. Double click or Enter to set system code "
                       "and digipeaters");
}

} // namespace knet7
