#pragma once
// What the main window and its helpers share about controls: the one checked lookup of
// a control by objectName, and the small operations the form rules apply to controls.

#include <QAnyStringView>
#include <QMetaObject>
#include <QString>

class QAction;
class QLineEdit;
class QObject;
class QRadioButton;
class QWidget;

namespace knet7 {

// The child of `root` named `name` of the given kind. A name the window does not have
// (a form and its code out of step) stops the program with the name.
QObject* findControl(const QObject& root, QAnyStringView name, const QMetaObject& kind);

template <class T> T* control(const QObject& root, QAnyStringView name) {
    return static_cast<T*>(findControl(root, name, T::staticMetaObject));
}

// Selects or unselects an option button; unselecting leaves its group with none.
void setOption(QRadioButton* option, bool selected);
// The control's own enabled flag, whatever its frame says.
bool ownEnabled(const QWidget* w);
// Writes the text only when it differs, so a box's change rule runs for real changes.
void setTextIfChanged(QLineEdit* box, const QString& text);
// Checks or unchecks a menu item without running its click.
void setMenuCheck(QAction* item, bool checked);
void beep();

} // namespace knet7
