#pragma once
// The channel plan on the main window: band and spacing menus, power options, the
// frequency boxes, channels 1..3, the RX/TX link and listen before talk. Works on the
// configuration model and the channel-plan working values it is given.

#include "model/paramblock.h"
#include "radio/channelplan.h"
#include "radio/frequency.h"

#include <QObject>

namespace Ui {
class Form1;
}
class QCheckBox;
class QLineEdit;

class ChannelControls : public QObject {
    Q_OBJECT
public:
    ChannelControls(Ui::Form1& ui, knet7::ConfigModel& model, knet7::ChannelPlan& plan,
                    QObject* parent = nullptr);

    QCheckBox* chBox(int i) const; // P2_Ch_0..2
    QLineEdit* rxBox(int i) const; // RXFreqInput_0..2
    QLineEdit* txBox(int i) const; // TXFreqInput_0..2
    int checkedChannelCount() const;
    quint8 channelClickGuard() const { return ChannelClickGuard; }

    // ---- Bands, spacings and power options ----
    void BandItem_Click(int band);
    // The spacing menu's own part: the check marks, SpacingCode and the agility boxes.
    // False when the spacing is unknown or already the current one.
    bool applySpacing(int spacingCode);
    void SelectBand(int band);
    void UpdatePowerOptions();

    // ---- Frequency boxes ----
    void FormatFrequencyBox(int channel, int which); // which: 1 RX, otherwise TX
    void ReadChannelBoxes();
    void ShowChannelFrequencies();
    // A frequency box gets the focus: its text is formatted and selected.
    void frequencyEntered(int channel, int which);
    // A frequency box loses the focus: corrected, snapped and packed. No value when the
    // box has nothing to check (its channel is off); otherwise the check's outcome.
    std::optional<knet7::FrequencyCheck> frequencyLeft(int channel, int which);
    void frequencyKeyDown(int channel, int which, int key);
    QString frequencyHint(int channel, int which) const;

    // ---- Channels, agility and the RX/TX link ----
    void SetDefaultChannelFrequency(int channel);
    void SetAllChannelDefaults();
    void ResetChannelsForBand();
    // Unticks channels 3 and 2, in that order (channel 2 cannot go while 3 is on).
    void dropAgilityChannels();
    void LinkTxToRx();
    void CheckChannelSeparation();
    // Ticks the channels and the link of ChannelFlags and shows the words' frequencies.
    void ShowChannels();
    void P2_Ch_Click(int k);
    void P2_FLink_Click();
    void P2_LBT_Click();
    QString channelHint(int k) const;
    QString linkHint() const;

Q_SIGNALS:
    // The ticked channels changed: the Mirror update cycle depends on their number.
    void channelsChanged();
    // The band or the spacing changed (a menu, a read, an open): their line for the
    // window's foot, "Band 4 · 869.400–869.650 MHz · 25 kHz".
    void bandSpacingChanged(const QString& text);

private:
    void showAgilityBoxes(bool shown);

    Ui::Form1& ui;
    knet7::ConfigModel& model_;
    knet7::ChannelPlan& plan_;
    // Absorbs the click caused by a channel's own re-check.
    quint8 ChannelClickGuard = 0;
};
