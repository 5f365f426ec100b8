#include "counterwrite.h"

#include "ui_counterwrite.h"

#include "ui/dialogs.h"
#include "ui/errorline.h"
#include "ui/placement.h"

#include <QEvent>

using namespace knet7;

CounterWrite::CounterWrite(CommPort& port, int comPortNumber, const QString& counterText,
                           ErrorLine& errorLine, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CounterWrite>()), transaction_(port),
      comPortNumber_(comPortNumber), errorLine_(errorLine), dialogs_(dialogs) {
    ui->setupUi(this);
    ui->Text1->setText(counterText.left(10));
    ui->Text1->installEventFilter(this);
    connect(ui->Command1, &QPushButton::clicked, this, &CounterWrite::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &CounterWrite::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &CounterWrite::Command3_Click);
    // The error line shows the write in progress, then its end in the tone of its result
    // (writeFinished).
    connect(&transaction_, &CounterWriteTransaction::finished, this, &CounterWrite::writeFinished);
}

CounterWrite::~CounterWrite() {
    transaction_.cancel();
}

bool CounterWrite::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->Text1) {
        if (event->type() == QEvent::FocusIn)
            Text1_GotFocus();
        else if (event->type() == QEvent::FocusOut)
            Text1_LostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

void CounterWrite::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    knet7::CentreOnScreen(*this);
}

void CounterWrite::Text1_GotFocus() {
    ui->Command1->setEnabled(!transaction_.isRunning());
}

void CounterWrite::Text1_LostFocus() {
    checkText();
}

// Wrong text: corrected in place, reported, the write blocked until Text1 has the focus
// again, and the focus back in Text1.
bool CounterWrite::checkText() {
    const CounterTextCheck c = CheckCounterText(ui->Text1->text());
    if (c.outcome == CounterTextCheck::Ok)
        return true;
    ui->Text1->setText(c.correctedText);
    errorLine_.setMessage1(c.message, MessageTone::Failure);
    ui->Command1->setEnabled(false);
    QMetaObject::invokeMethod(
        ui->Text1, [this] { ui->Text1->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
    return false;
}

void CounterWrite::Command1_Click() {
    if (transaction_.isRunning() || !checkText())
        return;
    const quint32 value = CheckCounterText(ui->Text1->text()).value;
    const Answer answer = dialogs_.messageBox(this, countertexts::ConfirmText,
                                              StyleYesNo | StyleCritical | StyleDefaultButton2,
                                              countertexts::ConfirmTitle);
    if (answer != Answer::Yes) {
        Command2_Click();
        return;
    }
    for (QPushButton* b : {ui->Command1, ui->Command2, ui->Command3})
        b->setEnabled(false);
    errorLine_.setMessage1(countertexts::Writing, MessageTone::Progress);
    Q_EMIT writingChanged(true);
    value_ = value;
    transaction_.start(comPortNumber_, value);
}

void CounterWrite::writeFinished(const CounterWriteResult& result) {
    Q_EMIT writingChanged(false);
    Q_EMIT writeEnded(value_, result);
    errorLine_.setMessage1(result.text, result.ok() ? MessageTone::Success : MessageTone::Failure);
    for (QPushButton* b : {ui->Command1, ui->Command2, ui->Command3})
        b->setEnabled(true);
    if (result.ok()) {
        written_ = true;
        accept();
    }
    // Otherwise the dialog stays open for another try; the text is on the error line.
}

void CounterWrite::Command2_Click() {
    transaction_.cancel();
    QDialog::reject();
}

void CounterWrite::Command3_Click() {
    ui->Text1->setText(QStringLiteral("0"));
    ui->Command1->setEnabled(true);
}

void CounterWrite::reject() {
    // Esc and the window's close button: as "Exit without write", but not in the middle
    // of the 100 ms answer wait.
    if (transaction_.isRunning())
        return;
    Command2_Click();
}
