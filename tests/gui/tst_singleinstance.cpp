// One configurator per user: a second instance is refused with its message box, the
// first keeps running, and a lock left by a crashed run does not block the program.

#include "scripteddialogs.h"
#include "singleinstance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace knet7;

class TestSingleInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void secondInstanceIsRefused();
    void staleLockOfACrashedRun();
    void defaultLockIsPerUser();
};

void TestSingleInstance::secondInstanceIsRefused() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("knet7.lock"));
    ScriptedDialogs dialogs;
    SingleInstance first(path);
    QVERIFY(CheckPrevInstance(first, dialogs));
    QVERIFY(dialogs.boxes.empty());

    SingleInstance second(path);
    QVERIFY(!CheckPrevInstance(second, dialogs));
    QCOMPARE(dialogs.boxes.size(), size_t(1));
    QCOMPARE(dialogs.boxes[0].text, QStringLiteral("Program already running"));
    QCOMPARE(dialogs.boxes[0].title, QStringLiteral("PrevInstance"));
    QCOMPARE(dialogs.boxes[0].style, 16);
    // The first is untouched and still holds the lock.
    QVERIFY(first.held());
    QVERIFY(!second.held());
    QVERIFY(CheckPrevInstance(first, dialogs));
    QCOMPARE(dialogs.boxes.size(), size_t(1));
}

void TestSingleInstance::staleLockOfACrashedRun() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("knet7.lock"));
    // What a killed run leaves: the lock file of a process that no longer exists.
    {
        QFile stale(path);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("2147483000\nknet7-configurator\n" + QSysInfo::machineHostName().toUtf8() +
                    "\n");
    }
    ScriptedDialogs dialogs;
    SingleInstance instance(path);
    QVERIFY(CheckPrevInstance(instance, dialogs));
    QVERIFY(dialogs.boxes.empty());
    QVERIFY(instance.held());
}

void TestSingleInstance::defaultLockIsPerUser() {
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QCOMPARE(SingleInstance::DefaultLockPath(), runtime.filePath("knet7-configurator.lock"));
    // Without a runtime folder the shared temporary folder, under a name of this user.
    qunsetenv("XDG_RUNTIME_DIR");
    const QString path = SingleInstance::DefaultLockPath();
    QCOMPARE(path, QDir(QDir::tempPath())
                       .filePath(QStringLiteral("knet7-configurator-%1.lock").arg(::getuid())));
}

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
