#include "history/historyoptions.h"

#include "ui_historyoptions.h"

#include "history/historylocation.h"

#include <QPushButton>

using namespace knet7;

HistoryOptions::HistoryOptions(const Values& values, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::HistoryOptions>()) {
    ui->setupUi(this);
    const bool off = values.store.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0;
    ui->historyStore->setText(off ? QString() : values.store);
    ui->historyStore->setPlaceholderText(DefaultHistoryPath());
    ui->historyOff->setChecked(off);
    ui->historyStore->setEnabled(!off);
    ui->historyKeepKeys->setChecked(values.keepKeys);
    connect(ui->historyOff, &QCheckBox::toggled, ui->historyStore,
            [this](bool on) { ui->historyStore->setEnabled(!on); });
    const QString environment = qEnvironmentVariable(kHistoryEnvironment);
    if (!environment.isEmpty()) {
        // The environment's store goes first; its text is not shown (it names the store,
        // and nothing else is in it, but it is not this window's to edit).
        ui->historyEnvironmentNote->setText(
            tr("%1 is set for this program: it names the store, and the store chosen here "
               "is used only without it.")
                .arg(QString::fromLatin1(kHistoryEnvironment)));
    }
    connect(ui->historyButtons, &QDialogButtonBox::accepted, this, &HistoryOptions::accept);
    connect(ui->historyButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

HistoryOptions::~HistoryOptions() = default;

HistoryOptions::Values HistoryOptions::values() const {
    Values v;
    v.store =
        ui->historyOff->isChecked() ? QStringLiteral("off") : ui->historyStore->text().trimmed();
    v.keepKeys = ui->historyKeepKeys->isChecked();
    return v;
}

void HistoryOptions::accept() {
    const HistoryLocationChoice choice = ParseHistoryLocation(values().store);
    if (!choice.location) {
        ui->historyProblem->setText(choice.error);
        // The password does not stay in the box.
        if (choice.holdsPassword)
            ui->historyStore->clear();
        ui->historyStore->setFocus();
        return;
    }
    QDialog::accept();
}
