#pragma once
// The main window. Its controls carry the system's names (objectNames in form1.ui); its
// public methods carry the system's operation names. Form1 coordinates: it owns the
// form and one helper per concern, and keeps the two operations that span them all,
// RefreshForm (configuration to controls) and GatherFields (controls to configuration):
//   linkcontrols     Turn ON/OFF, the port selector, read and write, port events
//   channelcontrols  band and spacing menus, frequency boxes, channels, RX/TX link, LBT
//   modecontrols     mode frames, the current mode's button, help buttons
//   fieldrules       entry fields: focus, checks, messages, cross-field rules
//   filecommands     open, save, save as, the exit check
//   statusline       the hints shown while the pointer is over a control
//   toolcontrols     the link-test page, the counter write and the AES key
//   linkstatusarea   the COM number, its device and the link state at the window's foot
//   windowsettings   what is remembered between runs (place, size, folder, recent
//                    files, the write options, the language)
//   messagehistory   the "Messages" window over the error line's history
//   helpcontrols     the mode help, the manual (F1, Help > Index, the logos), the about box
//   historycontrols  every operation on a unit recorded, the unit-history window, the
//                    commissioning sheet, the History options
// The configuration, the channel plan and the link session are the program's; the
// window works on them by reference.
//   form1.cpp          construction, wiring, start-up, tabs, model menu, coordination
//   form1_refresh.cpp  RefreshForm, GatherFields, second-page rules, serial interface

#include "model/configuration.h"
#include "radio/channelplan.h"
#include "shell/language.h"

#include <QMainWindow>
#include <QString>

#include <memory>

namespace Ui {
class Form1;
}
namespace knet7 {
class Dialogs;
class ErrorLine;
class FolderRememberingDialogs;
class HistoryRecorder;
class LinkSession;
class MessageLog;
class WidgetDialogs;
struct ReadResult;
struct ConfigurationState;
} // namespace knet7

class ChannelControls;
class FieldRules;
class FileCommands;
class HistoryControls;
class HistoryDialogs;
class LinkControls;
class LinkStatusArea;
class ModeControls;
class NetworkWindow;
class QSettings;
class WindowSettings;
class StatusLine;
class ToolControls;
class UndoControls;
class QCheckBox;
class QRadioButton;
class QLineEdit;
class QPushButton;

class Form1 : public QMainWindow {
    Q_OBJECT

public:
    struct Options {
        // The dialogs every message box, file dialog and modal window goes through; the
        // real ones when null.
        knet7::Dialogs* dialogs = nullptr;
        // Where the window's place and size, the last folder, the recent files and the
        // write options are kept between runs; nothing is remembered when null.
        QSettings* settings = nullptr;
        // The language the window's texts are in ("en", "it"): the manual follows it.
        QString language = QStringLiteral("en");
        // Where every operation of the window on a unit is recorded; nothing is when null.
        knet7::HistoryRecorder* history = nullptr;
    };

    Form1(knet7::Configuration& config, knet7::ChannelPlan& plan, knet7::LinkSession& link,
          const Options& options, QWidget* parent = nullptr);
    ~Form1() override;

    const knet7::Configuration& configuration() const { return config; }
    knet7::ErrorLine& errorLine() { return *errorLine_; }
    knet7::Dialogs& dialogs() { return *dialogs_; }
    knet7::MessageLog& messageLog() { return *messageLog_; }
    // Something runs on the link (mode entry, read, write, a field tool).
    bool linkBusy() const;
    int fieldIndex() const;
    const QString& fieldError(int field) const;
    quint8 helpTopic() const;
    quint8 channelClickGuard() const;

    // ---- Start-up, tabs, model menu ----
    void NextPage_Click();
    void SSTab1_Click(int tab);
    void lumet_Click();
    void nolumet_Click();
    bool isLumetModel() const;
    void setLinkTestAvailable(bool available);

    // ---- Serial link ----
    void TurnOnOff_Click();
    void ReadData_Click();
    void WriteData_Click();
    void configport_Click();
    void EnableLinkButtons();
    void DisableLinkButtons();

    // ---- Files and leaving ----
    void open_Click();
    // The file named on the command line (a double-click on a .rmn file): opened as File >
    // Open opens the file chosen in its dialog, with the same messages when it cannot be.
    void openFromCommandLine(const QString& path);
    void save_Click();
    void saveas_Click();
    // File > "Open network...": a folder of units shown in the network window, which
    // stays open beside this one; a unit double-clicked there is opened here.
    void opennetwork_Click();
    NetworkWindow* networkWindow() const { return network_; }
    // Leaving: the exit check; a save that is cancelled or fails keeps the window open.
    void RequestExit();
    // The session ends (logout): the exit check runs, then the window closes whatever
    // the save did.
    void endSession();

    // ---- Edit ----
    // Edit > Undo / Redo: the configuration as it was before / after the last action.
    void undo_Click();
    void redo_Click();
    // Right before an action that changes the configuration: the edits of the form not
    // recorded yet become a step of their own ("Edit OwnAddress"), so that undoing the
    // action gives them back.
    void recordEdits();
    // After an action that may have changed the configuration: a step of the undo
    // history under `action` ("" for an edit of the form, named after what it changed).
    void recordStep(const QString& action = QString());

    // ---- Window ----
    // A second start of the program: this window comes to the front.
    void bringToFront();
    // View > Messages: the history of the error line.
    void messages_Click();
    // File > "Program many units...": the batch window, on the window's port.
    void batchrun_Click();
    // View > Compare with...: the form against a file or the unit.
    void compare_Click();
    // View > Line monitor: the bytes on the link's port, live.
    void linemonitor_Click();
    // Options > Language: the system's, English or Italian, remembered for the next start.
    void LanguageItem_Click(knet7::LanguageChoice choice);

    // ---- Channel plan ----
    void BandItem_Click(int band);           // banda_uno .. banda_sette
    void SpacingItem_Click(int spacingCode); // khz12_5, khz25, khz50
    void SelectBand(int band);
    void UpdatePowerOptions();
    void SetDefaultChannelFrequency(int channel);
    void SetAllChannelDefaults();
    void ReadChannelBoxes();
    void ShowChannelFrequencies();
    QCheckBox* chBox(int i) const; // P2_Ch_0..2
    QLineEdit* rxBox(int i) const; // RXFreqInput_0..2
    QLineEdit* txBox(int i) const; // TXFreqInput_0..2

    // ---- Operating modes ----
    void ModeButton_Click(int mode); // a Mode code
    void Master_Click(int mode);     // P1_Master1..4
    void Slave_Click(int mode);      // P1_Slave1..4
    void SetModeFrameEnabled(int mode, bool groupA, bool groupB);
    void ActivateModeFrame(int mode, bool isMaster);
    void HighlightModeButton(int mode);
    void ClearModePage();
    void ResetAddressingOptions();
    int highlightedMode() const; // the mode whose button shows the current mode, or -1
    QPushButton* modeButton(int mode) const;

    // ---- Numeric fields and cross-field rules ----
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

Q_SIGNALS:
    // Double click or Enter in P2_TargetAddr: the route editor opens.
    void routeEditorRequested();
    // A help button asks for the window P1_Help on the mode's topic.
    void helpRequested(int topic);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void wireControls();
    void startUp();
    // Runs `handler` for a user's click on a menu item; the item's check mark is the
    // handler's business, not the toolkit's.
    void onMenuClick(QAction* item, std::function<void()> handler);
    // The configuration in the image (read, opened) is shown on the form.
    void showLoadedConfiguration();
    void takeReadConfiguration(const knet7::ReadResult& result);
    // "Page 2" can be opened once a configuration exists; the tab shows it.
    void updatePageAvailability();
    void applyStartGeometry();
    void rememberWindow();
    void wireWindowOptions();
    // The body of each page of SSTab1 in a scroll area of its own, its foot (commands,
    // hint and error lines) below it, always in view (ui/scrollbody.h).
    // The caption's mark of unsaved changes.
    void wireModifiedMark();
    void gatherAndPack();
    QString conditionalHint(const QString& control) const;
    void openRouteEditor();
    // A batch run has the link: the window's link commands rest meanwhile.
    void setBatchRunning(bool running);
    // The undo history's view of the configuration.
    knet7::ConfigurationState gatheredState();
    void restoreState(const knet7::ConfigurationState& state);
    void startHistory();
    // recordEdits for a role option clicked: the form's edits under the role it showed.
    void recordEditsBeforeRole(int mode, bool master);
    QRadioButton* roleOption(int mode, bool master) const;
    // Leaving while a read, a write, a counter write or the link test runs: says what
    // runs and offers to wait for its end (the window leaves then), to stop it (a write's
    // unit state is stated) or to stay. True when leaving may go on now.
    bool mayLeaveWhileLinkRuns();

    // form1_refresh.cpp
    void keepEditsAcrossRoleChange(); // Master/Slave click: the form's edits survive
    qint64 GatheredValue(int field);
    void ShowPowerSave();
    void ShowModelLayout(); // Frame3 and P2_FlowCtrl for the checked model
    void SetCheck(QCheckBox* box, bool checked, void (FieldRules::*click)());

    knet7::Configuration& config;
    knet7::ChannelPlan& plan;
    knet7::LinkSession& link_;
    std::unique_ptr<Ui::Form1> ui;
    std::unique_ptr<knet7::WidgetDialogs> ownDialogs_;
    std::unique_ptr<WindowSettings> settings_;
    std::unique_ptr<HistoryDialogs> historyDialogs_;
    std::unique_ptr<knet7::FolderRememberingDialogs> folderDialogs_;
    knet7::Dialogs* dialogs_ = nullptr;
    knet7::MessageLog* messageLog_ = nullptr;
    LinkStatusArea* statusArea_ = nullptr;
    knet7::ErrorLine* errorLine_ = nullptr;

    ChannelControls* channels_ = nullptr;
    ModeControls* modes_ = nullptr;
    FieldRules* fields_ = nullptr;
    LinkControls* linkControls_ = nullptr;
    FileCommands* files_ = nullptr;
    StatusLine* statusLine_ = nullptr;
    ToolControls* tools_ = nullptr;
    HistoryControls* history_ = nullptr;
    UndoControls* undo_ = nullptr;
    NetworkWindow* network_ = nullptr;

    int refreshDepth_ = 0;              // RefreshForm is running
    bool serialInterfaceGuard_ = false; // ApplySerialInterface sets its own options
    bool closingFromExit_ = false;
    bool sessionEnding_ = false;
    bool exitAfterTransfer_ = false; // the user chose to leave once the transfer ends
    int transferDone_ = 0;           // bytes of the running transfer so far, and all
    int transferTotal_ = 0;
    bool linkTestWanted_ = false; // the mode offers the link test (the tab follows when
                                  // no test runs)
};
