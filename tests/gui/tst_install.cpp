// The configurator installs like a desktop program: `cmake --install` into a temporary
// DESTDIR puts every file in its standard place, the desktop entry and the AppStream
// metadata pass their validators, the man pages are clean and name every command and
// option the programs offer, the installed configurator finds its manual, and `cpack -G
// DEB` builds a package that declares its Qt libraries.

#include "manualwindow.h"

#include <QtTest>

namespace {

const QString kBuild = QStringLiteral(KNET7_BINARY_DIR);

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a tool to its end; a tool that is not installed fails with its package's name.
Run run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(program, arguments);
    Run r;
    if (!p.waitForStarted() || !p.waitForFinished(240000)) {
        r.err = program + QStringLiteral(": ") + p.errorString();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString tool(const char* name, const char* package) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (path.isEmpty())
        qWarning("%s is missing: install the Debian package %s (scripts/install-deps)", name,
                 package);
    return path;
}

// The long options a program's --help lists ("--name").
QStringList longOptions(const QString& help) {
    QStringList options;
    static const QRegularExpression option(QStringLiteral(R"(^\s+(?:-\w, )?--([\w-]+))"),
                                           QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& m : option.globalMatch(help)) {
        if (m.captured(1) != QLatin1String("help-all"))
            options << QStringLiteral("--") + m.captured(1);
    }
    return options;
}

// A man page as its reader sees the words: troff's escaped hyphens plain.
QString manText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyFileInItsPlace_data();
    void everyFileInItsPlace();
    void theInstalledConfiguratorFindsItsManual();
    void desktopEntryAndMetadataValidate();
    void manPagesAreCleanAndComplete_data();
    void manPagesAreCleanAndComplete();
    void debianPackage();

private:
    QString installed(const QString& path) const { return root_.filePath(path); }
    QString metainfo() const;

    QTemporaryDir root_;
};

void TestInstall::initTestCase() {
    QVERIFY(root_.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESTDIR"), root_.path());
    const Run r = run(
        QStringLiteral(KNET7_CMAKE_COMMAND),
        {QStringLiteral("--install"), kBuild, QStringLiteral("--prefix"), QStringLiteral("/usr")},
        env);
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
}

QString TestInstall::metainfo() const {
    const QStringList files = QDir(installed(QStringLiteral("usr/share/metainfo")))
                                  .entryList({QStringLiteral("*.metainfo.xml")}, QDir::Files);
    return files.size() == 1 ? installed(QStringLiteral("usr/share/metainfo/") + files[0])
                             : QString();
}

void TestInstall::everyFileInItsPlace_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("program");
    for (const char* p : {"knet7-configurator", "knet7ctl", "knet7-sim"})
        QTest::newRow(p) << QStringLiteral("usr/bin/%1").arg(QLatin1String(p)) << true;
    for (const char* p :
         {"usr/share/applications/knet7-configurator.desktop",
          "usr/share/icons/hicolor/scalable/apps/knet7-configurator.svg",
          "usr/share/man/man1/knet7ctl.1", "usr/share/man/man1/knet7-sim.1",
          "usr/share/man/man1/knet7-configurator.1", "usr/share/knet7-configurator/manual/index.md",
          "usr/share/knet7-configurator/manual/about.md"})
        QTest::newRow(p) << QString::fromLatin1(p) << false;
}

void TestInstall::everyFileInItsPlace() {
    QFETCH(QString, path);
    QFETCH(bool, program);
    const QFileInfo file(installed(path));
    QVERIFY2(file.isFile() && file.size() > 0, qPrintable(path));
    QCOMPARE(file.isExecutable(), program);
}

// The program looks for its manual from its own folder: installed, it finds every page.
void TestInstall::theInstalledConfiguratorFindsItsManual() {
    const QString manual = ManualWindow::ManualDirectory(installed(QStringLiteral("usr/bin")));
    QCOMPARE(QDir(manual).absolutePath(),
             QDir(installed(QStringLiteral("usr/share/knet7-configurator/manual"))).absolutePath());
    const QStringList pages = QDir(QStringLiteral(KNET7_SOURCE_DIR "/docs/manual"))
                                  .entryList({QStringLiteral("*.md")}, QDir::Files);
    QVERIFY(!pages.isEmpty());
    for (const QString& page : pages)
        QVERIFY2(QFileInfo(QDir(manual).filePath(page)).isFile(), qPrintable(page));
}

void TestInstall::desktopEntryAndMetadataValidate() {
    const QString desktop =
        installed(QStringLiteral("usr/share/applications/knet7-configurator.desktop"));
    const QString validateDesktop = tool("desktop-file-validate", "desktop-file-utils");
    QVERIFY(!validateDesktop.isEmpty());
    Run r = run(validateDesktop, {desktop});
    QVERIFY2(r.exitCode == 0 && (r.out + r.err).trimmed().isEmpty(), qPrintable(r.out + r.err));

    const QString appstream = tool("appstreamcli", "appstream");
    QVERIFY(!appstream.isEmpty());
    QVERIFY2(!metainfo().isEmpty(), "not one metadata file in usr/share/metainfo");
    r = run(appstream, {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    // The tree as a whole: the metadata's desktop entry and icon are where it says.
    r = run(appstream, {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), root_.path()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
}

void TestInstall::manPagesAreCleanAndComplete_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("commands");
    QTest::newRow("knet7ctl") << "knet7ctl"
                              << QStringList{"counter", "diag", "diff",   "lbt",  "linktest",
                                             "ports",   "read", "routes", "show", "write"};
    QTest::newRow("knet7-sim") << "knet7-sim" << QStringList{};
    QTest::newRow("knet7-configurator") << "knet7-configurator" << QStringList{};
}

// Each man page formats without a warning and names every command and every option the
// installed program's --help lists (a command's own options for knet7ctl).
void TestInstall::manPagesAreCleanAndComplete() {
    QFETCH(QString, program);
    QFETCH(QStringList, commands);
    const QString page = installed(QStringLiteral("usr/share/man/man1/%1.1").arg(program));
    const QString groff = tool("groff", "groff-base");
    QVERIFY(!groff.isEmpty());
    Run r = run(groff, {QStringLiteral("-man"), QStringLiteral("-ww"), QStringLiteral("-z"), page});
    QVERIFY2(r.exitCode == 0 && r.err.isEmpty(), qPrintable(r.err));

    const QString text = manText(page);
    const QString binary = installed(QStringLiteral("usr/bin/") + program);
    r = run(binary, {QStringLiteral("--help")});
    QCOMPARE(r.exitCode, 0);
    QStringList options = longOptions(r.out);
    // knet7ctl lists its commands; each command its options.
    for (const QString& command : commands) {
        QVERIFY2(r.out.contains(QStringLiteral("  ") + command + QLatin1Char(' ')),
                 qPrintable(command + " is not a command of " + program));
        QVERIFY2(text.contains(QStringLiteral(".BI \"") + command) ||
                     text.contains(QStringLiteral(".BI ") + command),
                 qPrintable(command + " has no entry in the man page"));
        const Run help = run(binary, {command, QStringLiteral("--help")});
        options += longOptions(help.out);
    }
    options.removeDuplicates();
    QVERIFY(!options.isEmpty());
    for (const QString& option : options)
        QVERIFY2(text.contains(option), qPrintable(option + " is missing from " + page));
}

// The Debian package holds what the install places and declares the Qt libraries the
// programs link and the platform plugin the window needs.
void TestInstall::debianPackage() {
    const QString dpkgDeb = tool("dpkg-deb", "dpkg");
    QVERIFY(!dpkgDeb.isEmpty());
    QVERIFY(!tool("dpkg-shlibdeps", "dpkg-dev").isEmpty());
    QTemporaryDir out;
    const Run r =
        run(QStringLiteral(KNET7_CPACK_COMMAND),
            {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
             kBuild + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"), out.path()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    const QStringList debs = QDir(out.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    const QString deb = out.filePath(debs[0]);

    const Run depends = run(dpkgDeb, {QStringLiteral("-f"), deb, QStringLiteral("Depends")});
    QCOMPARE(depends.exitCode, 0);
    for (const char* needed : {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6serialport6",
                               "libqt6charts6", "qt6-qpa-plugins"})
        QVERIFY2(depends.out.contains(QLatin1String(needed)), qPrintable(depends.out));

    const Run contents = run(dpkgDeb, {QStringLiteral("-c"), deb});
    QCOMPARE(contents.exitCode, 0);
    for (const char* file :
         {"./usr/bin/knet7-configurator", "./usr/bin/knet7ctl", "./usr/bin/knet7-sim",
          "./usr/share/applications/knet7-configurator.desktop",
          "./usr/share/knet7-configurator/manual/index.md", "./usr/share/man/man1/knet7ctl.1"})
        QVERIFY2(contents.out.contains(QLatin1String(file)), file);
}

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
