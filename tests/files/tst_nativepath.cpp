// File names as the system holds them: any bytes through a QString and back.

#include "files/nativepath.h"
#include "files/safefile.h"
#include "model/textnumbers.h"

#include <QTemporaryDir>
#include <QTest>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace knet7;

// Checks that DecodeNativePath and EncodeNativePath give back any file name byte for byte, whether
// valid UTF-8 or not. It also checks that SaveWholeFile and ReadWholeFile act on the file under
// exactly those bytes.
class TestNativePath : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void savesAndReadsUnderItsOwnName();
};

// Rows marked false are byte sequences that are not valid UTF-8, one kind of invalid sequence
// each, ending with every byte from 0x80 to 0xFF in a row.
void TestNativePath::roundTrip_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("ASCII") << QByteArray("/tmp/unit-17.rmn") << true;
    QTest::newRow("UTF-8") << QByteArray("/tmp/Stazione Nord \xc3\xa0.rmn") << true;
    QTest::newRow("four-byte character") << QByteArray("\xf0\x90\x82\x80.rmn") << true;
    QTest::newRow("Latin-1") << QByteArray("/tmp/unit\xe0\xe8.rmn") << false;
    QTest::newRow("lone continuation byte") << QByteArray("a\x80z") << false;
    QTest::newRow("cut character at the end") << QByteArray("unit\xc3") << false;
    QTest::newRow("overlong slash") << QByteArray("a\xc0\xafz") << false;
    QTest::newRow("encoded surrogate") << QByteArray("a\xed\xb2\x80z") << false;
    QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
    QTest::newRow("every high byte") << [] {
        QByteArray all;
        for (int b = 0x80; b <= 0xFF; ++b)
            all += char(b);
        return all;
    }() << false;
}

void TestNativePath::roundTrip() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    const QString path = DecodeNativePath(bytes);
    // Encoding the decoded path must restore the exact bytes. For valid UTF-8, the decoded text
    // must also equal plain fromUtf8, so ordinary names read as usual.
    QCOMPARE(EncodeNativePath(path), bytes);
    if (utf8)
        QCOMPARE(path, QString::fromUtf8(bytes));
    // Shown in a message, a stray byte reads as \xNN.
    if (!utf8)
        QVERIFY(EscapeControlCharacters(path).contains(QLatin1String("\\x")));
}

void TestNativePath::savesAndReadsUnderItsOwnName() {
    QTemporaryDir dir;
    // The name ends in two bytes that are not valid UTF-8. ::stat on the raw bytes below proves
    // the file was made under that very name.
    const QByteArray native = QFile::encodeName(dir.path()) + "/unit-\xe0\xff.rmn";
    const QString path = DecodeNativePath(native);
    const QByteArray content("a configuration");
    const FileResult saved = SaveWholeFile(path, content, true);
    QVERIFY2(saved.ok, qPrintable(saved.errorText));
    struct stat st {};
    QCOMPARE(::stat(native.constData(), &st), 0);
    QCOMPARE(qint64(st.st_size), qint64(content.size()));
    // Only the nine permission bits are compared: the saved file must be readable and writable by
    // its owner alone.
    QCOMPARE(int(st.st_mode & 0777), 0600);
    QByteArray back;
    QVERIFY(ReadWholeFile(path, 1024, back).ok);
    QCOMPARE(back, content);
    // No copy is left beside it.
    int entries = 0;
    DIR* folder = ::opendir(QFile::encodeName(dir.path()).constData());
    QVERIFY(folder);
    // Entries whose names start with a dot are skipped, which excludes . and .. from the count.
    while (const dirent* e = ::readdir(folder))
        entries += e->d_name[0] != '.';
    ::closedir(folder);
    QCOMPARE(entries, 1);
}

QTEST_GUILESS_MAIN(TestNativePath)
#include "tst_nativepath.moc"
