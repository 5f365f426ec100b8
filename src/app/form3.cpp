/*
 * Fills the about box with its version, Qt and licence lines, built from build-time macros and the
 * Qt library the program runs on, and closes it with accept on Command1.
 */
#include "form3.h"

#include "programinfo.h"
#include "ui_form3.h"

#include "ui/placement.h"

Form3::Form3(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Form3>()) {
    ui->setupUi(this);
    ui->aboutVersion->setText(versionLine());
    ui->aboutQt->setText(qtLine());
    ui->aboutLicence->setText(licenceLine());
    connect(ui->Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
}

Form3::~Form3() = default;

QString Form3::versionLine() {
    return Form3::tr("Version %1").arg(QStringLiteral(KNET7_VERSION));
}

QString Form3::qtLine() {
    const QString built = QStringLiteral(QT_VERSION_STR);
    const QString running = QString::fromLatin1(qVersion());
    // When the running Qt matches the one the program was built against, only one version is
    // shown; otherwise the running one comes first and the build one follows in brackets.
    if (built == running)
        return QStringLiteral("Qt %1").arg(running);
    return Form3::tr("Qt %1 (built with Qt %2)").arg(running, built);
}

QString Form3::licenceLine() {
    return Form3::tr("Licence: %1").arg(QStringLiteral(KNET7_LICENCE_TEXT));
}

void Form3::Command1_Click() {
    accept();
}

// The box centres itself on the screen it opens on.
void Form3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    knet7::CentreOnScreen(*this);
}
