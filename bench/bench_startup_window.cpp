// The yardstick of bench_startup: the smallest Qt Widgets program with a window (a main
// window with a menu bar and a label), ended after its first paint like the configurator.

#include "ui/firstpaint.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.setCentralWidget(new QLabel(QStringLiteral("Radiomodem Configurator")));
    window.resize(800, 600);
    knet7::ExitAfterFirstPaint::install(&window);
    window.show();
    return app.exec();
}
