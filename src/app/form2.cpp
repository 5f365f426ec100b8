#include "form2.h"

#include "ui_form2.h"

Form2::Form2(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Form2>()) {
    ui->setupUi(this);
}

Form2::~Form2() = default;
