/*
 * Checks the helpers that work out, from plain strings, a remote file's mode, whether it has
 * changed, the names used beside it during an upload, and where a link leads. All input is
 * literal, so no server is needed. The data rows fix the edge cases, above all where an answer
 * must be "unknown": -1 for a mode, an empty path for a link target.
 */
#include "documents/remotefingerprint.h"
#include "testenvironment.h"

#include <QtTest>

class TestRemoteFingerprint : public QObject
{
    Q_OBJECT
private slots:
    void modes_data();
    void modes();
    void sameAs_data();
    void sameAs();
    void names();
    void linkTargets_data();
    void linkTargets();
};

void TestRemoteFingerprint::modes_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<int>("mode");
    // The first character is the file's type and adds nothing to the mode. Then each group of
    // three gives a digit: rwx is 4+2+1, r-x is 4+1, so 0755.
    QTest::newRow("cgi") << "-rwxr-xr-x" << 0755;
    QTest::newRow("page") << "-rw-r--r--" << 0644;
    QTest::newRow("private") << "-rw-------" << 0600;
    // A small "s" stands for execute and setuid together: 0755 plus 04000.
    QTest::newRow("setuid") << "-rwsr-xr-x" << 04755;
    // A capital "S" sets the special bit without execute: r-S leaves 4 for the group, so 0744 plus
    // 02000.
    QTest::newRow("setgid without x") << "-rwxr-Sr--" << 02744;
    // The "t" in the last place means execute and sticky, 0777 plus 01000. A folder's attributes
    // are read like a file's.
    QTest::newRow("sticky") << "drwxrwxrwt" << 01777;
    QTest::newRow("Windows listing") << QString() << -1;
    // Nine characters where ten are needed.
    QTest::newRow("too short") << "-rwxr-xr-" << -1;
    // One unknown letter spoils the whole string; a mode is not pieced together from the rest.
    QTest::newRow("odd letter") << "-rwqr-xr-x" << -1;
    // Every link says so: it is no file's mode.
    QTest::newRow("symbolic link") << "lrwxrwxrwx" << -1;
}

void TestRemoteFingerprint::modes()
{
    QFETCH(QString, attributes);
    QFETCH(int, mode);
    QCOMPARE(ModeFromAttributes(attributes), mode);
}

void TestRemoteFingerprint::sameAs_data()
{
    QTest::addColumn<qint64>("sizeA");
    QTest::addColumn<QString>("timeA");
    QTest::addColumn<bool>("goneA");
    QTest::addColumn<qint64>("sizeB");
    QTest::addColumn<QString>("timeB");
    QTest::addColumn<bool>("goneB");
    QTest::addColumn<bool>("same");
    QTest::newRow("equal") << qint64(5) << "20261221101010" << false << qint64(5)
                           << "20261221101010" << false << true;
    QTest::newRow("other size") << qint64(5) << "20261221101010" << false << qint64(6)
                                << "20261221101010" << false << false;
    QTest::newRow("other time") << qint64(5) << "20261221101010" << false << qint64(5)
                                << "20261221101011" << false << false;
    QTest::newRow("deleted") << qint64(5) << "20261221101010" << false << qint64(-1) << QString()
                             << true << false;
    // A time that one side lacks is no difference, so the equal sizes decide.
    QTest::newRow("only the size known on one side")
        << qint64(5) << QString() << false << qint64(5) << "20261221101010" << false << true;
}

void TestRemoteFingerprint::sameAs()
{
    QFETCH(qint64, sizeA);
    QFETCH(QString, timeA);
    QFETCH(bool, goneA);
    QFETCH(qint64, sizeB);
    QFETCH(QString, timeB);
    QFETCH(bool, goneB);
    QFETCH(bool, same);
    RemoteFingerprint a, b;
    // Both sides get the same source, so the outcome hangs on the columns of the row.
    a.source = b.source = RemoteFingerprint::Source::Facts;
    a.size = sizeA;
    a.modified = timeA;
    a.gone = goneA;
    b.size = sizeB;
    b.modified = timeB;
    b.gone = goneB;
    QCOMPARE(a.sameAs(b), same);
    // Asked in both directions, because the answer must not depend on which side lacks a value.
    QCOMPARE(b.sameAs(a), same);
    // The record beside an unsent copy keeps it as it was.
    const RemoteFingerprint back = RemoteFingerprint::fromJson(a.toJson());
    QVERIFY(back.sameAs(a));
    // sameAs() can pass over a field, as the row with one unknown time shows, so these two are
    // also compared directly.
    QCOMPARE(back.size, a.size);
    QCOMPARE(back.source, a.source);
}

void TestRemoteFingerprint::names()
{
    // The leading dot goes before the name and the tag after it, so the original name stays
    // readable in between.
    QCOMPARE(TemporaryUploadName("index.html", "ab12"), QByteArray(".index.html.hbpart-ab12"));
    // Names are handled as bytes: the two bytes of the accented letter come through unchanged.
    QCOMPARE(BackupUploadName("caf\xC3\xA9.php", "zz99"),
             QByteArray(".caf\xC3\xA9.php.hbold-zz99"));
    // Beside a link's target, in the target's folder.
    QCOMPARE(TemporaryUploadName("/www/real/page.html", "ab12"),
             QByteArray("/www/real/.page.html.hbpart-ab12"));
    QCOMPARE(BackupUploadName("real/page.html", "zz99"), QByteArray("real/.page.html.hbold-zz99"));
    // The folder part keeps its slash, so folder and name put together give the path again. A bare
    // name has an empty folder part.
    QCOMPARE(RemoteFolderPart("/www/real/page.html"), QByteArray("/www/real/"));
    QCOMPARE(RemoteNamePart("/www/real/page.html"), QByteArray("page.html"));
    QCOMPARE(RemoteFolderPart("page.html"), QByteArray());
    QCOMPARE(RemoteNamePart("page.html"), QByteArray("page.html"));
    // The tag is random, so its length and its characters are all that can be checked.
    const QByteArray tag = RandomNameTag();
    QCOMPARE(tag.size(), 4);
    for (char c : tag)
        QVERIFY((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
}

void TestRemoteFingerprint::linkTargets_data()
{
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("relative") << QByteArray("/www") << QByteArray("real/page.html")
                              << QByteArray("/www/real/page.html");
    // A slash is put between folder and target just where the folder does not end in one; the root
    // folder below relies on this too.
    QTest::newRow("folder with its slash")
        << QByteArray("/www/") << QByteArray("page.html") << QByteArray("/www/page.html");
    QTest::newRow("root folder") << QByteArray("/") << QByteArray("page.html")
                                 << QByteArray("/page.html");
    QTest::newRow("absolute target") << QByteArray("/www") << QByteArray("/srv/site/page.html")
                                     << QByteArray("/srv/site/page.html");
    // A "." step and an empty step change nothing about the path and are dropped.
    QTest::newRow("dot steps and doubled slashes")
        << QByteArray("/www") << QByteArray("./real//page.html")
        << QByteArray("/www/real/page.html");
    // The server follows "..", which may lead through another link.
    QTest::newRow("parent steps stay") << QByteArray("/www/site") << QByteArray("../shared/a.css")
                                       << QByteArray("/www/site/../shared/a.css");
    // With no folder to put in front, a relative target stays relative.
    QTest::newRow("no folder known")
        << QByteArray() << QByteArray("real/page.html") << QByteArray("real/page.html");
    QTest::newRow("empty target") << QByteArray("/www") << QByteArray() << QByteArray();
    // A target that ends in a slash, or in ".." as in the next row, names a folder and not a file,
    // so there is no path to give.
    QTest::newRow("a folder") << QByteArray("/www") << QByteArray("real/") << QByteArray();
    QTest::newRow("ends in a parent step")
        << QByteArray("/www") << QByteArray("real/..") << QByteArray();
    // FTP commands end at a line break, so the text after it would reach the server as a command
    // of its own. Such a target gives no path.
    QTest::newRow("line break") << QByteArray("/www") << QByteArray("a\r\nDELE x") << QByteArray();
}

void TestRemoteFingerprint::linkTargets()
{
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, path);
    QCOMPARE(ResolveLinkTarget(folder, target), path);
}

HB_TEST_MAIN(TestRemoteFingerprint, QCoreApplication)
#include "tst_remotefingerprint.moc"
