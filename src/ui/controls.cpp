#include "ui/controls.h"

#include <QAction>
#include <QHash>
#include <QPointer>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>

namespace knet7 {

namespace {

// The named children of a window, by name, gathered at the first look-up: a window of
// some 500 controls answers each later look-up at once instead of searching its tree.
// A control added later, renamed, gone or taken out of the window (a part rebuilt, its
// old widgets only waiting to be deleted) is looked for in the tree again.
class ControlIndex : public QObject {
public:
    static ControlIndex& of(const QObject& root) {
        static QHash<const QObject*, ControlIndex*> indexes;
        ControlIndex*& index = indexes[&root];
        if (!index) {
            index = new ControlIndex;
            for (QObject* child : root.findChildren<QObject*>())
                if (!child->objectName().isEmpty() && !index->byName_.contains(child->objectName()))
                    index->byName_.insert(child->objectName(), child);
            QObject::connect(&root, &QObject::destroyed, index, [index, root = &root] {
                indexes.remove(root);
                index->deleteLater();
            });
        }
        return *index;
    }
    QObject* find(const QObject& root, const QString& name) {
        QPointer<QObject>& known = byName_[name];
        if (!known || known->objectName() != name || !within(*known, root))
            known = root.findChild<QObject*>(name);
        return known;
    }
    static bool within(const QObject& child, const QObject& root) {
        for (const QObject* p = child.parent(); p; p = p->parent())
            if (p == &root)
                return true;
        return false;
    }

private:
    QHash<QString, QPointer<QObject>> byName_;
};

} // namespace

QObject* findControl(const QObject& root, QAnyStringView name, const QMetaObject& kind) {
    const QString wanted = name.toString();
    QObject* found = root.objectName() == wanted ? const_cast<QObject*>(&root)
                                                 : ControlIndex::of(root).find(root, wanted);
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
