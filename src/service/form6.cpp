/*
 * Runs the service panel dialog, which owns its own MappedCommPort and a ServiceSession working on
 * it. Button clicks and the Enter and Space keys are passed to session methods; a false return
 * from an operation means another one still waits, and the panel beeps. Every displayChanged
 * signal redraws the widgets from the session's ServiceDisplay, and session messages go to the
 * shared ErrorLine. Both done() and the destructor close the session's connection, so the port is
 * never left open after the panel goes.
 */
#include "form6.h"

#include "ui_form6.h"

#include "link/mappedcommport.h"
#include "ui/errorline.h"
#include "ui/placement.h"

#include <QApplication>
#include <QKeyEvent>

using namespace knet7;

// Members are built in declaration order. port_ is declared before session_, so session_ receives
// a port that already exists; swapping the two declarations would make it dereference an empty
// pointer.
Form6::Form6(const PortMap& map, int comPortNumber, ErrorLine& errorLine, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Form6>()),
      port_(std::make_unique<MappedCommPort>(map)),
      session_(std::make_unique<ServiceSession>(*port_)), errorLine_(errorLine),
      comPortNumber_(comPortNumber) {
    ui->setupUi(this);
    // The check boxes show results; they are not for clicking.
    for (QCheckBox* box : {ui->CheckIn1, ui->CheckIn2, ui->CheckIn3, ui->CheckIn4, ui->CheckOut1,
                           ui->CheckOut2, ui->CheckEeprom})
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
    wireControls();
    // Every key reaches the window before its controls.
    installEventFilter(this);
    // Only children that exist at this point get the filter; a widget added later would keep its
    // keys.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // OperationsArea is also watched for its Resize events, so the cover can follow its size.
    ui->OperationsArea->installEventFilter(this);
    // The countdown and the keys' line come and go without moving the panel's controls.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->DiagWait, ui->DiagKeys}) {
        // Keeping the size of hidden widgets means showing or hiding the countdown or the keys'
        // line never reflows the layout.
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    ui->DiagKeys->setStyleSheet(ErrorLine::styleSheet(MessageTone::Information));
    // The low level is selected; with the port closed its letter goes nowhere.
    ui->PLow->setChecked(true);
    // levelShown_ starts at PLow, so a refused first click on Mid or High still has an option to
    // fall back to.
    levelShown_ = ui->PLow;
    render();
}

Form6::~Form6() {
    // Runs before the members go; session_ is destroyed before port_, so the port is closed while
    // both still exist.
    session_->closeConnection();
}

CommPort& Form6::commPort() {
    return *port_;
}

QLabel* Form6::valueLabel(int i) const {
    QLabel* labels[] = {ui->Label5_0, ui->Label5_1, ui->Label5_2,  ui->Label5_3,
                        ui->Label5_4, ui->Label5_5, ui->Label5_6,  ui->Label5_7,
                        ui->Label5_8, ui->Label5_9, ui->Label5_10, ui->Label5_11};
    // Any index outside 0..11 gives nullptr. render() loops up to ServiceDisplay::kValueLabels,
    // which is 12, so it always gets a label.
    return i >= 0 && i < 12 ? labels[i] : nullptr;
}

void Form6::wireControls() {
    connect(ui->OpenComm, &QPushButton::clicked, this, &Form6::OpenComm_Click);
    connect(ui->CloseComm, &QPushButton::clicked, this, &Form6::CloseComm_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &Form6::Command3_Click);
    // Each operation button passes the session's answer straight to refused(), which beeps only
    // when the session was busy.
    connect(ui->StartPowerSet, &QPushButton::clicked, this,
            [this] { refused(session_->startPowerSetting()); });
    connect(ui->PowerStore, &QPushButton::clicked, this,
            [this] { refused(session_->storePowerLevels()); });
    // The WriteLBT button starts the LBT threshold reading.
    connect(ui->WriteLBT, &QPushButton::clicked, this,
            [this] { refused(session_->readLbtThreshold()); });
    connect(ui->RadioIOTest, &QPushButton::clicked, this,
            [this] { refused(session_->checkRadioIO()); });
    connect(ui->StartAutoDiag, &QPushButton::clicked, this,
            [this] { refused(session_->startAutoDiagnostic()); });
    const std::pair<QAbstractButton*, PowerKey> keys[] = {{ui->PLow, PowerKey::Low},
                                                          {ui->PMid, PowerKey::Mid},
                                                          {ui->PHigh, PowerKey::High},
                                                          {ui->PDown, PowerKey::Down},
                                                          {ui->PUp, PowerKey::Up}};
    for (const auto& [button, key] : keys) {
        connect(button, &QAbstractButton::clicked, this, [this, button = button, key = key] {
            // With the port closed, a level click is dropped without a beep, and levelShown_ keeps
            // its value.
            if (!session_->isOpen())
                return;
            const bool sent = session_->sendPowerKey(key);
            refused(sent);
            // Up and Down move the level step by step and are not among the three options, so they
            // never change levelShown_.
            if (button == ui->PUp || button == ui->PDown)
                return;
            // The option shows the level whose letter went out: a refused click puts the
            // previous one back.
            if (sent)
                levelShown_ = button;
            else if (levelShown_)
                levelShown_->setChecked(true);
        });
    }
    // render() redraws the whole display on each change; the session decides when this happens.
    connect(session_.get(), &ServiceSession::displayChanged, this, &Form6::render);
    connect(session_.get(), &ServiceSession::message, this,
            [this](const QString& text, MessageTone tone) { errorLine_.setMessage1(text, tone); });
    connect(session_.get(), &ServiceSession::beep, this, [] { QApplication::beep(); });
}

void Form6::refused(bool accepted) {
    // Another operation still waits for its answer.
    if (!accepted)
        QApplication::beep();
}

void Form6::OpenComm_Click() {
    session_->openConnection(comPortNumber_);
}

void Form6::CloseComm_Click() {
    session_->closeConnection();
}

void Form6::Command3_Click() {
    accept();
}

// accept(), reject() and closing the window all end here, so every way of closing the panel also
// closes its port.
void Form6::done(int result) {
    session_->closeConnection();
    QDialog::done(result);
}

void Form6::paint(QWidget* w, Shade shade) {
    // Normal clears the style sheet, and the widget falls back to its own colour; each of the
    // other shades sets a fixed background.
    switch (shade) {
    case Shade::Normal:
        w->setStyleSheet(QString());
        break;
    case Shade::White:
        w->setStyleSheet(QStringLiteral("background-color: #ffffff;"));
        break;
    case Shade::Green:
        w->setStyleSheet(QStringLiteral("background-color: #00ff00;"));
        break;
    case Shade::Red:
        w->setStyleSheet(QStringLiteral("background-color: #ff0000;"));
        break;
    }
}

void Form6::showMark(QCheckBox* box, const CheckMark& mark) {
    box->setChecked(mark.ticked);
    paint(box, mark.shade);
}

void Form6::render() {
    // Every field of the display is copied on each call. This also runs once in the constructor,
    // so the panel starts in the session's initial state.
    const ServiceDisplay& d = session_->display();
    ui->FrCover->setVisible(d.FrCoverShown);
    ui->RadioIOTest->setEnabled(d.RadioIOTestEnabled);
    paint(ui->RadioIOTest, d.RadioIOTestShade);
    ui->StartAutoDiag->setEnabled(d.StartAutoDiagEnabled);
    ui->Label1->setText(d.Label1);
    ui->Label2->setText(d.Label2);
    paint(ui->Label2, d.Label2Shade);
    ui->Label13->setText(d.Label13);
    ui->PowerValues->setText(d.PowerValues);
    for (int i = 0; i < ServiceDisplay::kValueLabels; ++i) {
        valueLabel(i)->setText(d.Label5[i].text);
        paint(valueLabel(i), d.Label5[i].shade);
    }
    QCheckBox* inputs[] = {ui->CheckIn1, ui->CheckIn2, ui->CheckIn3, ui->CheckIn4};
    for (int k = 0; k < 4; ++k)
        showMark(inputs[k], d.CheckIn[k]);
    showMark(ui->CheckOut1, d.CheckOut[0]);
    showMark(ui->CheckOut2, d.CheckOut[1]);
    showMark(ui->CheckEeprom, d.CheckEeprom);
    // A WaitTotalMs of 0 hides the countdown, and its range and text are then left as they were.
    ui->DiagWait->setVisible(d.WaitTotalMs > 0);
    if (d.WaitTotalMs > 0) {
        ui->DiagWait->setRange(0, d.WaitTotalMs);
        // The value is clamped into the range. For example, a total of 5000 and 2300 left sets the
        // bar to 2300, labelled "3 s".
        ui->DiagWait->setValue(qBound(0, d.WaitRemainingMs, d.WaitTotalMs));
        ui->DiagWait->setFormat(servicetexts::ConfigurationModeCountdown(d.WaitRemainingMs));
    }
    ui->DiagKeys->setText(d.DiagKeys);
    // The keys' line is visible only while the session puts text in it; its space stays reserved
    // when it is hidden.
    ui->DiagKeys->setVisible(!d.DiagKeys.isEmpty());
}

void Form6::placeCover() {
    // The cover takes the rectangle of OperationsArea and is raised above its siblings. It is
    // placed again after each show and after each resize of that area.
    ui->FrCover->setGeometry(ui->OperationsArea->rect());
    ui->FrCover->raise();
}

void Form6::showEvent(QShowEvent* event) {
    knet7::CentreOnScreen(*this);
    QDialog::showEvent(event);
    placeCover();
}

bool Form6::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->OperationsArea && event->type() == QEvent::Resize)
        placeCover();
    // All other event types, including the resizes already handled above, go on to the normal
    // handling.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const int code = key->key();
    const bool enter = code == Qt::Key_Return || code == Qt::Key_Enter;
    const bool space = code == Qt::Key_Space;
    // Keys that type a character, Enter and Escape are the panel's; the others (Tab,
    // arrows, modifiers) move the focus as usual.
    const bool taken = enter || space || code == Qt::Key_Escape || code == Qt::Key_Backspace ||
                       (!key->text().isEmpty() && key->text().at(0).isPrint());
    if (!taken)
        return QDialog::eventFilter(watched, event);
    // ShortcutOverride comes before the KeyPress. Accepting it keeps a shortcut or default button
    // from taking the key, and the KeyPress still arrives here.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept(); // no shortcut takes these keys from the panel
        return true;
    }
    // Auto-repeat presses are ignored, so holding Enter or Space acts only once. Every other taken
    // key is swallowed without effect.
    if (!key->isAutoRepeat()) {
        if (enter)
            session_->enterKey();
        else if (space)
            session_->spaceKey();
    }
    return true;
}
