#pragma once

#include <memory>
#include <QMainWindow>

namespace Ui {
class Form1;
}

// The main window: the three-page form on which the technician edits the radio modem's
// configuration, with the File, Options and Help menus.
class Form1 : public QMainWindow {
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

private:
    std::unique_ptr<Ui::Form1> ui;
};
