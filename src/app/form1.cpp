// The main window: construction, start-up, control helpers, tabs, the model menu and
// the routing of widget events to the handlers of the other form1_*.cpp files.

#include "form1.h"

#include "ui_form1.h"

#include "model/defaults.h"
#include "model/textnumbers.h"
#include "modes/fields.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

using namespace knet7;

Form1::Form1(QWidget* parent) : Form1(Options{}, parent) {}

Form1::Form1(const Options& options, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::Form1>()) {
    ui->setupUi(this);
    if (options.dialogs) {
        dialogs_ = options.dialogs;
    } else {
        ownDialogs_ = std::make_unique<WidgetDialogs>();
        dialogs_ = ownDialogs_.get();
    }
    errorLine_ = new ErrorLine(ui->ErrMsg1, ui->ErrMsg2, ui->ErrMsg3, ui->SSTab1, this);
    setUpLink(options);
    wireControls();
    startUp();
}

Form1::~Form1() = default;

// ---------------------------------------------------------------------------------
// Control helpers

QCheckBox* Form1::chBox(int i) const {
    QCheckBox* boxes[] = {ui->P2_Ch_0, ui->P2_Ch_1, ui->P2_Ch_2};
    return boxes[i];
}

QLineEdit* Form1::rxBox(int i) const {
    QLineEdit* boxes[] = {ui->RXFreqInput_0, ui->RXFreqInput_1, ui->RXFreqInput_2};
    return boxes[i];
}

QLineEdit* Form1::txBox(int i) const {
    QLineEdit* boxes[] = {ui->TXFreqInput_0, ui->TXFreqInput_1, ui->TXFreqInput_2};
    return boxes[i];
}

QPushButton* Form1::modeButton(int mode) const {
    QPushButton* buttons[] = {ui->P1_Mirror, ui->P1_LowEn, ui->P1_ModStand, ui->P1_Radiomodem};
    return mode >= 0 && mode < 4 ? buttons[mode] : nullptr;
}

QLineEdit* Form1::fieldBox(int field) const {
    const FieldSpec* spec = FieldByIndex(field);
    if (!spec)
        return nullptr;
    return findChild<QLineEdit*>(QString::fromLatin1(spec->ObjectName));
}

void Form1::setOption(QRadioButton* option, bool selected) {
    if (option->isChecked() == selected)
        return;
    if (selected || !option->autoExclusive()) {
        option->setChecked(selected);
        return;
    }
    // An auto-exclusive button cannot be unchecked while it is the checked one.
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

bool Form1::ownEnabled(const QWidget* w) {
    return !w->testAttribute(Qt::WA_ForceDisabled);
}

void Form1::setMenuCheck(QAction* item, bool checked) {
    item->setChecked(checked);
}

void Form1::beep() {
    QApplication::beep();
}

void Form1::onMenuClick(QAction* item, std::function<void()> handler) {
    connect(item, &QAction::triggered, this, [item, handler](bool) {
        // The toolkit has already toggled a checkable item; undo that, the handler
        // decides about the check mark itself.
        if (item->isCheckable())
            item->setChecked(!item->isChecked());
        handler();
    });
}

void Form1::setLinkTestAvailable(bool available) {
    ui->SSTab1->setTabEnabled(2, available);
}

// ---------------------------------------------------------------------------------
// Wiring

void Form1::wireControls() {
    // Menus.
    onMenuClick(ui->open, [this] { open_Click(); });
    onMenuClick(ui->save, [this] { save_Click(); });
    onMenuClick(ui->saveas, [this] { saveas_Click(); });
    onMenuClick(ui->exit, [this] { RequestExit(); });
    onMenuClick(ui->lumet, [this] { lumet_Click(); });
    onMenuClick(ui->nolumet, [this] { nolumet_Click(); });
    onMenuClick(ui->configport, [this] { configport_Click(); });
    QAction* spacings[] = {ui->khz12_5, ui->khz25, ui->khz50};
    for (int s = 0; s < 3; ++s)
        onMenuClick(spacings[s], [this, s] { SpacingItem_Click(s); });
    QAction* bands[] = {ui->banda_uno,    ui->banda_due, ui->banda_tre,  ui->banda_quattro,
                        ui->banda_cinque, ui->banda_sei, ui->banda_sette};
    for (int b = 0; b < 7; ++b)
        onMenuClick(bands[b], [this, b] { BandItem_Click(b + 1); });

    // Command buttons; the page-2 twins call the page-1 handlers.
    connect(ui->TurnOnOff, &QPushButton::clicked, this, &Form1::TurnOnOff_Click);
    connect(ui->TurnOnOff2, &QPushButton::clicked, this, &Form1::TurnOnOff_Click);
    connect(ui->ReadData, &QPushButton::clicked, this, &Form1::ReadData_Click);
    connect(ui->ReadData2, &QPushButton::clicked, this, &Form1::ReadData_Click);
    connect(ui->WriteData, &QPushButton::clicked, this, &Form1::WriteData_Click);
    connect(ui->WriteData2, &QPushButton::clicked, this, &Form1::WriteData_Click);
    connect(ui->LoadDef, &QPushButton::clicked, this, &Form1::LoadDef_Click);
    connect(ui->LoadDef2, &QPushButton::clicked, this, &Form1::LoadDef_Click);
    connect(ui->Uscita, &QPushButton::clicked, this, &Form1::RequestExit);
    connect(ui->Uscita2, &QPushButton::clicked, this, &Form1::RequestExit);
    connect(ui->NextPage, &QPushButton::clicked, this, &Form1::NextPage_Click);
    connect(ui->SSTab1, &QTabWidget::currentChanged, this, &Form1::SSTab1_Click);

    // Mode buttons, roles and help.
    for (int m = 0; m < 4; ++m)
        connect(modeButton(m), &QPushButton::clicked, this, [this, m] { ModeButton_Click(m); });
    QRadioButton* masters[] = {ui->P1_Master1, ui->P1_Master2, ui->P1_Master3, ui->P1_Master4};
    QRadioButton* slaves[] = {ui->P1_Slave1, ui->P1_Slave2, ui->P1_Slave3, ui->P1_Slave4};
    QPushButton* helps[] = {ui->P1_MirrorHelp, ui->P1_LowEnHelp, ui->P1_ModStandHelp,
                            ui->P1_RadiomodemHelp};
    for (int m = 0; m < 4; ++m) {
        connect(masters[m], &QRadioButton::toggled, this, [this, m](bool on) {
            if (on)
                Master_Click(m);
        });
        connect(slaves[m], &QRadioButton::toggled, this, [this, m](bool on) {
            if (on)
                Slave_Click(m);
        });
        connect(helps[m], &QPushButton::clicked, this, [this, m] { Help_Click(m); });
    }

    // Channels: a programmatic check or uncheck runs the same logic as a click.
    for (int k = 0; k < 3; ++k) {
        connect(chBox(k), &QCheckBox::toggled, this, [this, k](bool) { P2_Ch_Click(k); });
        connect(rxBox(k), &QLineEdit::textChanged, this, [this, k] { frequencyChanged(k); });
    }
    connect(ui->P2_FLink, &QCheckBox::toggled, this, &Form1::P2_FLink_Click);
    connect(ui->P2_LBT, &QCheckBox::toggled, this, &Form1::P2_LBT_Click);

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

    // Focus, keys and mouse hints of the entry fields.
    for (const FieldSpec& spec : kFieldTable) {
        if (QLineEdit* box = findChild<QLineEdit*>(QString::fromLatin1(spec.ObjectName))) {
            box->installEventFilter(this);
            box->setMouseTracking(true);
        }
    }
    for (int k = 0; k < 3; ++k) {
        chBox(k)->installEventFilter(this);
        chBox(k)->setMouseTracking(true);
    }
    ui->P2_FLink->installEventFilter(this);
    ui->P2_FLink->setMouseTracking(true);

    wireFieldRules();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return QMainWindow::eventFilter(watched, event);

    // Hints of the channel boxes and the link box.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        for (int k = 0; k < 3; ++k) {
            if (w == chBox(k)) {
                ui->Info2->setText(channelHint(k));
                return false;
            }
        }
        if (w == ui->P2_FLink) {
            ui->Info2->setText(linkHint());
            return false;
        }
    }

    const FieldSpec* spec = FieldByName(w->objectName());
    if (!spec)
        return QMainWindow::eventFilter(watched, event);
    const int field = spec->Index;
    const bool frequency = spec->Kind == FieldKind::Frequency;
    const int channel = frequency ? (field - 22) % 3 : 0;
    const int which = frequency ? (field < 25 ? 1 : 2) : 0;

    switch (event->type()) {
    case QEvent::FocusIn:
        if (frequency)
            frequencyGotFocus(channel, which);
        else
            fieldGotFocus(field);
        break;
    case QEvent::FocusOut: {
        // Leaving the window or opening a menu is not leaving the field.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        if (frequency)
            frequencyLostFocus(channel, which);
        else
            fieldLostFocus(field);
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter is swallowed; in the target address it opens the route editor for
            // a node address 1..255.
            if (w == ui->P2_TargetAddr) {
                const qint64 node = NumericValue(ui->P2_TargetAddr->text());
                if (node > 0 && node <= 255)
                    Q_EMIT routeEditorRequested();
            }
            return true;
        }
        if (frequency && (key->key() == Qt::Key_F5 || key->key() == Qt::Key_F6)) {
            frequencyKeyDown(channel, which, key->key());
            return true;
        }
        break;
    }
    case QEvent::KeyRelease:
        if (!frequency)
            fieldKeyUp(field);
        break;
    case QEvent::MouseButtonDblClick:
        if (w == ui->P2_TargetAddr)
            Q_EMIT routeEditorRequested();
        break;
    case QEvent::MouseMove:
    case QEvent::Enter:
        if (frequency)
            ui->Info2->setText(frequencyHint(channel, which));
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------
// Start-up

void Form1::startUp() {
    // The error line starts empty and hidden (ErrorLine's constructor); no file yet.
    ui->save->setEnabled(false);
    FieldIndex = 1;
    for (QString& e : FieldErrors)
        e.clear();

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

    config.comPortNumber = 1;
    ui->TurnOnOff->setText(QStringLiteral("Turn ON"));
    ui->TurnOnOff2->setText(QStringLiteral("Turn ON"));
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
    for (int m = 0; m < 4; ++m)
        SetModeFrameEnabled(m, false, false);

    config.routingTable.Clear();
    InitModel(config.model);
    GatherFields();
    PackParamBlock(config.model, config.paramBlock);
    config.TakeReference();

    setLinkTestAvailable(false);
    ui->SSTab1->setCurrentIndex(0);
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

void Form1::closeEvent(QCloseEvent* event) {
    if (!closingFromExit_)
        closeRequested();
    event->accept();
}
