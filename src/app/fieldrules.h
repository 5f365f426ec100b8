#pragma once
// The entry fields of both pages: what happens when a field gets and loses the focus
// (its check, its stored message, the beep and the focus sent back), the keys they
// take, and the rules that tie fields to each other (update cycles, power save, safety
// timer, external node, addressing and acknowledge).

#include "model/configuration.h"

#include <QObject>

#include <array>

namespace Ui {
class Form1;
}
namespace knet7 {
class ErrorLine;
}
class ChannelControls;
class QLineEdit;

class FieldRules : public QObject {
    Q_OBJECT
public:
    // `refreshDepth` is above 0 while the window refreshes the whole form: the rules
    // then leave the texts the refresh puts in alone.
    FieldRules(Ui::Form1& ui, knet7::Configuration& config, knet7::ErrorLine& errorLine,
               ChannelControls& channels, const int& refreshDepth, QObject* parent = nullptr);

    QLineEdit* fieldBox(int field) const; // the text box of fields 1..27, or null
    int fieldIndex() const { return FieldIndex; }
    const QString& fieldError(int field) const;
    // Forgets every stored message (start-up).
    void clearFieldErrors();

    // ---- Focus and keys of fields 1..27 ----
    void fieldGotFocus(int field);
    void fieldLostFocus(int field);
    void fieldKeyUp(int field); // the space rule
    void RefocusField(int field);
    // Checks a field that still has the focus, as if the user left it (a menu command or
    // a shortcut leaves the focus where it is).
    void CheckFocusedField();

    // ---- Cross-field rules ----
    void EnforceMirrorCycle();
    void EnforceLowEnergyCycle();
    void UpdateSafetyOptions(bool disable);
    void ApplyPowerSaveOffRule();
    void ShowTargetAddress(bool enabled);
    void P2_Ack_Click();
    void P2_Broadcasting_Click();
    void P2_AddrFromDte_Click();
    void P2_RxAddrForTx_Click();

Q_SIGNALS:
    // Double click or Enter in P2_TargetAddr (Enter only for a node address 1..255).
    void routeEditorRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wireRules();
    QWidget* window() const;
    void ApplyFieldRule(int field);
    void P1_OptSec1_Click();
    void LowEnergyUnit_Click(); // P1_OptSec2, P1_OptMin2, P1_OptHour2
    void P1mir_AnalogOff_Click();
    void P1mir_AnalogOn_Click();
    void P2_PwSavOff_Change();
    void P2_SafeValue_Change();
    void P1_EtxtNodeAddr_Change();
    void P1_StartAddr_Change();
    void P1_Quantity_Change();

    Ui::Form1& ui;
    knet7::Configuration& config_;
    knet7::ErrorLine& errorLine_;
    ChannelControls& channels_;
    const int& refreshDepth_;

    int FieldIndex = 1;                  // field being entered or checked (1..27)
    std::array<QString, 31> FieldErrors; // last message of each field, index 1..30
    int refocusPending_ = 0;             // field whose RefocusField is queued, or 0
    bool refocusing_ = false;            // a queued RefocusField moves the focus
};
