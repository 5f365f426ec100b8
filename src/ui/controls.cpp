#include "ui/controls.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>

namespace knet7 {

QObject* findControl(const QObject& root, QAnyStringView name, const QMetaObject& kind) {
    const QString wanted = name.toString();
    QObject* found = root.objectName() == wanted ? const_cast<QObject*>(&root)
                                                 : root.findChild<QObject*>(wanted);
    if (!found || !kind.cast(found))
        qFatal("The window has no %s named %s", kind.className(), qPrintable(wanted));
    return found;
}

void setOption(QRadioButton* option, bool selected) {
    if (option->isChecked() == selected)
        return;
    if (selected || !option->autoExclusive()) {
        option->setChecked(selected);
        return;
    }
    // An auto-exclusive button cannot be unchecked while it is the checked one.
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

bool ownEnabled(const QWidget* w) {
    return !w->testAttribute(Qt::WA_ForceDisabled);
}

void setTextIfChanged(QLineEdit* box, const QString& text) {
    if (box->text() != text)
        box->setText(text);
}

void setMenuCheck(QAction* item, bool checked) {
    item->setChecked(checked);
}

void beep() {
    QApplication::beep();
}

} // namespace knet7
