#include "remote/listingparser.h"
#include "remote/texthelpers.h"
#include "testenvironment.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(RemoteKind)

namespace {
const QDate Today(2026, 6, 15);

ListingParser::Options options()
{
    ListingParser::Options o;
    o.today = Today;
    o.binaryExtensions = {QStringLiteral(".exe"), QStringLiteral(".zip")};
    return o;
}
} // namespace

class TestListingParser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void unixLine_data();
    void unixLine();
    void windowsLine_data();
    void windowsLine();
    void detectFormat_data();
    void detectFormat();
    void splitLines();
    void parseListing();
    void linesAreReadOnlyToTheirEnd();
};

void TestListingParser::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

static void addColumns()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("produces");
    QTest::addColumn<QString>("name");
    QTest::addColumn<RemoteKind>("kind");
    QTest::addColumn<QString>("rawSize");
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<QString>("modified");
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("linkTarget");
    QTest::addColumn<int>("icon");
}

static void skipRow(const char *tag, const QByteArray &line)
{
    QTest::newRow(tag) << line << false << QString() << RemoteKind::file << QString() << QString()
                       << QString() << QString() << QString() << QString() << QString() << 0;
}

void TestListingParser::unixLine_data()
{
    addColumns();
    const auto F = RemoteKind::file;
    const auto D = RemoteKind::folder;
    const auto L = RemoteKind::link;
    const QString drwx = QStringLiteral("drwxr-xr-x");
    const QString rw = QStringLiteral("-rw-r--r--");
    QTest::newRow("folder") << QByteArray("drwxr-xr-x   2 webuser  users        4096 Jan 10 12:00 "
                                          "public_html")
                            << true << "public_html" << D << "4096"
                            << "4 KB"
                            << "10.01.2026 12:00" << drwx << "webuser"
                            << "users"
                            << "" << 0;
    QTest::newRow("link") << QByteArray("lrwxrwxrwx   1 webuser  users          11 Mar  3  2002 "
                                        "www -> public_html")
                          << true << "www" << L << "11"
                          << "11"
                          << "03.03.2002 00:00"
                          << "lrwxrwxrwx"
                          << "webuser"
                          << "users"
                          << "public_html" << 6;
    QTest::newRow("no group column")
        << QByteArray("-rw-r--r--   1 webuser    2048 Feb  1 09:15 notes.txt") << true
        << "notes.txt" << F << "2048"
        << "2 KB"
        << "01.02.2026 09:15" << rw << "webuser"
        << ""
        << "" << 1;
    QTest::newRow("folder as second field")
        << QByteArray("drwxrwxrwx   folder        0 Nov 21 04:34 Site") << true << "Site" << D
        << "0"
        << "0"
        << "21.11.2026 04:34"
        << "drwxrwxrwx"
        << ""
        << ""
        << "" << 0;
    QTest::newRow("pyftpdlib file")
        << QByteArray("-rw-r--r--   1 bob      bob          1536 Jun 02 08:05 index.html") << true
        << "index.html" << F << "1536"
        << "2 KB"
        << "02.06.2026 08:05" << rw << "bob"
        << "bob"
        << "" << 1;
    QTest::newRow("binary extension, any case")
        << QByteArray("-rw-r--r-- 1 a b 100 Jan 10 12:00 Setup.EXE") << true << "Setup.EXE" << F
        << "100"
        << "100"
        << "10.01.2026 12:00" << rw << "a"
        << "b"
        << "" << 10;
    QTest::newRow("inner and outer blanks")
        << QByteArray("-rw-r--r-- 1 a b 100 Jan 10 12:00    my page.html   ") << true
        << "my page.html" << F << "100"
        << "100"
        << "10.01.2026 12:00" << rw << "a"
        << "b"
        << "" << 1;
    QTest::newRow("arrow in a file name")
        << QByteArray("-rw-r--r-- 1 a b 100 Jan 10 12:00 left -> right.txt") << true << "left" << F
        << "100"
        << "100"
        << "10.01.2026 12:00" << rw << "a"
        << "b"
        << "" << 1;
    QTest::newRow("link with blanks")
        << QByteArray("lrwxrwxrwx 1 a b 9 Jan 10 2020 my link -> a b/c d.html") << true << "my link"
        << L << "9"
        << "9"
        << "10.01.2020 00:00"
        << "lrwxrwxrwx"
        << "a"
        << "b"
        << "a b/c d.html" << 6;
    QTest::newRow("parent line") << QByteArray("drwxr-xr-x 5 a b 4096 Jan 10 12:00 ..") << true
                                 << ".." << D << "4096"
                                 << ""
                                 << ""
                                 << ""
                                 << "a"
                                 << "b"
                                 << "" << 5;
    QTest::newRow("link named ..")
        << QByteArray("lrwxrwxrwx 1 a b 1 Jan 10 12:00 .. -> x") << true << ".." << L << "1"
        << ""
        << ""
        << ""
        << "a"
        << "b"
        << "x" << 6;
    QTest::newRow("beyond 32 bits")
        << QByteArray("-rw-r--r-- 1 a b 5000000000 Jan 10 12:00 big.iso") << true << "big.iso" << F
        << "5000000000"
        << ""
        << "10.01.2026 12:00" << rw << "a"
        << "b"
        << "" << 1;
    QTest::newRow("largest 32-bit size")
        << QByteArray("-rw-r--r-- 1 a b 2147483647 Jan 10 12:00 big.iso") << true << "big.iso" << F
        << "2147483647"
        << "2048 MB"
        << "10.01.2026 12:00" << rw << "a"
        << "b"
        << "" << 1;
    QTest::newRow("German Mai keeps this month")
        << QByteArray("-rw-r--r-- 1 a b 100 Mai 10 12:00 x.txt") << true << "x.txt" << F << "100"
        << "100"
        << "10.06.2026 12:00" << rw << "a"
        << "b"
        << "" << 1;
    QTest::newRow("German Dez with year")
        << QByteArray("-rw-r--r-- 1 a b 100 Dez 3 2019 x.txt") << true << "x.txt" << F << "100"
        << "100"
        << "03.06.2019 00:00" << rw << "a"
        << "b"
        << "" << 1;
    QTest::newRow("French fev, Windows-1252")
        << QByteArray("-rw-r--r-- 1 a b 100 f\xe9v 10 2019 x.txt") << true << "x.txt" << F << "100"
        << "100"
        << "10.06.2019 00:00" << rw << "a"
        << "b"
        << "" << 1;
    QTest::newRow("French fev, UTF-8")
        << QByteArray("-rw-r--r-- 1 a b 100 f\xc3\xa9v 10 2019 x.txt") << true << "x.txt" << F
        << "100"
        << "100"
        << "10.06.2019 00:00" << rw << "a"
        << "b"
        << "" << 1;
    QTest::newRow("French MARS in capitals")
        << QByteArray("-rw-r--r-- 1 a b 100 MARS 10 10:00 x.txt") << true << "x.txt" << F << "100"
        << "100"
        << "10.06.2026 10:00" << rw << "a"
        << "b"
        << "" << 1;
    QTest::newRow("FEV: accented letter must match")
        << QByteArray("-rw-r--r-- 1 a b 100 F\xc9V 10 2019 x.txt") << true << "2019 x.txt" << F
        << "b"
        << ""
        << "15.06.0010 00:00" << rw << "a"
        << ""
        << "" << 1;
    QTest::newRow("jan marks the month, keeps this month")
        << QByteArray("-rw-r--r-- 1 a b 100 jan 10 12:00 x.txt") << true << "x.txt" << F << "100"
        << "100"
        << "10.06.2026 12:00" << rw << "a"
        << "b"
        << "" << 1;
    QTest::newRow("JAN in capitals")
        << QByteArray("-rw-r--r-- 1 a b 100 JAN 10 12:00 x.txt") << true << "x.txt" << F << "100"
        << "100"
        << "10.06.2026 12:00" << rw << "a"
        << "b"
        << "" << 1;
    QTest::newRow("invalid day is held to the month")
        << QByteArray("-rw-r--r-- 1 a b 100 Feb 30 2021 x.txt") << true << "x.txt" << F << "100"
        << "100"
        << "28.02.2021 00:00" << rw << "a"
        << "b"
        << "" << 1;
    QTest::newRow("day 31 in this 30-day month")
        << QByteArray("-rw-r--r-- 1 a b 100 Mai 31 12:00 x.txt") << true << "x.txt" << F << "100"
        << "100"
        << "30.06.2026 12:00" << rw << "a"
        << "b"
        << "" << 1;
    QTest::newRow("unreadable day, time")
        << QByteArray("-rw-r--r-- 1 a b 100 Jan xx ab:cd x.txt") << true << "x.txt" << F << "100"
        << "100"
        << "15.01.2026 00:00" << rw << "a"
        << "b"
        << "" << 1;
    QTest::newRow("unreadable year")
        << QByteArray("-rw-r--r-- 1 a b 100 Jan 2 2o19 x.txt") << true << "x.txt" << F << "100"
        << "100"
        << "02.01.2026 00:00" << rw << "a"
        << "b"
        << "" << 1;
    QTest::newRow("garbage fields")
        << QByteArray("-rw-r--r-- 1 a b c d e f") << true << "f" << F << "b"
        << ""
        << "15.06.2026 00:00" << rw << "a"
        << ""
        << "" << 1;
    QTest::newRow("non-UTF-8 name") << QByteArray("-rw-r--r-- 1 a b 1 Jan 1 2020 caf\xe9 \x80.txt")
                                    << true << QString::fromUtf8("caf\u00e9 \u20ac.txt") << F << "1"
                                    << "1"
                                    << "01.01.2020 00:00" << rw << "a"
                                    << "b"
                                    << "" << 1;
    QTest::newRow("UTF-8 name") << QByteArray("-rw-r--r-- 1 a b 1 Jan 1 2020 caf\xc3\xa9.txt")
                                << true << QString::fromUtf8("caf\u00e9.txt") << F << "1"
                                << "1"
                                << "01.01.2020 00:00" << rw << "a"
                                << "b"
                                << "" << 1;
    skipRow("total", "total 24");
    skipRow("character device", "crw-rw-rw-   1 root root 1, 3 Jan  1  2020 null");
    skipRow("block device", "brw-rw----   1 root disk 8, 0 Jan  1  2020 sda");
    skipRow("pipe", "prw-r--r--   1 a b 0 Jan  1  2020 fifo");
    skipRow("socket", "srwxrwxrwx   1 a b 0 Jan  1  2020 sock");
    skipRow("empty", "");
    skipRow("blanks only", "     ");
    skipRow("dot", "drwxr-xr-x 2 a b 4096 Jan 10 12:00 .");
    skipRow("no name", "-rw-r--r-- 1 a b 100 Jan 10 12:00");
    skipRow("no name, trailing blanks", "-rw-r--r-- 1 a b 100 Jan 10 12:00   ");
    skipRow("stops at the day", "-rw-r--r-- 1 a b 100 Jan 10");
    skipRow("attributes only", "drwx");
    skipRow("one character", "-");
    skipRow("two fields", "l 1");
}

// The visible and kept fields of a parsed line against the current data row.
static void compareWithRow(const RemoteEntry &e)
{
    QTEST(e.Name, "name");
    QTEST(e.Kind, "kind");
    QTEST(e.RawSize, "rawSize");
    QTEST(e.SizeText, "sizeText");
    QTEST(e.Modified, "modified");
    QTEST(e.Attributes, "attributes");
    QTEST(e.Owner, "owner");
    QTEST(e.Group, "group");
    QTEST(e.LinkTarget, "linkTarget");
    QTEST(e.Icon, "icon");
}

void TestListingParser::unixLine()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, produces);
    const std::optional<RemoteEntry> e = ListingParser::ParseUnixLine(line, options());
    QCOMPARE(e.has_value(), produces);
    if (!produces)
        return;
    compareWithRow(*e);
}

void TestListingParser::windowsLine_data()
{
    addColumns();
    const auto F = RemoteKind::file;
    const auto D = RemoteKind::folder;
    QTest::newRow("folder") << QByteArray("01-15-03  10:30AM       <DIR>          images") << true
                            << "images" << D << "0"
                            << "0"
                            << "01-15-03 10:30AM"
                            << ""
                            << ""
                            << ""
                            << "" << 0;
    QTest::newRow("file") << QByteArray("01-15-03  10:31AM                 1536 index.htm") << true
                          << "index.htm" << F << "1536"
                          << "2 KB"
                          << "01-15-03 10:31AM"
                          << ""
                          << ""
                          << ""
                          << "" << 1;
    QTest::newRow("picture") << QByteArray("01-15-03  10:31AM  100 photo.JPG") << true
                             << "photo.JPG" << F << "100"
                             << "100"
                             << "01-15-03 10:31AM"
                             << ""
                             << ""
                             << ""
                             << "" << 35;
    QTest::newRow("binary") << QByteArray("01-15-03  10:31AM  100 tool.exe") << true << "tool.exe"
                            << F << "100"
                            << "100"
                            << "01-15-03 10:31AM"
                            << ""
                            << ""
                            << ""
                            << "" << 10;
    QTest::newRow("blanks kept at the end") << QByteArray("01-15-03  10:31AM  100 my page.html  ")
                                            << true << "my page.html  " << F << "100"
                                            << "100"
                                            << "01-15-03 10:31AM"
                                            << ""
                                            << ""
                                            << ""
                                            << "" << 1;
    QTest::newRow("<DIR> in a file name")
        << QByteArray("01-15-03  10:31AM  100 a<DIR>b") << true << "a<DIR>b" << D << "100"
        << "100"
        << "01-15-03 10:31AM"
        << ""
        << ""
        << ""
        << "" << 0;
    QTest::newRow("parent folder")
        << QByteArray("01-15-03  10:31AM  <DIR> ..") << true << ".." << D << "0"
        << "0"
        << "01-15-03 10:31AM"
        << ""
        << ""
        << ""
        << "" << 5;
    QTest::newRow("beyond 32 bits") << QByteArray("01-15-03  10:31AM  5000000000 big.iso") << true
                                    << "big.iso" << F << "5000000000"
                                    << ""
                                    << "01-15-03 10:31AM"
                                    << ""
                                    << ""
                                    << ""
                                    << "" << 1;
    skipRow("empty", "");
    skipRow("date only", "01-15-03");
    skipRow("no name", "01-15-03  10:31AM  100");
    skipRow("no name, trailing blanks", "01-15-03  10:31AM  100    ");
}

void TestListingParser::windowsLine()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, produces);
    const std::optional<RemoteEntry> e = ListingParser::ParseWindowsLine(line, options());
    QCOMPARE(e.has_value(), produces);
    if (!produces)
        return;
    compareWithRow(*e);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(e->RawName, line.mid(line.indexOf(e->Name.toLatin1())));
}

void TestListingParser::detectFormat_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("windows");
    QTest::newRow("no lines") << QByteArray() << true;
    QTest::newRow("only empty lines") << QByteArray("\r\n\r\n") << true;
    QTest::newRow("windows") << QByteArray("01-15-03  10:30AM <DIR> a\r\n\r\n01-15-03 x\r\n")
                             << true;
    QTest::newRow("unix") << QByteArray("total 2\r\ndrwxr-xr-x 2 a b 1 Jan 1 12:00 x\r\n") << false;
    QTest::newRow("one foreign line") << QByteArray("01-15-03 10:30AM 1 a\r\n x\r\n") << false;
}

void TestListingParser::detectFormat()
{
    QFETCH(QByteArray, data);
    QTEST(ListingParser::DetectWindowsListing(ListingParser::SplitLines(data)), "windows");
}

void TestListingParser::splitLines()
{
    const QList<QByteArrayView> lines = ListingParser::SplitLines("a\r\nb\rc\nd\n\ne");
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.at(0), QByteArrayView("a"));
    QCOMPARE(lines.at(1), QByteArrayView("b"));
    QCOMPARE(lines.at(2), QByteArrayView("c"));
    QCOMPARE(lines.at(3), QByteArrayView("d"));
    QCOMPARE(lines.at(4), QByteArrayView(""));
    QCOMPARE(lines.at(5), QByteArrayView("e"));
    QCOMPARE(ListingParser::SplitLines("x\r\n").size(), 1);
    QCOMPARE(ListingParser::SplitLines("").size(), 0);
}

void TestListingParser::parseListing()
{
    const QByteArray unixListing = "total 12\r\n"
                                   "drwxr-xr-x 3 a b 4096 Jan 10 12:00 .\r\n"
                                   "drwxr-xr-x 9 a b 4096 Jan 10 12:00 ..\r\n"
                                   "-rw-r--r-- 1 a b 10 Jan 10 12:00 a.txt\r\n"
                                   "crw-r--r-- 1 a b 1, 2 Jan 10 12:00 dev\r\n";
    ListingParser::Result r = ListingParser::Parse(unixListing, options());
    QVERIFY(!r.serverIsWindows);
    QVERIFY(r.listedParent);
    QCOMPARE(r.entries.size(), 2);
    QCOMPARE(r.entries.at(0).Name, QStringLiteral(".."));
    QCOMPARE(r.entries.at(0).Icon, 5);

    r = ListingParser::Parse("drwxr-xr-x 3 a b 4096 Jan 10 12:00 sub\n", options());
    QVERIFY(!r.listedParent);
    QCOMPARE(r.entries.size(), 1);

    // A Windows ".." never counts as the listed parent entry.
    r = ListingParser::Parse("01-15-03 10:30AM <DIR> ..\r\n01-15-03 10:30AM 5 a\r\n", options());
    QVERIFY(r.serverIsWindows);
    QVERIFY(!r.listedParent);
    QCOMPARE(r.entries.size(), 2);

    r = ListingParser::Parse(QByteArray(), options());
    QVERIFY(r.serverIsWindows);
    QVERIFY(r.entries.isEmpty());

    const RemoteEntry parent = ListingParser::ParentEntry();
    QCOMPARE(parent.Name, QStringLiteral(".."));
    QCOMPARE(parent.Icon, 5);
    QCOMPARE(parent.Kind, RemoteKind::folder);
    QVERIFY(parent.SizeText.isEmpty() && parent.RawSize.isEmpty() && parent.Modified.isEmpty());
}

// Each line is a view into a larger buffer; nothing after its end may show up
// in an entry, and random bytes must never crash the parser.
void TestListingParser::linesAreReadOnlyToTheirEnd()
{
    const QByteArray tail = " ZZTAIL -> ZZTARGET 99 Jan 1 12:00 ZZNAME";
    const QList<QByteArray> lines = {"-rw-r--r-- 1 a b 100 Jan 10 12:00",
                                     "-rw-r--r-- 1 a b 100 Jan 10",
                                     "lrwxrwxrwx 1 a b 1 Jan 10 12:00 x ->",
                                     "drwxr-xr-x   folder",
                                     "01-15-03  10:31AM",
                                     "01-15-03"};
    for (const QByteArray &line : lines) {
        const QByteArray buffer = line + tail;
        const QByteArrayView view(buffer.constData(), line.size());
        for (const auto &e : {ListingParser::ParseUnixLine(view, options()),
                              ListingParser::ParseWindowsLine(view, options())}) {
            if (!e)
                continue;
            const QString all =
                QString() + e->Name + e->LinkTarget + e->RawSize + e->Group + e->Owner;
            QVERIFY2(!all.contains(QLatin1String("ZZ")), line.constData());
        }
    }
    QRandomGenerator rng(20261220);
    const char alphabet[] = "drwx-l 0123456789:JanMaiDez<DIR>->.\t\xe9\xc3";
    for (int i = 0; i < 20000; ++i) {
        QByteArray line;
        const int n = int(rng.bounded(60));
        for (int k = 0; k < n; ++k)
            line += alphabet[rng.bounded(int(sizeof(alphabet) - 1))];
        const QByteArray buffer = line + tail;
        const QByteArrayView view(buffer.constData(), line.size());
        for (const auto &e : {ListingParser::ParseUnixLine(view, options()),
                              ListingParser::ParseWindowsLine(view, options())}) {
            if (e)
                QVERIFY(!QString(e->Name + e->LinkTarget).contains(QLatin1String("ZZ")));
        }
    }
}

HB_TEST_MAIN(TestListingParser, QCoreApplication)
#include "tst_listingparser.moc"
