// Every control the core's tables name (fields, mode frames and their groups, the page's
// emptied controls, the second-page groups, the status line) exists in the main window
// under that name, once: the tables and the form cannot drift apart.

#include "form1.h"

#include "link/linksession.h"
#include "modes/fields.h"
#include "modes/modetables.h"
#include "modes/statushints.h"

#include <QtTest>
#include <QtWidgets>

using namespace knet7;

class TestObjectNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Names go into a set, so a name used by several tables becomes one row. Null entries are
    // skipped, and the sorted list gives the rows a fixed order that the set's iteration order
    // does not.
    void everyNameIsOnTheForm_data() {
        QTest::addColumn<QString>("name");
        QSet<QString> names;
        auto add = [&](const char* name) {
            if (name)
                names.insert(QString::fromLatin1(name));
        };
        auto addAll = [&](ControlNames list) {
            for (const char* name : list)
                add(name);
        };
        for (const FieldSpec& spec : kFieldTable)
            add(spec.ObjectName);
        for (const ModeFrame& f : kModeFrames) {
            // Some of a frame's controls may be null; add skips those.
            for (const char* name : {f.Button, f.Frame, f.MasterOption, f.SlaveOption, f.RoleFrame,
                                     f.AnalogOn, f.AnalogOff, f.HelpButton})
                add(name);
            addAll(f.GroupA);
            addAll(f.GroupB);
            addAll(f.SlaveEmptiedTexts);
            addAll(f.UnitOptions);
        }
        addAll(kClearModePageOptions);
        addAll(kClearModePageTexts);
        // Each table is converted to ControlNames so tables of different types fit in one list.
        for (ControlNames group :
             {ControlNames(kTargetAddressControls), ControlNames(kSerialPortControls),
              ControlNames(kInterfaceOptionControls), ControlNames(kDiagnosticControls),
              ControlNames(kAcknowledgeControls), ControlNames(kCounterControls),
              ControlNames(kLedControls), ControlNames(kAesControls)})
            addAll(group);
        for (const StatusHint& hint : kStatusHints) {
            add(hint.Control);
            add(hint.Label);
        }
        for (const StatusClear& clear : kStatusClears)
            add(clear.Control);
        QStringList sorted(names.begin(), names.end());
        sorted.sort();
        for (const QString& name : sorted)
            QTest::newRow(qPrintable(name)) << name;
    }

    void everyNameIsOnTheForm() {
        QFETCH(QString, name);
        // Exactly one: zero means the form lacks the name, and two or more means the name is used
        // twice. findChildren searches the whole tree below the window.
        QCOMPARE(window().findChildren<QObject*>(name).size(), 1);
    }

private:
    // The form is built on first use and then shared by every row. The session is made first
    // because the form is given a reference to it.
    Form1& window() {
        if (!form_) {
            session_ = std::make_unique<LinkSession>(map_);
            form_ = std::make_unique<Form1>(config_, plan_, *session_, Form1::Options{});
        }
        return *form_;
    }

    // Members are destroyed in reverse order, so the form goes before the session, map, plan and
    // configuration it was built with.
    Configuration config_;
    ChannelPlan plan_;
    PortMap map_;
    std::unique_ptr<LinkSession> session_;
    std::unique_ptr<Form1> form_;
};

QTEST_MAIN(TestObjectNames)
#include "tst_objectnames.moc"
