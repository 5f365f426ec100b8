#pragma once
// The status line: what the window shows in its labels Info1..Info3 while the pointer is
// over a control. One table from control to label and text; where the text depends on
// the form (channels, the RX/TX link, the frequency boxes), the row has no text and the
// window asks the functions below with the facts of the form.

#include <QAnyStringView>
#include <QString>

namespace knet7 {

struct StatusHint {
    const char* Control; // objectName of the control
    const char* Label;   // objectName of the label that shows the text
    const char* Text;    // nullptr: the text depends on the form
};

inline constexpr StatusHint kStatusHints[] = {
    {"P2_Ch_0", "Info2", nullptr},       {"P2_Ch_1", "Info2", nullptr},
    {"P2_Ch_2", "Info2", nullptr},       {"P2_FLink", "Info2", nullptr},
    {"RXFreqInput_0", "Info2", nullptr}, {"RXFreqInput_1", "Info2", nullptr},
    {"RXFreqInput_2", "Info2", nullptr}, {"TXFreqInput_0", "Info2", nullptr},
    {"TXFreqInput_1", "Info2", nullptr}, {"TXFreqInput_2", "Info2", nullptr},
};

// The row of a control, or nullptr.
const StatusHint* StatusHintFor(QAnyStringView control);

// What the channel hints depend on.
struct ChannelFacts {
    bool linked = false;   // P2_FLink ticked
    bool channel2 = false; // P2_Ch_1 ticked
    bool channel3 = false; // P2_Ch_2 ticked
};

// The hint of channel box k (0..2).
QString ChannelHint(int k, const ChannelFacts& facts);
// The hint of the RX/TX link box.
QString LinkHint(const ChannelFacts& facts);
// The hint of an RX (box 1) or TX (box 2) frequency box; `tooClose` while the box shows
// red because its channel is less than two channels from another.
QString FrequencyHint(int box, bool linked, bool tooClose);

} // namespace knet7
