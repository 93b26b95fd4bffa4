/*
 * Checks the document helper functions and the template list against fixed inputs and exact
 * results, with no server or window involved. Functions ending in _data fill a table, and Qt Test
 * runs the function of the same name once per row, where QFETCH reads the columns back by name and
 * type. The template tests go from parsing bytes in memory, through saving and loading a file, to
 * saving an empty list. Tests that need files make their own temporary directory, so none depends
 * on what another left behind.
 */
#include "documents/codetemplates.h"
#include "documents/documenthelpers.h"
#include "testenvironment.h"

#include <QtTest>

class TestDocumentHelpers : public QObject
{
    Q_OBJECT
private slots:
    void extensionInList_data();
    void extensionInList();
    void pictureExtension();
    void backupFolder_data();
    void backupFolder();
    void safeLocalName_data();
    void safeLocalName();
    void uploadName();
    void packedTime();
    void templatesParse();
    void templatesRoundTrip();
    void templatesEmptyListKeepsFile();
};

void TestDocumentHelpers::extensionInList_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("html");
    QTest::addColumn<bool>("php");
    // The expected values pin matching by substring, ignoring case: ml counts as HTML because it
    // lies within html, x because it lies within xml, and h is found in both lists. Neither list
    // contains c or pl, and README has no extension to look up.
    QTest::newRow("index.HTML") << "index.HTML" << true << false;
    QTest::newRow("page.htm") << "page.htm" << true << false;
    QTest::newRow("a.xml") << "a.xml" << true << false;
    QTest::newRow("a.ml") << "a.ml" << true << false;
    QTest::newRow("a.x") << "a.x" << true << false;
    QTest::newRow("a.php3") << "a.php3" << false << true;
    QTest::newRow("b.hp") << "b.hp" << false << true;
    QTest::newRow("x.h") << "x.h" << true << true;
    QTest::newRow("c.c") << "c.c" << false << false;
    QTest::newRow("d.pl") << "d.pl" << false << false;
    QTest::newRow("README") << "README" << false << false;
}

void TestDocumentHelpers::extensionInList()
{
    QFETCH(QString, name);
    QFETCH(bool, html);
    QFETCH(bool, php);
    QCOMPARE(ExtensionInList(name, QStringLiteral("html, htm, xml, xsl")), html);
    QCOMPARE(ExtensionInList(name, QStringLiteral("php, php3, php4")), php);
}

void TestDocumentHelpers::pictureExtension()
{
    // The leading dot belongs to the argument, so jpg without it is refused. Case is ignored, and
    // .gif does not count as a picture here.
    QVERIFY(IsPictureExtension(".JPG"));
    QVERIFY(IsPictureExtension(".png"));
    QVERIFY(IsPictureExtension(".bmp"));
    QVERIFY(IsPictureExtension(".ico"));
    QVERIFY(!IsPictureExtension(".gif"));
    QVERIFY(!IsPictureExtension("jpg"));
}

void TestDocumentHelpers::backupFolder_data()
{
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("remoteStart");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("folder");
    // The $ ends the part of the start path that is cut off: /home/acme is removed from
    // /home/acme/www/img, and the remaining /www/img goes below /sites/acme.
    QTest::newRow("root cut") << "/sites/acme"
                              << "/home/acme$/www"
                              << "/home/acme/www/img"
                              << "/sites/acme/www/img/";
    QTest::newRow("no root") << "/sites/acme/"
                             << "/www"
                             << "/www/img"
                             << "/sites/acme/www/img/";
    // The current path does not begin with /x, so nothing is cut and all of /a/b is appended.
    QTest::newRow("root absent") << "/s"
                                 << "/x$/y"
                                 << "/a/b"
                                 << "/s/a/b/";
    QTest::newRow("top") << "/s"
                         << ""
                         << "/"
                         << "/s/";
    // Dot-dot parts are dropped, not resolved. Resolving them would climb above /s, while dropping
    // them leaves /s/a/etc/.
    QTest::newRow("dot dot stays inside") << "/s"
                                          << ""
                                          << "/a/../../etc"
                                          << "/s/a/etc/";
    // Backslashes count as separators, and the doubled one at the front collapses into a single
    // slash.
    QTest::newRow("backslashes") << "/s"
                                 << ""
                                 << "\\\\a\\b"
                                 << "/s/a/b/";
}

void TestDocumentHelpers::backupFolder()
{
    QFETCH(QString, local);
    QFETCH(QString, remoteStart);
    QFETCH(QString, current);
    QFETCH(QString, folder);
    QCOMPARE(BackupFolder(local, remoteStart, current), folder);
}

void TestDocumentHelpers::safeLocalName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "index.html" << true;
    QTest::newRow("blank") << "my page.html" << true;
    // Two dots are refused only as the whole name; within a longer name they do not lead to
    // another directory.
    QTest::newRow("dots inside") << "a..b" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dotdot") << ".." << false;
    QTest::newRow("slash") << "../x" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("backslash") << "a\\b" << false;
}

void TestDocumentHelpers::safeLocalName()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(IsSafeLocalName(name), safe);
}

void TestDocumentHelpers::uploadName()
{
    // The directory is stripped, so its own blank has no effect on the result; blanks in the file
    // name become underscores.
    QCOMPARE(UploadNameFor("/tmp/x y/a b.txt"), QString("a_b.txt"));
    QCOMPARE(UploadNameFor("/tmp/my page.html"), QString("my_page.html"));
}

void TestDocumentHelpers::packedTime()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.txt");
    // The file does not exist yet, and -1 is the result for that.
    QCOMPARE(PackedFileTime(path), -1);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    // Without the flush, close() would write the buffered byte after the time was set and move the
    // modification time to now.
    f.flush();
    const QDateTime t1(QDate(2020, 5, 6), QTime(7, 8, 10));
    QVERIFY(f.setFileTime(t1, QFileDevice::FileModificationTime));
    f.close();
    const qint32 a = PackedFileTime(path);
    // The fields are years since 1980 (40), month, day, hour, minute and half seconds, from the
    // top bits down. Ten seconds are therefore stored as 5, and odd seconds cannot be represented.
    QCOMPARE(a, qint32((40u << 25) | (5u << 21) | (6u << 16) | (7u << 11) | (8u << 5) | 5u));
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(t1.addSecs(60), QFileDevice::FileModificationTime));
    f.close();
    // One minute more raises the minute field from 8 to 9, which adds 32, so packed values can be
    // compared to find the newer file.
    QVERIFY(PackedFileTime(path) > a);
}

void TestDocumentHelpers::templatesParse()
{
    // Text before the first header is ignored. A header needs no closing bracket, as in [c|d, but
    // when there is one, whatever follows it is dropped, so the bar in tail|z yields no
    // description.
    const QByteArray data("junk before\r\n"
                          "[ a |  first one ]\r\n"
                          "line 1\r\n"
                          "line 2\r\n"
                          "[b]\r\n"
                          "[c|d\r\n"
                          "x\r\n"
                          "[e]tail|z\r\n");
    const QList<CodeTemplate> t = TCodeTemplates::parse(data);
    QCOMPARE(t.size(), 4);
    QCOMPARE(t[0].Name, QString("a"));
    QCOMPARE(t[0].Description, QString("first one"));
    // The line break before the next header is not part of the body; only the one between the two
    // lines stays.
    QCOMPARE(t[0].Body, QString("line 1\r\nline 2"));
    QCOMPARE(t[1].Name, QString("b"));
    QCOMPARE(t[1].Description, QString());
    QCOMPARE(t[1].Body, QString());
    QCOMPARE(t[2].Name, QString("c"));
    QCOMPARE(t[2].Description, QString("d"));
    QCOMPARE(t[2].Body, QString("x"));
    QCOMPARE(t[3].Name, QString("e"));
    QCOMPARE(t[3].Description, QString());
}

void TestDocumentHelpers::templatesRoundTrip()
{
    TCodeTemplates list;
    // The entries cover what is easily lost on the way: indentation, an empty body, a body ending
    // in a line break, and letters outside ASCII.
    list.Items = {{"tbl", "HTML table", "<table>\r\n  <tr></tr>\r\n</table>"},
                  {"empty", "no body", ""},
                  {"blank end", "ends with a blank line", "x\r\n"},
                  {"caf\u00E9", "letters", "\u00E9t\u00E9"}};
    QTemporaryDir dir;
    const QString path = dir.filePath("templates.inc");
    QVERIFY(list.SaveToFile(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Each body is followed by one line break, while an empty body adds no line, so the [empty]
    // header ends the expected text.
    QVERIFY(bytes.startsWith("[tbl | HTML table]\r\n<table>\r\n  <tr></tr>\r\n</table>\r\n"
                             "[empty | no body]\r\n"));
    TCodeTemplates back;
    QVERIFY(back.LoadFromFile(path));
    QCOMPARE(back.Items, list.Items);
    // A failed load also clears the list, so entries of the previous file do not linger.
    QVERIFY(!back.LoadFromFile(dir.filePath("missing.inc")));
    QVERIFY(back.Items.isEmpty());
}

void TestDocumentHelpers::templatesEmptyListKeepsFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("templates.inc");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[keep | me]\r\n");
    // Closing puts the text on disk before SaveToFile looks at the same path.
    f.close();
    TCodeTemplates empty;
    // Saving an empty list reports success but leaves the existing templates untouched.
    QVERIFY(empty.SaveToFile(path));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("[keep | me]\r\n"));
    // When writePath is empty, readPath has to be empty as well.
    QCOMPARE(TCodeTemplates::readPath(),
             TCodeTemplates::writePath().isEmpty() ? QString() : TCodeTemplates::readPath());
}

HB_TEST_MAIN(TestDocumentHelpers, QCoreApplication)
#include "tst_documenthelpers.moc"
