// The configurator installs like a desktop program: `cmake --install` into a temporary
// DESTDIR puts every file in its standard place, the desktop entry and the AppStream
// metadata pass their validators, the man pages are clean and name every command and
// option the programs offer, the installed configurator finds its manual, and `cpack -G
// DEB` builds a package that declares its Qt libraries, states the configured licence
// and maintainer, and passes Debian's package checker (lintian) without an error or a
// warning.

#include "manualwindow.h"
#include "programinfo.h"
#include "translations.h"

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

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A value the build was configured with (KNET7_LICENSE_SPDX, ...), from its cache.
QString configured(const char* name) {
    const QString cache = QString::fromUtf8(readAll(kBuild + QStringLiteral("/CMakeCache.txt")));
    const QRegularExpression entry(QStringLiteral("^%1:\\w+=(.*)$").arg(QLatin1String(name)),
                                   QRegularExpression::MultilineOption);
    return entry.match(cache).captured(1);
}

// A gzip file's text, through the gzip program.
QString gunzip(const QString& path) {
    const Run r = run(QStringLiteral("gzip"), {QStringLiteral("-dc"), path});
    return r.exitCode == 0 ? r.out : QString();
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyFileInItsPlace_data();
    void everyFileInItsPlace();
    void theInstalledConfiguratorFindsItsManual();
    void theInstalledConfiguratorFindsItsTranslations();
    void desktopEntryAndMetadataValidate();
    void rmnFilesOpenWithTheConfigurator();
    void manPagesAreCleanAndComplete_data();
    void manPagesAreCleanAndComplete();
    void compressedTheDebianWay_data();
    void compressedTheDebianWay();
    void copyrightStatesTheConfiguredLicence();
    void debianPackage();
    void debianPackagePassesLintian();

private:
    QString installed(const QString& path) const { return root_.filePath(path); }
    QString metainfo() const;
    QString package();

    QTemporaryDir root_;
    QTemporaryDir unpacked_;
    QTemporaryDir packageDir_;
    QString deb_;
    QString packageError_;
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
    for (const char* p : {"usr/share/applications/knet7-configurator.desktop",
                          "usr/share/icons/hicolor/scalable/apps/knet7-configurator.svg",
                          "usr/share/man/man1/knet7ctl.1.gz", "usr/share/man/man1/knet7-sim.1.gz",
                          "usr/share/man/man1/knet7-configurator.1.gz",
                          "usr/share/knet7-configurator/manual/index.md",
                          "usr/share/knet7-configurator/manual/about.md",
                          "usr/share/knet7-configurator/manual/it/index.md",
                          "usr/share/knet7-configurator/manual/it/batch-lanes.png",
                          "usr/share/knet7-configurator/translations/knet7_it.qm",
                          "usr/share/mime/packages/knet7-configurator.xml",
                          "usr/share/doc/knet7-configurator/copyright",
                          "usr/share/doc/knet7-configurator/changelog.gz"})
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
    QStringList pages = QDir(QStringLiteral(KNET7_SOURCE_DIR "/docs/manual"))
                            .entryList({QStringLiteral("*.md")}, QDir::Files);
    QVERIFY(!pages.isEmpty());
    for (const QString& page : QDir(QStringLiteral(KNET7_SOURCE_DIR "/docs/manual/it"))
                                   .entryList({QStringLiteral("*.md")}, QDir::Files))
        pages << QStringLiteral("it/") + page;
    for (const QString& page : std::as_const(pages))
        QVERIFY2(QFileInfo(QDir(manual).filePath(page)).isFile(), qPrintable(page));
}

// The installed configurator finds its Italian catalogue from its own folder, and loads
// it with Qt's own.
void TestInstall::theInstalledConfiguratorFindsItsTranslations() {
    const QString directory = Translations::Directory(installed(QStringLiteral("usr/bin")));
    QCOMPARE(QDir(directory).absolutePath(),
             QDir(installed(QStringLiteral("usr/share/knet7-configurator/translations")))
                 .absolutePath());
    Translations translations;
    QCOMPARE(translations.install(QStringLiteral("it"), directory), QStringLiteral("it"));
    QCOMPARE(QCoreApplication::translate("LinkTexts", "Configuration successfully read"),
             QStringLiteral("Configurazione letta correttamente"));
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

// A double-click on a .rmn file opens it in the configurator: the desktop entry takes a
// file and names the type of .rmn files, the installed shared-mime-info definition gives
// that type to *.rmn and to files that begin with the record's marker, and the AppStream
// metadata says so too.
void TestInstall::rmnFilesOpenWithTheConfigurator() {
    const QString type = QStringLiteral("application/x-knet7-rmn");
    const QString desktop = QString::fromUtf8(
        readAll(installed(QStringLiteral("usr/share/applications/knet7-configurator.desktop"))));
    const QStringList entries = desktop.split(QLatin1Char('\n'));
    QVERIFY2(entries.contains(QStringLiteral("Exec=knet7-configurator %f")), qPrintable(desktop));
    QVERIFY2(entries.contains(QStringLiteral("MimeType=") + type + QLatin1Char(';')),
             qPrintable(desktop));

    const QString definition = installed(QStringLiteral("usr/share/mime/packages/knet7-configurator.xml"));
    QXmlStreamReader xml(readAll(definition));
    QStringList types;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"mime-type")
            types << xml.attributes().value(QStringLiteral("type")).toString();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(types, QStringList{type});

    // The database built from it alone, as the system's trigger builds it from all.
    const QString update = tool("update-mime-database", "shared-mime-info");
    QVERIFY(!update.isEmpty());
    QTemporaryDir data;
    const QDir mime(data.filePath(QStringLiteral("share/mime")));
    QVERIFY(QDir().mkpath(mime.filePath(QStringLiteral("packages"))));
    QVERIFY(QFile::copy(definition, mime.filePath(QStringLiteral("packages/knet7-configurator.xml"))));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_DIRS"), data.filePath(QStringLiteral("share")));
    const Run r = run(update, {mime.path()}, env);
    QVERIFY2(r.exitCode == 0 && (r.out + r.err).trimmed().isEmpty(), qPrintable(r.out + r.err));
    const QString globs = QString::fromUtf8(readAll(mime.filePath(QStringLiteral("globs2"))));
    QVERIFY2(globs.contains(QLatin1Char(':') + type + QStringLiteral(":*.rmn\n")), qPrintable(globs));
    const QByteArray magic = readAll(mime.filePath(QStringLiteral("magic")));
    QVERIFY2(magic.contains(type.toLatin1()) && magic.contains("_2rMnFoRmAt2"), magic.constData());

    QVERIFY2(QString::fromUtf8(readAll(metainfo()))
                 .contains(QStringLiteral("<mediatype>") + type + QStringLiteral("</mediatype>")),
             "the metadata names no media type");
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
    // groff reads the page as man does, uncompressed.
    const QString page = unpacked_.filePath(program + QStringLiteral(".1"));
    {
        const QString text =
            gunzip(installed(QStringLiteral("usr/share/man/man1/%1.1.gz").arg(program)));
        QVERIFY(!text.isEmpty());
        QFile f(page);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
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

void TestInstall::compressedTheDebianWay_data() {
    QTest::addColumn<QString>("path");
    for (const char* p : {"usr/share/man/man1/knet7ctl.1.gz", "usr/share/man/man1/knet7-sim.1.gz",
                          "usr/share/man/man1/knet7-configurator.1.gz",
                          "usr/share/doc/knet7-configurator/changelog.gz"})
        QTest::newRow(p) << QString::fromLatin1(p);
}

// Man pages and the changelog are compressed as `gzip -9n` does: the most compression,
// and neither the file's name nor its time in the header (a rebuild gives the same bytes).
void TestInstall::compressedTheDebianWay() {
    QFETCH(QString, path);
    const QByteArray gz = readAll(installed(path));
    QVERIFY(gz.size() > 10);
    QCOMPARE(quint8(gz[0]), quint8(0x1f));
    QCOMPARE(quint8(gz[1]), quint8(0x8b));
    const quint8 kName = 0x08;
    QCOMPARE(quint8(gz[3]) & kName, 0);
    QCOMPARE(gz.mid(4, 4), QByteArray(4, '\0')); // time stamp
    const quint8 kMaximumCompression = 2;
    QCOMPARE(quint8(gz[8]), kMaximumCompression);
    QVERIFY(!gunzip(installed(path)).isEmpty());
}

// The copyright file is machine-readable and states the licence the build was configured
// with, the licence text as continuation lines of its License field.
void TestInstall::copyrightStatesTheConfiguredLicence() {
    const QString copyright = QString::fromUtf8(
        readAll(installed(QStringLiteral("usr/share/doc/knet7-configurator/copyright"))));
    QVERIFY(copyright.startsWith(QLatin1String(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")));
    const QString spdx = configured("KNET7_LICENSE_SPDX");
    const QString text = configured("KNET7_LICENSE_TEXT");
    QVERIFY(!spdx.isEmpty() && !text.isEmpty());
    QVERIFY2(copyright.contains(QStringLiteral("\nFiles: *\nCopyright: ")), qPrintable(copyright));
    QVERIFY2(copyright.contains(QStringLiteral("\nLicense: %1\n %2").arg(spdx, text)),
             qPrintable(copyright));
}

// cpack -G DEB once for the tests of the package; empty when it failed (packageError_).
QString TestInstall::package() {
    if (!deb_.isEmpty() || !packageError_.isEmpty())
        return deb_;
    const Run r = run(QStringLiteral(KNET7_CPACK_COMMAND),
                      {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                       kBuild + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"),
                       packageDir_.path()});
    const QStringList debs =
        QDir(packageDir_.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    if (r.exitCode != 0 || debs.size() != 1)
        packageError_ = QStringLiteral("cpack -G DEB failed: ") + r.out + r.err;
    else
        deb_ = packageDir_.filePath(debs[0]);
    return deb_;
}

// The Debian package holds what the install places and declares the Qt libraries the
// programs link and the platform plugin the window needs; its maintainer is the
// configured "Name <address>", who also signs the changelog's entry for this version.
void TestInstall::debianPackage() {
    const QString dpkgDeb = tool("dpkg-deb", "dpkg");
    QVERIFY(!dpkgDeb.isEmpty());
    QVERIFY(!tool("dpkg-shlibdeps", "dpkg-dev").isEmpty());
    const QString deb = package();
    QVERIFY2(!deb.isEmpty(), qPrintable(packageError_));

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
          "./usr/share/knet7-configurator/manual/index.md", "./usr/share/man/man1/knet7ctl.1.gz",
          "./usr/share/knet7-configurator/manual/it/getting-started.md",
          "./usr/share/knet7-configurator/translations/knet7_it.qm",
          "./usr/share/mime/packages/knet7-configurator.xml",
          "./usr/share/doc/knet7-configurator/copyright",
          "./usr/share/doc/knet7-configurator/changelog.gz"})
        QVERIFY2(contents.out.contains(QLatin1String(file)), file);

    const Run fields = run(dpkgDeb, {QStringLiteral("-f"), deb, QStringLiteral("Maintainer"),
                                     QStringLiteral("Version")});
    QCOMPARE(fields.exitCode, 0);
    const QString contact = configured("KNET7_PACKAGE_CONTACT");
    const QString maintainer =
        contact.contains(QLatin1Char('<'))
            ? contact
            : contact + QStringLiteral(" <") + configured("KNET7_PACKAGE_EMAIL") + QLatin1Char('>');
    QVERIFY2(QRegularExpression(QStringLiteral("^[^<>@]+ <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$"))
                 .match(maintainer)
                 .hasMatch(),
             qPrintable(maintainer));
    QVERIFY2(fields.out.contains(QStringLiteral("Maintainer: ") + maintainer + QLatin1Char('\n')),
             qPrintable(fields.out));
    const QString version = QStringLiteral(KNET7_VERSION);
    QVERIFY2(fields.out.contains(QStringLiteral("Version: ") + version + QLatin1Char('\n')),
             qPrintable(fields.out));

    const QString changelog =
        gunzip(installed(QStringLiteral("usr/share/doc/knet7-configurator/changelog.gz")));
    QVERIFY2(changelog.startsWith(QStringLiteral("knet7-configurator (%1) ").arg(version)),
             qPrintable(changelog));
    QVERIFY2(changelog.contains(QStringLiteral("\n -- ") + maintainer + QStringLiteral("  ")),
             qPrintable(changelog));
}

// Debian's package checker finds no error and no warning in the package (its
// informational notes may remain). CI installs lintian; without it the check is skipped.
void TestInstall::debianPackagePassesLintian() {
    const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
    if (lintian.isEmpty())
        QSKIP("lintian is missing: install the Debian package lintian (scripts/install-deps)");
    const QString deb = package();
    QVERIFY2(!deb.isEmpty(), qPrintable(packageError_));
    // No user configuration: its overrides or suppressed tags must not hide a finding.
    const Run r = run(lintian, {QStringLiteral("--no-cfg"), deb});
    QStringList findings;
    for (const QString& line : r.out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("E: ")) || line.startsWith(QLatin1String("W: ")))
            findings << line;
    }
    QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
}

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
