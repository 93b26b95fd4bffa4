/*
 * Feeds literal directory listings, single lines as well as whole server answers, to ListingParser
 * and compares the fields of the resulting RemoteEntry objects with expected texts. Most tests are
 * tables: a method ending in _data fills rows through shared helpers, and Qt Test then runs the
 * method of the same name once per row, which fetches the columns by name. All parsing goes
 * through options(), whose fixed day gives dates without a year a stable result. Two tests fetch
 * their listing from an FTP server started by the fixture, and the last one parses cut-off lines
 * and random bytes. A change to a shared column layout has to be followed in each helper and
 * hand-written row that streams values into it.
 */
#include "ftp/listingparser.h"
#include "ftpserverfixture.h"
#include "remote/texthelpers.h"
#include "testenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

// Table columns and QFETCH move values through Qt's meta-type system, so the type is made known to
// it here. The macro has to stand outside any namespace and before the first
// addColumn<RemoteKind>.
Q_DECLARE_METATYPE(RemoteKind)

namespace {
// Many rows list a date without a year, and the expected year follows from this day. A date up to
// one day ahead stays in 2026 and a later one falls back to 2025: "Jun 16 23:59" gives 16.06.2026,
// "Jun 17 00:01" gives 17.06.2025. Moving this day changes the expected year of many rows.
const QDate Today(2026, 6, 15);

// Builds the same options for each parse call, so no result depends on the clock of the machine or
// on a list of extensions kept elsewhere.
ListingParser::Options options()
{
    ListingParser::Options o;
    o.today = Today;
    // A file whose name ends in one of these gets icon 10 instead of 1, whatever the case of its
    // letters: Setup.EXE matches ".exe", while big.iso matches nothing and keeps 1.
    o.binaryExtensions = {QStringLiteral(".exe"), QStringLiteral(".zip")};
    return o;
}
} // namespace

// Qt Test finds the tests through the private slots and runs them in the order of declaration,
// initTestCase first. The pairing of a table with its test rests on the name alone: unixLine gets
// its rows from unixLine_data, so the two have to be renamed together.
class TestListingParser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void unixLine_data();
    void unixLine();
    void unixShapes_data();
    void unixShapes();
    void namesKeepTheirBytes();
    void windowsLine_data();
    void windowsLine();
    void windowsTimes();
    void otherSystems_data();
    void otherSystems();
    void mvsListings_data();
    void mvsListings();
    void formatsAreNotMistaken_data();
    void formatsAreNotMistaken();
    void mlsdLine_data();
    void mlsdLine();
    void mlsdListing();
    // This test and the next one start an FTP server through FtpServerFixture and talk to it over
    // sockets with timeouts of five seconds. The others work on bytes in memory.
    void mlsdFromRealServer();
    void statAnswerFromRealServer();
    void mlsdTimesFollowTheLocalZone();
    void lineEnds_data();
    void lineEnds();
    void detectFormat_data();
    void detectFormat();
    void parseListing();
    void linesAreReadOnlyToTheirEnd();
};

void TestListingParser::initTestCase()
{
    // Runs once before the first test. Text formed through the default locale then has the same
    // digits and separators on every machine, which expectations such as "1.72 MB" rely on.
    QLocale::setDefault(QLocale::c());
}

// The layout shared by the UNIX, Windows and MLSD tables. Rows stream their values in exactly this
// order, in entryRow, in skipRow and in the hand-written rows, whereas the tests read them by
// name. A new column therefore needs a value at the same position in all of these places.
static void addColumns()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("produces");
    QTest::addColumn<QString>("name");
    QTest::addColumn<RemoteKind>("kind");
    // Kept as text, so that an unknown size (empty) differs from a size of zero ("0"), and so that
    // sizes beyond 32 bits can be compared digit by digit.
    QTest::addColumn<QString>("rawSize");
    QTest::addColumn<QString>("sizeText");
    // For UNIX and Windows lines this is the text as shown in the list. The MLSD table puts a UTC
    // stamp such as "20240301120000" here instead, and mlsdLine works out the shown text itself.
    QTest::addColumn<QString>("modified");
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("linkTarget");
    // The rows expect 0 for a folder, 1 for a plain file, 5 for the parent entry "..", 6 for a
    // link, 10 for a listed binary extension and 35 for a picture.
    QTest::addColumn<int>("icon");
}

// Adds a line that must give no entry. The tests return right after comparing "produces", so the
// remaining values are never compared, but the row still needs one for each column of
// addColumns().
static void skipRow(const char *tag, const QByteArray &line)
{
    QTest::newRow(tag) << line << false << QString() << RemoteKind::file << QString() << QString()
                       << QString() << QString() << QString() << QString() << QString() << 0;
}

// The everyday "ls -l" shapes, with month names in a few languages and the lines that must be
// dropped. These rows are streamed by hand and state each column themselves, the icon included.
// The less common shapes are in unixShapes_data.
void TestListingParser::unixLine_data()
{
    addColumns();
    const auto F = RemoteKind::file;
    const auto D = RemoteKind::folder;
    const auto L = RemoteKind::link;
    const QString drwx = QStringLiteral("drwxr-xr-x");
    const QString rw = QStringLiteral("-rw-r--r--");
    // The line is wrapped in QByteArray because Qt Test stores a bare string literal as a QString,
    // which would not fit the type of the "line" column. For the text columns after it, bare
    // literals are right for the same reason.
    QTest::newRow("folder") << QByteArray("drwxr-xr-x   2 webuser  users        4096 Jan 10 12:00 "
                                          "public_html")
                            << true << "public_html" << D << "4096"
                            << "4 KB"
                            << "10.01.2026 12:00" << drwx << "webuser"
                            << "users"
                            << "" << 0;
    // A year in the place of the time means that no time is known, and midnight is shown. For a
    // link, the text after " -> " goes to LinkTarget and only "www" remains as the name.
    QTest::newRow("link") << QByteArray("lrwxrwxrwx   1 webuser  users          11 Mar  3  2002 "
                                        "www -> public_html")
                          << true << "www" << L << "11"
                          << "11"
                          << "03.03.2002 00:00"
                          << "lrwxrwxrwx"
                          << "webuser"
                          << "users"
                          << "public_html" << 6;
    // With a single text column between the link count and the size, that column is the owner and
    // the group stays empty.
    QTest::newRow("no group column")
        << QByteArray("-rw-r--r--   1 webuser    2048 Feb  1 09:15 notes.txt") << true
        << "notes.txt" << F << "2048"
        << "2 KB"
        << "01.02.2026 09:15" << rw << "webuser"
        << ""
        << "" << 1;
    // The word "folder" stands where the link count would be and is taken neither for an owner nor
    // for a group. 21 November lies after the fixed day, so the year becomes 2025.
    QTest::newRow("folder as second field")
        << QByteArray("drwxrwxrwx   folder        0 Nov 21 04:34 Site") << true << "Site" << D
        << "0"
        << "0"
        << "21.11.2025 04:34"
        << "drwxrwxrwx"
        << ""
        << ""
        << "" << 0;
    // Sizes from 1024 bytes on are rounded to whole KB: 1536 / 1024 = 1.5 is shown as "2 KB".
    // RawSize keeps the exact digits beside it.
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
    // Exactly one blank separates the time from the name, and everything after it belongs to the
    // name. Four blanks follow "12:00" here, so three remain in front of "my page.html", and the
    // three at the end stay too. The server knows the file only by that full name.
    QTest::newRow("inner and outer blanks kept")
        << QByteArray("-rw-r--r-- 1 a b 100 Jan 10 12:00    my page.html   ") << true
        << "   my page.html   " << F << "100"
        << "100"
        << "10.01.2026 12:00" << rw << "a"
        << "b"
        << "" << 1;
    // The arrow separates name and target only on lines whose type letter is "l". In a plain file
    // it is part of the name and LinkTarget stays empty.
    QTest::newRow("arrow in a file name stays in the name")
        << QByteArray("-rw-r--r-- 1 a b 100 Jan 10 12:00 left -> right.txt") << true
        << "left -> right.txt" << F << "100"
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
    // The parent entry keeps owner, group and raw size, but its size, date and attributes are
    // blank in the visible columns. It also has an icon of its own, 5.
    QTest::newRow("parent line") << QByteArray("drwxr-xr-x 5 a b 4096 Jan 10 12:00 ..") << true
                                 << ".." << D << "4096"
                                 << ""
                                 << ""
                                 << ""
                                 << "a"
                                 << "b"
                                 << "" << 5;
    // A link called ".." gets the same blank columns as the parent folder, yet it keeps the link
    // icon and its target.
    QTest::newRow("link named ..")
        << QByteArray("lrwxrwxrwx 1 a b 1 Jan 10 12:00 .. -> x") << true << ".." << L << "1"
        << ""
        << ""
        << ""
        << "a"
        << "b"
        << "x" << 6;
    // 5000000000 / 1048576 = 4768.4, shown as "4768 MB". MB is the largest unit shown, so big
    // sizes grow in digits instead of moving to GB.
    QTest::newRow("beyond 32 bits")
        << QByteArray("-rw-r--r-- 1 a b 5000000000 Jan 10 12:00 big.iso") << true << "big.iso" << F
        << "5000000000"
        << "4768 MB"
        << "10.01.2026 12:00" << rw << "a"
        << "b"
        << "" << 1;
    // 2147483647 is one byte short of 2048 MB and rounds up to it. RawSize still tells it apart
    // from 2^31, which has a row of its own in unixShapes_data.
    QTest::newRow("largest 32-bit size")
        << QByteArray("-rw-r--r-- 1 a b 2147483647 Jan 10 12:00 big.iso") << true << "big.iso" << F
        << "2147483647"
        << "2048 MB"
        << "10.01.2026 12:00" << rw << "a"
        << "b"
        << "" << 1;
    QTest::newRow("German Mai") << QByteArray("-rw-r--r-- 1 a b 100 Mai 10 12:00 x.txt") << true
                                << "x.txt" << F << "100"
                                << "100"
                                << "10.05.2026 12:00" << rw << "a"
                                << "b"
                                << "" << 1;
    QTest::newRow("German Dez with year")
        << QByteArray("-rw-r--r-- 1 a b 100 Dez 3 2019 x.txt") << true << "x.txt" << F << "100"
        << "100"
        << "03.12.2019 00:00" << rw << "a"
        << "b"
        << "" << 1;
    // The same French month arrives as one byte in Windows-1252 and as two bytes in UTF-8 in the
    // next row, and both must give February. A listing does not say which encoding it uses.
    QTest::newRow("French fev, Windows-1252")
        << QByteArray("-rw-r--r-- 1 a b 100 f\xe9v 10 2019 x.txt") << true << "x.txt" << F << "100"
        << "100"
        << "10.02.2019 00:00" << rw << "a"
        << "b"
        << "" << 1;
    QTest::newRow("French fev, UTF-8")
        << QByteArray("-rw-r--r-- 1 a b 100 f\xc3\xa9v 10 2019 x.txt") << true << "x.txt" << F
        << "100"
        << "100"
        << "10.02.2019 00:00" << rw << "a"
        << "b"
        << "" << 1;
    QTest::newRow("French MARS in capitals")
        << QByteArray("-rw-r--r-- 1 a b 100 MARS 10 10:00 x.txt") << true << "x.txt" << F << "100"
        << "100"
        << "10.03.2026 10:00" << rw << "a"
        << "b"
        << "" << 1;
    // Case folding has to work for the accented letter as well, not only for ASCII as in "MARS"
    // above. The tag is written in UTF-8 while the line carries the Windows-1252 byte.
    QTest::newRow("F\xc3\x89V in capitals, Windows-1252")
        << QByteArray("-rw-r--r-- 1 a b 100 F\xc9V 10 2019 x.txt") << true << "x.txt" << F << "100"
        << "100"
        << "10.02.2019 00:00" << rw << "a"
        << "b"
        << "" << 1;
    QTest::newRow("jan in lower case")
        << QByteArray("-rw-r--r-- 1 a b 100 jan 10 12:00 x.txt") << true << "x.txt" << F << "100"
        << "100"
        << "10.01.2026 12:00" << rw << "a"
        << "b"
        << "" << 1;
    QTest::newRow("JAN in capitals")
        << QByteArray("-rw-r--r-- 1 a b 100 JAN 10 12:00 x.txt") << true << "x.txt" << F << "100"
        << "100"
        << "10.01.2026 12:00" << rw << "a"
        << "b"
        << "" << 1;
    // A day past the end of its month is pulled back to the last day: 30 February 2021 becomes the
    // 28th, since 2021 is no leap year. An impossible month is treated differently, it drops the
    // line.
    QTest::newRow("invalid day is held to the month")
        << QByteArray("-rw-r--r-- 1 a b 100 Feb 30 2021 x.txt") << true << "x.txt" << F << "100"
        << "100"
        << "28.02.2021 00:00" << rw << "a"
        << "b"
        << "" << 1;
    QTest::newRow("day 31 in a 30-day month")
        << QByteArray("-rw-r--r-- 1 a b 100 Apr 31 12:00 x.txt") << true << "x.txt" << F << "100"
        << "100"
        << "30.04.2026 12:00" << rw << "a"
        << "b"
        << "" << 1;
    // Bytes that do not form valid UTF-8 are read as Windows-1252, where 0x80 is the euro sign.
    // The next row holds valid UTF-8 and is decoded as such, so the choice is made from the bytes
    // themselves.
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
    // The rows from here on must give no entry. The summary line "total 24" has neither
    // permissions nor a name.
    skipRow("total", "total 24");
    skipRow("unreadable day, time", "-rw-r--r-- 1 a b 100 Jan xx ab:cd x.txt");
    skipRow("unreadable year", "-rw-r--r-- 1 a b 100 Jan 2 2o19 x.txt");
    skipRow("garbage fields", "-rw-r--r-- 1 a b c d e f");
    // Pipes and sockets cannot be fetched like files and are left out. Devices, by contrast, do
    // become entries, as the device rows in unixShapes_data show.
    skipRow("pipe", "prw-r--r--   1 a b 0 Jan  1  2020 fifo");
    skipRow("socket", "srwxrwxrwx   1 a b 0 Jan  1  2020 sock");
    skipRow("empty", "");
    skipRow("blanks only", "     ");
    // "." names the listed folder itself and is dropped, unlike "..", which has a row above as an
    // entry.
    skipRow("dot", "drwxr-xr-x 2 a b 4096 Jan 10 12:00 .");
    // The line is complete up to the time and then ends. Without a name there is nothing to open
    // on the server, so no entry is made, and trailing blanks alone, as in the next row, do not
    // count as a name.
    skipRow("no name", "-rw-r--r-- 1 a b 100 Jan 10 12:00");
    skipRow("no name, trailing blanks", "-rw-r--r-- 1 a b 100 Jan 10 12:00   ");
    // From here the lines break off earlier and earlier, down to a single character, so that each
    // step of the parser meets the end of the line where it expects another field.
    skipRow("stops at the day", "-rw-r--r-- 1 a b 100 Jan 10");
    skipRow("attributes only", "drwx");
    skipRow("one character", "-");
    skipRow("two fields", "l 1");
}

// The visible and kept fields of a parsed line against the current data row.
static void compareWithRow(const RemoteEntry &e)
{
    // QTEST compares with the column of the given name. On a mismatch it returns from this helper
    // only, not from the calling test, so a caller that goes on to further checks has to ask
    // QTest::currentTestFailed() first.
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
    // Compared before the entry is used: if a line that should parse gives nothing, the test ends
    // here instead of dereferencing an empty optional.
    QCOMPARE(e.has_value(), produces);
    if (!produces)
        return;
    compareWithRow(*e);
}

// One expected entry of a table row.
static void entryRow(const char *tag, const QByteArray &line, const QString &name, RemoteKind kind,
                     const QString &rawSize, const QString &sizeText, const QString &modified,
                     const QString &attributes, const QString &owner, const QString &group,
                     const QString &linkTarget = QString(), int icon = -1)
{
    // -1 stands for "the usual icon of this kind": 0 for a folder, 6 for a link, 1 for anything
    // else. Rows whose icon depends on the name, such as pictures and binary extensions, pass the
    // number themselves.
    if (icon < 0)
        icon = kind == RemoteKind::folder ? 0 : kind == RemoteKind::link ? 6 : 1;
    QTest::newRow(tag) << line << true << name << kind << rawSize << sizeText << modified
                       << attributes << owner << group << linkTarget << icon;
}

// Turns the bytes of a source literal into text. Names with accented letters compare equal only as
// long as the compiler leaves such literals in UTF-8.
static QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Lines whose date is not in the "Mon DD time" columns, whose owner and group
// columns differ from the usual two, sizes written with units, and entry
// types beyond files, folders and links. Today is 15 June 2026.
void TestListingParser::unixShapes_data()
{
    addColumns();
    const auto F = RemoteKind::file;
    const auto D = RemoteKind::folder;
    const auto L = RemoteKind::link;
    // The two most common permission texts. Attributes repeats the column as listed, so a row can
    // use the same text for input and expectation.
    const QString rw = QStringLiteral("-rw-r--r--");
    const QString dx = QStringLiteral("drwxr-xr-x");

    // Dates by shape.
    entryRow("numeric month day time", "-rw-r--r-- 1 anna staff 5120 3 29 03:26 report.pdf",
             "report.pdf", F, "5120", "5 KB", "29.03.2026 03:26", rw, "anna", "staff");
    // Two bare numbers before a year are read month first: "11  2  2019" is 2 November. The number
    // before them, 5120, has to be recognised as the size and not as a part of the date.
    entryRow("numeric month day year", "-rw-r--r-- 1 anna staff 5120 11  2  2019 notes", "notes", F,
             "5120", "5 KB", "02.11.2019 00:00", rw, "anna", "staff");
    entryRow("ISO date and time", "-rw-r--r-- 1 anna staff 812 2003-12-04 14:05 plan.txt",
             "plan.txt", F, "812", "812", "04.12.2003 14:05", rw, "anna", "staff");
    // The clock reading is kept as listed: the offset "+0200" is not applied, and seconds with
    // their fraction are cut off, not rounded, so 08:01:59.12 shows as 08:01.
    entryRow("full ISO time with zone",
             "-rw-r--r-- 1 anna staff 812 2021-07-09 08:01:59.123456789 +0200 plan.txt", "plan.txt",
             F, "812", "812", "09.07.2021 08:01", rw, "anna", "staff");
    entryRow("ISO date and time in one field",
             "-rw-r--r-- 1 anna staff 812 2010-01-10T12:00:00 plan.txt", "plan.txt", F, "812",
             "812", "10.01.2010 12:00", rw, "anna", "staff");
    // A "Z" after the time changes nothing here either, the listed 12:00 is shown. MLSD and EPLF
    // times are different, they are converted to the local zone.
    entryRow("ISO time marked UTC", "-rw-r--r-- 1 anna staff 812 2010-01-10 12:00:00Z plan.txt",
             "plan.txt", F, "812", "812", "10.01.2010 12:00", rw, "anna", "staff");
    entryRow("12-hour time", "-rw-r--r-- 1 anna staff 812 Jan. 10, 2010 01:30 PM plan.txt",
             "plan.txt", F, "812", "812", "10.01.2010 13:30", rw, "anna", "staff");
    // In the 12-hour clock 12:05 AM is five minutes past midnight, so the hour 12 has to become 0.
    // In the row above, 01:30 PM becomes 13:30.
    entryRow("12-hour time after an ISO date",
             "-rw-r--r-- 1 anna staff 812 2010-01-10 12:05 AM plan.txt", "plan.txt", F, "812",
             "812", "10.01.2010 00:05", rw, "anna", "staff");
    // Nothing follows "AM" here, so it has to be the name, and the time stays 12:05 in the 24-hour
    // clock.
    entryRow("AM as the name after the time", "-rw-r--r-- 1 anna staff 812 Jan 10 12:05 AM", "AM",
             F, "812", "812", "10.01.2026 12:05", rw, "anna", "staff");
    entryRow("ISO date only", "drwxr-xr-x 2 anna staff 4096 2019-01-31 src", "src", D, "4096",
             "4 KB", "31.01.2019 00:00", dx, "anna", "staff");
    // Dots between the numbers mean day first: 04.12.2003 is 4 December, not 12 April.
    entryRow("dotted day first", "-rw-r--r-- 1 anna staff 812 04.12.2003 14:05 plan.txt",
             "plan.txt", F, "812", "812", "04.12.2003 14:05", rw, "anna", "staff");
    // The year may also follow the time. With the day in front of the month name, 2014 is taken as
    // the year although it lies far from the fixed day.
    entryRow("day first with time and year", "-rw-r--r-- 1 anna staff 77 29 Jul 02:27 2014 a.ogg",
             "a.ogg", F, "77", "77", "29.07.2014 02:27", rw, "anna", "staff");
    entryRow("day first, this year", "drwxr-xr-x 2 anna staff 4096 3 Feb 11:40 pics", "pics", D,
             "4096", "4 KB", "03.02.2026 11:40", dx, "anna", "staff");
    entryRow("month, day with comma, year, time",
             "-rw-r--r-- 1 anna staff 1200 Oct 08, 2002 09:47 old.html", "old.html", F, "1200",
             "1 KB", "08.10.2002 09:47", rw, "anna", "staff");
    // After a time with seconds, a four-digit number is the year, here with the month in front.
    // The same number after plain hours and minutes is judged more strictly, see the rows on names
    // that start with a year.
    entryRow("seconds and year after the time",
             "-rw-r--r-- 1 anna staff 1200 Jul 29 02:27:45 2014 a.txt", "a.txt", F, "1200", "1 KB",
             "29.07.2014 02:27", rw, "anna", "staff");
    entryRow("upper-case month", "-rw-r--r-- 1 anna staff 300 DEC  3  2002 a.txt", "a.txt", F,
             "300", "300", "03.12.2002 00:00", rw, "anna", "staff");

    // Month names of other languages and CJK dates.
    entryRow("German Okt", "-rw-r--r-- 1 anna staff 10 Okt  5  2011 x", "x", F, "10", "10",
             "05.10.2011 00:00", rw, "anna", "staff");
    entryRow("German M\xc3\xa4r, UTF-8", "-rw-r--r-- 1 anna staff 10 M\xc3\xa4r  3  2011 x", "x", F,
             "10", "10", "03.03.2011 00:00", rw, "anna", "staff");
    entryRow("German M\xc3\xa4r, Windows-1252", "-rw-r--r-- 1 anna staff 10 M\xe4r  3  2011 x", "x",
             F, "10", "10", "03.03.2011 00:00", rw, "anna", "staff");
    // The dot after the day is ignored. 19 September lies ahead of the fixed day in June, which
    // makes it 2025.
    entryRow("German day with a dot", "-rw-r--r-- 1 anna staff 10 19. Sep 10:00 x", "x", F, "10",
             "10", "19.09.2025 10:00", rw, "anna", "staff");
    entryRow("Hungarian m\xc3\xa1rc", "-rw-r--r-- 1 anna staff 10 m\xc3\xa1rc  7  2013 x", "x", F,
             "10", "10", "07.03.2013 00:00", rw, "anna", "staff");
    entryRow("Hungarian szept.", "-rw-r--r-- 1 anna staff 10 szept. 12 10:00 x", "x", F, "10", "10",
             "12.09.2025 10:00", rw, "anna", "staff");
    // Year, month and day each carry a dot and stand in descending order. The time comes last, so
    // the name starts only after the fourth field of the date.
    entryRow("Hungarian year first", "-rw-r--r-- 1 anna staff 10 2013. m\xc3\xa1j. 7. 10:20 x", "x",
             F, "10", "10", "07.05.2013 10:20", rw, "anna", "staff");
    entryRow("Russian", "-rw-r--r-- 1 anna staff 10 \xd1\x8f\xd0\xbd\xd0\xb2 12  2015 x", "x", F,
             "10", "10", "12.01.2015 00:00", rw, "anna", "staff");
    entryRow("Russian, day first", "-rw-r--r-- 1 anna staff 10 3 \xd0\xb4\xd0\xb5\xd0\xba 09:15 x",
             "x", F, "10", "10", "03.12.2025 09:15", rw, "anna", "staff");
    entryRow("French f\xc3\xa9vr.", "-rw-r--r-- 1 anna staff 10 f\xc3\xa9vr. 12  2020 x", "x", F,
             "10", "10", "12.02.2020 00:00", rw, "anna", "staff");
    entryRow("Spanish dic", "-rw-r--r-- 1 anna staff 10 dic 24  2017 x", "x", F, "10", "10",
             "24.12.2017 00:00", rw, "anna", "staff");
    entryRow("Italian mag", "-rw-r--r-- 1 anna staff 10 mag  9  2016 x", "x", F, "10", "10",
             "09.05.2016 00:00", rw, "anna", "staff");
    entryRow("Dutch mrt", "-rw-r--r-- 1 anna staff 10 mrt  9  2016 x", "x", F, "10", "10",
             "09.03.2016 00:00", rw, "anna", "staff");
    entryRow("Polish pa\xc5\xba", "-rw-r--r-- 1 anna staff 10 pa\xc5\xba  9  2016 x", "x", F, "10",
             "10", "09.10.2016 00:00", rw, "anna", "staff");
    // The month is a number with a mark attached and the day follows in its own field. The mark
    // settles which of the two numbers is the month, so 7 and 29 cannot be swapped.
    entryRow("Japanese month", "-rw-r--r-- 1 anna staff 10  7\xe6\x9c\x88 29  2014 x", "x", F, "10",
             "10", "29.07.2014 00:00", rw, "anna", "staff");
    entryRow("Japanese month with time", "-rw-r--r-- 1 anna staff 10 12\xe6\x9c\x88  3 12:00 x",
             "x", F, "10", "10", "03.12.2025 12:00", rw, "anna", "staff");
    entryRow("Chinese day mark", "-rw-r--r-- 1 anna staff 10 3\xe6\x9c\x88 8\xe6\x97\xa5 2019 x",
             "x", F, "10", "10", "08.03.2019 00:00", rw, "anna", "staff");
    entryRow("Korean month", "-rw-r--r-- 1 anna staff 10 7\xec\x9b\x94 29 2014 x", "x", F, "10",
             "10", "29.07.2014 00:00", rw, "anna", "staff");
    entryRow("Korean month and day",
             "-rw-r--r-- 1 anna staff 10 5\xec\x9b\x94 2\xec\x9d\xbc 08:00 x", "x", F, "10", "10",
             "02.05.2026 08:00", rw, "anna", "staff");

    // The literal is split because a hex escape takes in every hex digit that follows it: "\xb4"
    // directly followed by "10" would be read as one longer escape. The other literals split after
    // an escape in this table are split for the same reason.
    entryRow("CJK date in one field",
             "-rw-r--r-- 1 anna staff 10 2011\xe5\xb9\xb4"
             "10\xe6\x9c\x88"
             "19\xe6\x97\xa5 x",
             "x", F, "10", "10", "19.10.2011 00:00", rw, "anna", "staff");
    // Month and day share one field and no year is given, so the usual rule applies: 8 March is
    // before the fixed day and gets 2026.
    entryRow("CJK month and day in one field, time",
             "-rw-r--r-- 1 anna staff 10 3\xe6\x9c\x88"
             "8\xe6\x97\xa5 09:30 x",
             "x", F, "10", "10", "08.03.2026 09:30", rw, "anna", "staff");
    entryRow("Korean year, month, day",
             "-rw-r--r-- 1 anna staff 10 2011\xeb\x85\x84 10\xec\x9b\x94 "
             "19\xec\x9d\xbc x",
             "x", F, "10", "10", "19.10.2011 00:00", rw, "anna", "staff");

    // Owner and group columns.
    entryRow("group with a blank", "-rw-r--r-- 1 anna Domain Users 300 Jan 10 12:00 a.txt", "a.txt",
             F, "300", "300", "10.01.2026 12:00", rw, "anna", "Domain Users");
    // Of the two numbers before the date, the first is the link count and the second the size.
    // Neither may end up as the owner.
    entryRow("no owner, no group", "-rw-r--r-- 1 300 Jan 10 12:00 a.txt", "a.txt", F, "300", "300",
             "10.01.2026 12:00", rw, "", "");
    // Without a link count the owner follows the permissions directly, and the columns must not
    // shift by one.
    entryRow("no link count", "-rw-r--r-- anna staff 300 Jan 10 12:00 a.txt", "a.txt", F, "300",
             "300", "10.01.2026 12:00", rw, "anna", "staff");
    // A wide size can fill its column and touch the group. The digits at the end of
    // "staff123456789" are split off as the size, 123456789 / 1048576 = 117.7, shown as "118 MB",
    // and "staff" remains as the group.
    entryRow("group glued to the size", "-rw-r--r-- 1 anna staff123456789 Jan 10 12:00 a.txt",
             "a.txt", F, "123456789", "118 MB", "10.01.2026 12:00", rw, "anna", "staff");
    // Columns of digits only are told apart by position: link count 1, owner 1001, group 100, and
    // the last number before the date is the size, 300.
    entryRow("numeric owner and group", "-rw-r--r-- 1 1001 100 300 Jan 10 12:00 a.txt", "a.txt", F,
             "300", "300", "10.01.2026 12:00", rw, "1001", "100");

    // Sizes.
    entryRow("size in k", "-rw-r--r-- 1 anna staff 33.5k Jan 10 12:00 a.txt", "a.txt", F, "34304",
             "34 KB", "10.01.2026 12:00", rw, "anna", "staff");
    // Units count in steps of 1024: 9.0M is 9 * 1024 * 1024 = 9437184. RawSize holds the bytes
    // worked out from the unit, not the listed text.
    entryRow("size in M", "-rw-r--r-- 1 anna staff 9.0M Jan 10 12:00 a.txt", "a.txt", F, "9437184",
             "9 MB", "10.01.2026 12:00", rw, "anna", "staff");
    entryRow("size in GB", "-rw-r--r-- 1 anna staff 2GB Jan 10 12:00 a.txt", "a.txt", F,
             "2147483648", "2048 MB", "10.01.2026 12:00", rw, "anna", "staff");
    // The comma is a thousands separator and disappears from RawSize. 9730 / 1024 = 9.502, which
    // rounds to "10 KB".
    entryRow("thousands separator", "-rw-r--r-- 1 anna staff 9,730 Jan 10 12:00 a.txt", "a.txt", F,
             "9730", "10 KB", "10.01.2026 12:00", rw, "anna", "staff");
    // One more than the largest signed 32-bit number. It must neither turn negative nor count as
    // unknown.
    entryRow("2^31", "-rw-r--r-- 1 anna staff 2147483648 Jan 10 12:00 a.iso", "a.iso", F,
             "2147483648", "2048 MB", "10.01.2026 12:00", rw, "anna", "staff");
    entryRow("12 GB", "-rw-r--r-- 1 anna staff 12884901888 Jan 10 12:00 a.iso", "a.iso", F,
             "12884901888", "12288 MB", "10.01.2026 12:00", rw, "anna", "staff");

    // Times.
    entryRow("24:00 is the next day", "-rw-r--r-- 1 anna staff 1 Jan 10 24:00 a", "a", F, "1", "1",
             "11.01.2026 00:00", rw, "anna", "staff");
    // Two rules meet here. 31 December lies ahead of the fixed day and so means 2025, and 24:00
    // then moves it on to the first minute of 2026.
    entryRow("24:00 on 31 December", "-rw-r--r-- 1 anna staff 1 Dec 31 24:00 a", "a", F, "1", "1",
             "01.01.2026 00:00", rw, "anna", "staff");
    // One day ahead is still accepted as this year, because a server in an eastern time zone can
    // already be on the next day. The row after it shows the limit: the 17th falls back to last
    // year.
    entryRow("tomorrow stays this year", "-rw-r--r-- 1 anna staff 1 Jun 16 23:59 a", "a", F, "1",
             "1", "16.06.2026 23:59", rw, "anna", "staff");
    entryRow("two days ahead is last year", "-rw-r--r-- 1 anna staff 1 Jun 17 00:01 a", "a", F, "1",
             "1", "17.06.2025 00:01", rw, "anna", "staff");
    // Neither 2026 nor 2025 has a 29 February, so the search for the year goes back to 2024.
    // Holding the day to the 28th would show a date the server never listed.
    entryRow("29 February without a year", "-rw-r--r-- 1 anna staff 1 Feb 29 10:00 a", "a", F, "1",
             "1", "29.02.2024 10:00", rw, "anna", "staff");

    // Names.
    entryRow("leading blanks", "-rw-r--r-- 1 anna staff 3 Jan 10 12:00   spaced", "  spaced", F,
             "3", "3", "10.01.2026 12:00", rw, "anna", "staff");
    // The date ends at the first one found after the size. What looks like a second date belongs
    // to the name and is kept whole.
    entryRow("a date inside the name", "-rw-r--r-- 1 anna staff 3 Jan 10 12:00 Feb 11 2020.txt",
             "Feb 11 2020.txt", F, "3", "3", "10.01.2026 12:00", rw, "anna", "staff");
    // Nothing follows 2014, so it has to be the name although it stands where a year could be. The
    // date then gets its year from the fixed day, 2025.
    entryRow("a year as the name", "-rw-r--r-- 1 anna staff 3 Jul 29 02:27 2014", "2014", F, "3",
             "3", "29.07.2025 02:27", rw, "anna", "staff");
    entryRow("arrow in a folder name", "drwxr-xr-x 2 anna staff 4096 Jan 10 12:00 a -> b", "a -> b",
             D, "4096", "4 KB", "10.01.2026 12:00", dx, "anna", "staff");
    entryRow("link target with blanks", "lrwxrwxrwx 1 anna staff 9 Jan 10 12:00 my l -> t/a b",
             "my l", L, "9", "9", "10.01.2026 12:00", "lrwxrwxrwx", "anna", "staff", "t/a b");
    entryRow("UTF-8 name",
             "-rw-r--r-- 1 anna staff 3 Jan 10 12:00 Gr\xc3\xbc\xc3\x9f"
             "e.html",
             u("Grüße.html"), F, "3", "3", "10.01.2026 12:00", rw, "anna", "staff");

    // Entry types and columns before the permissions.
    entryRow("leading blanks before the permissions",
             "   -rw-r--r-- 1 anna staff 3 Jan 10 12:00 a.txt", "a.txt", F, "3", "3",
             "10.01.2026 12:00", rw, "anna", "staff");
    entryRow("a tab before the permissions", "\t-rw-r--r-- 1 anna staff 3 Jan 10 12:00 a.txt",
             "a.txt", F, "3", "3", "10.01.2026 12:00", rw, "anna", "staff");
    // Devices list a pair of numbers where files have a size. The entry is kept as a file, but
    // without a size, because neither number counts bytes.
    entryRow("character device", "crw-rw-rw- 1 root root 1, 3 Jan  1  2020 null", "null", F, "", "",
             "01.01.2020 00:00", "crw-rw-rw-", "root", "root");
    // The pair in a single field must not be mistaken for a size with a thousands separator, which
    // would make "8,0" a size of 80.
    entryRow("block device, numbers in one field", "brw-rw---- 1 root disk 8,0 Jan  1  2020 sda",
             "sda", F, "", "", "01.01.2020 00:00", "brw-rw----", "root", "disk");
    // The permissions have eleven characters here, with one more in front of the usual type
    // letter, and Attributes keeps them all. The "M" and the number behind it belong neither to
    // the owner nor to the group.
    entryRow("Plan 9 file", "--rw-rw-r-- M 9 glenda sys 1024 Jan  4 12:00 profile", "profile", F,
             "1024", "1 KB", "04.01.2026 12:00", "--rw-rw-r--", "glenda", "sys");
    entryRow("Plan 9 append-only file", "a-rw-rw-rw- M 9 glenda sys 0 Jan  4 12:00 log", "log", F,
             "0", "0", "04.01.2026 12:00", "a-rw-rw-rw-", "glenda", "sys");
    entryRow("Plan 9 folder", "d-rwxrwxr-x M 9 glenda sys 0 Jan  4 12:00 lib", "lib", D, "0", "0",
             "04.01.2026 12:00", "d-rwxrwxr-x", "glenda", "sys");
    // The type letter and the rights in brackets are two fields of the line, but one text in
    // Attributes, including the blank between them. A single name column follows, so the group
    // stays empty.
    entryRow("NetWare folder", "d [R----F--] supervisor            512       Jan 16 18:53    login",
             "login", D, "512", "512", "16.01.2026 18:53", "d [R----F--]", "supervisor", "");
    // The icon is passed explicitly because ".exe" is one of the binary extensions from options().
    // 214059 / 1024 = 209.04, shown as "209 KB".
    entryRow("NetWare file", "- [RWCEAFMS] rhesus             214059       Oct 20 15:27    cx.exe",
             "cx.exe", F, "214059", "209 KB", "20.10.2025 15:27", "- [RWCEAFMS]", "rhesus", "",
             QString(), 10);
    entryRow("ACL mark after the permissions", "-rw-r--r--+ 1 anna staff 3 Jan 10 12:00 a.txt",
             "a.txt", F, "3", "3", "10.01.2026 12:00", "-rw-r--r--+", "anna", "staff");

    // Lines without an entry.
    skipRow("empty name", "-rw-r--r-- 1 anna staff 3 Jan 10 12:00 ");
    // A name made only of white space is no name, whichever white space it is. White space beside
    // other characters is kept, see namesKeepTheirBytes.
    skipRow("name only a tab", "-rw-r--r-- 1 anna staff 3 Jan 10 12:00 \t");
    skipRow("name only a vertical tab", "-rw-r--r-- 1 anna staff 3 Jan 10 12:00 \v");
    // The text before the arrow is empty. The line is dropped rather than listed under the name of
    // its target.
    skipRow("link without a name", "lrwxrwxrwx 1 anna staff 3 Jan 10 12:00  -> target");
    skipRow("link without a name, one blank", "lrwxrwxrwx 1 anna staff 3 Jan 10 12:00 -> target");
    // "-1" and "-" fill the size column with "unknown". The entry stays, with both size texts
    // empty, unlike the row further on that has no size column at all and is dropped.
    entryRow("size -1: unknown", "-rw-r--r-- 1 anna staff -1 Jan 10 12:00 a.txt", "a.txt", F, "",
             "", "10.01.2026 12:00", rw, "anna", "staff");
    entryRow("size -: unknown", "drwxr-xr-x 1 anna staff - Jan 10 12:00 sub", "sub", D, "", "",
             "10.01.2026 12:00", dx, "anna", "staff");
    skipRow("no size before the date", "-rw-r--r-- 1 anna staff Jan 10 12:00 a.txt");
    // The size is 3, so 13 stands in the place of the month and 29 in that of the day. Neither can
    // be a month, and the line gives no entry.
    skipRow("month 13 in a numeric date", "-rw-r--r-- 1 anna staff 3 13 29 03:26 a.txt");

    // Month and day joined, then the time or the year.
    entryRow("month-day then year", "-rw-r--r-- 1 anna staff 531 09-26 2000 README", "README", F,
             "531", "531", "26.09.2000 00:00", rw, "anna", "staff");
    entryRow("month-day then time", "-rw-r--r-- 1 anna staff 531 09-26 13:45 README", "README", F,
             "531", "531", "26.09.2025 13:45", rw, "anna", "staff");
    // The separator decides the order: "10.03" is day and month, 10 March, while "09-26" with a
    // dash above is month and day.
    entryRow("day.month then time", "-rw-r--r-- 1 anna staff 531 10.03 13:45 README", "README", F,
             "531", "531", "10.03.2026 13:45", rw, "anna", "staff");
    skipRow("month-day 13-13", "-rw-r--r-- 1 anna staff 531 13-13 13:45 README");

    // A month written as a name needs no fixed order, so the day may come first or, as in the next
    // row, second. A two-digit year 14 there means 2014.
    entryRow("day, month name and year between dashes",
             "-rw-r--r-- 1 anna staff 531 29-Jul-2014 02:27 README", "README", F, "531", "531",
             "29.07.2014 02:27", rw, "anna", "staff");
    entryRow("month name first between dashes, two-digit year",
             "-rw-r--r-- 1 anna staff 531 JUL-29-14 README", "README", F, "531", "531",
             "29.07.2014 00:00", rw, "anna", "staff");

    // Odd years and weekdays.
    entryRow("year 1601", "-rw-r--r-- 1 anna staff 7 Jan  1  1601 zero.txt", "zero.txt", F, "7",
             "7", "01.01.1601 00:00", rw, "anna", "staff");
    // The first moment of UNIX time is shown like any other date. A missing date is expressed by
    // an empty Modified and an invalid Time, so this one must not be mistaken for it.
    entryRow("year 1970", "-rw-r--r-- 1 anna staff 7 Jan  1  1970 epoch", "epoch", F, "7", "7",
             "01.01.1970 00:00", rw, "anna", "staff");
    entryRow("year 2100", "-rw-r--r-- 1 anna staff 7 Dec 31  2100 later", "later", F, "7", "7",
             "31.12.2100 00:00", rw, "anna", "staff");
    // Four digits after the time are not enough for a year: 1234 is the start of the name "1234
    // songs", and the year comes from the fixed day.
    entryRow("a number after the time is the name",
             "-rw-r--r-- 1 anna staff 7 Jan 10 12:00 1234 songs", "1234 songs", F, "7", "7",
             "10.01.2026 12:00", rw, "anna", "staff");
    // The weekday carries no information for the result and must not end up in the group column.
    // The year stands after the time, as in the output of the C function ctime.
    entryRow("weekday before the date",
             "-rw-r--r-- 1 anna staff 4096 Thu Sep 19 10:00:01 2013 full.txt", "full.txt", F,
             "4096", "4 KB", "19.09.2013 10:00", rw, "anna", "staff");
    entryRow("weekday with a comma, day first",
             "-rw-r--r-- 1 anna staff 4096 Thu, 19 Sep 2013 10:00 rfc.txt", "rfc.txt", F, "4096",
             "4 KB", "19.09.2013 10:00", rw, "anna", "staff");

    // Sizes written apart from their unit, and beyond 64 bits.
    entryRow("size and unit apart", "-rw-r--r-- 1 anna staff 1.5 KB Jan 10 12:00 a.txt", "a.txt", F,
             "1536", "2 KB", "10.01.2026 12:00", rw, "anna", "staff");
    entryRow("size in bytes with a B", "-rw-r--r-- 1 anna staff 512B Jan 10 12:00 a.bin", "a.bin",
             F, "512", "512", "10.01.2026 12:00", rw, "anna", "staff");
    // "MiB" means the same 1024 * 1024 as "M" or "MB", and "B" in the row above means single
    // bytes.
    entryRow("size in MiB", "-rw-r--r-- 1 anna staff 2MiB Jan 10 12:00 a.bin", "a.bin", F,
             "2097152", "2 MB", "10.01.2026 12:00", rw, "anna", "staff");
    // 2^63 - 1 still fits a signed 64-bit number, so its digits are kept exactly. Divided by 2^20
    // it rounds to 2^43 = 8796093022208 MB.
    entryRow("largest 64-bit size",
             "-rw-r--r-- 1 anna staff 9223372036854775807 Jan 10 12:00 sparse", "sparse", F,
             "9223372036854775807", "8796093022208 MB", "10.01.2026 12:00", rw, "anna", "staff");
    // 2^64 fits no 64-bit number. The file exists all the same, so the entry is kept and only its
    // size is left empty.
    entryRow("beyond 64 bits: the entry without a size",
             "-rw-r--r-- 1 anna staff 18446744073709551616 Jan 10 12:00 sparse", "sparse", F, "",
             "", "10.01.2026 12:00", rw, "anna", "staff");

    // Cyrillic months from 8-bit locales, Greek.
    entryRow("Russian, Windows-1251", "-rw-r--r-- 1 anna staff 10 \xff\xed\xe2 12  2015 x", "x", F,
             "10", "10", "12.01.2015 00:00", rw, "anna", "staff");
    // The same Russian month as in the row above, in the bytes of another 8-bit code page. Both
    // rows expect January, so the month has to be recognised under either encoding.
    entryRow("Russian, KOI8-R", "-rw-r--r-- 1 anna staff 10 \xd1\xce\xd7 12  2015 x", "x", F, "10",
             "10", "12.01.2015 00:00", rw, "anna", "staff");
    entryRow("Russian capitalised with a dot, Windows-1251",
             "-rw-r--r-- 1 anna staff 10 \xc4\xe5\xea.  3 09:15 x", "x", F, "10", "10",
             "03.12.2025 09:15", rw, "anna", "staff");
    entryRow("Russian in capitals, KOI8-R", "-rw-r--r-- 1 anna staff 10 \xed\xe1\xf2 3 2020 x", "x",
             F, "10", "10", "03.03.2020 00:00", rw, "anna", "staff");
    // Only the month is matched against the Cyrillic code pages. The name from the same line
    // follows the general rule for names, bytes that are not UTF-8 are read as Windows-1252, so
    // the expected text shows Latin letters.
    entryRow("Russian day first, KOI8-R name kept",
             "-rw-r--r-- 1 anna staff 10 3 \xc4\xc5\xcb 09:15 \xf0\xf2\xe9\xf7\xe5\xf4",
             u("ðòé÷åô"), F, "10", "10", "03.12.2025 09:15", rw, "anna", "staff");
    entryRow("Ukrainian, Windows-1251", "-rw-r--r-- 1 anna staff 10 \xeb\xe8\xf1 3 2020 x", "x", F,
             "10", "10", "03.11.2020 00:00", rw, "anna", "staff");
    entryRow("Ukrainian \xd1\x96, KOI8-U", "-rw-r--r-- 1 anna staff 10 \xd3\xa6\xde 3 2020 x", "x",
             F, "10", "10", "03.01.2020 00:00", rw, "anna", "staff");
    entryRow("Bulgarian, UTF-8", "-rw-r--r-- 1 anna staff 10 \xd1\x8e\xd0\xbb\xd0\xb8 3 2020 x",
             "x", F, "10", "10", "03.07.2020 00:00", rw, "anna", "staff");
    entryRow("Bulgarian, Windows-1251", "-rw-r--r-- 1 anna staff 10 \xed\xee\xe5 3 2020 x", "x", F,
             "10", "10", "03.11.2020 00:00", rw, "anna", "staff");
    entryRow("Slovenian avg", "-rw-r--r-- 1 anna staff 10 avg 14 2005 x", "x", F, "10", "10",
             "14.08.2005 00:00", rw, "anna", "staff");
    entryRow("Estonian m\xc3\xa4rts", "-rw-r--r-- 1 anna staff 10 m\xc3\xa4rts 14 2005 x", "x", F,
             "10", "10", "14.03.2005 00:00", rw, "anna", "staff");
    entryRow("Lithuanian spal", "-rw-r--r-- 1 anna staff 10 spal 14 2005 x", "x", F, "10", "10",
             "14.10.2005 00:00", rw, "anna", "staff");
    // The month number itself is written in characters, not in digits, and the expected month is
    // November.
    entryRow("Chinese month in numerals",
             "-rw-r--r-- 1 anna staff 10 \xe5\x8d\x81\xe4\xb8\x80\xe6\x9c\x88 14 2005 x", "x", F,
             "10", "10", "14.11.2005 00:00", rw, "anna", "staff");
    entryRow("Greek", "-rw-r--r-- 1 anna staff 10 \xce\x99\xce\xb1\xce\xbd 19 14:25 x", "x", F,
             "10", "10", "19.01.2026 14:25", rw, "anna", "staff");

    // More column shapes.
    entryRow("busybox", "-rw-r--r--    1 0        0            1234 Jan  1 00:00 busybox.conf",
             "busybox.conf", F, "1234", "1 KB", "01.01.2026 00:00", rw, "0", "0");
    // The blanks after the comma make two fields of the device numbers. Neither 13 nor 12 may be
    // taken for the size or for a part of the date.
    entryRow("device numbers apart", "crw-rw-rw-   1 root     sys       13,  12 Jan 29 03:26 mem",
             "mem", F, "", "", "29.01.2026 03:26", "crw-rw-rw-", "root", "sys");
    entryRow("macOS extended attributes mark",
             "-rw-r--r--@ 1 anna staff 6148 Jan 10 12:00 .DS_Store", ".DS_Store", F, "6148", "6 KB",
             "10.01.2026 12:00", "-rw-r--r--@", "anna", "staff");
    // The first dash is the type letter of a plain file and the other nine are rights nobody has,
    // so this is a valid line. 1803128 / 1048576 = 1.7196, shown with decimals as "1.72 MB".
    entryRow("no permissions for anyone", "----------   1 anna staff 1803128 Jul 10 10:18 ls-lR.Z",
             "ls-lR.Z", F, "1803128", "1.72 MB", "10.07.2025 10:18", "----------", "anna", "staff");
    // The owner is the number 0 and the size 512. Such lines have no link count, so the first
    // number must not be skipped as one.
    entryRow("NetWare, numeric owner", "d [RWCEAFMS] 0 512 Jan 16 18:53 shared", "shared", D, "512",
             "512", "16.01.2026 18:53", "d [RWCEAFMS]", "0", "");
    entryRow("blanks on both ends of a name",
             "-rw-r--r-- 1 anna staff 1 Jan 10 12:00   both ends  ", "  both ends  ", F, "1", "1",
             "10.01.2026 12:00", rw, "anna", "staff");

    // Year first with dots.
    entryRow("year first with dots", "-rw-r--r-- 1 maria www 2871 2019.11.04 17:45 style.css",
             "style.css", F, "2871", "3 KB", "04.11.2019 17:45", rw, "maria", "www");
    entryRow("year first with dots, no time", "drwxr-xr-x 4 maria www 4096 2021.03.09 assets",
             "assets", D, "4096", "4 KB", "09.03.2021 00:00", dx, "maria", "www");
    // Seconds do not appear in the column and are cut off: 21:03:59 shows as 21:03.
    entryRow("year first with dots and seconds",
             "-rw-r--r-- 1 maria www 120 2018.12.24 21:03:59 gift.txt", "gift.txt", F, "120", "120",
             "24.12.2018 21:03", rw, "maria", "www");
    // A dot may close the date. 29 February 2020 exists, so the day is not pulled back.
    entryRow("year first with a dot at the end",
             "-rw-r--r-- 1 maria www 120 2020.02.29. 08:00 leap.txt", "leap.txt", F, "120", "120",
             "29.02.2020 08:00", rw, "maria", "www");
    // Each part of the date is a field of its own here, so the year 2018 must not be read as the
    // size. The size is the 120 before it.
    entryRow("year, month and day apart, each with a dot",
             "-rw-r--r-- 1 maria www 120 2018. 12. 24. 21:03 gift.txt", "gift.txt", F, "120", "120",
             "24.12.2018 21:03", rw, "maria", "www");
    entryRow("year first with dots, single-digit month",
             "-rw-r--r-- 1 maria www 120 2017.7.4 09:00 july.txt", "july.txt", F, "120", "120",
             "04.07.2017 09:00", rw, "maria", "www");
    // The date is unreadable as a whole, and the line is dropped. It must not fall back to a line
    // without a date, which would make "2018.13.24 21:03 gift.txt" the name.
    skipRow("year first with dots, month 13",
            "-rw-r--r-- 1 maria www 120 2018.13.24 21:03 gift.txt");
    skipRow("year, month 13 and day apart",
            "-rw-r--r-- 1 maria www 120 2018. 13. 24. 21:03 gift.txt");

    // Day, month, time and year.
    entryRow("day, month, time, year", "-rw-r--r-- 1 maria www 530 4 Sep 07:15 2017 robots.txt",
             "robots.txt", F, "530", "530", "04.09.2017 07:15", rw, "maria", "www");
    entryRow("day with a dot, month, time, year",
             "-rw-r--r-- 1 maria www 530 17. M\xc3\xa4r 23:01 2015 a.html", "a.html", F, "530",
             "530", "17.03.2015 23:01", rw, "maria", "www");
    entryRow("day, month, time with seconds, year",
             "-rw-r--r-- 1 maria www 530 6 Jan 09:30:12 2019 a.txt", "a.txt", F, "530", "530",
             "06.01.2019 09:30", rw, "maria", "www");
    // Weekday, day and time in front, year at the end: each part is taken off in turn before the
    // name begins.
    entryRow("weekday, day, month, time, year",
             "-rw-r--r-- 1 maria www 530 Sun 6 Jan 09:30 2019 a.txt", "a.txt", F, "530", "530",
             "06.01.2019 09:30", rw, "maria", "www");
    // With 31 in front, the first number can only be the day. The year after the time belongs to
    // this day-first form.
    entryRow("numeric day, month, time, year",
             "-rw-r--r-- 1 maria www 530 31 12 23:59 2019 year-end.log", "year-end.log", F, "530",
             "530", "31.12.2019 23:59", rw, "maria", "www");
    // The first 2019 closes the date and the second is the name. Taking both as a part of the date
    // would leave no name, taking neither would make the name "2019 2019".
    entryRow("numeric day, month, time, year, name a number",
             "-rw-r--r-- 1 maria www 530 28 02 10:00 2019 2019", "2019", F, "530", "530",
             "28.02.2019 10:00", rw, "maria", "www");
    // A number after "Mon DD hh:mm" is a year only near the year the date
    // means without it; otherwise it starts the name.
    entryRow("folder name starting with a year after the time",
             "drwxr-xr-x 2 maria www 4096 Jan 10 12:00 2021 photos", "2021 photos", D, "4096",
             "4 KB", "10.01.2026 12:00", dx, "maria", "www");
    // Without the number the date would mean 2026, and the number says the same, so it is read as
    // the year and the name is just "x.txt".
    entryRow("this year after the time", "-rw-r--r-- 1 maria www 5 Jan 10 12:00 2026 x.txt",
             "x.txt", F, "5", "5", "10.01.2026 12:00", rw, "maria", "www");
    // 10 December without a year means 2025 because it lies ahead of the fixed day. The listed
    // number agrees with that and is taken as the year.
    entryRow("last year after the time", "-rw-r--r-- 1 maria www 5 Dec 10 12:00 2025 x.txt",
             "x.txt", F, "5", "5", "10.12.2025 12:00", rw, "maria", "www");
    // Month first in bare numbers: 2019 is far from the 2026 that 29 March means by itself, so it
    // starts the name "2019 report.pdf".
    entryRow("numeric month first, a year-like name",
             "-rw-r--r-- 1 maria www 5 3 29 03:26 2019 report.pdf", "2019 report.pdf", F, "5", "5",
             "29.03.2026 03:26", rw, "maria", "www");
    // In the day-first forms the year after the time is taken even when it is far away, here 2014
    // where the date alone would mean 2025. Compare "2021 photos" above, with the month first,
    // where the number stays in the name.
    entryRow("glued day and month, time, year", "-rw-r--r-- 1 maria www 5 29.Jul 02:27 2014 a.txt",
             "a.txt", F, "5", "5", "29.07.2014 02:27", rw, "maria", "www");
    entryRow("glued day and month with a dash, time, year",
             "-rw-r--r-- 1 maria www 5 29-Jul 02:27 2014 a.txt", "a.txt", F, "5", "5",
             "29.07.2014 02:27", rw, "maria", "www");
    entryRow("day.month. then time and year", "-rw-r--r-- 1 maria www 5 29.07. 02:27 2014 a.txt",
             "a.txt", F, "5", "5", "29.07.2014 02:27", rw, "maria", "www");
    // After a dotted date the time may have a dot as well: "10.22" is 10:22 and not the start of
    // the name.
    entryRow("dotted time after a dotted date", "-rw-r--r-- 1 maria www 5 2009.05.12 10.22 a.txt",
             "a.txt", F, "5", "5", "12.05.2009 10:22", rw, "maria", "www");
    // A lone two-digit number after the day is the hour, and the minutes are taken as zero.
    entryRow("time cut to the hour", "-rw-r--r-- 1 maria www 5 Jul 29 02 a.txt", "a.txt", F, "5",
             "5", "29.07.2025 02:00", rw, "maria", "www");
    entryRow("time left out", "-rw-r--r-- 1 maria www 5 Jul 29 a.txt", "a.txt", F, "5", "5",
             "29.07.2025 00:00", rw, "maria", "www");
    // The year is already known, so the next field is the time. "02:2" has lost its last digit and
    // is shown as 02:02, the listed digit read as it stands.
    entryRow("year then a cut time", "-rw-r--r-- 1 maria www 5 Jul 29 2014 02:2 a.txt", "a.txt", F,
             "5", "5", "29.07.2014 02:02", rw, "maria", "www");
    // Once the time is left out, the name may follow the day directly, but not when it looks like
    // a damaged year or time. "2o14" and ":27" in the next row could be either, so these lines are
    // dropped.
    skipRow("time left out, a number for the name", "-rw-r--r-- 1 maria www 5 Jul 29 2o14 a.txt");
    skipRow("time left out, a colon for the name", "-rw-r--r-- 1 maria www 5 Jul 29 :27 a.txt");
    // 31 can only be a day, but then 13 would have to be the month. Neither order gives a date.
    skipRow("numeric day and month both over 12",
            "-rw-r--r-- 1 maria www 530 31 13 23:59 2019 a.log");

    // Times cut short by a narrow column: the minutes as far as they are listed.
    entryRow("truncated minutes", "-rw-r--r-- 1 maria www 99 Mar 14 15:2 pi.txt", "pi.txt", F, "99",
             "99", "14.03.2026 15:02", rw, "maria", "www");
    // With nothing after the colon the minutes are zero. The row above keeps the one digit that is
    // left: "15:2" becomes 15:02, not 15:20.
    entryRow("time cut at the colon", "-rw-r--r-- 1 maria www 99 Mar 14 15: pi.txt", "pi.txt", F,
             "99", "99", "14.03.2026 15:00", rw, "maria", "www");
    entryRow("single-digit hour, truncated minutes", "-rw-r--r-- 1 maria www 99 Mar 14 7:4 pi.txt",
             "pi.txt", F, "99", "99", "14.03.2026 07:04", rw, "maria", "www");
    // The seconds are not shown, so a cut in them does no harm. Hours and minutes are complete.
    entryRow("truncated seconds", "-rw-r--r-- 1 maria www 99 Mar 14 15:26:5 pi.txt", "pi.txt", F,
             "99", "99", "14.03.2026 15:26", rw, "maria", "www");
    entryRow("seconds cut at the colon", "-rw-r--r-- 1 maria www 99 Mar 14 15:26: pi.txt", "pi.txt",
             F, "99", "99", "14.03.2026 15:26", rw, "maria", "www");
    entryRow("truncated time after day and month", "-rw-r--r-- 1 maria www 99 14 Mar 9: pi.txt",
             "pi.txt", F, "99", "99", "14.03.2026 09:00", rw, "maria", "www");
    // Cut short means that digits are missing at the end. A letter after the colon is a different
    // matter and makes the time unreadable.
    skipRow("truncated minutes, a letter", "-rw-r--r-- 1 maria www 99 Mar 14 15:x pi.txt");
    skipRow("truncated hour 25", "-rw-r--r-- 1 maria www 99 Mar 14 25: pi.txt");
    // The cut time is the last field of the line, so there is no name and no entry.
    skipRow("truncated time without a name", "-rw-r--r-- 1 maria www 99 Mar 14 15:2");

    // No date at all: the entry without a time.
    entryRow("no date", "-rw-r--r-- 1 maria www 2048 index.php", "index.php", F, "2048", "2 KB", "",
             rw, "maria", "www");
    // Without a date the size is what separates the columns from the name: the number 2048 ends
    // the owner columns and the rest is the name. Modified stays empty, and unixShapes then
    // expects an invalid Time.
    entryRow("no date, no group", "-rw-r--r-- 1 maria 2048 index.php", "index.php", F, "2048",
             "2 KB", "", rw, "maria", "");
    entryRow("no date, folder with blanks", "drwxr-xr-x 3 maria www 4096 old site", "old site", D,
             "4096", "4 KB", "", dx, "maria", "www");
    entryRow("no date, link", "lrwxrwxrwx 1 maria www 10 current -> releases/7", "current", L, "10",
             "10", "", "lrwxrwxrwx", "maria", "www", "releases/7");
    entryRow("no date, size with a unit", "-rw-r--r-- 1 maria www 33.5k style.css", "style.css", F,
             "34304", "34 KB", "", rw, "maria", "www");
    entryRow("no date, unknown size", "-rw-r--r-- 1 maria www -1 stream.log", "stream.log", F, "",
             "", "", rw, "maria", "www");
    // "404.html" is accepted after the size because it is not a bare number. Only a field that
    // could itself be a size, a time or a date makes such a line ambiguous.
    entryRow("no date, name starting with digits", "-rw-r--r-- 1 maria www 512 404.html",
             "404.html", F, "512", "512", "", rw, "maria", "www");
    // Without a date nothing marks the column in which names start, so leading blanks are taken
    // for padding and removed. Behind a date the same second blank would belong to the name.
    entryRow("no date, blanks before the name", "-rw-r--r-- 1 maria www 512  robots.txt",
             "robots.txt", F, "512", "512", "", rw, "maria", "www");
    // 2048 could be the size and "15 index.php" the name, or 15 could be the size. Such a line is
    // dropped instead of guessing, and so are the next two, in which a time or a broken date
    // follows the size.
    skipRow("no date, a number after the size", "-rw-r--r-- 1 maria www 2048 15 index.php");
    skipRow("no date, a time after the size", "-rw-r--r-- 1 maria www 2048 12:00 index.php");
    skipRow("no date, an unreadable numeric date after the size",
            "-rw-r--r-- 1 maria www 2048 2003-13-40 index.php");
    // With neither a date nor a size there is no fixed point from which to tell owner and group
    // from the name.
    skipRow("no date and no size", "-rw-r--r-- 1 maria www index.php");
    skipRow("no date, only the size", "-rw-r--r-- 1 maria www 2048");
    skipRow("no date, a broken date after the size",
            "-rw-r--r-- 1 maria www 2048 Jan 1x index.php");

    // The link count runs into the owner; owner or group missing.
    entryRow("link count runs into the owner", "-rw-r--r-- 1024maria www 100 Jan 10 12:00 a.txt",
             "a.txt", F, "100", "100", "10.01.2026 12:00", rw, "maria", "www");
    // The digits at the front of "12maria" are the link count. The owner is what remains after
    // them, and the group is empty since the size follows at once.
    entryRow("link count runs into the owner, no group",
             "drwxr-xr-x 12maria 4096 Jan 10 12:00 docs", "docs", D, "4096", "4 KB",
             "10.01.2026 12:00", dx, "maria", "");
    // Digits directly after the permissions are the link count too. They are cut from Attributes,
    // which is why the row expects the plain ten characters.
    entryRow("link count runs into the permissions",
             "drwxr-xr-x123 maria www 4096 Jan 10 12:00 docs", "docs", D, "4096", "4 KB",
             "10.01.2026 12:00", dx, "maria", "www");
    // The link count is already used up by the permissions column, so the two numbers that follow
    // are owner and group, not link count and owner.
    entryRow("link count runs into the permissions, numeric owner and group",
             "drwxr-xr-x123 1001 1001 4096 Jan 10 12:00 docs", "docs", D, "4096", "4 KB",
             "10.01.2026 12:00", dx, "1001", "1001");
    // Three numbers before the date: link count, owner, size. With only two, as in the row "no
    // owner, no group, folder" further on, the owner is empty as well.
    entryRow("numeric owner, no group", "-rw-r--r-- 1 1001 2048 Jan 10 12:00 a.txt", "a.txt", F,
             "2048", "2 KB", "10.01.2026 12:00", rw, "1001", "");
    entryRow("owner, no group, wide columns",
             "-rw-r--r--   1 maria               2048 Jan 10 12:00 a.txt", "a.txt", F, "2048",
             "2 KB", "10.01.2026 12:00", rw, "maria", "");
    entryRow("no owner, no group, folder", "drwxr-xr-x   5        4096 Jan 10 12:00 lib", "lib", D,
             "4096", "4 KB", "10.01.2026 12:00", dx, "", "");
    entryRow("link count -1", "-rw-r--r-- -1 maria www 100 Jan 10 12:00 a.txt", "a.txt", F, "100",
             "100", "10.01.2026 12:00", rw, "maria", "www");

    // Sizes of all ones in 64 bits: an unknown size.
    entryRow("size of all ones in 64 bits",
             "-rw-r--r-- 1 maria www 18446744073709551615 Jan 10 12:00 pipe.log", "pipe.log", F, "",
             "", "10.01.2026 12:00", rw, "maria", "www");
    // 18446744073709551615 is 2^64 - 1, all bits set, which is how -1 looks when printed without a
    // sign, and so the size counts as unknown. As a link count the same number is simply passed
    // over.
    entryRow("link count and size of all ones",
             "-rw-r--r-- 18446744073709551615 maria www 18446744073709551615 Jan 10 12:00 x.bin",
             "x.bin", F, "", "", "10.01.2026 12:00", rw, "maria", "www");
    // One of the two numbers is the size and the other has no meaning. The group must remain "www"
    // and not become the first of them.
    entryRow("two numbers of all ones before the date",
             "-rw-r--r-- 1 maria www 18446744073709551615 18446744073709551615 Jan 10 12:00 x.bin",
             "x.bin", F, "", "", "10.01.2026 12:00", rw, "maria", "www");
    // Ids of all ones in 32 bits are kept as owner and group like any other number. Only the size
    // column treats all ones as unknown.
    entryRow("all ones with numeric owner and group",
             "-rw-r--r-- 1 4294967295 4294967295 18446744073709551615 Jan 10 12:00 x.bin", "x.bin",
             F, "", "", "10.01.2026 12:00", rw, "4294967295", "4294967295");
    // The digits are first split from the group as with any glued size, and only then recognised
    // as all ones. The group therefore comes out as "www".
    entryRow("all ones glued to the group",
             "-rw-r--r-- 1 maria www18446744073709551615 Jan 10 12:00 x.bin", "x.bin", F, "", "",
             "10.01.2026 12:00", rw, "maria", "www");
    // Behind the date the number is text and becomes the name, unchanged.
    entryRow("all ones as the name", "-rw-r--r-- 1 maria www 5 Jan 10 12:00 18446744073709551615",
             "18446744073709551615", F, "5", "5", "10.01.2026 12:00", rw, "maria", "www");
    entryRow("all ones as the device numbers",
             "crw-rw-rw- 1 root root 18446744073709551615, 18446744073709551615 Jan 10 12:00 tty",
             "tty", F, "", "", "10.01.2026 12:00", "crw-rw-rw-", "root", "root");

    // Lines of a STAT answer, the reply code still in front.
    entryRow("STAT reply code and dash", "213-drwxr-xr-x 2 maria www 4096 Jan 10 12:00 img", "img",
             D, "4096", "4 KB", "10.01.2026 12:00", dx, "maria", "www");
    // The reply code, its dash and the padding behind it are taken off before the permissions are
    // looked for, so Attributes starts with the type letter.
    entryRow("STAT reply code, dash and blanks",
             "211-   -rw-r--r-- 1 maria www 100 Jan 10 12:00 a.txt", "a.txt", F, "100", "100",
             "10.01.2026 12:00", rw, "maria", "www");
    entryRow("STAT reply code and a blank", "213 lrwxrwxrwx 1 maria www 4 Jan 10 12:00 www -> html",
             "www", L, "4", "4", "10.01.2026 12:00", "lrwxrwxrwx", "maria", "www", "html");
    // The first and last lines of such an answer and its "total" line have no permissions after
    // the code, so they give no entry.
    skipRow("STAT header", "213-Status of /var/www:");
    skipRow("STAT footer", "213 End of status");
    skipRow("STAT total", "211-total 8");
    // A reply code has three digits. After a fourth one the dash is not the separator of a reply,
    // and nothing is taken off.
    skipRow("reply code of four digits", "2130-rw-r--r-- 1 maria www 100 Jan 10 12:00 a.txt");

    // Lines that only look like UNIX lines.
    skipRow("letters out of place in the permissions",
            "-rwxwrxrw- 1 maria www 100 Jan 10 12:00 a.txt");
    // A single mark such as "+", "@" or "." may follow the permissions, and so may digits, but
    // letters show that the word is something else.
    skipRow("permissions with letters after them",
            "-rw-r--r--xyz 1 maria www 100 Jan 10 12:00 a.txt");
    skipRow("permissions one letter short", "-rw-r--r- 1 maria www 100 Jan 10 12:00 a.txt");
    skipRow("a word for the permissions", "directory 1 maria www 100 Jan 10 12:00 a.txt");
    // The line starts with a dash, holds numbers and even has a readable date and a name. Only the
    // check of the permission letters keeps it out.
    skipRow("a sentence starting with a type letter",
            "-- listing of /var/www follows 1 2 Jan 10 12:00 a");
    // White space beyond ASCII counts as blank too, in UTF-8 as well as in Windows-1252. Such a
    // name would be invisible in the list.
    skipRow("name of no-break spaces, UTF-8",
            "-rw-r--r-- 1 maria www 1 Jan 10 12:00 \xc2\xa0\xc2\xa0");
    skipRow("name of a no-break space, Windows-1252", "-rw-r--r-- 1 maria www 1 Jan 10 12:00 \xa0");
    skipRow("name of an ideographic space", "-rw-r--r-- 1 maria www 1 Jan 10 12:00 \xe3\x80\x80");
    // The name is the text between the time and the arrow, and it holds nothing but blanks.
    skipRow("link name of blanks", "lrwxrwxrwx 1 maria www 3 Jan 10 12:00    -> target");
    skipRow("no date, name of blanks", "-rw-r--r-- 1 maria www 2048    ");
    entryRow("security context mark", "-rw-r--r--. 1 maria www 3 Jan 10 12:00 a", "a", F, "3", "3",
             "10.01.2026 12:00", "-rw-r--r--.", "maria", "www");
    // Set-id and sticky bits replace the "x" of their group with "s" or "t". The check of the
    // permission letters has to allow them in these places.
    entryRow("set-id and sticky letters", "drwsr-sr-t 2 maria www 4096 Jan 10 12:00 tmp", "tmp", D,
             "4096", "4 KB", "10.01.2026 12:00", "drwsr-sr-t", "maria", "www");
    // Inside a name a no-break space is an ordinary character and is kept. Only a name made
    // entirely of such characters is refused.
    entryRow("name with a no-break space inside",
             "-rw-r--r-- 1 maria www 1 Jan 10 12:00 a\xc2\xa0"
             "b",
             u("a\u00a0b"), F, "1", "1", "10.01.2026 12:00", rw, "maria", "www");
}

void TestListingParser::unixShapes()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, produces);
    const std::optional<RemoteEntry> e = ListingParser::ParseUnixLine(line, options());
    QCOMPARE(e.has_value(), produces);
    if (!produces)
        return;
    compareWithRow(*e);
    // The sortable time says what the column says.
    if (e->Modified.isEmpty()) {
        // An entry without a date must not carry a leftover time: both forms of the date are empty
        // together.
        QVERIFY(!e->Time.isValid());
        return;
    }
    // The pattern has no AM/PM part, so "hh" runs from 00 to 23. Text and sortable time come from
    // the same reading and must not differ, for example after 24:00 has moved the day on.
    QCOMPARE(e->Time.toString(QStringLiteral("dd.MM.yyyy hh:mm")), e->Modified);
    // Time carries the listed clock reading under the label UTC. No daylight-saving change of the
    // local zone can then shift it or make it invalid.
    QCOMPARE(e->Time.timeSpec(), Qt::UTC);
}

// Names go back to the server as listed: leading blanks, a trailing CR of a
// Macintosh "Icon\r", bytes that are not UTF-8.
void TestListingParser::namesKeepTheirBytes()
{
    // Ends with the one separating blank, so whatever is appended is the name from its first byte
    // on, leading blanks included.
    const QByteArray head = "-rw-r--r-- 1 anna staff 0 Jan 10 12:00 ";
    // ParseUnixLine gets a line whose end has already been cut off, so a CR, a tab or blanks at
    // its end belong to the name and must survive.
    for (const QByteArray &name : {QByteArray("Icon\r"), QByteArray("  two"), QByteArray("caf\xe9"),
                                   QByteArray("x\t"), QByteArray("trailing  ")}) {
        const std::optional<RemoteEntry> e =
            ListingParser::ParseUnixLine(QByteArray(head + name), options());
        QVERIFY2(e.has_value(), name.constData());
        QCOMPARE(e->RawName, name);
    }
    // In a listing with CR LF line ends, "Icon\r" comes as "Icon\r\r\n".
    ListingParser::Result r = ListingParser::Parse(
        QByteArray(head + "a.txt\r\n" + head + "Icon\r\r\n" + head + "b.txt\r\n"), options());
    QCOMPARE(r.entries.size(), 3);
    QCOMPARE(r.entries.at(0).RawName, QByteArray("a.txt"));
    // Only one CR goes with the LF as the line end, the other one is the last byte of the name.
    // Stripping all of them would ask the server for a file "Icon" that does not exist.
    QCOMPARE(r.entries.at(1).RawName, QByteArray("Icon\r"));
    QCOMPARE(r.entries.at(1).Name, QStringLiteral("Icon\r"));
    QCOMPARE(r.entries.at(2).RawName, QByteArray("b.txt"));
    // LF CR line ends: the CR at the start of the next line belongs to no name.
    r = ListingParser::Parse(QByteArray(head + "a.txt\n\r" + head + "b.txt\n\r"), options());
    // The CR after the last LF forms a leftover without an entry, and the one in front of the
    // second line must not hide its permissions.
    QCOMPARE(r.entries.size(), 2);
    QCOMPARE(r.entries.at(0).RawName, QByteArray("a.txt"));
    QCOMPARE(r.entries.at(1).RawName, QByteArray("b.txt"));
    // With LF line ends the CR before the LF is the name's.
    r = ListingParser::Parse(QByteArray(head + "a.txt\n" + head + "Icon\r\n" + head + "b.txt\n"),
                             options());
    QCOMPARE(r.entries.size(), 3);
    // The neighbouring lines end in a bare LF, so the CR cannot be a part of the line end. The
    // same bytes "Icon\r\n" would lose it in a listing with CR LF ends.
    QCOMPARE(r.entries.at(1).RawName, QByteArray("Icon\r"));
    QCOMPARE(r.entries.at(2).RawName, QByteArray("b.txt"));
}

// Lines of the DIR style. Modified repeats date and time as listed, joined by one blank, and is
// not brought into the dd.MM.yyyy form of UNIX lines. Owner, group and attributes do not exist
// here and stay empty. The sortable Time of this style is checked in windowsTimes.
void TestListingParser::windowsLine_data()
{
    addColumns();
    const auto F = RemoteKind::file;
    const auto D = RemoteKind::folder;
    const auto L = RemoteKind::link;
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
    // The icon follows the extension regardless of case, and pictures have a number of their own.
    // RemoteKind stays a plain file.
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
    // Unlike a UNIX "..", this one keeps its size and date in the visible columns. Only the icon
    // marks it as the parent.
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
                                    << "4768 MB"
                                    << "01-15-03 10:31AM"
                                    << ""
                                    << ""
                                    << ""
                                    << "" << 1;
    QTest::newRow("four-digit year, 24-hour time")
        << QByteArray("2003-01-15  22:10       <DIR>          src") << true << "src" << D << "0"
        << "0"
        << "2003-01-15 22:10"
        << ""
        << ""
        << ""
        << "" << 0;
    // Time and AM/PM are two fields, so the size is the fourth field here instead of the third.
    // Modified joins them with a blank again, and the separator is removed from the size.
    QTest::newRow("AM/PM as a field of its own")
        << QByteArray("01-15-2003  10:31 PM       9,730 a.txt") << true << "a.txt" << F << "9730"
        << "10 KB"
        << "01-15-2003 10:31 PM"
        << ""
        << ""
        << ""
        << "" << 1;
    // Neither 20 nor 15 can be a month, so no order of the numbers gives a date.
    skipRow("month 20", "20-15-03  10:31AM  100 a.txt");
    skipRow("day 32", "01-32-03  10:31AM  100 a.txt");
    skipRow("12:00ZM", "01-15-03  12:00ZM  100 a.txt");
    // 13 does not exist in a 12-hour clock, although it would be a valid hour without the PM.
    skipRow("hour 13 PM", "01-15-03  13:00PM  100 a.txt");
    skipRow("size OMAR", "01-15-03  10:31AM  OMAR a.txt");
    // UNIX lines may give a size with a unit, this style may not. A field such as "12k" in the
    // size column makes the line unreadable.
    skipRow("size with a unit", "01-15-03  10:31AM  12k a.txt");
    skipRow("name only a tab", "01-15-03  10:31AM  100 \t");
    skipRow("empty", "");
    skipRow("date only", "01-15-03");
    skipRow("no name", "01-15-03  10:31AM  100");
    skipRow("no name, trailing blanks", "01-15-03  10:31AM  100    ");

    // Both date orders, 24-hour times, odd years.
    entryRow("slashes, day first", "27/04/2000  21:09       <DIR>          src", "src", D, "0", "0",
             "27/04/2000 21:09", "", "", "");
    // As day-month-year this would be 20 December 2003, but dashes are read month first and 20 is
    // no month. With slashes or dots a day in front is accepted, as the rows beside this one show.
    skipRow("dashes, month 20 with a valid day", "20-12-03  10:31AM  100 a.txt");
    entryRow("dotted, day first", "05.04.2000  21:09                 12 a.txt", "a.txt", F, "12",
             "12", "05.04.2000 21:09", "", "", "");
    entryRow("slashes, month first, AM/PM apart", "04/05/2000  09:09 PM    <DIR>          docs",
             "docs", D, "0", "0", "04/05/2000 09:09 PM", "", "", "");
    // Some servers print the years since 1900: 103 is 2003. Modified keeps the listed text, and
    // windowsTimes checks the date behind it.
    entryRow("three-digit year", "04-27-103  09:09PM                  589 a.txt", "a.txt", F, "589",
             "589", "04-27-103 09:09PM", "", "", "");
    // The text stays "24:00". The sortable Time moves on to the following midnight, which
    // windowsTimes checks with another date.
    entryRow("24:00", "04-27-00  24:00                  589 a.txt", "a.txt", F, "589", "589",
             "04-27-00 24:00", "", "", "");
    skipRow("25:00", "04-27-00  25:00                  589 a.txt");
    skipRow("the folder itself", "04/27/2000  09:09 PM    <DIR>          .");
    // The summary line of a DIR listing starts with a number but has no date, so it cannot become
    // an entry.
    skipRow("footer of a dir listing", "               3 File(s)          1,234 bytes");
    skipRow("13-13", "13-13-00  10:00                  589 a.txt");

    // Names with blanks at both ends keep them; so do folder names in the
    // column of the names.
    entryRow("leading blanks after the size", "04-27-00  09:09PM                  589   spaced ",
             "  spaced ", F, "589", "589", "04-27-00 09:09PM", "", "", "");
    // Names start ten blanks after "<DIR>" in the usual layout. Twelve stand here, so two of them
    // belong to the name.
    entryRow("leading blanks in the name column",
             "04-27-00  09:09PM       <DIR>            spaced dir", "  spaced dir", D, "0", "0",
             "04-27-00 09:09PM", "", "", "");
    // The name does not start at the usual column, so nothing tells padding from name and all
    // blanks are dropped.
    entryRow("folder name off the column", "04-27-00  09:09PM  <DIR>  short", "short", D, "0", "0",
             "04-27-00 09:09PM", "", "", "");
    // Eighteen blanks do not mean a name with eight blanks in front: the mark itself stands in
    // another column, so the usual position of names does not apply.
    entryRow("folder mark in a wider column", "04-27-00  09:09PM  <DIR>                  wide",
             "wide", D, "0", "0", "04-27-00 09:09PM", "", "", "");
    // "04-27-2000  21:09" and "04-27-00  09:09PM" both take 17 characters, so the names start in
    // the same column and the two extra blanks are again a part of the name.
    entryRow("four-digit year, 24-hour time, name column",
             "04-27-2000  21:09       <DIR>            two", "  two", D, "0", "0",
             "04-27-2000 21:09", "", "", "");

    // Links of NTFS.
    entryRow("junction", "04-27-00  09:09PM    <JUNCTION>     Documents [C:\\Users\\anna\\Docs]",
             "Documents", D, "0", "0", "04-27-00 09:09PM", "", "", "", "C:\\Users\\anna\\Docs", 0);
    // A link to a folder is opened like a folder, so it has that kind and icon, with the target in
    // LinkTarget. A junction is treated the same way. The brackets are taken off the target.
    entryRow("folder link", "04-27-00  09:09PM    <SYMLINKD>     web [..\\www]", "web", D, "0", "0",
             "04-27-00 09:09PM", "", "", "", "..\\www", 0);
    // A link to a file has the kind link and its icon instead, the difference being the missing
    // "D" in the mark.
    entryRow("file link", "04-27-00  09:09PM    <SYMLINK>      latest.log [logs\\a.log]",
             "latest.log", L, "0", "0", "04-27-00 09:09PM", "", "", "", "logs\\a.log", 6);

    // Folders whose names start with digits.
    entryRow("folder named by a year", "06-30-21  11:04AM       <DIR>          2021", "2021", D,
             "0", "0", "06-30-21 11:04AM", "", "", "");
    // "<DIR>" takes the place of the size. What follows is the name at once, so its leading digits
    // must not be eaten as a size, which would leave only "photos".
    entryRow("folder name of digits and words",
             "06-30-21  11:04AM       <DIR>          2021 photos", "2021 photos", D, "0", "0",
             "06-30-21 11:04AM", "", "", "");
    // A name in the form of a date comes after the real date and has no influence on it: Modified
    // still shows 07-01-21.
    entryRow("folder named like a date", "07-01-21  11:04AM       <DIR>          06-30-21",
             "06-30-21", D, "0", "0", "07-01-21 11:04AM", "", "", "");
    entryRow("folder named like a size and a name",
             "06-30-21  11:04AM       <DIR>          1024 bytes", "1024 bytes", D, "0", "0",
             "06-30-21 11:04AM", "", "", "");
    entryRow("folder named by digits, 24-hour time", "2021-06-30  23:04       <DIR>          404",
             "404", D, "0", "0", "2021-06-30 23:04", "", "", "");
    entryRow("folder named by digits, AM/PM apart",
             "06/30/2021  11:04 PM    <DIR>          01 intro", "01 intro", D, "0", "0",
             "06/30/2021 11:04 PM", "", "", "");
    entryRow("folder named by digits off the column", "06-30-21  11:04AM <DIR> 7", "7", D, "0", "0",
             "06-30-21 11:04AM", "", "", "");

    // A size of -1: the server does not know it.
    entryRow("size -1", "06-30-21  11:04AM                   -1 stream.log", "stream.log", F, "",
             "", "06-30-21 11:04AM", "", "", "");
    // The entry is kept with an empty size, as for UNIX lines. The digits of the name in the next
    // row must not be used in place of the missing number.
    entryRow("size -1, 24-hour time", "2021-06-30  23:04                   -1 stream.log",
             "stream.log", F, "", "", "2021-06-30 23:04", "", "", "");
    entryRow("size -1, name of digits", "06-30-21  11:04AM       -1 2021.log", "2021.log", F, "",
             "", "06-30-21 11:04AM", "", "", "");
    entryRow("size -1, picture", "06-30-21  11:04AM       -1 cam.jpg", "cam.jpg", F, "", "",
             "06-30-21 11:04AM", "", "", "", QString(), 35);
    skipRow("size -1 without a name", "06-30-21  11:04AM                   -1");
    skipRow("size -1, name of blanks", "06-30-21  11:04AM                   -1    ");
    // Only "-1" counts as an unknown size. A minus with anything else behind it is no size at all.
    skipRow("size a lone minus and a letter", "06-30-21  11:04AM       -x a.log");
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
    // A failed comparison inside compareWithRow ends only that helper. Without this check the test
    // would run on and report a second failure that hides the first.
    if (QTest::currentTestFailed())
        return;
    // The name has to reach from its first appearance to the very end of the line, which shows
    // that no trailing blank was lost. This works only for rows whose name does not occur earlier
    // in the line: a folder "2021" behind the date 2021-06-30 would be found in the date.
    const QByteArray fromName = line.mid(line.indexOf(e->Name.toLatin1()));
    // For links the name ends before the target, so the line's end is put together again from both
    // parts: "web" and "..\www" give "web [..\www]".
    if (e->LinkTarget.isEmpty())
        QCOMPARE(e->RawName, fromName);
    else
        QCOMPARE(e->RawName + " [" + e->LinkTarget.toLatin1() + "]", fromName);
}

void TestListingParser::windowsTimes()
{
    // The table covers the turning points. 12:00AM is hour 0 and 12:30PM stays 12. The years 99,
    // 00, 03 and 103 mean 1999, 2000, 2003 and 2003. With slashes, 27/04 is day first because 27
    // is no month, while 04/05 is month first, 5 April. 24:00 on 31 December is the start of the
    // next year.
    const QList<QPair<QByteArray, QDateTime>> cases = {
        {"01-15-03  12:00AM  1 a", QDateTime(QDate(2003, 1, 15), QTime(0, 0), Qt::UTC)},
        {"01-15-03  12:30PM  1 a", QDateTime(QDate(2003, 1, 15), QTime(12, 30), Qt::UTC)},
        {"12-31-99  11:59PM  1 a", QDateTime(QDate(1999, 12, 31), QTime(23, 59), Qt::UTC)},
        {"2020-02-29  08:05  1 a", QDateTime(QDate(2020, 2, 29), QTime(8, 5), Qt::UTC)},
        {"27/04/00  21:09  1 a", QDateTime(QDate(2000, 4, 27), QTime(21, 9), Qt::UTC)},
        {"05.04.2000  21:09  1 a", QDateTime(QDate(2000, 4, 5), QTime(21, 9), Qt::UTC)},
        {"04/05/2000  09:09 PM  1 a", QDateTime(QDate(2000, 4, 5), QTime(21, 9), Qt::UTC)},
        {"04-27-103  09:09PM  1 a", QDateTime(QDate(2003, 4, 27), QTime(21, 9), Qt::UTC)},
        {"12-31-03  24:00  1 a", QDateTime(QDate(2004, 1, 1), QTime(0, 0), Qt::UTC)},
    };
    // A plain loop, not a table: the first failing case ends the test, so the message of QVERIFY2
    // carries the line in question.
    for (const auto &[line, time] : cases) {
        const std::optional<RemoteEntry> e = ListingParser::ParseWindowsLine(line, options());
        QVERIFY2(e.has_value(), line.constData());
        QCOMPARE(e->Time, time);
    }
    // Garbage between good lines is skipped, the good lines stay.
    const ListingParser::Result r = ListingParser::Parse("01-15-03  10:31AM  100 a.txt\r\n"
                                                         "20-15-03  10:31AM  100 bad1\r\n"
                                                         "01-15-03  12:00ZM  100 bad2\r\n"
                                                         "01-15-03  10:31AM  OMAR bad3\r\n"
                                                         "01-16-03  10:31AM  <DIR> b\r\n",
                                                         options());
    // The format is judged by the first character of the lines, and the three unreadable ones
    // start with a digit too. They are lost as entries without changing how the others are read.
    QVERIFY(r.serverIsWindows);
    QCOMPARE(r.entries.size(), 2);
    QCOMPARE(r.entries.at(0).Name, QStringLiteral("a.txt"));
    QCOMPARE(r.entries.at(1).Name, QStringLiteral("b"));
}

// Columns for the listings of other systems. Here "data" is a whole listing and not a line,
// because Parse has to find out the format by itself. The raw name has its own column since it
// often differs from the shown one.
static void systemColumns()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("produces");
    QTest::addColumn<QByteArray>("rawName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<RemoteKind>("kind");
    QTest::addColumn<QString>("rawSize");
    // "yyyy-MM-dd hh:mm:ss" as shown; with a "Z" it is UTC, shown in the
    // local zone. Empty: no time.
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("attributes");
}

// Streams in the order of systemColumns(). The last three texts default to empty, so a row names
// an owner, a group or permissions only where the format lists them, and the test checks that they
// are empty elsewhere.
static void systemRow(const char *tag, const QByteArray &data, const QByteArray &rawName,
                      const QString &name, RemoteKind kind, const QString &rawSize,
                      const QString &time, const QString &owner = QString(),
                      const QString &group = QString(), const QString &attributes = QString())
{
    QTest::newRow(tag) << data << true << rawName << name << kind << rawSize << time << owner
                       << group << attributes;
}

static void systemSkip(const char *tag, const QByteArray &data)
{
    QTest::newRow(tag) << data << false << QByteArray() << QString() << RemoteKind::file
                       << QString() << QString() << QString() << QString() << QString();
}

// Listings of other systems, one entry (or none) per listing.
void TestListingParser::otherSystems_data()
{
    systemColumns();
    const auto F = RemoteKind::file;
    const auto D = RemoteKind::folder;

    // EPLF
    systemRow("EPLF folder", "+i8388621.29609,m824255902,/,\tdev\r\n", "dev", "dev", D, "",
              "1996-02-13 23:58:22Z");
    // The time is given in seconds since 1970 in UTC, hence the "Z". The name begins after the tab
    // and not after the last comma.
    systemRow("EPLF file", "+i8388621.44468,m839956783,r,s10376,\tRFCEPLF\r\n", "RFCEPLF",
              "RFCEPLF", F, "10376", "1996-08-13 17:19:43Z");
    // The octal digits 640 become the usual letters, with the dash of a plain file in front: 6 is
    // "rw-", 4 is "r--", 0 is "---".
    systemRow("EPLF permissions", "+m1609459200,s2048,r,up640,\tplan.txt\r\n", "plan.txt",
              "plan.txt", F, "2048", "2021-01-01 00:00:00Z", "", "", "-rw-r-----");
    // Everything between the tab and the line end is the name, blanks included. The line gives no
    // time, so both forms of the date stay empty.
    systemRow("EPLF name with blanks at both ends", "+s12,r,\t  two words \r\n", "  two words ",
              "  two words ", F, "12", "");
    // Facts the parser does not know are passed over, so a server may add its own without losing
    // the entry.
    systemRow("EPLF fact of its own kind read over", "+s5,r,xyz,\tnew.txt\r\n", "new.txt",
              "new.txt", F, "5", "");
    // Without "r" (can be fetched) or "/" (can be entered) the item is of no use in the list and
    // is dropped.
    systemSkip("EPLF neither file nor folder", "+i1.2,m1609459200,\tdevice\r\n");
    systemSkip("EPLF without a tab", "+i1.2,m1609459200,r, name\r\n");
    systemSkip("EPLF empty name", "+s5,r,\t\r\n");
    systemSkip("EPLF unreadable size", "+s5x,r,\tname\r\n");

    // VMS
    systemRow("VMS folder", "CORE.DIR;1      1  8-SEP-1996 16:09 [SYSTEM] (RWE,RWE,RE,RE)\r\n",
              "CORE.DIR;1", "CORE", D, "512", "1996-09-08 16:09:00", "SYSTEM", "");
    // The version after the semicolon is cut from the shown name but stays in RawName, which is
    // what goes back to the server. Sizes count blocks of 512 bytes, so 2 blocks are 1024. A
    // folder, as above, loses its ".DIR" in the shown name too.
    systemRow("VMS file, digit first",
              "00README.TXT;1      2 30-DEC-1996 17:44 [SYSTEM] (RWED,RWED,RE,RE)\r\n",
              "00README.TXT;1", "00README.TXT", F, "1024", "1996-12-30 17:44:00", "SYSTEM", "");
    // Of "213/216" the first number, the blocks used, gives the size: 213 * 512 = 109056. In the
    // brackets the group stands before the owner, separated by a comma.
    systemRow("VMS used and allocated blocks, seconds",
              "CII-MANUAL.TEX;1  213/216  29-JAN-1996 03:33:12  [ANONYMOU,ANONYMOUS]   "
              "(RWED,RWED,,)\r\n",
              "CII-MANUAL.TEX;1", "CII-MANUAL.TEX", F, "109056", "1996-01-29 03:33:12", "ANONYMOUS",
              "ANONYMOU");
    systemRow("VMS hundredths, later version",
              "NAME.EXT;12  12/16  29-JAN-1996 03:33:12.45  [GROUP,OWNER]  (RWED,RWED,RE,)\r\n",
              "NAME.EXT;12", "NAME.EXT", F, "6144", "1996-01-29 03:33:12", "OWNER", "GROUP");
    systemRow("VMS lower case, two-digit year", "notes.txt;3  4  2-Feb-04 09:00\r\n", "notes.txt;3",
              "notes.txt", F, "2048", "2004-02-02 09:00:00");
    // A long name pushes its columns to the next line, so the two lines have to be joined before
    // they make an entry. The header and the total around them give none: 12 * 512 = 6144 is the
    // size of the file and not taken from the total.
    systemRow("VMS name on a line of its own",
              "Directory DISK$USER:[ANONYMOUS]\r\n\r\n"
              "A_VERY_LONG_FILE_NAME_THAT_WRAPS.TXT;3\r\n"
              "                    12/16  29-JAN-1996 03:33:12  [GROUP,OWNER]  (RWED,RWED,RE,)\r\n"
              "\r\nTotal of 1 file, 12/16 blocks.\r\n",
              "A_VERY_LONG_FILE_NAME_THAT_WRAPS.TXT;3", "A_VERY_LONG_FILE_NAME_THAT_WRAPS.TXT", F,
              "6144", "1996-01-29 03:33:12", "OWNER", "GROUP");
    // The server puts an error message where size and date would be. The name alone makes no
    // entry.
    systemSkip("VMS error in place of the columns",
               "FILE.TXT;1  %RMS-E-PRV, insufficient privilege or file protection violation\r\n");
    systemSkip("VMS header and total", "Directory DISK$USER:[ANONYMOUS]\r\n\r\n"
                                       "Total of 4 files, 236/245 blocks.\r\n");
    systemSkip("VMS month 13", "A.TXT;1  1  29-XYZ-1996 03:33:12  [G,O]  (RWED,RWED,RE,)\r\n");

    // OS/2
    systemRow("OS/2 folder", "     0           DIR   05-12-97   16:44  PSFONTS\r\n", "PSFONTS",
              "PSFONTS", D, "0", "1997-05-12 16:44:00");
    // The year 103 means 2003, as in Windows lines. The name runs from the fixed gap after the
    // time to the end of the line, blanks inside included.
    systemRow("OS/2 three-digit year, blanks in the name",
              " 36611      A          04-23-103   10:57  OS2 test1.file\r\n", "OS2 test1.file",
              "OS2 test1.file", F, "36611", "2003-04-23 10:57:00");
    // Attribute letters may stand between the size and "DIR". They must not keep the line from
    // being recognised as a folder.
    systemRow("OS/2 hidden system folder", "     0 HS        DIR   12-09-97   13:58  HIDDEN\r\n",
              "HIDDEN", "HIDDEN", D, "0", "1997-12-09 13:58:00");
    // The line starts with a digit, just as Windows lines do, so the first character cannot decide
    // its format alone.
    systemRow("OS/2 size first in the line",
              "123456      A          05-12-97   16:44  WIDE.TXT\r\n", "WIDE.TXT", "WIDE.TXT", F,
              "123456", "1997-05-12 16:44:00");
    // Two blanks separate time and name. Five stand here, so three belong to the name, and the two
    // at the end stay as well.
    systemRow("OS/2 blanks at both ends of a name",
              "  1123      A          07-14-99   12:37     spaced  \r\n", "   spaced  ",
              "   spaced  ", F, "1123", "1999-07-14 12:37:00");
    systemSkip("OS/2 without a name", "     0           DIR   05-12-97   16:44\r\n");
    systemSkip("OS/2 neither month nor day", "     0           A     20-13-97   16:44  X\r\n");

    // OS/400
    systemRow("OS/400 folder", "QSYS            77824 02/23/00 15:09:55 *DIR       QSYS/\r\n",
              "QSYS/", "QSYS", D, "77824", "2000-02-23 15:09:55", "QSYS");
    // The slash at the end marks a folder. It is removed from the shown name and kept in RawName.
    systemRow("OS/400 document folder",
              "QDOC             5120 06/08/01 12:49:11 *FLR       QDOC/\r\n", "QDOC/", "QDOC", D,
              "5120", "2001-06-08 12:49:11", "QDOC");
    systemRow("OS/400 stream file",
              "ANNA             1024 04/22/05 23:19:07 *STMF      notes.txt\r\n", "notes.txt",
              "notes.txt", F, "1024", "2005-04-22 23:19:07", "ANNA");
    // Members come without size and date and, in this row, without an owner. The type with the
    // star is then the first field and the only sign of the format.
    systemRow("OS/400 member",
              "                                        *MEM       QTCP.FILE/QTCP.MBR\r\n",
              "QTCP.FILE/QTCP.MBR", "QTCP.FILE/QTCP.MBR", F, "", "");
    systemRow("OS/400 member with its owner",
              "ANNA                                    *MEM       LIB.FILE/SRC.MBR\r\n",
              "LIB.FILE/SRC.MBR", "LIB.FILE/SRC.MBR", F, "", "", "ANNA");
    // With dots the day comes first, 14.11.03 is 14 November 2003, while the rows with slashes put
    // the month first.
    systemRow("OS/400 library, day-first dotted date",
              "QSYS         18874368 14.11.03 12:39:12 *LIB       ZXX.LIB\r\n", "ZXX.LIB",
              "ZXX.LIB", D, "18874368", "2003-11-14 12:39:12", "QSYS");
    // The owner starts with "d", the type letter of a UNIX folder. The line must still be read by
    // its own columns.
    systemRow("OS/400 owner starting with a type letter",
              "dave             1024 04/22/05 23:19:07 *STMF      notes.txt\r\n", "notes.txt",
              "notes.txt", F, "1024", "2005-04-22 23:19:07", "dave");
    systemSkip("OS/400 type without a star", "ANNA 1024 04/22/05 23:19:07 STMF notes.txt\r\n");

    // z/VM
    systemRow("z/VM file",
              "PROFILE  EXEC     V         65         10          1 2004-07-26 10:50:20 "
              "TCM191\r\n",
              "PROFILE.EXEC", "PROFILE.EXEC", F, "", "2004-07-26 10:50:20");
    // A folder is shown under its first word alone, whereas a file above joins name and type with
    // a dot, "PROFILE.EXEC". The dashes stand for columns that do not apply.
    systemRow("z/VM folder",
              "SUBDIR1  DIR      -          -          -          - 2002-11-19 "
              "10:55:56 -\r\n",
              "SUBDIR1", "SUBDIR1", D, "", "2002-11-19 10:55:56");
    // The letter before the numbers has to be a known record format. This is what keeps other
    // lines with many columns from being read as z/VM.
    systemSkip("z/VM unknown record format",
               "PROFILE  EXEC     Q         65         10          1 2004-07-26 10:50:20 X\r\n");

    // VxWorks
    systemRow("VxWorks folder", "   4096    JAN-01-1980  00:00:00   logs            <DIR>\r\n",
              "logs", "logs", D, "4096", "1980-01-01 00:00:00");
    // The name runs to the end of the line and may hold blanks. Only a "<DIR>" behind it is cut
    // off, as in the folder row.
    systemRow("VxWorks file with blanks in its name",
              "    123    FEB-02-2003  12:34:56   boot line.txt\r\n", "boot line.txt",
              "boot line.txt", F, "123", "2003-02-02 12:34:56");
    systemSkip("VxWorks header", "  size          date       time       name\r\n"
                                 "--------       ------     ------    --------\r\n");
    systemSkip("VxWorks folder itself",
               "   512    JAN-01-1980  00:00:00   .               <DIR>\r\n");
    systemSkip("VxWorks unknown month", "    123    FOO-02-2003  12:34:56   x\r\n");
}

void TestListingParser::otherSystems()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, produces);
    QFETCH(QString, time);
    const ListingParser::Result r = ListingParser::Parse(data, options());
    // Each listing holds at most one entry, and the exact count is compared before first() is
    // called, which needs a list that is not empty.
    QCOMPARE(r.entries.size(), produces ? 1 : 0);
    if (!produces)
        return;
    const RemoteEntry &e = r.entries.first();
    QTEST(e.RawName, "rawName");
    QTEST(e.Name, "name");
    QTEST(e.Kind, "kind");
    QTEST(e.RawSize, "rawSize");
    QTEST(e.Owner, "owner");
    QTEST(e.Group, "group");
    QTEST(e.Attributes, "attributes");
    // A row without a time demands that both the sortable time and its text are empty, so that a
    // format without dates cannot show an invented one.
    if (time.isEmpty()) {
        QVERIFY(!e.Time.isValid());
        QVERIFY(e.Modified.isEmpty());
        return;
    }
    QDateTime shown;
    // UTC times have to be turned into the local zone first, because that is what the list shows.
    // In a zone one hour ahead, 23:58:22 on 13 February becomes 00:58:22 on the 14th.
    if (time.endsWith(QLatin1Char('Z'))) {
        const QDateTime utc =
            QDateTime::fromString(time.chopped(1), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        // fromString returns a local time by default. Date and time are therefore taken out and
        // labelled as UTC before the conversion, otherwise nothing would be converted.
        const QDateTime local = QDateTime(utc.date(), utc.time(), Qt::UTC).toLocalTime();
        // The converted clock reading is labelled UTC once more, because RemoteEntry::Time stores
        // the shown reading under that label and not the real moment.
        shown = QDateTime(local.date(), local.time(), Qt::UTC);
    } else {
        // Times without a "Z" are shown just as the server listed them, so they only get the label
        // and no conversion.
        const QDateTime t = QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        shown = QDateTime(t.date(), t.time(), Qt::UTC);
    }
    QCOMPARE(e.Time, shown);
    QCOMPARE(e.Modified, shown.toString(QStringLiteral("dd.MM.yyyy hh:mm")));
}

// MVS lists data sets, the members of a partitioned data set, or the jobs
// of its spool, under a header line that tells which. Each entry is
// "name|kind|time|owner" (kind f or d, time "yyyy-MM-dd hh:mm" or empty).
void TestListingParser::mvsListings_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("entries");
    // The column Dsorg decides the kind: "PO", a partitioned set with members, is a folder, "PS" a
    // file. Lines with "Migrated" or "Pseudo Directory" have only a name behind their words, so
    // they get no date.
    QTest::newRow("data sets")
        << QByteArray("Volume Unit    Referred Ext Used Recfm Lrecl BlkSz Dsorg Dsname\r\n"
                      "WYOSPT 3420   2003/05/21  1  200  FB      80  8053  PS  48-MVS.FILE\r\n"
                      "WPTA01 3390   2004/03/04  1    3  FB      80  3200  PO  PDS.LIB\r\n"
                      "Migrated                                                OLD.DATA\r\n"
                      "Pseudo Directory                                        SUBDIR\r\n")
        << QStringList{"48-MVS.FILE|f|2003-05-21 00:00|", "PDS.LIB|d|2004-03-04 00:00|",
                       "OLD.DATA|f||", "SUBDIR|d||"};
    // The date taken is the one under "Changed" with its time, not "Created". A member without
    // statistics is just a name on its line and still an entry.
    QTest::newRow("members")
        << QByteArray(" Name     VV.MM   Created       Changed      Size  Init   Mod   Id\r\n"
                      "ADDMSG    01.03 2002/09/12 2002/10/11 09:37    80    56     0 TSOUSER\r\n"
                      "NOSTATS\r\n")
        << QStringList{"ADDMSG|f|2002-10-11 09:37|TSOUSER", "NOSTATS|f||"};
    // A job is listed under its JOBID and not under its name, which repeats: two of the three jobs
    // are called ANNA. The closing count of spool files is no entry.
    QTest::newRow("jobs")
        << QByteArray("JOBNAME  JOBID    OWNER    STATUS CLASS\r\n"
                      "ANNA1    JOB01906 ANNA     OUTPUT A        RC=0000 3 spool files\r\n"
                      "ANNA     TSU01830 ANNA     OUTPUT TSU      ABEND=522 3 spool files\r\n"
                      "ANNA     JOB01955 ANNA     INPUT  A        -DUP-\r\n"
                      "3 spool files\r\n")
        << QStringList{"JOB01906|f||ANNA", "TSU01830|f||ANNA", "JOB01955|f||ANNA"};
    // Without a header nothing tells what such lines mean, so they are not guessed at. The same
    // lines under their header do give entries.
    QTest::newRow("the same lines without a header")
        << QByteArray("Migrated                                                OLD.DATA\r\n"
                      "NOSTATS\r\n"
                      "ANNA     JOB01955 ANNA     INPUT  A        -DUP-\r\n")
        << QStringList{};
}

void TestListingParser::mvsListings()
{
    QFETCH(QByteArray, data);
    const ListingParser::Result r = ListingParser::Parse(data, options());
    QVERIFY(!r.serverIsWindows && !r.machineListing && !r.listedParent);
    QStringList got;
    for (const RemoteEntry &e : r.entries) {
        // The listed tracks, records and lines are no byte counts, so they must not appear as a
        // size.
        QVERIFY(e.RawSize.isEmpty());
        // An invalid date turns into an empty text, so entries without a time compare equal to
        // rows with nothing between the second and third bar.
        got.append(QString::fromLatin1(e.RawName) + QLatin1Char('|') +
                   QLatin1Char(e.Kind == RemoteKind::folder ? 'd' : 'f') + QLatin1Char('|') +
                   e.Time.toString(QStringLiteral("yyyy-MM-dd hh:mm")) + QLatin1Char('|') +
                   e.Owner);
    }
    QTEST(got, "entries");
}

// UNIX and Windows lines, whole listings of one kind, still read as such now
// that other formats are known; each listing keeps every entry.
void TestListingParser::formatsAreNotMistaken_data()
{
    QTest::addColumn<QByteArray>("data");
    // The expected serverIsWindows. It says only that the lines in the listing start with a digit.
    // Rows with inode numbers or reply codes expect true although they carry UNIX lines, and the
    // entries must come out right all the same.
    QTest::addColumn<bool>("windows");
    QTest::addColumn<QList<QByteArray>>("names");
    using N = QList<QByteArray>;
    // The first line starts with a letter, and the names resemble lines of VMS, EPLF and OS/2.
    // Each line is recognised by its beginning, so the look of the name has no say.
    QTest::newRow("UNIX names shaped like other systems")
        << QByteArray("total 3\r\n"
                      "-rw-r--r-- 1 anna staff 3 Jan 10 12:00 A.TXT;1\r\n"
                      "-rw-r--r-- 1 anna staff 3 Jan 10 12:00 +i1,r,\tx\r\n"
                      "-rw-r--r-- 1 anna staff 3 Jan 10 12:00 0 DIR 05-12-97 16:44 X\r\n")
        << false << N{"A.TXT;1", "+i1,r,\tx", "0 DIR 05-12-97 16:44 X"};
    QTest::newRow("Windows names shaped like other systems")
        << QByteArray("04-27-00  09:09PM                  589 CORE.DIR;1\r\n"
                      "04-27-00  09:09PM       <DIR>          QSYS/\r\n"
                      "04-27-00  09:09PM                  589 0 A 05-12-97 16:44 X\r\n")
        << true << N{"CORE.DIR;1", "QSYS/", "0 A 05-12-97 16:44 X"};
    // The header line starts with a blank and turns the flag to false. The Windows lines after it
    // are still read, since the flag does not rule out other formats for single lines.
    QTest::newRow("Windows lines after a header line")
        << QByteArray(" Volume in drive C has no label.\r\n"
                      "04-27-00  09:09PM       <DIR>          licensed\r\n"
                      "04-14-00  03:47PM                  589 readme.htm\r\n")
        << false << N{"licensed", "readme.htm"};
    // Header, "." and the two footer lines vanish, and ".." stays as an entry.
    QTest::newRow("a dir listing with its header and footer")
        << QByteArray(" Volume in drive C has no label.\r\n"
                      " Directory of C:\\web\r\n\r\n"
                      "04/27/2000  09:09 PM    <DIR>          .\r\n"
                      "04/27/2000  09:09 PM    <DIR>          ..\r\n"
                      "04/27/2000  09:09 PM             1,234 index.html\r\n"
                      "               1 File(s)          1,234 bytes\r\n"
                      "               2 Dir(s)  12,345,678 bytes free\r\n")
        << false << N{"..", "index.html"};
    // A lone name with a version is held back because its columns might follow on the next line. A
    // UNIX line follows here, so the two must not be joined: the word is dropped and the UNIX line
    // is read whole.
    QTest::newRow("a lone word shaped like a VMS name before a UNIX line")
        << QByteArray("README;1\r\n"
                      "-rw-r--r-- 1 anna staff 3 Jan 10 12:00 unix.txt\r\n")
        << false << N{"unix.txt"};
    // A number in front of the permissions is passed over. All lines start with a digit, so the
    // flag is true, yet the names show that the lines were read as UNIX.
    QTest::newRow("inode numbers before the permissions")
        << QByteArray("1048611 drwxr-xr-x 5 anna staff 4096 Jan 10 12:00 ..\r\n"
                      "1048612 drwxr-xr-x 2 anna staff 4096 Jan 10 12:00 docs\r\n"
                      "1048613 -rw-r--r-- 1 anna staff 3 Jan 10 12:00 a b.txt\r\n")
        << true << N{"..", "docs", "a b.txt"};
    QTest::newRow("blocks before the permissions")
        << QByteArray("total 8\r\n"
                      "   4 drwxr-xr-x 2 anna staff 4096 Jan 10 12:00 docs\r\n"
                      "   4 -rw-r--r-- 1 anna staff 3 Jan 10 12:00 a.txt\r\n")
        << false << N{"docs", "a.txt"};
    // The format is found line by line, so an entry of another system is not lost among UNIX
    // lines.
    QTest::newRow("OS/2 among UNIX lines")
        << QByteArray("-rw-r--r-- 1 anna staff 3 Jan 10 12:00 unix.txt\r\n"
                      "     0           DIR   05-12-97   16:44  PSFONTS\r\n")
        << false << N{"unix.txt", "PSFONTS"};
    // A STAT answer saved whole: its first and last lines are no entries.
    QTest::newRow("STAT answer with its header and end")
        << QByteArray("213-Status of /var/www:\r\n"
                      "drwxr-xr-x 9 maria www 4096 Jan 10 12:00 ..\r\n"
                      "-rw-r--r-- 1 maria www 3 Jan 10 12:00 index.html\r\n"
                      "213 End of status\r\n")
        << false << N{"..", "index.html"};
    // Every line with the reply code: all start with a digit, and are read as
    // the UNIX lines they carry.
    QTest::newRow("STAT answer with a reply code on every line")
        << QByteArray("211-Status of /var/www:\r\n"
                      "211-total 12\r\n"
                      "211-drwxr-xr-x 9 maria www 4096 Jan 10 12:00 ..\r\n"
                      "211-drwxr-xr-x 2 maria www 4096 Jan 10 12:00 2021 photos\r\n"
                      "211--rw-r--r-- 1 maria www 3 Jan 10 12:00 index.html\r\n"
                      "211 End of status\r\n")
        << true << N{"..", "2021 photos", "index.html"};
    QTest::newRow("Windows folders named by digits, sizes of -1")
        << QByteArray("06-30-21  11:04AM       <DIR>          2021\r\n"
                      "06-30-21  11:04AM       <DIR>          2021 photos\r\n"
                      "06-30-21  11:04AM                   -1 stream.log\r\n"
                      "06-30-21  11:04AM                 1536 index.htm\r\n")
        << true << N{"2021", "2021 photos", "stream.log", "index.htm"};
    // Lines that fail a check drop out singly: the scrambled permissions and the two blank names.
    // A line without a date and one with a cut time remain.
    QTest::newRow("UNIX look-alikes among UNIX lines")
        << QByteArray("total 3\r\n"
                      "-rwxwrxrw- 1 maria www 100 Jan 10 12:00 scrambled\r\n"
                      "-rw-r--r-- 1 maria www 100 Jan 10 12:00 \xc2\xa0\r\n"
                      "-rw-r--r-- 1 maria www 100 Jan 10 12:00    \r\n"
                      "-rw-r--r-- 1 maria www 100 index.php\r\n"
                      "-rw-r--r-- 1 maria www 100 Jan 10 12:0 cut.txt\r\n")
        << false << N{"index.php", "cut.txt"};
}

void TestListingParser::formatsAreNotMistaken()
{
    QFETCH(QByteArray, data);
    QFETCH(QList<QByteArray>, names);
    const ListingParser::Result r = ListingParser::Parse(data, options());
    QTEST(r.serverIsWindows, "windows");
    // A UNIX ".." line, however it came, stands for the parent entry.
    bool unixParent = false;
    // Rows holding "<DIR>" have their ".." from a Windows line, which must not set listedParent.
    // In the other rows a ".." entry must have set it, even when reply codes or inode numbers
    // stood before it.
    for (const RemoteEntry &e : r.entries)
        unixParent = unixParent || (e.isParent() && !data.contains("<DIR>"));
    QCOMPARE(r.listedParent, unixParent);
    QList<QByteArray> got;
    for (const RemoteEntry &e : r.entries)
        got.append(e.RawName);
    // Names and order are compared at once, so a lost, an added and a reordered entry each show up
    // here.
    QCOMPARE(got, names);
}

void TestListingParser::mlsdLine_data()
{
    addColumns();
    const auto F = RemoteKind::file;
    const auto D = RemoteKind::folder;
    const auto L = RemoteKind::link;
    // Expected Modified texts are worked out in the test from UTC.
    entryRow("file", "type=file;size=1234;modify=20261221101010;UNIX.mode=0644;perm=rw; name.html",
             "name.html", F, "1234", "1 KB", "20261221101010", "-rw-r--r--", "", "");
    // Folders may carry their size in a fact spelled "sizd". Owner and group come from the facts
    // that give names.
    entryRow("folder with owner names",
             "type=dir;sizd=4096;modify=20200101000000;UNIX.mode=0755;UNIX.owner=anna;"
             "UNIX.group=staff; public_html",
             "public_html", D, "4096", "4 KB", "20200101000000", "drwxr-xr-x", "anna", "staff");
    // Where no names are given, the numeric ids are shown instead. Of the mode 4755 the leading 4
    // is the set-user-id bit, which turns the first "x" into "s".
    entryRow("ids when no names",
             "type=file;size=0;modify=19991231235959;unix.uid=1000;"
             "unix.gid=100;unix.mode=4755; tool",
             "tool", F, "0", "0", "19991231235959", "-rwsr-xr-x", "1000", "100");
    entryRow("mode written 0o644", "type=file;size=3;modify=20240301120000;unix.mode=0o644; a", "a",
             F, "3", "3", "20240301120000", "-rw-r--r--", "", "");
    // The type of a link holds its target after the colon. Only the part before the first blank
    // belongs to the facts, so the name is "www".
    entryRow("symbolic link", "type=OS.unix=slink:/var/www;size=8;modify=20240301120000; www",
             "www", L, "8", "8", "20240301120000", "", "", "", "/var/www");
    // The facts end at the first blank. Any further blank or semicolon belongs to the name, so one
    // leading blank is left here.
    entryRow("blanks and a semicolon in the name",
             "type=file;size=5;modify=20240301120000;  two ; parts ", " two ; parts ", F, "5", "5",
             "20240301120000", "", "", "");
    entryRow("above 2^31", "type=file;size=5000000000;modify=20240301120000; big.iso", "big.iso", F,
             "5000000000", "4768 MB", "20240301120000", "", "", "");
    // Names and values of facts are read without regard to case, and the fraction of a second is
    // dropped. The mode 1777 has the sticky bit set, shown as "t" at the end.
    entryRow("fractional seconds, sticky folder",
             "Type=DIR;Modify=20240301120000.250;UNIX.mode=1777; tmp", "tmp", D, "", "",
             "20240301120000", "drwxrwxrwt", "", "");
    // The semicolon before the blank is missing. The blank alone has to end the last fact.
    entryRow("last semicolon left out", "type=file;size=7;modify=20240301120000 short.txt",
             "short.txt", F, "7", "7", "20240301120000", "", "", "");
    // The entries for the current and the parent folder are recognised by their type fact, not by
    // their name, which is a full path here.
    skipRow("current folder", "type=cdir;modify=20240301120000;UNIX.mode=0755; /home/anna");
    skipRow("parent folder", "type=pdir;modify=20240301120000;UNIX.mode=0755; ..");
    skipRow("empty name", "type=file;size=1; ");
    skipRow("no facts", "name.html");
}

void TestListingParser::mlsdLine()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, produces);
    QFETCH(QString, modified);
    // Every line that yields an entry has to be recognised as MLSD first, since whole listings are
    // detected by this shape. For a line without an entry either answer is accepted.
    QVERIFY(ListingParser::IsMlsdLine(line) || !produces);
    const std::optional<RemoteEntry> e = ListingParser::ParseMlsdLine(line, options());
    QCOMPARE(e.has_value(), produces);
    if (!produces)
        return;
    // The column holds UTC in the form of the line itself, and the expected local time is worked
    // out here. This makes the test independent of the zone it runs in, and is why compareWithRow
    // cannot be used.
    const QDateTime utc = QDateTime::fromString(modified, QStringLiteral("yyyyMMddHHmmss"));
    const QDateTime local = QDateTime(utc.date(), utc.time(), Qt::UTC).toLocalTime();
    QCOMPARE(e->Modified, local.toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    QCOMPARE(e->Time, QDateTime(local.date(), local.time(), Qt::UTC));
    // The first blank of the line ends the facts, so the raw name has to be everything behind it,
    // byte for byte.
    QCOMPARE(e->RawName, line.mid(line.indexOf(' ') + 1));
    QTEST(e->Name, "name");
    QTEST(e->Kind, "kind");
    QTEST(e->RawSize, "rawSize");
    QTEST(e->SizeText, "sizeText");
    QTEST(e->Attributes, "attributes");
    QTEST(e->Owner, "owner");
    QTEST(e->Group, "group");
    QTEST(e->LinkTarget, "linkTarget");
    QTEST(e->Icon, "icon");
}

// A whole MLSD answer: detected by its shape, "." and ".." left to the list.
void TestListingParser::mlsdListing()
{
    const QByteArray data = "type=cdir;modify=20240301120000;perm=flcdmpe; .\r\n"
                            "type=pdir;modify=20240301120000;perm=flcdmpe; ..\r\n"
                            "type=dir;modify=20240301120000;perm=flcdmpe; docs\r\n"
                            "type=file;size=12;modify=20240301120000;perm=adfrw; 01 notes.txt\r\n";
    const ListingParser::Result r = ListingParser::Parse(data, options());
    // All three flags are looked at together: the listing is recognised as machine-made, and its
    // parent line does not count as a listed "..", since it produced no entry.
    QVERIFY(r.machineListing);
    QVERIFY(!r.serverIsWindows);
    QVERIFY(!r.listedParent);
    QCOMPARE(r.entries.size(), 2);
    QCOMPARE(r.entries.at(0).Name, QStringLiteral("docs"));
    // The digits at the start of the name remain. They stand behind the facts, where no column is
    // left to be guessed.
    QCOMPARE(r.entries.at(1).Name, QStringLiteral("01 notes.txt"));
    QCOMPARE(r.entries.at(1).RawSize, QStringLiteral("12"));
}

namespace {

// The last line of the server's next reply ("227 Entering passive mode ...").
QByteArray readReply(QTcpSocket &socket)
{
    QByteArray line;
    for (;;) {
        while (!socket.canReadLine()) {
            // Waits up to five seconds for each further piece. On a timeout an empty answer is
            // returned, so the caller's check of the reply code fails and the test does not hang.
            if (!socket.waitForReadyRead(5000))
                return QByteArray();
        }
        line = socket.readLine().trimmed();
        // The lines of a long reply have a dash or plain text behind the code, and only the last
        // one has a blank at index 3. Reading on until then keeps the next command from getting a
        // leftover line as its answer.
        if (line.size() >= 4 && line[3] == ' ')
            return line;
    }
}

} // namespace

// MLSD as pyftpdlib answers it, fetched over a plain control and data
// connection, then parsed like the listing file.
void TestListingParser::mlsdFromRealServer()
{
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // The seconds are not zero on purpose of the comparison below: Time is expected to keep the 30
    // seconds that Modified leaves out.
    const QDateTime utc(QDate(2025, 11, 3), QTime(7, 45, 30), Qt::UTC);
    const QString utf8Name = QString::fromUtf8("Gr\u00fc\u00dfe-\u65e5\u672c.html");
    for (const QString &name : {QStringLiteral("index.html"), utf8Name}) {
        QFile f(server.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1234, 'x'));
        // Flushed before the time is set. Data still in the buffer would be written on closing and
        // give the file a new modification time.
        QVERIFY(f.flush());
        QVERIFY(f.setFileTime(utc, QFileDevice::FileModificationTime));
        // These four rights are the mode 0644, which the entry must show as "-rw-r--r--".
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                         QFileDevice::ReadOther);
    }
    QVERIFY(QDir().mkpath(server.filePath(QStringLiteral("sub"))));

    QTcpSocket control;
    control.connectToHost(server.host(), server.port());
    QVERIFY(control.waitForConnected(5000));
    // The server speaks first. If its greeting were left unread, each later command would be
    // paired with the reply to the one before it.
    QVERIFY(readReply(control).startsWith("220"));
    // Sends one command and takes the reply to exactly that one. MLSD below does not go through it
    // alone, because its answer comes in two replies with the data connection in between.
    auto send = [&control](const QByteArray &command) {
        control.write(command + "\r\n");
        control.waitForBytesWritten(5000);
        return readReply(control);
    };
    QVERIFY(send("USER bob").startsWith("331"));
    QVERIFY(send("PASS secret").startsWith("230"));
    // pyftpdlib names the mode and the ids only when asked for them.
    QVERIFY(send("OPTS MLST type;size;modify;perm;unix.mode;unix.uid;unix.gid;").startsWith("200"));
    // PASV has to come before MLSD: its reply names the port to which the data connection is
    // opened, and the listing is sent over that.
    const QByteArray pasv = send("PASV");
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("\\((\\d+),(\\d+),(\\d+),(\\d+),(\\d+),(\\d+)\\)"))
            .match(QString::fromLatin1(pasv));
    QVERIFY2(m.hasMatch(), pasv.constData());
    QTcpSocket data;
    // The last two numbers of the reply are the high and the low byte of the port, so 200 and 10
    // mean 200 * 256 + 10 = 51210. The address in the first four is left aside in favour of the
    // one the fixture gives.
    data.connectToHost(server.host(), quint16(m.captured(5).toInt() * 256 + m.captured(6).toInt()));
    QVERIFY(data.waitForConnected(5000));
    control.write("MLSD\r\n");
    QVERIFY(readReply(control).startsWith("1")); // 125 or 150
    QByteArray listing;
    // The server marks the end of the listing by closing the data connection, so the loop runs
    // until the connection is gone or five seconds pass without data.
    while (data.state() == QAbstractSocket::ConnectedState && data.waitForReadyRead(5000))
        listing += data.readAll();
    // Bytes that arrived together with the close are still in the buffer after the loop has ended.
    listing += data.readAll();
    // The second reply to MLSD confirms that the transfer is complete, so a listing that was
    // broken off is not parsed as if it were whole.
    QVERIFY(readReply(control).startsWith("226"));

    const ListingParser::Result r = ListingParser::Parse(listing, options());
    QVERIFY2(r.machineListing, listing.constData());
    QVERIFY(!r.serverIsWindows);
    QCOMPARE(r.entries.size(), 3);
    const QDateTime local = utc.toLocalTime();
    int seen = 0;
    for (const RemoteEntry &e : r.entries) {
        if (e.Name == QLatin1String("sub")) {
            QCOMPARE(e.Kind, RemoteKind::folder);
            QVERIFY(e.Attributes.startsWith(QLatin1Char('d')));
            ++seen;
            // The folder is checked for kind and type letter only. Its time and rights were not
            // set by this test.
            continue;
        }
        QVERIFY(e.Name == QLatin1String("index.html") || e.Name == utf8Name);
        // The name travels in UTF-8, and RawName must hold exactly those bytes so that a later
        // command finds the file.
        QCOMPARE(e.RawName, e.Name.toUtf8());
        QCOMPARE(e.Kind, RemoteKind::file);
        QCOMPARE(e.RawSize, QStringLiteral("1234"));
        QCOMPARE(e.Attributes, QStringLiteral("-rw-r--r--"));
        QCOMPARE(e.Modified, local.toString(QStringLiteral("dd.MM.yyyy hh:mm")));
        // Compared to the second, with the local clock reading labelled as UTC, which is how
        // RemoteEntry stores it.
        QCOMPARE(e.Time, QDateTime(local.date(), local.time(), Qt::UTC));
        QVERIFY(!e.Owner.isEmpty());
        ++seen;
    }
    QCOMPARE(seen, 3);
    send("QUIT");
}

// A listing that came over the control connection as the answer to STAT,
// from pyftpdlib: the same entries as the lines alone, with the reply's first
// and last lines, and with its reply code on every line as some servers send
// it.
void TestListingParser::statAnswerFromRealServer()
{
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const QDateTime time(QDate(2025, 11, 3), QTime(7, 45), Qt::LocalTime);
    // The second name and the folder below start with a number like a year. Behind a listed date
    // it must stay in the name and not be taken as the year.
    for (const QString &name : {QStringLiteral("index.html"), QStringLiteral("2021 notes.txt")}) {
        QFile f(server.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1536, 'x'));
        QVERIFY(f.flush());
        QVERIFY(f.setFileTime(time, QFileDevice::FileModificationTime));
    }
    QVERIFY(QDir().mkpath(server.filePath(QStringLiteral("2021 photos"))));

    QTcpSocket control;
    control.connectToHost(server.host(), server.port());
    QVERIFY(control.waitForConnected(5000));
    QVERIFY(readReply(control).startsWith("220"));
    auto send = [&control](const QByteArray &command) {
        control.write(command + "\r\n");
        control.waitForBytesWritten(5000);
        return readReply(control);
    };
    QVERIFY(send("USER bob").startsWith("331"));
    QVERIFY(send("PASS secret").startsWith("230"));
    // Written directly and not through send(), because readReply would throw away all lines but
    // the last, and the listing is in between.
    control.write("STAT /\r\n");
    QByteArray answer;
    for (;;) {
        while (!control.canReadLine())
            QVERIFY(control.waitForReadyRead(5000));
        // Kept with its line end and without trimming, so that the answer reaches the parser
        // exactly as it was sent.
        const QByteArray line = control.readLine();
        answer += line;
        // The listing ends with the line that has the reply code and a blank. Lines with a dash
        // after the code, or without a code, belong to the answer's middle.
        if (line.size() >= 4 && line.startsWith("213") && line[3] == ' ')
            break;
    }
    QVERIFY2(answer.startsWith("213-"), answer.constData());
    send("QUIT");

    // Every line after the first with the reply code as well.
    QByteArray coded;
    for (const QByteArray &line : answer.split('\n')) {
        if (line.isEmpty())
            continue;
        // The first and the last line have the code already and are left alone, so it is not put
        // in front twice. The CR of each line is still there after the split, and only the LF is
        // put back.
        coded += (line.startsWith("213") ? line : "213-" + line) + "\n";
    }
    for (const QByteArray &data : {answer, coded}) {
        const ListingParser::Result r = ListingParser::Parse(data, options());
        QCOMPARE(r.entries.size(), 3);
        QStringList names;
        for (const RemoteEntry &e : r.entries) {
            names.append(e.Name);
            // Ten characters are the bare permissions. A reply code left in front or a digit stuck
            // behind them would make the text longer.
            QVERIFY(e.Attributes.size() == 10);
            if (e.Kind == RemoteKind::folder) {
                QCOMPARE(e.Name, QStringLiteral("2021 photos"));
                QCOMPARE(e.Icon, 0);
                continue;
            }
            QCOMPARE(e.Kind, RemoteKind::file);
            QCOMPARE(e.RawSize, QStringLiteral("1536"));
            QCOMPARE(e.SizeText, QStringLiteral("2 KB"));
            // Only the day is checked. A UNIX line lists either the time or the year, depending on
            // the age of the file, so the hour may be missing. Without a year, 3 November means
            // 2025 by the fixed day.
            QVERIFY(e.Modified.startsWith(QStringLiteral("03.11.2025 ")));
            QVERIFY(!e.Owner.isEmpty());
        }
        // The order in which a server lists its files is not fixed, so the names are sorted before
        // the comparison.
        names.sort();
        QCOMPARE(names, QStringList({QStringLiteral("2021 notes.txt"),
                                     QStringLiteral("2021 photos"), QStringLiteral("index.html")}));
    }
}

// MLSD times are UTC; the list shows them in the local zone, across its
// daylight-saving changes (ctest runs this once more in Europe/Berlin).
void TestListingParser::mlsdTimesFollowTheLocalZone()
{
    QByteArray data;
    QList<QDateTime> utcTimes;
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    // 30000 steps of 37 minutes cover about 770 days from the start of 2024 into February 2026, so
    // the clock changes of two full years are crossed. 37 and 60 have no common factor, so the
    // steps fall on every minute of the hour.
    for (int i = 0; i < 30000; ++i) {
        const QDateTime utc = start.addSecs(qint64(i) * 37 * 60);
        utcTimes.append(utc);
        data +=
            "type=file;size=1;modify=" + utc.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
            "; f" + QByteArray::number(i) + "\r\n";
    }
    const ListingParser::Result r = ListingParser::Parse(data, options());
    // Entries and times are paired by index below, which holds only if no line was lost.
    QCOMPARE(r.entries.size(), utcTimes.size());
    for (int i = 0; i < utcTimes.size(); ++i) {
        const QDateTime local = utcTimes.at(i).toLocalTime();
        // toLocalTime of Qt is the reference here. Each time is converted on its own, so an offset
        // kept too long by the parser would show up right after a clock change.
        QCOMPARE(r.entries.at(i).Time, QDateTime(local.date(), local.time(), Qt::UTC));
    }
}

void TestListingParser::lineEnds_data()
{
    // Each row gives the bytes of a listing and the lines they must be cut into. Which line end is
    // in use is found from the data as a whole, and a CR that is not a part of it belongs to the
    // line.
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<QByteArray>>("lines");
    using L = QList<QByteArray>;
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << L{"a", "b"};
    QTest::newRow("CR LF, last line open") << QByteArray("a\r\nb") << L{"a", "b"};
    // In a listing with CR LF ends one CR is removed with each LF, so of the two here the first
    // remains.
    QTest::newRow("CR LF with a name's CR")
        << QByteArray("a\r\nIcon\r\r\nb\r\n") << L{"a", "Icon\r", "b"};
    QTest::newRow("LF") << QByteArray("a\nb\n") << L{"a", "b"};
    // The other lines end in a bare LF, therefore the CR before the LF is kept as the last byte of
    // its line.
    QTest::newRow("LF with a name's CR") << QByteArray("a\nIcon\r\nb\n") << L{"a", "Icon\r", "b"};
    QTest::newRow("LF keeps a lone CR") << QByteArray("a\rb\nc\n") << L{"a\rb", "c"};
    // Empty lines are handed on and not swallowed. Leaving them out is up to the code that uses
    // the lines, as the detection of the format does.
    QTest::newRow("empty lines") << QByteArray("a\r\n\r\nb\r\n") << L{"a", "", "b"};
    // Without any LF, the CRs separate the lines.
    QTest::newRow("CR only") << QByteArray("a\rb\rc") << L{"a", "b", "c"};
    // A single CR at the very end separates nothing, so it is kept as a part of the name.
    QTest::newRow("one line ending in CR") << QByteArray("Icon\r") << L{"Icon\r"};
    QTest::newRow("nothing") << QByteArray() << L{};
}

void TestListingParser::lineEnds()
{
    QFETCH(QByteArray, data);
    QFETCH(QList<QByteArray>, lines);
    QList<QByteArray> got;
    // The lines are views into data, which has to live as long as they are used. They are copied
    // here for the comparison.
    for (const QByteArrayView v : ListingParser::SplitLines(data))
        got.append(v.toByteArray());
    QCOMPARE(got, lines);
}

void TestListingParser::detectFormat_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("windows");
    // A listing without lines has none that speaks against Windows, and so the answer is true. The
    // same goes for empty lines, which are not counted.
    QTest::newRow("no lines") << QByteArray() << true;
    QTest::newRow("only empty lines") << QByteArray("\r\n\r\n") << true;
    // "01-15-03 x" is no valid entry and still fits, since only the beginning of a line is looked
    // at, not its content.
    QTest::newRow("windows") << QByteArray("01-15-03  10:30AM <DIR> a\r\n\r\n01-15-03 x\r\n")
                             << true;
    QTest::newRow("unix") << QByteArray("total 2\r\ndrwxr-xr-x 2 a b 1 Jan 1 12:00 x\r\n") << false;
    // One line that does not start with a digit is enough for the answer false, here the one with
    // a blank in front.
    QTest::newRow("one foreign line") << QByteArray("01-15-03 10:30AM 1 a\r\n x\r\n") << false;
}

void TestListingParser::detectFormat()
{
    QFETCH(QByteArray, data);
    QTEST(ListingParser::DetectWindowsListing(ListingParser::SplitLines(data)), "windows");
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
    // The ".." was listed, so the user of the result need not add a parent entry of its own.
    QVERIFY(r.listedParent);
    QCOMPARE(r.entries.size(), 3); // "..", a.txt and the device
    QCOMPARE(r.entries.at(0).Name, QStringLiteral(".."));
    QCOMPARE(r.entries.at(0).Icon, 5);

    // The same flag without a ".." in the listing: it has to be false, and the single folder is
    // the only entry.
    r = ListingParser::Parse("drwxr-xr-x 3 a b 4096 Jan 10 12:00 sub\n", options());
    QVERIFY(!r.listedParent);
    QCOMPARE(r.entries.size(), 1);

    // A Windows ".." never counts as the listed parent entry.
    r = ListingParser::Parse("01-15-03 10:30AM <DIR> ..\r\n01-15-03 10:30AM 5 a\r\n", options());
    QVERIFY(r.serverIsWindows);
    QVERIFY(!r.listedParent);
    // The Windows ".." is an entry like the others, it just does not set the flag.
    QCOMPARE(r.entries.size(), 2);

    r = ListingParser::Parse(QByteArray(), options());
    // An empty folder gives an empty listing. Neither an error nor an entry comes from it, and the
    // flag has its value for "no lines".
    QVERIFY(r.serverIsWindows);
    QVERIFY(r.entries.isEmpty());

    // The parent entry made without a listing has to look like a listed one: same name, kind and
    // icon, and empty size and date.
    const RemoteEntry parent = ParentRemoteEntry();
    QCOMPARE(parent.Name, QStringLiteral(".."));
    QCOMPARE(parent.Icon, 5);
    QCOMPARE(parent.Kind, RemoteKind::folder);
    QVERIFY(parent.SizeText.isEmpty() && parent.RawSize.isEmpty() && parent.Modified.isEmpty());
}

// Each line is a view into a larger buffer; nothing after its end may show up
// in an entry, and random bytes must never crash the parser.
static bool isBlankName(const QByteArray &name)
{
    // Strips ASCII white space only. A name of other blank characters in the random data would
    // pass here, those cases have rows of their own in unixShapes_data.
    return name.trimmed().isEmpty();
}

void TestListingParser::linesAreReadOnlyToTheirEnd()
{
    // Holds everything the shortened lines below lack: a name, an arrow with a target, a size and
    // a date. A parser that read past the end would find just what it was looking for, and the
    // "ZZ" would give it away.
    const QByteArray tail = " ZZTAIL -> ZZTARGET 99 Jan 1 12:00 ZZNAME";
    // Each line stops right before a field the parser expects next, in turn for UNIX, MLSD,
    // Windows, EPLF, VMS, OS/2 and OS/400.
    const QList<QByteArray> lines = {"-rw-r--r-- 1 a b 100 Jan 10 12:00",
                                     "type=file;size=1;",
                                     "-rw-r--r-- 1 a b 100 Oct 08, 2002 09:47",
                                     "crw-r--r-- 1 a b 1, 3 Jan 10 2020",
                                     "-rw-r--r-- 1 a b 100 Jan 10",
                                     "lrwxrwxrwx 1 a b 1 Jan 10 12:00 x ->",
                                     "drwxr-xr-x   folder",
                                     "01-15-03  10:31AM",
                                     "01-15-03",
                                     "+i1,m824255902,/,\t",
                                     "+i1,m824255902,/,",
                                     "CORE.DIR;1      1  8-SEP-1996 16:09 [SYSTEM]",
                                     "CORE.DIR;1      1  8-SEP-1996",
                                     "     0           DIR   05-12-97   16:44",
                                     "QSYS            77824 02/23/00 15:09:55 *DIR",
                                     "                 *MEM"};
    for (const QByteArray &line : lines) {
        const QByteArray buffer = line + tail;
        // The view ends where the line ends, but the buffer goes on with the tail. There is no
        // zero byte at the end of the view, so code that relies on one runs straight into the
        // tail.
        const QByteArrayView view(buffer.constData(), line.size());
        // Each line goes through all three parsers, also those of other formats, because none may
        // assume that its line has the right shape.
        for (const auto &e : {ListingParser::ParseUnixLine(view, options()),
                              ListingParser::ParseWindowsLine(view, options()),
                              ListingParser::ParseMlsdLine(view, options())}) {
            if (!e)
                continue;
            const QString all =
                QString() + e->Name + e->LinkTarget + e->RawSize + e->Group + e->Owner;
            QVERIFY2(!all.contains(QLatin1String("ZZ")), line.constData());
        }
        // Parse is tried as well, since the formats without a function of their own in this test,
        // such as EPLF and VMS, are reached only through it.
        for (const RemoteEntry &e : ListingParser::Parse(view, options()).entries) {
            QVERIFY2(!e.RawName.contains("ZZ") && !e.Owner.contains(QLatin1String("ZZ")),
                     line.constData());
        }
    }
    // A fixed seed gives the same sequence in each run, so a failure can be repeated.
    QRandomGenerator rng(20261220);
    // Made of letters, digits and marks that occur in the formats, so that random lines get past
    // the first checks now and then. The bytes above 0x7f include incomplete UTF-8 sequences.
    const char alphabet[] =
        "drwx-l 0123456789:JanMaiDez<DIR>->.,\t\xe9\xc3\xe6\x9c\x88type=;size+/[]()*\xd1\xff";
    for (int i = 0; i < 60000; ++i) {
        QByteArray line;
        const int n = int(rng.bounded(60));
        // sizeof counts the zero byte at the end of the literal, so one is taken off to leave it
        // out of the random lines.
        for (int k = 0; k < n; ++k)
            line += alphabet[rng.bounded(int(sizeof(alphabet) - 1))];
        const QByteArray buffer = line + tail;
        const QByteArrayView view(buffer.constData(), line.size());
        for (const auto &e : {ListingParser::ParseUnixLine(view, options()),
                              ListingParser::ParseWindowsLine(view, options()),
                              ListingParser::ParseMlsdLine(view, options())}) {
            if (e)
                QVERIFY(!QString(e->Name + e->LinkTarget).contains(QLatin1String("ZZ")));
        }
        for (const RemoteEntry &e : ListingParser::Parse(view, options()).entries) {
            QVERIFY(!e.RawName.contains("ZZ"));
            // Beyond not crashing, a rule for every format is checked: no entry may have a blank
            // name.
            QVERIFY(!isBlankName(e.RawName));
        }
    }
    // Whole listings of random lines under the headers that choose a format,
    // with lines that may join the next one (a long VMS name).
    const QByteArray heads[] = {"", "Volume Unit    Referred Ext Used Recfm Dsorg Dsname\r\n",
                                " Name     VV.MM   Created       Changed      Size  Init\r\n",
                                "JOBNAME  JOBID    OWNER    STATUS CLASS\r\n"};
    for (int i = 0; i < 3000; ++i) {
        // The bound is the number of elements in heads and has to grow with it. An empty head
        // leaves the choice of the format to the random lines.
        QByteArray data = heads[rng.bounded(4)];
        const int n = int(rng.bounded(6));
        for (int l = 0; l < n; ++l) {
            // About every third line has a long name with a version in front of it, which waits
            // for its columns. In the last round only one random line follows before the view
            // ends, so a join must not reach into the tail.
            if (rng.bounded(3) == 0)
                data += "LONG_NAME.TXT;" + QByteArray::number(rng.bounded(9)) + "\r\n";
            const int len = int(rng.bounded(60));
            for (int k = 0; k < len; ++k)
                data += alphabet[rng.bounded(int(sizeof(alphabet) - 1))];
            data += "\r\n";
        }
        const QByteArray buffer = data + tail;
        // The view covers the data without the tail, as above, but this time it ends behind a
        // complete line end.
        for (const RemoteEntry &e :
             ListingParser::Parse(QByteArrayView(buffer.constData(), data.size()), options())
                 .entries) {
            QVERIFY(!e.RawName.contains("ZZ"));
            QVERIFY(!isBlankName(e.RawName));
        }
    }
}

// The class is declared in a source file and uses Q_OBJECT, so the code generated by moc has to be
// included below, after the declaration. A QCoreApplication is enough, since the tests use sockets
// and files but no windows.
HB_TEST_MAIN(TestListingParser, QCoreApplication)
#include "tst_listingparser.moc"
