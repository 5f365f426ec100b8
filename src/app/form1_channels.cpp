// The channel plan on the form: band and spacing menus, frequency boxes, channels.

#include "form1.h"

#include "ui_form1.h"

#include "model/defaults.h"
#include "model/textnumbers.h"
#include "radio/channels.h"
#include "radio/frequency.h"

#include <QApplication>
#include <QPalette>

using namespace knet7;

namespace {

constexpr int kFirstRxField = 22; // RXFreqInput_0..2 are fields 22..24
constexpr int kFirstTxField = 25; // TXFreqInput_0..2 are fields 25..27
constexpr int kRxBox = 1;

const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);

const QString kDistanceHint = QStringLiteral(
    "Distance between frequencies less than two channel. Modify the frequency value by F5 "
    "or F6 button");

bool validChannel(int i) {
    return i >= 0 && i <= 2;
}

int frequencyField(int channel, int which) {
    return (which == kRxBox ? kFirstRxField : kFirstTxField) + channel;
}

// The background of a text box in every colour group.
void setBackground(QLineEdit* box, const QColor& colour) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}

// Back to the system's own text-box background.
void setWindowBackground(QLineEdit* box) {
    const QPalette system = QApplication::palette(box);
    QPalette p = box->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setBrush(group, QPalette::Base, system.brush(group, QPalette::Base));
    box->setPalette(p);
}

bool isRed(const QLineEdit* box) {
    return box->palette().color(QPalette::Base) == kRed;
}

void setTextIfChanged(QLineEdit* box, const QString& text) {
    if (box->text() != text)
        box->setText(text);
}

} // namespace

// ---------------------------------------------------------------------------------
// Bands, spacings and power options

void Form1::BandItem_Click(int band) {
    const BandInfo* info = FindBand(band);
    if (!info)
        return;
    // Band 4 is applied again even when it is the band shown: its item is the way
    // back to the default channels and high power.
    if (config.model.BandCode == band && band != 4)
        return;
    SelectBand(band);
    ResetChannelsForBand();
    // Channel 3 goes before channel 2, which cannot go while channel 3 is on.
    if (chBox(2)->isChecked())
        chBox(2)->setChecked(false);
    if (chBox(1)->isChecked())
        chBox(1)->setChecked(false);
    config.model.PowerLevel = info->PowerLevel;
    UpdatePowerOptions();
}

void Form1::SpacingItem_Click(int spacingCode) {
    const SpacingInfo* spacing = FindSpacing(spacingCode);
    if (!spacing || config.model.SpacingCode == spacingCode)
        return;
    QAction* items[] = {ui->khz12_5, ui->khz25, ui->khz50};
    for (int s = 0; s < 3; ++s)
        setMenuCheck(items[s], s == spacingCode);
    config.model.SpacingCode = quint8(spacingCode);

    // At 50 kHz there is no room for agility; 25 kHz offers it again. 12.5 kHz leaves
    // channels 2 and 3 as they are.
    if (spacingCode == 1 || spacingCode == 2) {
        const bool show = spacingCode == 1;
        for (int i = 1; i <= 2; ++i) {
            chBox(i)->setVisible(show);
            rxBox(i)->setVisible(show);
            txBox(i)->setVisible(show);
        }
    }

    if (config.configLoaded) {
        LoadDefaults(config.model);
        RefreshForm();
        BandItem_Click(4);
        if (chBox(2)->isChecked())
            chBox(2)->setChecked(false);
        if (chBox(1)->isChecked())
            chBox(1)->setChecked(false);
    }
}

void Form1::SelectBand(int band) {
    if (!plan.SelectBand(band, config.model.SpacingCode))
        return; // an unknown band leaves limits, menu checks and BandCode alone
    QAction* items[] = {ui->banda_uno,    ui->banda_due, ui->banda_tre,  ui->banda_quattro,
                        ui->banda_cinque, ui->banda_sei, ui->banda_sette};
    for (int b = 0; b < 7; ++b)
        setMenuCheck(items[b], b + 1 == band);
    config.model.BandCode = quint8(band);
}

void Form1::UpdatePowerOptions() {
    QRadioButton* options[] = {ui->P2_PowerLow, ui->P2_PowerMid, ui->P2_PowerHigh};
    const PowerOptions power = PowerOptionsFor(config.model.BandCode, config.model.PowerLevel);
    for (QRadioButton* option : options)
        option->setEnabled(true);
    // The level of the configuration is shown even where the band does not allow it.
    for (int level = 0; level < 3; ++level) {
        if (level != power.Selected)
            setOption(options[level], false);
    }
    if (power.Selected >= 0)
        setOption(options[power.Selected], true);
    for (int level = 0; level < 3; ++level)
        options[level]->setEnabled(power.Enabled[level]);
}

// ---------------------------------------------------------------------------------
// Frequency boxes

void Form1::FormatFrequencyBox(int channel, int which) {
    if (!validChannel(channel))
        return;
    QLineEdit* box = which == kRxBox ? rxBox(channel) : txBox(channel);
    setTextIfChanged(box, FormatFrequencyText(box->text(), plan.GridStepHz));
}

void Form1::ReadChannelBoxes() {
    for (int i = 0; i < 3; ++i) {
        if (!chBox(i)->isChecked())
            continue;
        plan.RxFreqMHz[i] = LeadingNumber(rxBox(i)->text());
        plan.TxFreqMHz[i] = LeadingNumber(txBox(i)->text());
    }
}

void Form1::ShowChannelFrequencies() {
    for (int i = 0; i < 3; ++i) {
        if (chBox(i)->isChecked()) {
            setTextIfChanged(rxBox(i), ShortestDecimal(plan.RxFreqMHz[i]));
            FormatFrequencyBox(i, 1);
            setTextIfChanged(txBox(i), ShortestDecimal(plan.TxFreqMHz[i]));
            FormatFrequencyBox(i, 2);
        } else {
            setTextIfChanged(rxBox(i), QString());
            setTextIfChanged(txBox(i), QString());
        }
    }
}

void Form1::frequencyGotFocus(int channel, int which) {
    if (!validChannel(channel))
        return;
    QLineEdit* box = which == kRxBox ? rxBox(channel) : txBox(channel);
    // A part the user has selected with the mouse stays selected; otherwise the whole
    // text is, ready to be typed over.
    const QString before = box->text();
    const bool userSelection = box->hasSelectedText();
    FormatFrequencyBox(channel, which);
    if (!userSelection || box->text() != before)
        box->selectAll();
    FieldIndex = frequencyField(channel, which);
    errorLine().setMessage2(FieldErrors[FieldIndex]);
}

void Form1::frequencyKeyDown(int channel, int which, int key) {
    if (!validChannel(channel) || (key != Qt::Key_F5 && key != Qt::Key_F6))
        return;
    const bool up = key == Qt::Key_F6;
    if (which == kRxBox) {
        QLineEdit* box = rxBox(channel);
        setTextIfChanged(box, StepFrequencyText(box->text(), up, plan));
        FormatFrequencyBox(channel, 1);
        CheckChannelSeparation();
    } else {
        // While linked the TX boxes follow RX and cannot be stepped.
        if (ui->P2_FLink->isChecked())
            return;
        QLineEdit* box = txBox(channel);
        setTextIfChanged(box, StepFrequencyText(box->text(), up, plan));
        FormatFrequencyBox(channel, 2);
    }
}

void Form1::frequencyChanged(int) {
    LinkTxToRx();
}

void Form1::frequencyLostFocus(int channel, int which) {
    if (!validChannel(channel))
        return;
    // A box whose channel has just been switched off loses the focus while it is being
    // emptied; it has nothing to check and must stay empty.
    if (!chBox(channel)->isChecked())
        return;
    const bool rx = which == kRxBox;
    QLineEdit* box = rx ? rxBox(channel) : txBox(channel);
    const int field = frequencyField(channel, which);
    FieldIndex = field;

    // The box is corrected and formatted before the focus is sent back, so that its
    // GotFocus finds the final text.
    const FrequencyCheck check = CheckFrequencyText(box->text(), plan);
    setTextIfChanged(box, check.Text);
    FormatFrequencyBox(channel, which);
    const double value = LeadingNumber(box->text());
    if (rx) {
        plan.RxFreqMHz[channel] = value;
        // While linked the TX box follows the RX box, and so does the TX word.
        if (ui->P2_FLink->isChecked())
            plan.TxFreqMHz[channel] = value;
    } else {
        plan.TxFreqMHz[channel] = value;
    }
    PackChannelFrequencies(channel, plan, config.model.ChannelRegisters);
    FieldErrors[field] = check.Error;
    if (rx)
        CheckChannelSeparation();

    if (!check.Error.isEmpty()) {
        beep();
        RefocusField(field);
    }
}

QString Form1::frequencyHint(int channel, int which) const {
    if (!validChannel(channel))
        return {};
    const bool linked = ui->P2_FLink->isChecked();
    if (which == kRxBox) {
        if (isRed(rxBox(channel)))
            return kDistanceHint;
        return linked ? QStringLiteral("This is the frequency expressed in MHz. Press F5 / F6 to "
                                       "decrement / increment")
                      : QStringLiteral("This is the RX frequency expressed in MHz. Press F5 / F6 "
                                       "to decrement / increment");
    }
    if (isRed(txBox(channel)))
        return kDistanceHint;
    return linked ? QStringLiteral("Use the above frequency input box (RX) to write a new "
                                   "frequency value or use F5/F6 button")
                  : QStringLiteral("This is the TX frequency expressed in MHz. Press F5/F6 to "
                                   "decrement/increment");
}

// ---------------------------------------------------------------------------------
// Channels, agility and the RX/TX link

void Form1::SetDefaultChannelFrequency(int channel) {
    if (!validChannel(channel))
        return;
    const ChannelDefault f = DefaultChannelFrequency(channel, plan);
    setTextIfChanged(rxBox(channel), f.Text);
    FormatFrequencyBox(channel, 1);
    plan.RxFreqMHz[channel] = LeadingNumber(rxBox(channel)->text());
    setTextIfChanged(txBox(channel), f.Text);
    FormatFrequencyBox(channel, 2);
    plan.TxFreqMHz[channel] = LeadingNumber(txBox(channel)->text());
}

void Form1::SetAllChannelDefaults() {
    for (int i = 0; i < 3; ++i) {
        SetDefaultChannelFrequency(i);
        PackChannelFrequencies(i, plan, config.model.ChannelRegisters);
    }
}

void Form1::ResetChannelsForBand() {
    for (int i = 0; i < 3; ++i) {
        if (!chBox(i)->isChecked()) {
            setTextIfChanged(rxBox(i), QString());
            setTextIfChanged(txBox(i), QString());
            rxBox(i)->setEnabled(false);
            txBox(i)->setEnabled(false);
            if (i == 0) {
                ui->P2_FLink->setChecked(false);
                ui->P2_FLink->setEnabled(false);
            }
        } else {
            rxBox(i)->setEnabled(true);
            txBox(i)->setEnabled(true);
            if (i == 0) {
                ui->P2_FLink->setEnabled(true);
                ui->P2_FLink->setChecked(true);
            }
            SetDefaultChannelFrequency(i);
        }
    }
}

void Form1::LinkTxToRx() {
    const bool linked = ui->P2_FLink->isChecked();
    for (int i = 0; i < 3; ++i) {
        if (linked)
            setTextIfChanged(txBox(i), rxBox(i)->text());
        txBox(i)->setReadOnly(linked);
    }
}

void Form1::P2_FLink_Click() {
    // Agility needs the link: it cannot be removed while channel 2 is on.
    if (chBox(1)->isChecked() && !ui->P2_FLink->isChecked())
        ui->P2_FLink->setChecked(true);
    LinkTxToRx();
}

void Form1::P2_Ch_Click(int k) {
    if (!validChannel(k))
        return;
    QCheckBox* box = chBox(k);

    // 1. Channels 2 and 3 exist only while RX and TX are linked. The re-check of
    //    channel 2 by step 4 (guard set) is not undone here, or the two would undo each
    //    other for ever.
    if (k != 0 && !ui->P2_FLink->isChecked() && ChannelClickGuard != 1) {
        if (box->isChecked()) {
            box->setChecked(false);
            return;
        }
    }
    // 2. The main channel cannot be disabled.
    if (!chBox(0)->isChecked()) {
        ChannelClickGuard = 1;
        chBox(0)->setChecked(true);
        return;
    }
    // 3. Channel 3 needs channel 2.
    if (k == 2 && !chBox(1)->isChecked() && chBox(2)->isChecked()) {
        chBox(2)->setChecked(false);
        return;
    }
    // 4. Channel 2 cannot go while channel 3 is on.
    if (k == 1 && !chBox(1)->isChecked() && chBox(2)->isChecked()) {
        ChannelClickGuard = 1;
        chBox(1)->setChecked(true);
        return;
    }
    // 5. The click fired by the re-check of step 2 or 4.
    if (ChannelClickGuard == 1) {
        ChannelClickGuard = 0;
        return;
    }

    if (!box->isChecked()) {
        // 6. Switched off: the channel's boxes are emptied and greyed.
        setTextIfChanged(rxBox(k), QString());
        setTextIfChanged(txBox(k), QString());
        setWindowBackground(rxBox(k));
        setWindowBackground(txBox(k));
        rxBox(k)->setEnabled(false);
        txBox(k)->setEnabled(false);
        if (!chBox(1)->isChecked() && !chBox(2)->isChecked()) {
            setWindowBackground(rxBox(0));
            setWindowBackground(txBox(0));
        }
    } else {
        // 7. Switched on: the channel starts at its default frequency.
        rxBox(k)->setEnabled(true);
        txBox(k)->setEnabled(true);
        if (k == 0) {
            ui->P2_FLink->setEnabled(true);
            ui->P2_FLink->setChecked(true);
        }
        SetDefaultChannelFrequency(k);
        CheckChannelSeparation();
    }
    // 8. Agility keeps the link on; the Mirror cycle depends on the number of channels.
    if (chBox(1)->isChecked()) {
        ui->P2_FLink->setEnabled(true);
        ui->P2_FLink->setChecked(true);
    }
    EnforceMirrorCycle();
}

void Form1::CheckChannelSeparation() {
    const std::array<double, 3> rx{LeadingNumber(rxBox(0)->text()), LeadingNumber(rxBox(1)->text()),
                                   LeadingNumber(rxBox(2)->text())};
    const auto colours = EvaluateChannelSeparation(rx, chBox(1)->isChecked(), chBox(2)->isChecked(),
                                                   plan.ChannelSpacingMHz);
    for (int i = 0; i < 3; ++i) {
        if (colours[i] == SeparationColour::Unchanged)
            continue;
        const QColor& colour = colours[i] == SeparationColour::Green ? kGreen : kRed;
        setBackground(rxBox(i), colour);
        setBackground(txBox(i), colour);
    }
}

void Form1::P2_LBT_Click() {
    // Listen before talk and power save exclude each other.
    if (ui->P2_LBT->isChecked()) {
        ui->P2_PwSavOff->setText(QStringLiteral("0"));
        ui->P2_PwSava->setText(QStringLiteral("0"));
        for (QWidget* w :
             std::initializer_list<QWidget*>{ui->P2_PwSavOff, ui->P2_PwSava, ui->Label1, ui->Label2,
                                             ui->Label11, ui->Label17, ui->P2Fr_PowerSave})
            w->setEnabled(false);
    } else {
        // The reactivation time follows the off time (field rules).
        for (QWidget* w : std::initializer_list<QWidget*>{ui->P2Fr_PowerSave, ui->P2_PwSavOff,
                                                          ui->Label1, ui->Label11})
            w->setEnabled(true);
    }
}

QString Form1::channelHint(int k) const {
    if (k == 0)
        return QStringLiteral("This is the Main Channel and can't be disabled");
    if (!ui->P2_FLink->isChecked())
        return QStringLiteral(
            "If the Linked option is disabled the agility feature cannot be used");
    if (k == 2 && !chBox(1)->isChecked())
        return QStringLiteral("This channel can be enabled only if the channel 2 is enable");
    if (k == 1 && chBox(2)->isChecked())
        return QStringLiteral("Before disable this channel unselect the channel 3");
    return QStringLiteral("Enables/disables the relative channel. If more then one channel is "
                          "enabled the agility feature is used");
}

QString Form1::linkHint() const {
    if (chBox(1)->isChecked())
        return QStringLiteral(
            "When the Agility feature is enabled, the Linked option cannot be disabled");
    if (!ui->P2_FLink->isChecked())
        return QStringLiteral(
            "The RX and TX frequency are now independent. Click this box to link them");
    return QStringLiteral(
        "The RX and TX frequency are now linked. Click this box to make them indipendent");
}
