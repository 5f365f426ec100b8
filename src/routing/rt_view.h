#pragma once
// The routing-table listing: every used entry of the routing table as one fixed-width
// line under a column header, read-only. Esc, Enter or Space closes it.

#include "model/routingtable.h"

#include <QDialog>

#include <memory>

namespace Ui {
class RT_View;
}

namespace knet7 {
class Dialogs;
}

class RT_View : public QDialog {
    Q_OBJECT

public:
    explicit RT_View(const knet7::RoutingTable& table, QWidget* parent = nullptr);
    ~RT_View() override;

    // P2_RouTabRead: `targetAddr` (P2_TargetAddr) takes the focus if it is enabled, the
    // listing is shown modally over `parent`, and `targetAddr` takes the focus again
    // when it closes.
    static void ShowListing(knet7::Dialogs& dialogs, const knet7::RoutingTable& table,
                            QWidget* targetAddr, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::RT_View> ui;
};
