#include "mult_erase.h"

#include "ui_mult_erase.h"

#include "routing/routeoperations.h"
#include "ui/placement.h"

using namespace knet7;

namespace {
// 3900 twips right of the main window's left edge, at its top.
constexpr int kRightTwips = 3900;
constexpr int kDownTwips = 0;
} // namespace

Mult_Erase::Mult_Erase(RoutingTable& table, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Mult_Erase>()), table_(table) {
    ui->setupUi(this);
    connect(ui->EM_Erase, &QPushButton::clicked, this, &Mult_Erase::EM_Erase_Click);
    connect(ui->EM_Exit, &QPushButton::clicked, this, &Mult_Erase::EM_Exit_Click);
    Form_Load();
}

Mult_Erase::~Mult_Erase() = default;

void Mult_Erase::Form_Load() {
    ui->EM_List->clear();
    // Every used entry, in index order: a table taken from a file with a gap shows
    // the entries behind the gap too, as the listing does.
    rows_ = UsedNodes(table_);
    for (int node : rows_)
        ui->EM_List->addItem(tr("Node Address %1").arg(node));
}

void Mult_Erase::EM_Erase_Click() {
    QList<int> selection;
    for (int row = 0; row < ui->EM_List->count(); ++row)
        if (ui->EM_List->item(row)->isSelected())
            selection << rows_.value(row);
    erased_ = EraseRoutes(table_, selection);
    done(erased_ > 0 ? Accepted : Rejected);
}

void Mult_Erase::EM_Exit_Click() {
    reject();
}

void Mult_Erase::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    PlaceFromMainWindow(*this, kRightTwips, kDownTwips);
}
