// The main window: construction, wiring, start-up, tabs, the model menu, and the
// operations that coordinate its helpers.

#include "form1.h"

#include "channelcontrols.h"
#include "fieldrules.h"
#include "filecommands.h"
#include "helpcontrols.h"
#include "historycontrols.h"
#include "linkcontrols.h"
#include "linkstatusarea.h"
#include "messagehistory.h"
#include "modecontrols.h"
#include "statusline.h"
#include "toolcontrols.h"
#include "ui_form1.h"
#include "undocontrols.h"
#include "windowsettings.h"

#include "routingfilecommands.h"
#include "serviceaccess.h"

#include "files/rmnfile.h"
#include "files/writechecks.h"
#include "link/linksession.h"
#include "model/confighistory.h"
#include "model/defaults.h"
#include "modes/fields.h"
#include "modes/modetables.h"
#include "modes/statushints.h"
#include "radio/frequency.h"
#include "network/networkwindow.h"
#include "routing/routeeditor.h"
#include "routing/rt_form.h"
#include "routing/rt_view.h"
#include "tools/batchwindow.h"
#include "tools/comparewindow.h"
#include "tools/linemonitorwindow.h"
#include "tools/linktestpage.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/errorline.h"
#include "ui/scrollbody.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSessionManager>
#include <QTabBar>
#include <QTimer>

using namespace knet7;

Form1::Form1(Configuration& configuration, ChannelPlan& channelPlan, LinkSession& link,
             const Options& options, QWidget* parent)
    : QMainWindow(parent), config(configuration), plan(channelPlan), link_(link),
      ui(std::make_unique<Ui::Form1>()) {
    ui->setupUi(this);
    settings_ = std::make_unique<WindowSettings>(options.settings);
    Dialogs* given = options.dialogs;
    if (!given) {
        ownDialogs_ = std::make_unique<WidgetDialogs>();
        given = ownDialogs_.get();
    }
    // The history watches the modal windows that work on a unit as they open; every file
    // dialog of the window and its windows starts in the last folder used.
    historyDialogs_ = std::make_unique<HistoryDialogs>(*given);
    folderDialogs_ = std::make_unique<FolderRememberingDialogs>(
        *historyDialogs_, settings_->values.lastFolder, [this] { settings_->save(); });
    dialogs_ = folderDialogs_.get();
    errorLine_ = new ErrorLine(ui->ErrMsg1, ui->ErrMsg2, ui->ErrMsg3, ui->SSTab1, this);
    messageLog_ = new MessageLog(this);
    connect(errorLine_, &ErrorLine::shown, messageLog_,
            [this](const QString& text, MessageTone tone) { messageLog_->add(text, tone); });
    channels_ = new ChannelControls(*ui, config.model, plan, this);
    modes_ = new ModeControls(*ui, this);
    fields_ = new FieldRules(*ui, config, *errorLine_, *channels_, refreshDepth_, this);
    linkControls_ = new LinkControls(*ui, link_, config, *errorLine_, *dialogs_, this, this);
    files_ =
        new FileCommands(*ui, config, *dialogs_, *this, *settings_,
                         {[this] { gatherAndPack(); }, [this] { showLoadedConfiguration(); },
                          [this] { linkControls_->closeLink(); },
                          [this] {
                              return ui->linkTestPage->hasUnsavedLog()
                                         ? int(ui->linkTestPage->samples().size())
                                         : 0;
                          }},
                         this);
    statusArea_ = new LinkStatusArea(*this, link_, config, this);
    tools_ =
        new ToolControls(*ui, link_, config, *errorLine_, *dialogs_, *linkControls_, this, this);
    statusLine_ = new StatusLine(
        *this, [this](const QString& control) { return conditionalHint(control); }, this);
    new HelpControls(*ui, *dialogs_, *this, options.language, this);
    history_ = new HistoryControls(
        options.history, options.settings, link_, config, *errorLine_, *dialogs_, *historyDialogs_,
        *linkControls_, *ui->linkTestPage, this,
        {[this] { return isLumetModel() ? ModemModel::Lumet : ModemModel::Sorvik; },
         [this] {
             gatherAndPack();
             return RecordFromConfiguration(config);
         },
         [this](const RmnRecord& record, const QString& source) {
             files_->openStored(record, source);
         }},
        this);
    undo_ = new UndoControls(*this,
                             {[this] { return gatheredState(); },
                              [this](const ConfigurationState& state) { restoreState(state); }},
                             this);
    wireControls();
    wireWindowOptions();
    wireModifiedMark();
    startUp();
    applyStartGeometry();
}

Form1::~Form1() = default;

// ---------------------------------------------------------------------------------
// Wiring

void Form1::onMenuClick(QAction* item, std::function<void()> handler) {
    connect(item, &QAction::triggered, this, [item, handler](bool) {
        // The toolkit has already toggled a checkable item; undo that, the handler
        // decides about the check mark itself.
        if (item->isCheckable())
            item->setChecked(!item->isChecked());
        handler();
    });
}

void Form1::wireControls() {
    // Menus.
    onMenuClick(ui->open, [this] { open_Click(); });
    onMenuClick(ui->opennetwork, [this] { opennetwork_Click(); });
    onMenuClick(ui->commissioningsheet, [this] { history_->commissioningsheet_Click(); });
    onMenuClick(ui->printsheet, [this] { history_->printsheet_Click(); });
    onMenuClick(ui->unithistory, [this] { history_->unithistory_Click(); });
    onMenuClick(ui->historysettings, [this] { history_->historysettings_Click(); });
    onMenuClick(ui->save, [this] { save_Click(); });
    onMenuClick(ui->saveas, [this] { saveas_Click(); });
    onMenuClick(ui->exit, [this] { RequestExit(); });
    onMenuClick(ui->lumet, [this] { lumet_Click(); });
    onMenuClick(ui->nolumet, [this] { nolumet_Click(); });
    onMenuClick(ui->configport, [this] { configport_Click(); });
    QAction* spacings[] = {ui->khz12_5, ui->khz25, ui->khz50};
    for (int s = 0; s < 3; ++s)
        onMenuClick(spacings[s], [this, s] {
            recordEdits();
            SpacingItem_Click(s);
            recordStep(tr("Channel Spacing"));
        });
    QAction* bands[] = {ui->banda_uno,    ui->banda_due, ui->banda_tre,  ui->banda_quattro,
                        ui->banda_cinque, ui->banda_sei, ui->banda_sette};
    for (int b = 0; b < 7; ++b)
        onMenuClick(bands[b], [this, b] {
            recordEdits();
            BandItem_Click(b + 1);
            recordStep(tr("Band"));
        });

    // Command buttons; the page-2 twins call the page-1 handlers.
    for (QPushButton* b : {ui->TurnOnOff, ui->TurnOnOff2})
        connect(b, &QPushButton::clicked, this, &Form1::TurnOnOff_Click);
    for (QPushButton* b : {ui->ReadData, ui->ReadData2})
        connect(b, &QPushButton::clicked, this, &Form1::ReadData_Click);
    for (QPushButton* b : {ui->WriteData, ui->WriteData2})
        connect(b, &QPushButton::clicked, this, &Form1::WriteData_Click);
    for (QPushButton* b : {ui->LoadDef, ui->LoadDef2})
        connect(b, &QPushButton::clicked, this, [this] {
            recordEdits();
            LoadDef_Click();
            recordStep(tr("Load Default"));
        });
    for (QPushButton* b : {ui->Uscita, ui->Uscita2})
        connect(b, &QPushButton::clicked, this, &Form1::RequestExit);
    connect(ui->NextPage, &QPushButton::clicked, this, &Form1::NextPage_Click);
    connect(ui->SSTab1, &QTabWidget::currentChanged, this, &Form1::SSTab1_Click);

    // Mode buttons and roles.
    QRadioButton* masters[] = {ui->P1_Master1, ui->P1_Master2, ui->P1_Master3, ui->P1_Master4};
    QRadioButton* slaves[] = {ui->P1_Slave1, ui->P1_Slave2, ui->P1_Slave3, ui->P1_Slave4};
    for (int m = 0; m < kModeCount; ++m) {
        connect(modeButton(m), &QPushButton::clicked, this, [this, m] { ModeButton_Click(m); });
        connect(masters[m], &QRadioButton::toggled, this, [this, m](bool on) {
            if (on)
                Master_Click(m);
        });
        connect(slaves[m], &QRadioButton::toggled, this, [this, m](bool on) {
            if (on)
                Slave_Click(m);
        });
    }
    connect(modes_, &ModeControls::helpRequested, this, &Form1::helpRequested);
    connect(fields_, &FieldRules::routeEditorRequested, this, &Form1::routeEditorRequested);
    connect(tools_, &ToolControls::exitRequested, this, &Form1::RequestExit);
    connect(linkControls_, &LinkControls::configurationRead, this, &Form1::takeReadConfiguration);
    connect(linkControls_, &LinkControls::portChosen, statusArea_, [this] {
        statusArea_->clearNote();
        statusArea_->showPort();
        // Remembered for the next start, with the device behind it.
        settings_->values.comPortNumber = config.comPortNumber;
        settings_->values.comPortDevice = link_.portMap().deviceKey(config.comPortNumber);
        settings_->save();
    });
    connect(files_, &FileCommands::portSetByFile, statusArea_, &LinkStatusArea::notePortFromFile);
    connect(files_, &FileCommands::sourceChanged, statusArea_, &LinkStatusArea::showSource);
    connect(channels_, &ChannelControls::bandSpacingChanged, statusArea_,
            &LinkStatusArea::showBand);

    // The routing table: the editor from P2_TargetAddr (queued: it is modal and the
    // request comes from inside a key or mouse event), the listing, the spreadsheets.
    connect(this, &Form1::routeEditorRequested, this, &Form1::openRouteEditor,
            Qt::QueuedConnection);
    connect(ui->P2_RouTabRead, &QPushButton::clicked, this, [this] {
        RT_View::ShowListing(dialogs(), config.routingTable, ui->P2_TargetAddr, this);
    });
    onMenuClick(ui->exportroutes,
                [this] { RoutingFileCommands(config, dialogs(), this).exportRoutingTable(); });
    // The factory service panel: Shift+Alt+J, the access prompt, "Lab Options". The panel
    // has its own port on the same device: the main window's link closes first.
    auto* service = new ServiceAccess(
        {this, ui->ReadData, ui->WriteData, ui->LabOption}, dialogs(), link_.portMap(),
        link_.port(), errorLine(), [this] { return config.comPortNumber; }, this);
    connect(service, &ServiceAccess::panelOpening, linkControls_, &LinkControls::closeLink);
    onMenuClick(ui->batchrun, [this] { batchrun_Click(); });
    onMenuClick(ui->importroutes, [this] {
        recordEdits();
        if (RoutingFileCommands(config, dialogs(), this).importRoutingTable())
            recordStep(tr("Import Routing Table"));
    });

    // Serial interface.
    connect(ui->P2OptRS232, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            P2OptRS232_Click();
    });
    connect(ui->P2OptRS485, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            P2OptRS485_Click();
    });
    connect(ui->P2_FlowCtrl, &QCheckBox::toggled, this, &Form1::P2_FlowCtrl_Click);
    connect(&link_, &LinkSession::progress, this, [this](const LinkProgress& p) {
        transferDone_ = p.bytesDone;
        transferTotal_ = p.bytesTotal;
    });
    connect(&link_, &LinkSession::activityChanged, this, [this](LinkSession::Activity a) {
        if (a != LinkSession::Activity::Idle || !exitAfterTransfer_)
            return;
        // A write's backup read or read-back may follow at once: leave only when the
        // link has stayed idle.
        QTimer::singleShot(0, this, [this] {
            if (exitAfterTransfer_ && !link_.busy()) {
                exitAfterTransfer_ = false;
                RequestExit();
            }
        });
    });
    connect(ui->linkTestPage, &LinkTestPage::runningChanged, this, [this](bool running) {
        if (!running)
            setLinkTestAvailable(linkTestWanted_);
    });

    // An edit of the form becomes a step of the undo history of its own right before the
    // next action that changes the configuration (recordEdits), or when Undo is chosen.
}

// ---------------------------------------------------------------------------------
// Undo and redo

ConfigurationState Form1::gatheredState() {
    // The image and the model keep what they hold: only the save, the write and the exit
    // check pack the form into them.
    const ParamBlock block = config.paramBlock;
    const ConfigModel model = config.model;
    gatherAndPack();
    ConfigurationState state{config.paramBlock, config.routingTable};
    config.paramBlock = block;
    config.model = model;
    return state;
}

void Form1::restoreState(const ConfigurationState& state) {
    config.paramBlock = state.paramBlock;
    config.routingTable = state.routingTable;
    UnpackParamBlock(config.paramBlock, config.model);
    config.configLoaded = true;
    ClearModePage();
    RefreshForm();
    ui->saveas->setEnabled(true);
    updatePageAvailability();
}

void Form1::startHistory() {
    undo_->reset({config.paramBlock, config.routingTable});
}

void Form1::recordEdits() {
    undo_->record();
}

void Form1::recordStep(const QString& action) {
    undo_->record(action);
}

void Form1::recordEditsBeforeRole(int mode, bool master) {
    // The toolkit has already moved the check to the role chosen: the edits made before
    // the choice are gathered with the role the form showed until then.
    QRadioButton* chosen = roleOption(mode, master);
    QRadioButton* previous = roleOption(mode, !master);
    const QSignalBlocker quietChosen(chosen);
    const QSignalBlocker quietPrevious(previous);
    previous->setChecked(true); // the two are exclusive: the chosen one is unchecked
    recordEdits();
    chosen->setChecked(true);
}

QRadioButton* Form1::roleOption(int mode, bool master) const {
    QRadioButton* masters[] = {ui->P1_Master1, ui->P1_Master2, ui->P1_Master3, ui->P1_Master4};
    QRadioButton* slaves[] = {ui->P1_Slave1, ui->P1_Slave2, ui->P1_Slave3, ui->P1_Slave4};
    return master ? masters[mode] : slaves[mode];
}

void Form1::undo_Click() {
    undo_->undo_Click();
}

void Form1::redo_Click() {
    undo_->redo_Click();
}

// A stored or erased route is in the configuration at once: the table is part of the
// image, the own route reaches the block with the next gathering (write, save, exit).
void Form1::openRouteEditor() {
    const QString text = ui->P2_TargetAddr->text();
    if (!RouteEditorOpens(text))
        return;
    const RouteEditorContext context{text, config.model.OperatingMode, config.model.IsMaster};
    // What the routes stored or erased there take back to is the form with its edits.
    recordEdits();
    RT_Form::Open(config, errorLine(), dialogs(), context,
                  {[this](const QString& hint) { ui->Info2->setText(hint); },
                   [this] { GatherFields(); },
                   [this](const QString& action) { recordStep(action); }},
                  this);
}

// The status line's texts that depend on the form.
QString Form1::conditionalHint(const QString& control) const {
    for (int k = 0; k < 3; ++k) {
        if (control == chBox(k)->objectName())
            return channels_->channelHint(k);
    }
    if (control == ui->P2_FLink->objectName())
        return channels_->linkHint();
    if (control == ui->P2_TargetAddr->objectName())
        return TargetAddressHint(config.model.OperatingMode, ui->P1_Slave2->isChecked());
    if (const FieldSpec* spec = FieldByName(control); spec && spec->Kind == FieldKind::Frequency)
        return channels_->frequencyHint(frequencyChannel(spec->Index), frequencyBox(spec->Index));
    return {};
}

// ---------------------------------------------------------------------------------
// Start-up

void Form1::startUp() {
    // The error line starts empty and hidden (ErrorLine's constructor); no file yet.
    ui->save->setEnabled(false);
    fields_->clearFieldErrors();

    // 25 kHz in band 4, channel 1 ticked, every channel at its default frequency.
    ui->LabOption->hide();
    setMenuCheck(ui->khz12_5, false);
    setMenuCheck(ui->khz25, true);
    setMenuCheck(ui->khz50, false);
    config.model.SpacingCode = 1;
    BandItem_Click(4);
    chBox(0)->setChecked(true);
    SetAllChannelDefaults();
    // Until a configuration exists no page-2 check box but "Ch 1" is ticked: the
    // start-up image has channel 1 alone, RX and TX not linked.
    ui->P2_FLink->setChecked(false);

    // The port chosen last time: its device where it is now, else its number, else COM 1;
    // never another device under the number of one that is gone.
    const StartPort start = StartComPort(link_.portMap(), settings_->values.comPortNumber,
                                         settings_->values.comPortDevice);
    config.comPortNumber = start.number;
    statusArea_->showPort();
    if (!start.note.isEmpty()) {
        statusArea_->note(start.note);
        errorLine_->setMessage1(start.note, MessageTone::Information);
    }
    DisableLinkButtons();

    config.configLoaded = false;
    ui->saveas->setEnabled(false);
    ui->NextPage->setEnabled(false);
    ui->LoadDef->setEnabled(false);
    ui->LoadDef2->setEnabled(false);
    ui->P2_RouTabRead->setEnabled(false);
    ui->P2_Repetition2->hide();
    ui->Label10->hide();

    setMenuCheck(ui->nolumet, false);
    setMenuCheck(ui->lumet, true);

    // No operating-mode frame is enabled until a mode is chosen, read or opened.
    ClearModePage();
    for (int m = 0; m < kModeCount; ++m)
        SetModeFrameEnabled(m, false, false);

    config.routingTable.Clear();
    InitModel(config.model);
    GatherFields();
    PackParamBlock(config.model, config.paramBlock);
    config.TakeReference();

    setLinkTestAvailable(false);
    updatePageAvailability();
    ui->SSTab1->setCurrentIndex(0);
    startHistory();
}

// ---------------------------------------------------------------------------------
// The window: its options, place and size, the second start, the messages

void Form1::wireWindowOptions() {
    onMenuClick(ui->messages, [this] { messages_Click(); });
    onMenuClick(ui->compare, [this] { compare_Click(); });
    onMenuClick(ui->linemonitor, [this] { linemonitor_Click(); });
    // The two write options: check marks remembered between runs.
    const std::pair<QAction*, bool Remembered::*> options[] = {
        {ui->verifyafterwrite, &Remembered::verifyAfterWrite},
        {ui->backupbeforewrite, &Remembered::backupBeforeWrite},
    };
    for (const auto& option : options) {
        // A plain variable, not a structured binding: clang 14 cannot capture those.
        bool Remembered::*value = option.second;
        setMenuCheck(option.first, settings_->values.*value);
        connect(option.first, &QAction::toggled, this, [this, value](bool on) {
            settings_->values.*value = on;
            settings_->save();
        });
    }
    // Options > Language: the choice remembered, its item checked.
    const std::pair<QAction*, LanguageChoice> languages[] = {
        {ui->languagesystem, LanguageChoice::System},
        {ui->languageenglish, LanguageChoice::English},
        {ui->languageitalian, LanguageChoice::Italian},
    };
    for (const auto& language : languages) {
        const LanguageChoice choice = language.second;
        setMenuCheck(language.first, settings_->values.language == choice);
        onMenuClick(language.first, [this, choice] { LanguageItem_Click(choice); });
    }
    // Logging out closes the window after the exit check, whatever the save did.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
        if (isVisible())
            endSession();
    });
}

void Form1::wireModifiedMark() {
    // Each time the form is gathered (an action recorded, undo, redo, a read, an open,
    // the start) the mark says whether it differs from what was last read, opened or
    // saved, by the user's edits (the unit's counter, which every gathering packs as 0,
    // does not count). A save clears it.
    connect(undo_, &UndoControls::formStateTaken, this, [this](const ConfigurationState& s) {
        setWindowModified(config.reference.IsEditedBeyondCounter(config.comPortNumber,
                                                                 s.paramBlock, s.routingTable));
    });
    connect(files_, &FileCommands::configurationSaved, this, [this] { setWindowModified(false); });
    // Typing into a field or ticking a box of the two pages is an edit at once; the next
    // gathering tells whether it still differs.
    for (int page : {0, 1}) {
        QWidget* pageWidget = ui->SSTab1->widget(page);
        for (QLineEdit* box : pageWidget->findChildren<QLineEdit*>())
            connect(box, &QLineEdit::textEdited, this, [this] { setWindowModified(true); });
        for (QAbstractButton* b : pageWidget->findChildren<QAbstractButton*>())
            if (b->isCheckable())
                connect(b, &QAbstractButton::clicked, this, [this] { setWindowModified(true); });
    }
}

void Form1::applyStartGeometry() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame the system draws around the window: its title bar and borders.
    const QMargins frame(4, 32, 4, 4);
    const Remembered& r = settings_->values;
    const QRect fitted =
        FitWindow(r.geometry, size(), minimumSizeHint(), screen->availableGeometry(), frame);
    setGeometry(fitted);
    if (r.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void Form1::rememberWindow() {
    Remembered& r = settings_->values;
    r.maximized = isMaximized();
    r.geometry = normalGeometry();
    settings_->save();
}

void Form1::bringToFront() {
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    QApplication::alert(this);
}

void Form1::messages_Click() {
    MessageHistory::ShowFor(*messageLog_, this);
}

void Form1::compare_Click() {
    // The form as it stands, gathered without changing the image; the counter is the
    // unit's own, which a gathering packs as 0: it keeps the value last read or opened.
    const ConfigurationState state = gatheredState();
    RmnRecord form;
    form.comPortNumber = quint8(config.comPortNumber);
    form.paramBlock = state.paramBlock;
    CopyCounter(config.paramBlock, form.paramBlock);
    form.routingTable = state.routingTable;
    CompareWindow window(form, link_, *dialogs_, this);
    dialogs_->exec(window);
}

void Form1::linemonitor_Click() {
    LineMonitorWindow::ShowFor(link_.port(), *dialogs_, this);
}

void Form1::LanguageItem_Click(LanguageChoice choice) {
    setMenuCheck(ui->languagesystem, choice == LanguageChoice::System);
    setMenuCheck(ui->languageenglish, choice == LanguageChoice::English);
    setMenuCheck(ui->languageitalian, choice == LanguageChoice::Italian);
    if (settings_->values.language == choice)
        return;
    settings_->values.language = choice;
    settings_->save();
    // The texts of the windows are set as they are made: the new language needs a start.
    dialogs_->messageBox(this,
                         tr("The window will speak the language chosen from the next start "
                            "of the program."),
                         StyleOkOnly | StyleInformation, tr("Language"));
}

void Form1::updatePageAvailability() {
    // Only the tab shows the state: the page's controls keep their own enabled flags.
    ui->SSTab1->tabBar()->setTabEnabled(1, config.configLoaded);
}

// ---------------------------------------------------------------------------------
// Tabs and the model menu

void Form1::NextPage_Click() {
    if (config.configLoaded)
        ui->SSTab1->setCurrentIndex(1);
}

void Form1::SSTab1_Click(int tab) {
    // Page 2 exists only once a configuration was read, opened or begun.
    if (tab == 1 && !config.configLoaded)
        ui->SSTab1->setCurrentIndex(0);
}

void Form1::batchrun_Click() {
    if (linkBusy()) {
        errorLine_->setMessage1(tr("Wait - the port is in use"), MessageTone::Failure);
        return;
    }
    // The run takes the port: the window's link closes first.
    linkControls_->closeLink();
    BatchWindow::Setup setup;
    setup.comPortNumber = config.comPortNumber;
    setup.model = isLumetModel() ? ModemModel::Lumet : ModemModel::Sorvik;
    setup.portName = QStringLiteral("COM%1").arg(config.comPortNumber);
    setup.portLabel = PortMap::ComLabel(config.comPortNumber);
    if (const QString device = link_.portMap().deviceLabel(config.comPortNumber);
        !device.isEmpty())
        setup.portLabel += QStringLiteral(" - ") + device;
    setup.ports = link_.portMap();
    setup.lanePorts = settings_->values.batchPorts;
    setup.rememberLanePorts = [this](const QStringList& ports) {
        settings_->values.batchPorts = ports;
        settings_->save();
    };
    BatchWindow window(link_, dialogs(), setup, this);
    connect(&window, &BatchWindow::runningChanged, this, &Form1::setBatchRunning);
    dialogs().exec(window);
    setBatchRunning(false);
}

void Form1::setBatchRunning(bool running) {
    linkControls_->setLent(running);
    ui->configport->setEnabled(!running);
    ui->SSTab1->setTabEnabled(2, !running && linkTestWanted_);
}

void Form1::setLinkTestAvailable(bool available) {
    linkTestWanted_ = available;
    // A running test keeps its tab: it can always be watched and stopped. The tab
    // follows the mode once the test has ended.
    if (!available && ui->linkTestPage->isRunning())
        return;
    ui->SSTab1->setTabEnabled(2, available);
}

bool Form1::isLumetModel() const {
    return !ui->nolumet->isChecked();
}

void Form1::lumet_Click() {
    setMenuCheck(ui->nolumet, false);
    setMenuCheck(ui->lumet, true);
    ApplyModelLayout();
}

void Form1::nolumet_Click() {
    setMenuCheck(ui->lumet, false);
    setMenuCheck(ui->nolumet, true);
    ApplyModelLayout();
}

// ---------------------------------------------------------------------------------
// Serial link

bool Form1::linkBusy() const {
    return link_.busy();
}

void Form1::TurnOnOff_Click() {
    linkControls_->TurnOnOff_Click(isLumetModel() ? ModemModel::Lumet : ModemModel::Sorvik);
}

void Form1::ReadData_Click() {
    linkControls_->ReadData_Click();
}

void Form1::takeReadConfiguration(const ReadResult& result) {
    // The unit's configuration is taken as if opened from a file; the port stays.
    LoadRecordIntoConfiguration(
        {quint8(config.comPortNumber), result.paramBlock, result.routingTable}, config);
    // The configuration is the unit's now, no longer the file's that was open.
    files_->takeUnitConfiguration(config.comPortNumber);
    showLoadedConfiguration();
}

void Form1::showLoadedConfiguration() {
    ClearModePage();
    RefreshForm();
    ui->saveas->setEnabled(true);
    updatePageAvailability();
    statusArea_->showPort();
    // Undo goes no further back than the configuration read or opened.
    startHistory();
}

void Form1::gatherAndPack() {
    GatherFields();
    PackParamBlock(config.model, config.paramBlock);
}

void Form1::WriteData_Click() {
    gatherAndPack();
    LinkControls::WriteOptions options;
    options.verify = ui->verifyafterwrite->isChecked();
    if (ui->backupbeforewrite->isChecked()) {
        // Beside the active file, else in the last folder used, else at home.
        const QString& folder = settings_->values.lastFolder;
        options.backupPath = UnitBackupPath(config.dataFileName,
                                            QFileInfo(folder).isDir() ? folder : QDir::homePath(),
                                            QDateTime::currentDateTime());
    }
    linkControls_->startWrite(options);
}

void Form1::configport_Click() {
    linkControls_->configport_Click();
}

void Form1::EnableLinkButtons() {
    linkControls_->EnableLinkButtons();
}

void Form1::DisableLinkButtons() {
    linkControls_->DisableLinkButtons();
}


// ---------------------------------------------------------------------------------
// Files and leaving

void Form1::open_Click() {
    files_->open_Click();
}

void Form1::openFromCommandLine(const QString& path) {
    // A relative name is the starting folder's, as the recent files keep whole paths.
    files_->openFile(QDir::isRelativePath(path) ? QDir::current().absoluteFilePath(path) : path);
}

void Form1::opennetwork_Click() {
    const QString folder = dialogs().folderName(this, QString(), tr("Open network"));
    if (folder.isEmpty())
        return;
    if (!network_) {
        network_ = new NetworkWindow(dialogs(), this);
        network_->setWindowFlag(Qt::Window);
        connect(network_, &NetworkWindow::openUnitRequested, this, [this](const QString& path) {
            bringToFront();
            files_->openFile(path);
        });
    }
    network_->showNetwork({folder});
    network_->show();
    network_->raise();
    network_->activateWindow();
}

void Form1::save_Click() {
    files_->save_Click();
}

void Form1::saveas_Click() {
    files_->saveas_Click();
}




bool Form1::mayLeaveWhileLinkRuns() {
    QString what;
    switch (link_.activity()) {
    case LinkSession::Activity::Idle:
    case LinkSession::Activity::ModeEntry: // nothing of the unit's changes
        return true;
    case LinkSession::Activity::Read:
        what = tr("A read from the radio modem is running");
        break;
    case LinkSession::Activity::Write:
        what = tr("A write to the radio modem is running");
        break;
    case LinkSession::Activity::CounterWrite:
        what = tr("A counter write to the radio modem is running");
        break;
    case LinkSession::Activity::LinkTest:
        what = tr("The link test is running");
        break;
    }
    const bool writing = link_.activity() == LinkSession::Activity::Write;
    if (writing && transferTotal_ > 0)
        what = tr("%1 (%2 of %3 bytes)").arg(what).arg(transferDone_).arg(transferTotal_);
    const Answer answer = dialogs_->messageBox(
        this,
        tr("%1.\n\nYes: wait for its end, then leave.\nNo: stop it now and leave.\nCancel: "
           "stay.")
            .arg(what),
        StyleYesNoCancel | StyleExclamation, tr("Leaving while the link works"));
    switch (answer) {
    case Answer::Yes:
        exitAfterTransfer_ = true;
        errorLine_->setMessage1(tr("Leaving as soon as it has ended"), MessageTone::Progress);
        return false;
    case Answer::No: {
        const int done = transferDone_;
        const int total = transferTotal_;
        // The exchange stops between frames: the port lets what was written leave first.
        linkControls_->closeLink();
        if (writing)
            dialogs_->messageBox(
                this,
                tr("The write was stopped after %1 of %2 bytes. The radio modem now holds a partly "
                   "written configuration: write it again before the unit is used.")
                    .arg(done)
                    .arg(total),
                StyleOkOnly | StyleExclamation, tr("Write stopped"));
        return true;
    }
    case Answer::Ok:
    case Answer::Cancel:
        break;
    }
    return false;
}

void Form1::RequestExit() {
    // A transfer that runs is waited for, stopped, or the window stays.
    if (!mayLeaveWhileLinkRuns())
        return;
    // A save that was cancelled or failed keeps the window and the configuration.
    if (!files_->offerToSaveChanges())
        return;
    // The window closes without asking again; the program ends with its last window.
    closingFromExit_ = true;
    close();
}

void Form1::endSession() {
    sessionEnding_ = true;
    close();
}

void Form1::closeEvent(QCloseEvent* event) {
    if (!closingFromExit_) {
        if (!mayLeaveWhileLinkRuns()) {
            event->ignore();
            return;
        }
        const bool mayEnd = files_->offerToSaveChanges();
        // At the end of the session the window closes after the attempt in any case.
        if (!mayEnd && !sessionEnding_ && !qGuiApp->isSavingSession()) {
            event->ignore();
            return;
        }
    }
    closingFromExit_ = true; // a later close event does not ask again
    linkControls_->closeLink();
    rememberWindow();
    event->accept();
}

// ---------------------------------------------------------------------------------
// Channel plan

void Form1::BandItem_Click(int band) {
    channels_->BandItem_Click(band);
}

void Form1::SpacingItem_Click(int spacingCode) {
    if (!channels_->applySpacing(spacingCode))
        return;
    if (config.configLoaded) {
        LoadDefaults(config.model);
        RefreshForm();
        BandItem_Click(4);
        channels_->dropAgilityChannels();
    }
}

void Form1::SelectBand(int band) {
    channels_->SelectBand(band);
}

void Form1::UpdatePowerOptions() {
    channels_->UpdatePowerOptions();
}


void Form1::SetDefaultChannelFrequency(int channel) {
    channels_->SetDefaultChannelFrequency(channel);
}

void Form1::SetAllChannelDefaults() {
    channels_->SetAllChannelDefaults();
}




void Form1::ReadChannelBoxes() {
    channels_->ReadChannelBoxes();
}

void Form1::ShowChannelFrequencies() {
    channels_->ShowChannelFrequencies();
}




quint8 Form1::channelClickGuard() const {
    return channels_->channelClickGuard();
}

QCheckBox* Form1::chBox(int i) const {
    return channels_->chBox(i);
}

QLineEdit* Form1::rxBox(int i) const {
    return channels_->rxBox(i);
}

QLineEdit* Form1::txBox(int i) const {
    return channels_->txBox(i);
}

// ---------------------------------------------------------------------------------
// Operating modes

void Form1::ModeButton_Click(int mode) {
    if (!ModeFrameFor(mode))
        return;
    // The current mode's button is ignored: the edits made since stay as they are.
    if (highlightedMode() == mode)
        return;
    if (ui->linkTestPage->isRunning()) {
        // The link test belongs to the Radiomodem mode and uses the port: it is stopped
        // first, by the user, who sees its end.
        errorLine_->setMessage1(tr("Stop the link test before choosing another mode"),
                                MessageTone::Failure);
        return;
    }
    recordEdits();
    config.configLoaded = true;
    updatePageAvailability();
    ClearModePage();
    config.model.OperatingMode = quint8(mode);
    ResetAddressingOptions();
    LoadDefaults(config.model);
    // The channels follow the band the defaults choose. Every mode but the Radiomodem
    // starts from that band's default frequencies; the Radiomodem keeps the frequencies
    // the boxes show (a TX box that follows its RX box is not packed on its own).
    SelectBand(config.model.BandCode);
    if (!isMode(mode, Mode::Radiomodem)) {
        SetAllChannelDefaults();
    } else {
        // A frequency outside that band cannot stay: its channel starts at the default.
        for (int i = 0; i < 3; ++i) {
            if (chBox(i)->isChecked() &&
                (!CheckFrequencyText(rxBox(i)->text(), plan).Error.isEmpty() ||
                 !CheckFrequencyText(txBox(i)->text(), plan).Error.isEmpty()))
                SetDefaultChannelFrequency(i);
        }
        ReadChannelBoxes();
        for (int i = 0; i < 3; ++i) {
            if (chBox(i)->isChecked())
                PackChannelFrequencies(i, plan, config.model.ChannelRegisters);
        }
    }
    RefreshForm();
    ui->saveas->setEnabled(true);
    setLinkTestAvailable(isMode(mode, Mode::Radiomodem));
    recordStep(tr("Mode Choice"));
}

void Form1::Master_Click(int mode) {
    if (refreshDepth_ > 0) {
        // The refresh selects the option the configuration already names.
        config.model.IsMaster = true;
        return;
    }
    recordEditsBeforeRole(mode, true);
    keepEditsAcrossRoleChange();
    config.model.IsMaster = true;
    RefreshForm();
    recordStep(tr("Master"));
}

void Form1::Slave_Click(int mode) {
    if (refreshDepth_ > 0) {
        config.model.IsMaster = false;
        return;
    }
    recordEditsBeforeRole(mode, false);
    keepEditsAcrossRoleChange();
    config.model.IsMaster = false;
    RefreshForm();
    recordStep(tr("Slave"));
}


quint8 Form1::helpTopic() const {
    return modes_->helpTopic();
}

void Form1::SetModeFrameEnabled(int mode, bool groupA, bool groupB) {
    modes_->SetModeFrameEnabled(mode, groupA, groupB);
}

void Form1::ActivateModeFrame(int mode, bool isMaster) {
    modes_->ActivateModeFrame(mode, isMaster);
}

void Form1::HighlightModeButton(int mode) {
    modes_->HighlightModeButton(mode);
}

void Form1::ClearModePage() {
    modes_->ClearModePage();
}

void Form1::ResetAddressingOptions() {
    modes_->ResetAddressingOptions(config.model);
}

int Form1::highlightedMode() const {
    return modes_->highlightedMode();
}

QPushButton* Form1::modeButton(int mode) const {
    return modes_->modeButton(mode);
}

// ---------------------------------------------------------------------------------
// Numeric fields

int Form1::fieldIndex() const {
    return fields_->fieldIndex();
}

const QString& Form1::fieldError(int field) const {
    return fields_->fieldError(field);
}


void Form1::EnforceMirrorCycle() {
    fields_->EnforceMirrorCycle();
}

void Form1::EnforceLowEnergyCycle() {
    fields_->EnforceLowEnergyCycle();
}

void Form1::UpdateSafetyOptions(bool disable) {
    fields_->UpdateSafetyOptions(disable);
}

QLineEdit* Form1::fieldBox(int field) const {
    return fields_->fieldBox(field);
}
