#pragma once
// Erase multiple Nodes: lists the used entries of the routing table as "Node Address N"
// and erases the selected ones at once; the rest stay packed from index 0 in their
// order. Opened from the route editor's RT_EraseMany.

#include "model/routingtable.h"

#include <QDialog>
#include <QList>

#include <memory>

namespace Ui {
class Mult_Erase;
}

class Mult_Erase : public QDialog {
    Q_OBJECT

public:
    explicit Mult_Erase(knet7::RoutingTable& table, QWidget* parent = nullptr);
    ~Mult_Erase() override;

    // Entries erased by EM_Erase; 0 until then. The window's result is Accepted when
    // it erased something (a change of the routing table), Rejected otherwise.
    int erasedCount() const { return erased_; }

    void EM_Erase_Click();
    void EM_Exit_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();

    std::unique_ptr<Ui::Mult_Erase> ui;
    knet7::RoutingTable& table_;
    QList<int> rows_; // node address of each line of EM_List
    int erased_ = 0;
};
