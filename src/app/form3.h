#pragma once
// The about box: the program's name, its version, the Qt it was built with and runs on,
// and its licence. Centred on the screen; Command1 closes it. Modal, shown through the
// dialog seam.

#include <QDialog>

#include <memory>

namespace Ui {
class Form3;
}

class Form3 : public QDialog {
    Q_OBJECT

public:
    explicit Form3(QWidget* parent = nullptr);
    ~Form3() override;

    void Command1_Click();

    // The lines the box shows, as the program was built.
    static QString versionLine();
    static QString qtLine();
    static QString licenceLine();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::Form3> ui;
};
