/*
 * Parses a set of sample listings twice, once as whole bytes and once through a stream fed in
 * pieces, and compares the results. The data function builds the samples from one-line templates,
 * and the test function flattens each parse result into strings. One whole parse per sample is the
 * reference that the stream's result must match for each piece size.
 */
#include "ftp/listingparser.h"
#include "testenvironment.h"

#include <QCoreApplication>
#include <QtTest>

// A listing parsed in pieces as it arrives gives what the whole bytes give.
class TestListingStream : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sameAsWhole_data();
    void sameAsWhole();
};

namespace {

QByteArray many(const QByteArray &line, int count)
{
    // Each % in the template becomes the line's number, so with i = 7 the text "% pic%.jpg" gives
    // "7 pic7.jpg". replace() works in place, hence the copy.
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += QByteArray(line).replace("%", QByteArray::number(i));
    return out;
}

// Every field, so that any difference shows in the message.
QString describe(const RemoteEntry &e)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12|%13")
        .arg(e.Name, e.SizeText, e.Modified, e.Attributes, RemoteKindText(e.Kind), e.RawSize,
             e.Group, e.Owner, e.LinkTarget)
        .arg(e.Icon)
        .arg(e.Time.toString(Qt::ISODate), QString::fromLatin1(e.RawName.toHex()))
        .arg(e.NameIsUtf8);
}

QStringList describe(const ListingParser::Result &r)
{
    // The flags come first and then one string per entry, so a failed comparison points at the
    // entry that differs.
    QStringList out{QStringLiteral("windows=%1 parent=%2 mlsd=%3")
                        .arg(r.serverIsWindows)
                        .arg(r.listedParent)
                        .arg(r.machineListing)};
    for (const RemoteEntry &e : r.entries)
        out << describe(e);
    return out;
}

} // namespace

void TestListingStream::sameAsWhole_data()
{
    QTest::addColumn<QByteArray>("listing");
    const QByteArray lsLine = "-rw-r--r--   1 bob  staff   1234 Mar  3 12:01 page %.html\r\n";
    QTest::newRow("UNIX, CR LF") << "total 12\r\n" + many(lsLine, 40);
    QTest::newRow("UNIX, LF") << many(QByteArray(lsLine).replace("\r\n", "\n"), 40);
    QTest::newRow("UNIX, lone LF at the end")
        << many(lsLine, 30) + "-rw-r--r--   1 bob  staff  9 Mar  3 12:01 last\n";
    QTest::newRow("UNIX, no line end at the end")
        << many(lsLine, 5) + "drwxr-xr-x 2 a b 0 Jan 1 2020 d";
    // With LF CR endings, a split at LF leaves the CR at the start of the next line, and a piece
    // may end between the two.
    QTest::newRow("UNIX with .. and ., LF CR")
        << QByteArray("drwxr-xr-x 2 a b 0 Jan 1 2020 .\n\rdrwxr-xr-x 2 a b 0 Jan 1 2020 ..\n\r") +
               many("-rw-r--r-- 1 a b 5 Jan 1 2020 f%\n\r", 10);
    // Here the name itself ends in CR, so the line ends in CR CR LF.
    QTest::newRow("Mac Icon CR") << QByteArray("-rw-r--r-- 1 a b 0 Jan 1 2020 Icon\r\r\n") +
                                        many(lsLine, 3);
    QTest::newRow("CR only") << many("-rw-r--r-- 1 a b 5 Jan 1 2020 f%\r", 10);
    QTest::newRow("one line, no LF") << QByteArray("-rw-r--r-- 1 a b 5 Jan 1 2020 f\r");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("blank lines") << QByteArray("\r\n\r\n") + many(lsLine, 3) + "\r\n";
    QTest::newRow("MLSD") << many("type=file;size=%;modify=20261221101010;perm=r; f%.txt\r\n", 40);
    QTest::newRow("Windows") << many(
        "12-21-26  10:10AM       <DIR>          dir %\r\n01-02-26  09:00PM   % pic%.jpg\r\n", 30);
    // lsLine is not passed through many(), so its % stays in the name as it is.
    QTest::newRow("Windows, then a UNIX line")
        << many("12-21-26  10:10AM       <DIR>          dir %\r\n", 20) + lsLine;
    QTest::newRow("ls -i") << many("123 -rw-r--r-- 1 a b 5 Jan 1 2020 f%\n", 20) +
                                  "-rw-r--r-- 1 a b 5 Jan 1 2020 g\n";
    // Each entry takes two lines, except the last name, which has no second line.
    QTest::newRow("VMS long names")
        << QByteArray("Directory USER1:[TEST]\r\n\r\n") +
               many("A_VERY_LONG_FILE_NAME_THAT_WRAPS_%.TXT;1\r\n        2/3     "
                    "21-DEC-2026 10:10:10  [GROUP,OWNER]    (RWED,RWED,RE,)\r\n",
                    15) +
               "LAST_NAME_ALONE.TXT;1\r\n";
}

void TestListingStream::sameAsWhole()
{
    QFETCH(QByteArray, listing);
    ListingParser::Options options;
    // A fixed day keeps the result independent of when the test runs.
    options.today = QDate(2026, 6, 15);
    const QStringList whole = describe(ListingParser::Parse(listing, options));
    // The same stream serves each piece size, so finish() has to leave it ready for a new listing.
    ListingParser::Stream stream(options);
    for (const qsizetype piece : {1, 2, 3, 7, 64, 100000}) {
        // The last piece is cut to what is left: 10 bytes in pieces of 3 go in as 3, 3, 3 and 1.
        // An empty listing feeds nothing and goes straight to finish().
        for (qsizetype at = 0; at < listing.size(); at += piece)
            stream.feed(QByteArrayView(listing).sliced(at, qMin(piece, listing.size() - at)));
        QCOMPARE(describe(stream.finish()), whole);
    }
}

HB_TEST_MAIN(TestListingStream, QCoreApplication)
#include "tst_listingstream.moc"
