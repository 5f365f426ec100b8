#pragma once
// The main window. Its controls carry the system's names (objectNames in form1.ui); its
// methods translate between those controls and the core, under the operation names the
// rest of the system uses. The implementation is split by concern:
//   form1.cpp          start-up, control helpers, tabs, model menu, event routing
//   form1_link.cpp     serial link: Turn ON/OFF, port selector, read, write, port events
//   form1_files.cpp    open, save, save as, leaving the program
//   form1_channels.cpp band and spacing menus, frequency boxes, channels, RX/TX link
//   form1_modes.cpp    operating modes, Master/Slave, help buttons
//   form1_fields.cpp   numeric field validation and the cross-field rules
//   form1_refresh.cpp  RefreshForm, GatherFields, second-page rules, serial interface

#include "dialogs.h"
#include "errorline.h"
#include "link/portmap.h"
#include "model/configuration.h"
#include "radio/channelplan.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <span>

namespace Ui {
class Form1;
}

namespace knet7 {
class CommPort;
class ConfigModeEntry;
class ReadTransaction;
class WriteTransaction;
class RadioModem;
struct LinkResult;
struct LinkProgress;
struct ModeEntryResult;
struct ReadResult;
} // namespace knet7

class QAction;
class QCheckBox;
class QProgressBar;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class Form1 : public QMainWindow {
    Q_OBJECT

public:
    struct Options {
        // The dialogs every message box and file dialog goes through; the real
        // QMessageBox/QFileDialog ones when null.
        knet7::Dialogs* dialogs = nullptr;

        // ---- Serial link ----
        // The map from COM 1..16 to devices. When null the window builds its own over the
        // serial devices of this computer, `portOverrides` and a built-in simulated radio
        // modem, and renews it each time the port selector opens.
        knet7::PortMap* portMap = nullptr;
        QList<knet7::PortOverride> portOverrides;
        // For tests only: shorter mode-entry ticks and no-answer timeouts (0 keeps the
        // product's durations).
        int modeEntryFirstTickMs = 0;
        int modeEntryTickMs = 0;
        int readTimeoutMs = 0;
        int writeTimeoutMs = 0;
    };

    explicit Form1(QWidget* parent = nullptr);
    explicit Form1(const Options& options, QWidget* parent = nullptr);
    ~Form1() override;

    Ui::Form1& form() { return *ui; }

    // ---- The configuration the window owns, and the channel-plan working values ----
    knet7::Configuration config;
    knet7::ChannelPlan plan;
    knet7::ErrorLine& errorLine() { return *errorLine_; }
    knet7::Dialogs& dialogs() { return *dialogs_; }

    // ---- Form state shared by the field handlers ----
    int FieldIndex = 1;                  // field being entered or checked (1..27)
    std::array<QString, 31> FieldErrors; // last message of each field, index 1..30
    quint8 ChannelClickGuard = 0;        // absorbs the click caused by a channel re-check
    quint8 HelpTopic = 0;                // 1..4, the mode the help window explains

    // ---- Start-up, tabs, model menu (form1.cpp) ----
    void NextPage_Click();
    void SSTab1_Click(int tab);
    void lumet_Click();
    void nolumet_Click();
    bool isLumetModel() const;
    void setLinkTestAvailable(bool available);

    // ---- Serial link (form1_link.cpp) ----
    void TurnOnOff_Click();
    void ReadData_Click();
    void WriteData_Click();
    void configport_Click();
    void EnableLinkButtons();
    void DisableLinkButtons();
    void FocusLinkButton();

    // ---- Files and leaving (form1_files.cpp) ----
    void open_Click();
    void save_Click();
    void saveas_Click();
    void OpenConfigFile();
    void SaveConfigFile();
    void RequestExit();
    void closeRequested(); // the window is closed by the system: the exit check, no cancel

    // ---- Channel plan (form1_channels.cpp) ----
    void BandItem_Click(int band);           // banda_uno .. banda_sette
    void SpacingItem_Click(int spacingCode); // khz12_5, khz25, khz50
    void SelectBand(int band);
    void UpdatePowerOptions();
    void FormatFrequencyBox(int channel, int which); // which: 1 RX, otherwise TX
    void SetDefaultChannelFrequency(int channel);
    void SetAllChannelDefaults();
    void ResetChannelsForBand();
    void LinkTxToRx();
    void CheckChannelSeparation();
    void ReadChannelBoxes();
    void ShowChannelFrequencies();
    void P2_Ch_Click(int k);
    void P2_FLink_Click();
    void P2_LBT_Click();
    // Frequency box events (channel 0..2, which 1 RX / 2 TX).
    void frequencyGotFocus(int channel, int which);
    void frequencyLostFocus(int channel, int which);
    void frequencyKeyDown(int channel, int which, int key);
    void frequencyChanged(int channel); // RX text change: the RX/TX link
    QString frequencyHint(int channel, int which) const;
    QString channelHint(int k) const;
    QString linkHint() const;

    // ---- Operating modes (form1_modes.cpp) ----
    void ModeButton_Click(int mode); // 0 Mirror, 1 Low Energy, 2 Modbus standard, 3 Radiomodem
    void Master_Click(int mode);     // P1_Master1..4
    void Slave_Click(int mode);      // P1_Slave1..4
    void Help_Click(int mode);       // P1_MirrorHelp .. P1_RadiomodemHelp
    void SetModeFrameEnabled(int mode, bool groupA, bool groupB);
    void ActivateModeFrame(int mode, bool isMaster);
    void HighlightModeButton(int mode);
    void ClearModePage();
    void ResetAddressingOptions();
    int highlightedMode() const; // the mode whose button shows the active colour, or -1

    // ---- Numeric fields and cross-field rules (form1_fields.cpp) ----
    void fieldGotFocus(int field);  // fields 1..21
    void fieldLostFocus(int field); // fields 1..21
    void fieldKeyUp(int field);     // the space rule
    void RefocusField(int field);
    void EnforceMirrorCycle();
    void EnforceLowEnergyCycle();
    void UpdateSafetyOptions(bool disable);
    QLineEdit* fieldBox(int field) const; // the text box of fields 1..27, or null

    // ---- Refresh and gathering (form1_refresh.cpp) ----
    void RefreshForm();
    void ApplySecondPageRules();
    void ApplySerialInterface();
    void ApplyModelLayout();
    void GatherFields();
    void LoadDef_Click();
    void P2OptRS232_Click();
    void P2OptRS485_Click();
    void P2_FlowCtrl_Click();

    // ---- Control helpers (form1.cpp) ----
    QCheckBox* chBox(int i) const; // P2_Ch_0..2
    QLineEdit* rxBox(int i) const; // RXFreqInput_0..2
    QLineEdit* txBox(int i) const; // TXFreqInput_0..2
    QPushButton* modeButton(int mode) const;
    // Selects or unselects an option button; unselecting leaves its group with none.
    static void setOption(QRadioButton* option, bool selected);
    // The control's own enabled flag, whatever its frame says.
    static bool ownEnabled(const QWidget* w);
    // Checks or unchecks a menu item without running its click.
    static void setMenuCheck(QAction* item, bool checked);
    static void beep();

Q_SIGNALS:
    // Double click or Enter in P2_TargetAddr: the route editor opens.
    void routeEditorRequested();

Q_SIGNALS:
    // ---- Operating modes: a help button asks for the window P1_Help on HelpTopic ----
    void helpRequested(int topic);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wireControls();
    void startUp();
    // Runs `handler` for a user's click on a menu item; the item's check mark is the
    // handler's business, not the toolkit's.
    void onMenuClick(QAction* item, std::function<void()> handler);

    // ---- Modes, fields, refresh and gathering: private helpers and state ----
    // (form1_modes.cpp, form1_fields.cpp, form1_refresh.cpp)
    void wireFieldRules(); // the cross-field rules' own signals; called by wireControls()
    QWidget* control(const char* name) const;
    void setControlsEnabled(std::span<const char* const> names, bool enabled);
    void keepEditsAcrossRoleChange(); // Master/Slave click: the form's edits survive
    void P1_OptSec1_Click();
    void LowEnergyUnit_Click(); // P1_OptSec2, P1_OptMin2, P1_OptHour2
    void P1mir_AnalogOff_Click();
    void P1mir_AnalogOn_Click();
    void P2_PwSavOff_Change();
    void ApplyPowerSaveOffRule(); // the consequences of the P2_PwSavOff value
    void P2_SafeValue_Change();
    void P1_EtxtNodeAddr_Change();
    void P1_StartAddr_Change();
    void P1_Quantity_Change();
    void P2_Ack_Click();
    void P2_Broadcasting_Click();
    void P2_AddrFromDte_Click();
    void P2_RxAddrForTx_Click();
    void ApplyFieldRule(int field);
    void CheckFocusedField(); // validates a field that still has the focus
    qint64 GatheredValue(int field);
    void ShowPowerSave();
    void ShowChannels();
    void ShowModelLayout(); // Frame3 and P2_FlowCtrl for the checked model
    void SetCheck(QCheckBox* box, bool checked, void (Form1::*click)());
    void ShowTargetAddress(bool enabled);
    int refreshDepth_ = 0;              // RefreshForm is running
    int refocusPending_ = 0;            // field whose RefocusField is queued, or 0
    bool refocusing_ = false;           // a queued RefocusField moves the focus
    bool serialInterfaceGuard_ = false; // ApplySerialInterface sets its own options

    std::unique_ptr<Ui::Form1> ui;
    std::unique_ptr<knet7::WidgetDialogs> ownDialogs_;
    knet7::Dialogs* dialogs_ = nullptr;
    knet7::ErrorLine* errorLine_ = nullptr;
    bool closingFromExit_ = false;

    // ---- Serial link: state and helpers (form1_link.cpp) ----
public:
    quint8 ConfigModeState = 0; // 1 entry requested, 10 waiting for the answer, 0 finished
    int LinkOperation = 0;      // owner of the receive event: 1 read, 0 write
    knet7::CommPort& commPort() { return *commPort_; }
    const knet7::PortMap& portMap() const { return *portMap_; }
    // The simulated radio modem the window built for itself (null with a given map).
    knet7::RadioModem* builtInModem() const { return builtInModem_; }
    // A mode entry, read or write is running.
    bool linkBusy() const;

private:
    void setUpLink(const Options& options);
    void renewPortMap();
    void CommEvent_Dispatch();
    void modeEntryFinished(const knet7::ModeEntryResult& result);
    void readFinished(const knet7::ReadResult& result);
    void writeFinished(const knet7::LinkResult& result);
    void showLinkProgress(const knet7::LinkProgress& progress);
    void hideLinkProgress();
    void setTurnOnOffCaptions(const QString& caption);
    void setTurnOnOffGreen(bool green);
    // Stops every exchange and closes the port: the window is back at "Turn ON".
    void closeLinkPort();
    // The port went away: the message, and the window back at "Turn ON".
    void linkPortLost(const knet7::LinkResult& result);

    std::unique_ptr<knet7::PortMap> ownPortMap_;
    knet7::PortMap* portMap_ = nullptr;
    knet7::RadioModem* builtInModem_ = nullptr;
    QList<knet7::PortOverride> portOverrides_;
    knet7::CommPort* commPort_ = nullptr;
    knet7::ConfigModeEntry* modeEntry_ = nullptr;
    knet7::ReadTransaction* readTransaction_ = nullptr;
    knet7::WriteTransaction* writeTransaction_ = nullptr;

    // ---- Files and leaving: helpers (form1_files.cpp) ----
    void showActiveFile();
    // The exit check shared by RequestExit and closing the window: closes the port,
    // packs the form and offers to save a changed configuration.
    void offerToSaveChanges();
};
