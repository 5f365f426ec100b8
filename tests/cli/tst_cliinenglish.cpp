// knet7ctl speaks English whatever the desktop's language: scripts read what it prints,
// and the texts it shares with the window (the labelled comparison, the link's messages,
// the history's) are the window's only where the window installed its catalogue.

#include "programs.h"

#include <QProcessEnvironment>
#include <QtTest>

namespace {

const QString kData = QStringLiteral(KNET7_TEST_DATA_DIR);

Run inLanguage(const QStringList& args, const QString& lang) {
    return runProgram(kCtl, args, 20000, [&](QProcess& p) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LANG"), lang);
        env.insert(QStringLiteral("LC_ALL"), lang);
        env.insert(QStringLiteral("LANGUAGE"), lang.left(2));
        p.setProcessEnvironment(env);
    });
}

} // namespace

class TestCliInEnglish : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sameTextsUnderItalian_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("english");
        QTest::newRow("diff") << QStringList{"diff", kData + "/modbus_master.rmn",
                                             kData + "/modbus_master_changed.rmn"}
                              << "Page 2";
        QTest::newRow("show") << QStringList{"show", kData + "/modbus_master.rmn"} << "OwnAddress";
        QTest::newRow("help") << QStringList{"--help"} << "Usage";
        // The history's texts, which the window shows in its language.
        QTest::newRow("history store refused")
            << QStringList{"history", "--history", "postgresql://tech:secret@line-3/knet7"}
            << "holds a password";
    }

    void sameTextsUnderItalian() {
        QFETCH(QStringList, args);
        QFETCH(QString, english);
        const Run c = inLanguage(args, QStringLiteral("C.UTF-8"));
        const Run italian = inLanguage(args, QStringLiteral("it_IT.UTF-8"));
        QVERIFY2(c.exitCode >= 0, qPrintable(c.err));
        QVERIFY2((c.out + c.err).contains(english), qPrintable(c.out + c.err));
        QCOMPARE(italian.exitCode, c.exitCode);
        QCOMPARE(italian.out, c.out);
        QCOMPARE(italian.err, c.err);
    }
};

QTEST_GUILESS_MAIN(TestCliInEnglish)
#include "tst_cliinenglish.moc"
