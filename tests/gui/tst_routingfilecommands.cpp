// File > Export routing table... and Import routing table...: the round trip through a
// file, the overwrite question, every refused file with its message and the table
// unchanged, and failures of the file system.

#include "scripteddialogs.h"
#include "files/safefile.h"
#include "model/configuration.h"
#include "routing/routeoperations.h"
#include "routingfilecommands.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace knet7;

namespace {

// Three entries under keys 0, 1 and 2 whose values include both 0 and 255. Every test builds a
// fresh copy and compares against another fresh call, so "unchanged" means equal to this exact
// table, and the import message in roundTrip counts these three as "3 nodes".
RoutingTable sampleTable() {
    RoutingTable t;
    t[0] = MakeRoutingEntry(3, {1, 10, 11, 0, 0, 0, 0, 0, 0, 3});
    t[1] = MakeRoutingEntry(77, {255, 1, 2, 3, 4, 5, 6, 7, 8, 200});
    t[2] = MakeRoutingEntry(255, {0, 0, 0, 0, 0, 0, 0, 0, 0, 255});
    return t;
}

// The result of ReadWholeFile is not checked; callers only compare the bytes. The limit 1 << 20 is
// 1048576, the same size that importRefused's "too big" row goes one byte past.
QByteArray readAll(const QString& path) {
    QByteArray bytes;
    ReadWholeFile(path, 1 << 20, bytes);
    return bytes;
}

// Only the ok flag of SaveWholeFile is kept, so a test that needs the file to exist can wrap the
// call in QVERIFY.
bool writeFile(const QString& path, const QByteArray& bytes) {
    return SaveWholeFile(path, bytes).ok;
}

} // namespace

// All slots share the one temporary directory tmp_, so a file written by one slot may still be
// there in a later one. For that reason each slot writes its own input first, and the FIFO is only
// created when the path does not exist yet.
class TestRoutingFileCommands : public QObject {
    Q_OBJECT
    QTemporaryDir tmp_;

private Q_SLOTS:
    // Export, then import into a fresh configuration: the same table, a change.
    void roundTrip() {
        Configuration source;
        source.routingTable = sampleTable();
        ScriptedDialogs dialogs;
        dialogs.fileNames = {tmp_.filePath(QStringLiteral("routes"))};
        QVERIFY(RoutingFileCommands(source, dialogs, nullptr).exportRoutingTable());
        // Exactly one file dialog was shown, a save dialog, and a successful export shows no
        // message box.
        QCOMPARE(dialogs.fileDialogs, QStringList{"save"});
        QCOMPARE(dialogs.fileTitles, QStringList{"Export routing table"});
        const QString written = tmp_.filePath(QStringLiteral("routes.csv")); // extension added
        QVERIFY(QFile::exists(written));
        QVERIFY(dialogs.boxes.empty());

        Configuration fresh;
        // The reference is taken before the import, so the IsConfigChanged check below reflects
        // the imported table itself.
        fresh.TakeReference();
        dialogs.fileNames = {written};
        QVERIFY(RoutingFileCommands(fresh, dialogs, nullptr).importRoutingTable());
        QCOMPARE(dialogs.fileTitles.last(), QStringLiteral("Import routing table"));
        QCOMPARE(fresh.routingTable, sampleTable());
        QVERIFY(fresh.IsConfigChanged()); // leaving offers to save it
        QCOMPARE(dialogs.boxes.size(), std::size_t(1));
        // The count matches the three entries of sampleTable. The box names the file only, not the
        // full path.
        QCOMPARE(dialogs.boxes[0].text, QStringLiteral("3 nodes imported from routes.csv."));
    }

    // An existing file is replaced only after Yes; No asks for another name.
    void exportAsksBeforeOverwriting() {
        const QString path = tmp_.filePath(QStringLiteral("existing.csv"));
        QVERIFY(writeFile(path, "keep me"));
        Configuration config;
        config.routingTable = sampleTable();
        ScriptedDialogs dialogs;
        // Two names and two answers are scripted. The first name meets the overwrite question and
        // gets No, which asks for a name again. The second, the same path, gets Yes and the table
        // is written, so two boxes are shown.
        dialogs.fileNames = {path, path};
        dialogs.answers = {Answer::No, Answer::Yes};
        QVERIFY(RoutingFileCommands(config, dialogs, nullptr).exportRoutingTable());
        QCOMPARE(dialogs.boxes.size(), std::size_t(2));
        QCOMPARE(dialogs.boxes[0].text, QStringLiteral("File Already Existing, OVERWRITE ?"));
        QCOMPARE(dialogs.boxes[0].style, StyleYesNo | StyleCritical | StyleDefaultButton2);
        QVERIFY(readAll(path).startsWith("node,system code,D1"));

        // No, then cancel: the file stays as it was.
        QVERIFY(writeFile(path, "keep me"));
        // Only one name is scripted this time. After No, the next file dialog has nothing left to
        // return, so it acts as a cancel and the export returns false.
        dialogs.fileNames = {path};
        dialogs.answers = {Answer::No};
        QVERIFY(!RoutingFileCommands(config, dialogs, nullptr).exportRoutingTable());
        QCOMPARE(readAll(path), QByteArray("keep me"));
    }

    void exportFails() {
        Configuration config;
        config.routingTable = sampleTable();
        ScriptedDialogs dialogs;
        // The folder is never created, so saving must fail at the file system, not in the dialog.
        const QString path = tmp_.filePath(QStringLiteral("no such folder/routes.csv"));
        dialogs.fileNames = {path};
        QVERIFY(!RoutingFileCommands(config, dialogs, nullptr).exportRoutingTable());
        QCOMPARE(dialogs.boxes.size(), std::size_t(1));
        // Only the prefix is checked: the full path and ": ", followed by whatever reason the file
        // system gave.
        QVERIFY(dialogs.boxes[0].text.startsWith(path + QStringLiteral(": ")));
        QCOMPARE(dialogs.boxes[0].style, int(StyleCritical));
        QCOMPARE(dialogs.boxes[0].title, QStringLiteral("Export routing table"));
    }

    void importRefused_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("problem"); // after "<path>: "
        QTest::newRow("not a number")
            << QByteArray("node,system code,D1,D2,D3,D4,D5,D6,D7,D8,target\n"
                          "5,1,0,0,0,0,0,0,0,0,12\n"
                          "9,one,0,0,0,0,0,0,0,0,9\n")
            << "line 3: system code \"one\" is not a number";
        // Without a header, lines are numbered from 1, and the duplicate names the line of its
        // first occurrence.
        QTest::newRow("the same node twice")
            << QByteArray("5,1,0,0,0,0,0,0,0,0,12\n5,2,0,0,0,0,0,0,0,0,12\n")
            << "line 2: node 5 is given twice (first on line 1)";
        // 1024 * 1024 + 1 = 1048577 bytes, one more than the limit named in the message.
        QTest::newRow("too big") << QByteArray(1024 * 1024 + 1, '1')
                                 << "larger than 1048576 bytes: not a routing table";
    }
    void importRefused() {
        QFETCH(QByteArray, content);
        const QString path = tmp_.filePath(QStringLiteral("bad.csv"));
        QVERIFY(writeFile(path, content));
        Configuration config;
        config.routingTable = sampleTable();
        ScriptedDialogs dialogs;
        dialogs.fileNames = {path};
        QVERIFY(!RoutingFileCommands(config, dialogs, nullptr).importRoutingTable());
        // The configuration starts from sampleTable, so this equality proves the refused file left
        // every entry as it was.
        QCOMPARE(config.routingTable, sampleTable());
        QCOMPARE(dialogs.boxes.size(), std::size_t(1));
        QFETCH(QString, problem);
        QCOMPARE(dialogs.boxes[0].text, path + QStringLiteral(": ") + problem +
                                            QStringLiteral("\nThe routing table is unchanged."));
        QCOMPARE(dialogs.boxes[0].style, int(StyleCritical));
        QCOMPARE(dialogs.boxes[0].title, QStringLiteral("Import routing table"));
    }

    // A folder, a missing file, a FIFO nobody writes to (the program must not wait for
    // it): the reason, nothing changed.
    void importUnreadable_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << "folder"
                                << "Is a directory";
        QTest::newRow("missing") << "missing.csv"
                                 << "No such file or directory";
        QTest::newRow("FIFO") << "fifo.csv"
                              << "Is a named pipe (FIFO), not a regular file";
    }
    void importUnreadable() {
        QFETCH(QString, name);
        const QString path = tmp_.filePath(name);
        // "folder" is made a real directory, and "missing.csv" is deliberately never created.
        if (name == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        // The mode 0600 gives the owner read and write. No process ever opens the FIFO for
        // writing, so the import must reject it by type rather than block reading it.
        if (name == QLatin1String("fifo.csv") && !QFile::exists(path))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        Configuration config;
        config.routingTable = sampleTable();
        ScriptedDialogs dialogs;
        dialogs.fileNames = {path};
        QVERIFY(!RoutingFileCommands(config, dialogs, nullptr).importRoutingTable());
        QCOMPARE(dialogs.boxes.size(), std::size_t(1));
        QFETCH(QString, reason);
        QCOMPARE(dialogs.boxes[0].text, path + QStringLiteral(": ") + reason +
                                            QStringLiteral("\nThe routing table is unchanged."));
        QCOMPARE(config.routingTable, sampleTable());
    }

    void cancelled() {
        Configuration config;
        config.routingTable = sampleTable();
        ScriptedDialogs dialogs;
        // No file names are scripted, so both dialogs are cancelled. The expected order is open
        // then save, and neither shows a box.
        QVERIFY(!RoutingFileCommands(config, dialogs, nullptr).importRoutingTable());
        QVERIFY(!RoutingFileCommands(config, dialogs, nullptr).exportRoutingTable());
        QCOMPARE(dialogs.fileDialogs, (QStringList{"open", "save"}));
        QVERIFY(dialogs.boxes.empty());
        QCOMPARE(config.routingTable, sampleTable());
    }
};

QTEST_MAIN(TestRoutingFileCommands)
#include "tst_routingfilecommands.moc"
