#include "channelcontrols.h"

#include "ui_form1.h"

#include "model/textnumbers.h"
#include "modes/statushints.h"
#include "radio/channels.h"
#include "ui/controls.h"

#include <QApplication>
#include <QPalette>
#include <QTimer>

using namespace knet7;

namespace {

constexpr int kRxBox = 1;

const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);

bool validChannel(int i) {
    return i >= 0 && i <= 2;
}

// The background of a text box in every colour group. The colour is fixed, so is the
// text on it: black stays readable on green and red in a dark theme as in a light one.
void setBackground(QLineEdit* box, const QColor& colour) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Text, Qt::black);
    box->setPalette(p);
}

// Back to the system's own text-box background and text.
void setWindowBackground(QLineEdit* box) {
    const QPalette system = QApplication::palette(box);
    QPalette p = box->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setBrush(group, QPalette::Base, system.brush(group, QPalette::Base));
        p.setBrush(group, QPalette::Text, system.brush(group, QPalette::Text));
    }
    box->setPalette(p);
}

bool isRed(const QLineEdit* box) {
    return box->palette().color(QPalette::Base) == kRed;
}

} // namespace

ChannelControls::ChannelControls(Ui::Form1& form, ConfigModel& model, ChannelPlan& plan,
                                 QObject* parent)
    : QObject(parent), ui(form), model_(model), plan_(plan) {
    // A programmatic check or uncheck runs the same logic as a click.
    for (int k = 0; k < 3; ++k) {
        connect(chBox(k), &QCheckBox::toggled, this, [this, k](bool) { P2_Ch_Click(k); });
        connect(rxBox(k), &QLineEdit::textChanged, this, &ChannelControls::LinkTxToRx);
    }
    connect(ui.P2_FLink, &QCheckBox::toggled, this, &ChannelControls::P2_FLink_Click);
    connect(ui.P2_LBT, &QCheckBox::toggled, this, &ChannelControls::P2_LBT_Click);
}

QCheckBox* ChannelControls::chBox(int i) const {
    QCheckBox* boxes[] = {ui.P2_Ch_0, ui.P2_Ch_1, ui.P2_Ch_2};
    return boxes[i];
}

QLineEdit* ChannelControls::rxBox(int i) const {
    QLineEdit* boxes[] = {ui.RXFreqInput_0, ui.RXFreqInput_1, ui.RXFreqInput_2};
    return boxes[i];
}

QLineEdit* ChannelControls::txBox(int i) const {
    QLineEdit* boxes[] = {ui.TXFreqInput_0, ui.TXFreqInput_1, ui.TXFreqInput_2};
    return boxes[i];
}

int ChannelControls::checkedChannelCount() const {
    int n = 0;
    for (int k = 0; k < 3; ++k)
        n += chBox(k)->isChecked() ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------------------------
// Bands, spacings and power options

void ChannelControls::BandItem_Click(int band) {
    const BandInfo* info = FindBand(band);
    if (!info)
        return;
    // Band 4 is applied again even when it is the band shown: its item is the way
    // back to the default channels and high power.
    if (model_.BandCode == band && band != 4)
        return;
    SelectBand(band);
    ResetChannelsForBand();
    dropAgilityChannels();
    model_.PowerLevel = info->PowerLevel;
    UpdatePowerOptions();
}

void ChannelControls::dropAgilityChannels() {
    if (chBox(2)->isChecked())
        chBox(2)->setChecked(false);
    if (chBox(1)->isChecked())
        chBox(1)->setChecked(false);
}

bool ChannelControls::applySpacing(int spacingCode) {
    const SpacingInfo* spacing = FindSpacing(spacingCode);
    if (!spacing || model_.SpacingCode == spacingCode)
        return false;
    QAction* items[] = {ui.khz12_5, ui.khz25, ui.khz50};
    for (int s = 0; s < 3; ++s)
        setMenuCheck(items[s], s == spacingCode);
    model_.SpacingCode = quint8(spacingCode);
    Q_EMIT bandSpacingChanged(BandSpacingText(model_.BandCode, model_.SpacingCode));
    // At 50 kHz there is no room for agility; 25 kHz offers it again. 12.5 kHz leaves
    // channels 2 and 3 as they are.
    if (spacingCode == 1 || spacingCode == 2)
        showAgilityBoxes(spacingCode == 1);
    return true;
}

void ChannelControls::showAgilityBoxes(bool shown) {
    for (int i = 1; i <= 2; ++i) {
        chBox(i)->setVisible(shown);
        rxBox(i)->setVisible(shown);
        txBox(i)->setVisible(shown);
    }
}

void ChannelControls::SelectBand(int band) {
    if (plan_.SelectBand(band, model_.SpacingCode)) {
        QAction* items[] = {ui.banda_uno,    ui.banda_due, ui.banda_tre,  ui.banda_quattro,
                            ui.banda_cinque, ui.banda_sei, ui.banda_sette};
        for (int b = 0; b < 7; ++b)
            setMenuCheck(items[b], b + 1 == band);
        model_.BandCode = quint8(band);
    }
    // An unknown band leaves limits, menu checks and BandCode alone; the line names
    // what the configuration holds.
    Q_EMIT bandSpacingChanged(BandSpacingText(model_.BandCode, model_.SpacingCode));
}

void ChannelControls::UpdatePowerOptions() {
    QRadioButton* options[] = {ui.P2_PowerLow, ui.P2_PowerMid, ui.P2_PowerHigh};
    const PowerOptions power = PowerOptionsFor(model_.BandCode, model_.PowerLevel);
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

void ChannelControls::FormatFrequencyBox(int channel, int which) {
    if (!validChannel(channel))
        return;
    QLineEdit* box = which == kRxBox ? rxBox(channel) : txBox(channel);
    setTextIfChanged(box, FormatFrequencyText(box->text(), plan_.GridStepHz));
}

void ChannelControls::ReadChannelBoxes() {
    for (int i = 0; i < 3; ++i) {
        if (!chBox(i)->isChecked())
            continue;
        plan_.RxFreqMHz[i] = LeadingNumber(rxBox(i)->text());
        plan_.TxFreqMHz[i] = LeadingNumber(txBox(i)->text());
    }
}

void ChannelControls::ShowChannelFrequencies() {
    for (int i = 0; i < 3; ++i) {
        if (chBox(i)->isChecked()) {
            setTextIfChanged(rxBox(i), ShortestDecimal(plan_.RxFreqMHz[i]));
            FormatFrequencyBox(i, 1);
            setTextIfChanged(txBox(i), ShortestDecimal(plan_.TxFreqMHz[i]));
            FormatFrequencyBox(i, 2);
        } else {
            setTextIfChanged(rxBox(i), QString());
            setTextIfChanged(txBox(i), QString());
        }
    }
}

void ChannelControls::frequencyEntered(int channel, int which) {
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
    // A mouse click places the cursor after the focus arrives: look once that is done.
    QTimer::singleShot(0, box, [box] {
        if (box->hasFocus() && !box->hasSelectedText())
            box->selectAll();
    });
}

void ChannelControls::frequencyKeyDown(int channel, int which, int key) {
    if (!validChannel(channel) || (key != Qt::Key_F5 && key != Qt::Key_F6))
        return;
    const bool up = key == Qt::Key_F6;
    if (which == kRxBox) {
        QLineEdit* box = rxBox(channel);
        setTextIfChanged(box, StepFrequencyText(box->text(), up, plan_));
        FormatFrequencyBox(channel, 1);
        CheckChannelSeparation();
    } else {
        // While linked the TX boxes follow RX and cannot be stepped.
        if (ui.P2_FLink->isChecked())
            return;
        QLineEdit* box = txBox(channel);
        setTextIfChanged(box, StepFrequencyText(box->text(), up, plan_));
        FormatFrequencyBox(channel, 2);
    }
}

std::optional<FrequencyCheck> ChannelControls::frequencyLeft(int channel, int which) {
    if (!validChannel(channel))
        return std::nullopt;
    // A box whose channel has just been switched off loses the focus while it is being
    // emptied; it has nothing to check and must stay empty.
    if (!chBox(channel)->isChecked())
        return std::nullopt;
    const bool rx = which == kRxBox;
    QLineEdit* box = rx ? rxBox(channel) : txBox(channel);

    // The box is corrected and formatted before the focus is sent back, so that its
    // entry finds the final text.
    const FrequencyCheck check = CheckFrequencyText(box->text(), plan_);
    setTextIfChanged(box, check.Text);
    FormatFrequencyBox(channel, which);
    const double value = LeadingNumber(box->text());
    if (rx) {
        plan_.RxFreqMHz[channel] = value;
        // While linked the TX box follows the RX box, and so does the TX word.
        if (ui.P2_FLink->isChecked())
            plan_.TxFreqMHz[channel] = value;
    } else {
        plan_.TxFreqMHz[channel] = value;
    }
    PackChannelFrequencies(channel, plan_, model_.ChannelRegisters);
    if (rx)
        CheckChannelSeparation();
    return check;
}

QString ChannelControls::frequencyHint(int channel, int which) const {
    if (!validChannel(channel))
        return {};
    QLineEdit* box = which == kRxBox ? rxBox(channel) : txBox(channel);
    return FrequencyHint(which == kRxBox ? 1 : 2, ui.P2_FLink->isChecked(), isRed(box));
}

// ---------------------------------------------------------------------------------
// Channels, agility and the RX/TX link

void ChannelControls::SetDefaultChannelFrequency(int channel) {
    if (!validChannel(channel))
        return;
    const ChannelDefault f = DefaultChannelFrequency(channel, plan_);
    setTextIfChanged(rxBox(channel), f.Text);
    FormatFrequencyBox(channel, 1);
    plan_.RxFreqMHz[channel] = LeadingNumber(rxBox(channel)->text());
    setTextIfChanged(txBox(channel), f.Text);
    FormatFrequencyBox(channel, 2);
    plan_.TxFreqMHz[channel] = LeadingNumber(txBox(channel)->text());
}

void ChannelControls::SetAllChannelDefaults() {
    for (int i = 0; i < 3; ++i) {
        SetDefaultChannelFrequency(i);
        PackChannelFrequencies(i, plan_, model_.ChannelRegisters);
    }
}

void ChannelControls::ResetChannelsForBand() {
    for (int i = 0; i < 3; ++i) {
        if (!chBox(i)->isChecked()) {
            setTextIfChanged(rxBox(i), QString());
            setTextIfChanged(txBox(i), QString());
            rxBox(i)->setEnabled(false);
            txBox(i)->setEnabled(false);
            if (i == 0) {
                ui.P2_FLink->setChecked(false);
                ui.P2_FLink->setEnabled(false);
            }
        } else {
            rxBox(i)->setEnabled(true);
            txBox(i)->setEnabled(true);
            if (i == 0) {
                ui.P2_FLink->setEnabled(true);
                ui.P2_FLink->setChecked(true);
            }
            SetDefaultChannelFrequency(i);
        }
    }
}

void ChannelControls::LinkTxToRx() {
    const bool linked = ui.P2_FLink->isChecked();
    for (int i = 0; i < 3; ++i) {
        if (linked)
            setTextIfChanged(txBox(i), rxBox(i)->text());
        txBox(i)->setReadOnly(linked);
    }
}

void ChannelControls::P2_FLink_Click() {
    // Agility needs the link: it cannot be removed while channel 2 is on.
    if (chBox(1)->isChecked() && !ui.P2_FLink->isChecked())
        ui.P2_FLink->setChecked(true);
    LinkTxToRx();
}

void ChannelControls::P2_Ch_Click(int k) {
    if (!validChannel(k))
        return;
    QCheckBox* box = chBox(k);

    // 1. Channels 2 and 3 exist only while RX and TX are linked. The re-check of
    //    channel 2 by step 4 (guard set) is not undone here, or the two would undo each
    //    other for ever.
    if (k != 0 && !ui.P2_FLink->isChecked() && ChannelClickGuard != 1) {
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
            ui.P2_FLink->setEnabled(true);
            ui.P2_FLink->setChecked(true);
        }
        SetDefaultChannelFrequency(k);
        CheckChannelSeparation();
    }
    // 8. Agility keeps the link on; the Mirror cycle depends on the number of channels.
    if (chBox(1)->isChecked()) {
        ui.P2_FLink->setEnabled(true);
        ui.P2_FLink->setChecked(true);
    }
    Q_EMIT channelsChanged();
}

void ChannelControls::CheckChannelSeparation() {
    const std::array<double, 3> rx{LeadingNumber(rxBox(0)->text()), LeadingNumber(rxBox(1)->text()),
                                   LeadingNumber(rxBox(2)->text())};
    const auto colours = EvaluateChannelSeparation(rx, chBox(1)->isChecked(), chBox(2)->isChecked(),
                                                   plan_.ChannelSpacingMHz);
    for (int i = 0; i < 3; ++i) {
        if (colours[i] == SeparationColour::Unchanged)
            continue;
        const QColor& colour = colours[i] == SeparationColour::Green ? kGreen : kRed;
        setBackground(rxBox(i), colour);
        setBackground(txBox(i), colour);
    }
}

void ChannelControls::ShowChannels() {
    const bool ch2 = model_.ChannelFlags & ChannelFlag::Channel2;
    const bool ch3 = model_.ChannelFlags & ChannelFlag::Channel3;
    const bool linked = model_.ChannelFlags & ChannelFlag::Linked;
    // Each tick runs the channel rules, which allow a channel only on top of the one
    // below it and only while RX and TX are linked: channels go from the top down,
    // then the link, then channels come from the bottom up.
    if (!ch3)
        chBox(2)->setChecked(false);
    if (!ch2)
        chBox(1)->setChecked(false);
    chBox(0)->setChecked(true);
    ui.P2_FLink->setChecked(linked);
    if (ch2)
        chBox(1)->setChecked(true);
    if (ch3)
        chBox(2)->setChecked(true);
    for (int i = 0; i < 3; ++i)
        UnpackChannelFrequencies(i, model_.ChannelRegisters, plan_);
    ShowChannelFrequencies();
    CheckChannelSeparation();
}

void ChannelControls::P2_LBT_Click() {
    // Listen before talk and power save exclude each other.
    const std::initializer_list<QWidget*> offTime{ui.P2Fr_PowerSave, ui.P2_PwSavOff, ui.Label1,
                                                  ui.Label11};
    if (ui.P2_LBT->isChecked()) {
        ui.P2_PwSavOff->setText(QStringLiteral("0"));
        ui.P2_PwSava->setText(QStringLiteral("0"));
        for (QWidget* w : offTime)
            w->setEnabled(false);
        for (QWidget* w : {static_cast<QWidget*>(ui.P2_PwSava), static_cast<QWidget*>(ui.Label2),
                           static_cast<QWidget*>(ui.Label17)})
            w->setEnabled(false);
        return;
    }
    // Power save exists in the Modbus standard and Radiomodem modes only; the others keep
    // it at 0 and closed. The reactivation time follows the off time (field rules).
    if (isMode(model_.OperatingMode, Mode::ModbusStandard) ||
        isMode(model_.OperatingMode, Mode::Radiomodem)) {
        for (QWidget* w : offTime)
            w->setEnabled(true);
    }
}

QString ChannelControls::channelHint(int k) const {
    return ChannelHint(k, {ui.P2_FLink->isChecked(), chBox(1)->isChecked(), chBox(2)->isChecked()});
}

QString ChannelControls::linkHint() const {
    return LinkHint({ui.P2_FLink->isChecked(), chBox(1)->isChecked(), chBox(2)->isChecked()});
}
