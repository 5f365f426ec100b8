#pragma once

// ExitAfterFirstPaint: ends the program once its first window has been painted, when the
// environment variable KNET7_EXIT_AFTER_FIRST_PAINT is set. The start-up benchmark
// (bench/bench_startup) starts the configurator with it and times the whole run, which
// then is the time from exec to the first picture on the screen: the program leaves at
// once, without taking its windows down.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace knet7 {

class ExitAfterFirstPaint : public QObject {
public:
    // Watches `window` when the environment asks for it; does nothing otherwise.
    static void install(QWidget* window) {
        if (qEnvironmentVariableIsSet("KNET7_EXIT_AFTER_FIRST_PAINT"))
            window->installEventFilter(new ExitAfterFirstPaint(window));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            // The painting ends first; then the program leaves.
            QTimer::singleShot(0, qApp, [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    explicit ExitAfterFirstPaint(QObject* parent) : QObject(parent) {}
    bool done_ = false;
};

} // namespace knet7
