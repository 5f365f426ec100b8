#pragma once
// A main window for GUI tests: offscreen, shown and active so focus events flow, with
// scripted dialogs, and the configuration, channel plan and link session a program
// would own. Controls are found by objectName.

#include "form1.h"
#include "scripteddialogs.h"

#include "link/linksession.h"
#include "ui/controls.h"
#include "ui/errorline.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

#include <memory>

struct FormFixture {
    knet7::ScriptedDialogs dialogs;
    knet7::Configuration config;
    knet7::ChannelPlan plan;
    knet7::PortMap map;
    std::unique_ptr<knet7::LinkSession> session;
    std::unique_ptr<Form1> form;

    // `portMap` says what COM 1..16 reach (nothing by default); `durations` may shorten
    // the link's waits; `history` records the window's operations (none by default);
    // `settings` keep what the window remembers (nothing by default).
    explicit FormFixture(const knet7::PortMap& portMap = {},
                         const knet7::LinkSession::Durations& durations = {},
                         knet7::HistoryRecorder* history = nullptr, QSettings* settings = nullptr)
        : map(portMap), session(std::make_unique<knet7::LinkSession>(map)) {
        session->setDurations(durations);
        Form1::Options options;
        options.dialogs = &dialogs;
        options.history = history;
        options.settings = settings;
        form = std::make_unique<Form1>(config, plan, *session, options);
        // The designed size: the offscreen screen is smaller than any a technician has,
        // and the window would fit itself to it, its pages scrolling.
        form->resize(1100, 700);
        form->show();
        QApplication::setActiveWindow(form.get());
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("FormFixture: the window did not become active");
    }

    template <class T = QWidget> T* child(const char* name) const {
        return knet7::control<T>(*form, name);
    }

    QLineEdit* box(const char* name) const { return child<QLineEdit>(name); }

    // Shows the page of SSTab1 that holds `w`, where the pointer can reach it.
    void showPageOf(QWidget* w) const {
        auto* tabs = child<QTabWidget>("SSTab1");
        for (QWidget* p = w; p; p = p->parentWidget()) {
            if (tabs->indexOf(p) >= 0) {
                tabs->setCurrentIndex(tabs->indexOf(p));
                break;
            }
        }
        QApplication::processEvents();
        // A page scrolls in a window smaller than it (the offscreen screen is small):
        // the control is scrolled into view.
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(p)) {
                scroll->ensureWidgetVisible(w, 0, 0);
                QApplication::processEvents();
                break;
            }
        }
    }

    // Gives the focus to `w` as a click or Tab would, and lets queued work run.
    static void focus(QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    // Types `text` into the box over its whole content, then moves the focus to
    // `next` (another field or button), which runs the box's focus-loss logic.
    static void typeAndLeave(QLineEdit* box, const QString& text, QWidget* next) {
        focus(box);
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
        focus(next);
    }
};
