#pragma once
// A main window for GUI tests: offscreen, shown and active so focus events flow, with
// scripted dialogs. Controls are found by objectName.

#include "dialogs.h"
#include "form1.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <memory>

struct FormFixture {
    knet7::ScriptedDialogs dialogs;
    std::unique_ptr<Form1> form;

    // `options` may carry a port map and short link durations; the dialogs are the
    // fixture's own.
    explicit FormFixture(Form1::Options options = {}) {
        options.dialogs = &dialogs;
        form = std::make_unique<Form1>(options);
        form->show();
        QApplication::setActiveWindow(form.get());
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("FormFixture: the window did not become active");
    }

    template <class T = QWidget> T* child(const char* name) const {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("FormFixture: no control named %s", name);
        return w;
    }

    QLineEdit* box(const char* name) const { return child<QLineEdit>(name); }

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
