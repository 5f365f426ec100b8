// Programming one unit as a job over the link session: every way it ends, against the
// simulated radio modem, with the steps it went through, the error line's text and what
// the unit and the backup hold afterwards.

#include "files/rmnfile.h"
#include "jobs/jobrunner.h"
#include "jobs/programunit.h"
#include "link/linktexts.h"
#include "sim/radiomodem.h"
#include "shortdurations.h"
#include "unusablepaths.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace knet7;

namespace {

// Short no-answer timeout for the session, so a step against a silent modem fails within a
// fraction of a second.
constexpr int kShortTimeoutMs = 300;

// Gives the token each step has in the "steps" and "silentFrom" columns. No listed step maps to an
// empty string, so a silentFrom of "" never makes the modem silent.
QString stepName(UnitStep step) {
    switch (step) {
    case UnitStep::ModeEntry:
        return QStringLiteral("entry");
    case UnitStep::BackupRead:
        return QStringLiteral("backup-read");
    case UnitStep::BackupSave:
        return QStringLiteral("backup-save");
    case UnitStep::Write:
        return QStringLiteral("write");
    case UnitStep::ReadBack:
        return QStringLiteral("read-back");
    }
    return {};
}

// Gives the token after the colon in the "steps" column, as in "write:ok" or "read-back:differs".
QString outcomeName(StepOutcome outcome) {
    switch (outcome) {
    case StepOutcome::Succeeded:
        return QStringLiteral("ok");
    case StepOutcome::Failed:
        return QStringLiteral("failed");
    case StepOutcome::PortLost:
        return QStringLiteral("lost");
    case StepOutcome::Differs:
        return QStringLiteral("differs");
    }
    return {};
}

// A configuration other than the modem's own, with three routes.
struct Wanted {
    // Starts from the modem's own default block, so the two edits below are the only differences.
    ParamBlock block = DefaultModemParamBlock();
    RoutingTable table = GeneratedRoutingTable(3);
    Wanted() {
        // Flipping the low bit of byte 0 makes the wanted block differ from what the modem holds,
        // so a written unit can be told from an untouched one.
        block[0] = quint8(block[0] ^ 0x01);
        // Byte 20 differs from the 0x11 the changedAfterWrite rows put there, so such a read-back
        // is bound to differ.
        block[20] = 0x5A;
    }
};

} // namespace

class TestProgramUnit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void outcomes_data();
    void outcomes();
    void refusedWhileBusy();
};

// When enter is false the test turns the link on itself; backup gives the request a path and
// verify asks for a read-back.
void TestProgramUnit::outcomes_data() {
    QTest::addColumn<bool>("enter");
    QTest::addColumn<bool>("backup");
    QTest::addColumn<bool>("verify");
    // The modem stops answering when this step begins ("" for never).
    QTest::addColumn<QString>("silentFrom");
    QTest::addColumn<QString>("misbehaviour");
    // The unit holds something else as soon as the write ended.
    QTest::addColumn<bool>("changedAfterWrite");
    QTest::addColumn<bool>("fullFolder");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("ok");
    // The end's text, with PATH for the backup's path.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("unitWritten");

    const QString written = texts::WriteSucceeded;
    const QString noAnswer = texts::NoAnswer;
    const QString note = QStringLiteral(" - backup of the unit: PATH");

    // With no entry, backup or verify the job runs the write alone.
    QTest::newRow("write only") << false << false << false << ""
                                << "" << false << false << "write:ok" << true << written << true;
    QTest::newRow("everything") << true << true << true << ""
                                << "" << false << false
                                << "entry:ok backup-read:ok backup-save:ok write:ok read-back:ok"
                                << true << written + " and verified" + note << true;
    // The modem goes silent as the entry starts, yet the entry still ends ok; the backup read is
    // the first step to fail, so nothing is written.
    QTest::newRow("no answer to the entry, then to the backup read")
        << true << true << false << "entry"
        << "" << false << false << "entry:ok backup-read:failed" << false
        << "Not written: the backup of the unit could not be read - " + noAnswer << false;
    // The backup was saved before the write failed, so the failure text ends with the note naming
    // its path.
    QTest::newRow("no answer to the write")
        << false << true << true << "write"
        << "" << false << false << "backup-read:ok backup-save:ok write:failed" << false
        << noAnswer + note << false;
    // The write went through, so the unit is written even though the result is a failure.
    QTest::newRow("no answer to the read-back")
        << false << false << true << "read-back"
        << "" << false << false << "write:ok read-back:failed" << false
        << written + ", but not verified: " + noAnswer << true;
    QTest::newRow("write refused") << false << false << true << ""
                                   << "nak" << false << false << "write:failed" << false
                                   << "Expected ACK(6). Received 21 instead" << false;
    // The expected text ends in a space: only its start is compared, and the listed differences
    // follow it.
    QTest::newRow("read-back differs")
        << false << false << true << ""
        << "" << true << false << "write:ok read-back:differs" << false
        << "Verify after write: the radio modem holds a different configuration (written -> "
           "read back): "
        << true;
    // The text ends in a space, so the save error that follows it is not compared.
    QTest::newRow("backup cannot be saved")
        << false << true << true << ""
        << "" << false << true << "backup-read:ok backup-save:failed" << false
        << "Not written: the backup of the unit could not be saved - " << false;
}

void TestProgramUnit::outcomes() {
    QFETCH(bool, enter);
    QFETCH(bool, backup);
    QFETCH(bool, verify);
    QFETCH(QString, silentFrom);
    QFETCH(QString, misbehaviour);
    QFETCH(bool, changedAfterWrite);
    QFETCH(bool, fullFolder);
    QFETCH(QString, steps);
    QFETCH(bool, ok);
    QFETCH(QString, text);
    QFETCH(bool, unitWritten);

    RadioModem modem;
    modem.setDribbleIntervalMs(0);
    // Taken before any step runs; the unchanged-unit check and the backup contents are compared
    // against it.
    const ParamBlock before = modem.paramBlock();
    // Rows name only valid misbehaviours, so the parse result is dereferenced without a check.
    if (!misbehaviour.isEmpty())
        modem.setMisbehaviour(*Misbehaviour::parse(misbehaviour));
    const PortMap map = PortMap::Build({}, {}, &modem);
    LinkSession link(map);
    link.setDurations(ShortDurations(5, kShortTimeoutMs));
    // The window's link must already be in configuration mode here, so the test turns it on and
    // waits for the entry's callback before the job starts.
    if (!enter) {
        // The window's link is in configuration mode already.
        bool entered = false;
        QVERIFY(link.turnOn(1, ModemModel::Lumet, &link,
                            [&](const ModeEntryResult&) { entered = true; }));
        QTRY_VERIFY_WITH_TIMEOUT(entered, 5000);
    }

    QTemporaryDir dir;
    FullFolder full;
    if (fullFolder)
        QVERIFY(full.fill());
    // Without a mount, a file-size limit for the save in this process stands in.
    const FullFolder::Scope limited(fullFolder && !full.mounted());
    // An empty path is what the request gets when no backup is wanted.
    const QString backupPath =
        backup ? (fullFolder ? full.filePath("unit-backup.rmn") : dir.filePath("unit-backup.rmn"))
               : QString();
    const Wanted wanted;
    ProgramUnitRequest request;
    request.comPortNumber = 1;
    request.enterConfigurationMode = enter;
    request.backupPath = backupPath;
    request.verify = verify;
    request.paramBlock = wanted.block;
    request.routingTable = wanted.table;

    ProgramUnit job(link);
    // The silence set here stays on for every later step as well, not only the named one.
    connect(&job, &ProgramUnit::stepStarted, this, [&](UnitStep step) {
        if (stepName(step) == silentFrom)
            modem.setMisbehaviour({Misbehaviour::Silent});
    });
    // The modem's image is changed after the write has ended, so the write itself succeeds and
    // only the read-back sees a different configuration.
    connect(&job, &ProgramUnit::stepFinished, this, [&](const UnitStepResult& s) {
        if (s.step == UnitStep::Write && changedAfterWrite) {
            ParamBlock other = modem.paramBlock();
            other[20] = 0x11;
            modem.setImage(other, modem.routingTable());
        }
    });
    // The job is started inside RunToEnd's callback; the result is the one carried by the finished
    // signal.
    const ProgramUnitResult result =
        RunToEnd(job, &ProgramUnit::finished, [&] { return job.start(request); });

    // Builds a line such as "write:ok read-back:failed" to compare with the row's steps.
    QStringList got;
    for (const UnitStepResult& s : result.steps)
        got << stepName(s.step) + ":" + outcomeName(s.outcome);
    QCOMPARE(got.join(' '), steps);
    QCOMPARE(result.ok, ok);
    QCOMPARE(result.tone, ok ? MessageTone::Success : MessageTone::Failure);
    // Rows without a backup have no PATH in their text, so the replace leaves it unchanged.
    const QString expected = QString(text).replace("PATH", backupPath);
    // A failure text ending in a space has a tail that varies, so only its start is checked and
    // the full text is printed if that check fails.
    if (ok || !expected.endsWith(' '))
        QCOMPARE(result.text, expected);
    else
        QVERIFY2(result.text.startsWith(expected), qPrintable(result.text));
    // The job's overall text is the text of its last step.
    QCOMPARE(result.last().text, result.text);
    // After finished, both the job and the link are idle, so another job could start.
    QVERIFY(!job.isRunning());
    QVERIFY(!link.busy());

    // The unit holds what was written, counter bytes cleared as a write packs them.
    if (unitWritten && !changedAfterWrite) {
        QCOMPARE(modem.paramBlock(), job.sentBlock());
        // Only the used part of the routing table is compared.
        QCOMPARE(modem.routingTable().usedPrefixBytes(), wanted.table.usedPrefixBytes());
    } else if (!unitWritten) {
        QCOMPARE(modem.paramBlock(), before);
    }

    // The backup holds what the unit held before the write.
    if (const UnitStepResult* saved = result.step(UnitStep::BackupSave); saved && saved->ok()) {
        const RmnOpenResult opened = OpenRmnFile(backupPath);
        QVERIFY(opened.ok());
        QCOMPARE(opened.record.paramBlock, before);
        QCOMPARE(saved->backupPath, backupPath);
    } else if (fullFolder) {
        // A failed save into the full folder leaves no file behind and records its error on the
        // last step.
        QVERIFY(!QFile::exists(backupPath));
        QVERIFY(!result.last().saveError.isEmpty());
    }
    // The differences list is non-empty exactly when the read-back outcome is Differs.
    if (const UnitStepResult* back = result.step(UnitStep::ReadBack))
        QCOMPARE(back->differences.isEmpty(), back->outcome != StepOutcome::Differs);
}

// turnOn starts a mode entry and leaves the link busy. start then refuses at once: it returns
// false, finished is never emitted and the job is not running.
void TestProgramUnit::refusedWhileBusy() {
    RadioModem modem;
    const PortMap map = PortMap::Build({}, {}, &modem);
    LinkSession link(map);
    QVERIFY(link.turnOn(1, ModemModel::Lumet, &link, [](const ModeEntryResult&) {})); // the entry runs
    ProgramUnit job(link);
    QSignalSpy finished(&job, &ProgramUnit::finished);
    QVERIFY(!job.start(ProgramUnitRequest{}));
    QVERIFY(finished.isEmpty());
    QVERIFY(!job.isRunning());
}

QTEST_GUILESS_MAIN(TestProgramUnit)
#include "tst_programunit.moc"
