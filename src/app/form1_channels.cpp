// The channel plan on the form: band and spacing menus, frequency boxes, channels.

#include "form1.h"

#include "ui_form1.h"

using namespace knet7;

void Form1::BandItem_Click(int) {}
void Form1::SpacingItem_Click(int) {}
void Form1::SelectBand(int) {}
void Form1::UpdatePowerOptions() {}
void Form1::FormatFrequencyBox(int, int) {}
void Form1::SetDefaultChannelFrequency(int) {}
void Form1::SetAllChannelDefaults() {}
void Form1::ResetChannelsForBand() {}
void Form1::LinkTxToRx() {}
void Form1::CheckChannelSeparation() {}
void Form1::ReadChannelBoxes() {}
void Form1::ShowChannelFrequencies() {}
void Form1::P2_Ch_Click(int) {}
void Form1::P2_FLink_Click() {}
void Form1::P2_LBT_Click() {}
void Form1::frequencyGotFocus(int, int) {}
void Form1::frequencyLostFocus(int, int) {}
void Form1::frequencyKeyDown(int, int, int) {}
void Form1::frequencyChanged(int) {}
QString Form1::frequencyHint(int, int) const { return {}; }
QString Form1::channelHint(int) const { return {}; }
QString Form1::linkHint() const { return {}; }
