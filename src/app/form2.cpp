/*
 * Lists the COM ports, each with the device the port map puts behind it, and lets the user confirm
 * one. Form_Load fills and preselects the list before the dialog runs. OK, Enter or a double click
 * stores the selected row's port in chosenPort_ and accepts. Cancel rejects. Either one empties
 * the list.
 */
#include "form2.h"

#include "ui_form2.h"

#include "link/portmap.h"
#include "ui/placement.h"

#include <QFontDatabase>

using namespace knet7;

Form2::Form2(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Form2>()) {
    ui->setupUi(this);
    // A fixed-pitch font lines the devices up beside "COM 1" .. "COM 16".
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(ui->List1->font().pointSizeF());
    ui->List1->setFont(font);
    connect(ui->SelComOk, &QPushButton::clicked, this, &Form2::SelComOk_Click);
    connect(ui->SelComCancel, &QPushButton::clicked, this, &Form2::SelComCancel_Click);
    // A double click or Enter on an entry confirms it, as OK does.
    connect(ui->List1, &QListWidget::itemActivated, this, &Form2::SelComOk_Click);
}

Form2::~Form2() = default;

void Form2::Form_Load(const PortMap& map, int comPortNumber) {
    ui->List1->clear();
    for (int n = kFirstComPort; n <= kLastComPort; ++n) {
        QString text = PortMap::ComLabel(n);
        const QString device = map.deviceLabel(n);
        // leftJustified(8) pads the label to eight characters, so "COM 1" gets three spaces and
        // "COM 16" two, and every device name starts in the same column.
        if (!device.isEmpty())
            text = text.leftJustified(8) + QStringLiteral(" ") + device;
        ui->List1->addItem(text);
    }
    // Row r holds COM r+1, as SelComOk_Click assumes: port 3 selects row 2, and a number out of
    // range leaves no row selected.
    if (comPortNumber >= kFirstComPort && comPortNumber <= kLastComPort)
        ui->List1->setCurrentRow(comPortNumber - 1);
    else
        ui->List1->setCurrentRow(-1);
}

void Form2::SelComOk_Click() {
    const int row = ui->List1->currentRow();
    if (row < 0)
        return; // nothing chosen yet
    chosenPort_ = row + 1;
    ui->List1->clear();
    accept();
}

void Form2::SelComCancel_Click() {
    ui->List1->clear();
    reject();
}

void Form2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    knet7::CentreOnScreen(*this);
}
