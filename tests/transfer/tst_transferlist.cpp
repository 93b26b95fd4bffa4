/*
 * Checks the plain functions and the list behind the transfer queue, with no server, session or
 * window involved. Most tests are table driven: Qt Test calls the slot with the _data suffix
 * first, then runs the matching slot once per row, and QFETCH picks the values up by column name.
 * The expected strings are compared whole, so spelling, line breaks and punctuation of the
 * user-visible texts are pinned here. The queue test works on a single list instead, and each of
 * its steps depends on the state the previous one left.
 */
#include "testenvironment.h"
#include "transfer/transferlist.h"

#include <QtTest>

// A _data slot is tied to its test by name alone, so both must be renamed together. Because
// Q_OBJECT stands in a .cpp file, the .moc include at the end is needed to link.
class TestTransferList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void uploadHostFileName_data();
    void uploadHostFileName();
    void counterText_data();
    void counterText();
    void downloadSize_data();
    void downloadSize();
    void safeLocalName_data();
    void safeLocalName();
    void firstInFirstOut();
    void failureNotice_data();
    void failureNotice();
};

void TestTransferList::uploadHostFileName_data()
{
    // Only the part after the last slash changes; folder names must reach the server as they are.
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("expected");
    QTest::newRow("space in name") << "/my dir/a b.txt"
                                   << "/my dir/a_b.txt";
    // Each space becomes its own underscore, with no trimming or merging: the four spaces in " a
    // b .txt" give the four underscores in "_a__b_.txt".
    QTest::newRow("several spaces") << "/x/ a  b .txt"
                                    << "/x/_a__b_.txt";
    QTest::newRow("no space") << "/www/index.html"
                              << "/www/index.html";
    QTest::newRow("root") << "/a b"
                          << "/a_b";
    QTest::newRow("no slash") << "a b.txt"
                              << "a_b.txt";
    // With a trailing slash the name part is empty, so nothing is replaced.
    QTest::newRow("directory keeps spaces") << "/s p/q r/"
                                            << "/s p/q r/";
}

void TestTransferList::uploadHostFileName()
{
    QFETCH(QString, destination);
    QFETCH(QString, expected);
    QCOMPARE(UploadHostFileName(destination), expected);
}

void TestTransferList::counterText_data()
{
    // Counts the files already done, not the one running: during the third of three the text says
    // 2/3.
    QTest::addColumn<int>("finished");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first of three") << 0 << 3 << "0/3 files transfered";
    QTest::newRow("third of three") << 2 << 3 << "2/3 files transfered";
    QTest::newRow("large") << 99 << 1000 << "99/1000 files transfered";
}

void TestTransferList::counterText()
{
    QFETCH(int, finished);
    QFETCH(int, total);
    QFETCH(QString, expected);
    QCOMPARE(QueueCounterText(finished, total), expected);
}

void TestTransferList::downloadSize_data()
{
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("digits") << "1234" << qint64(1234);
    QTest::newRow("zero") << "0" << qint64(0);
    QTest::newRow("empty") << "" << qint64(0);
    // Text that is not a number as a whole counts as 0; the leading 12 is not used.
    QTest::newRow("not a number") << "12k" << qint64(0);
    // 5000000000 is above 4294967295, so a 32-bit step anywhere in the conversion would fail this
    // row.
    QTest::newRow("beyond 32 bits") << "5000000000" << qint64(5000000000LL);
}

void TestTransferList::downloadSize()
{
    QFETCH(QString, sizeText);
    QFETCH(qint64, expected);
    QCOMPARE(DownloadTransferSize(sizeText), expected);
}

void TestTransferList::safeLocalName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "index.html" << true;
    // Two dots are refused only as the entire name, not inside a longer one.
    QTest::newRow("dots inside") << "a..b" << true;
    QTest::newRow("hidden") << ".htaccess" << true;
    QTest::newRow("spaces") << "my file.txt" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("parent path") << "../x" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("sub folder") << "a/b" << false;
    // Joined from pieces because a plain C string would end at the NUL and leave just "a", which
    // is a safe name.
    QTest::newRow("nul") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << false;
}

void TestTransferList::safeLocalName()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(IsSafeLocalFileName(name), safe);
}

void TestTransferList::firstInFirstOut()
{
    TransferList list;
    QVERIFY(list.isEmpty());
    // One download and one upload, so the direction alone tells which item is at the head.
    list.append(MakeTransferItem(QStringLiteral("a.txt"), QStringLiteral("/l/a.txt"), true,
                                 QStringLiteral("10")));
    list.append(
        MakeTransferItem(QStringLiteral("/l/b.txt"), QStringLiteral("/r/b.txt"), false, QString()));
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.first().Direction, QStringLiteral("download"));
    QVERIFY(list.first().isDownload());
    QCOMPARE(list.first().SizeText, QStringLiteral("10"));
    list.removeFirst();
    QCOMPARE(list.first().Direction, QStringLiteral("upload"));
    QCOMPARE(list.first().Source, QStringLiteral("/l/b.txt"));
    list.removeFirst();
    QVERIFY(list.isEmpty());
    list.removeFirst(); // harmless on an empty queue
    QVERIFY(list.isEmpty());
}

void TestTransferList::failureNotice_data()
{
    // Source, reason and folder mark are the only parts that vary between rows; the reason is set
    // afterwards because MakeTransferItem takes none.
    auto failed = [](const char *source, const char *reason, bool folder = false) {
        TransferItem item =
            MakeTransferItem(QString::fromUtf8(source), QStringLiteral("/l/x"), true, QString());
        item.Reason = QString::fromUtf8(reason);
        item.IsFolder = folder;
        return item;
    };
    QTest::addColumn<QList<TransferItem>>("items");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("notice");
    QTest::newRow("one of many") << QList<TransferItem>{failed("/www/a.php", "550 Denied.")} << 120
                                 << 20 << "1 of 120 files failed"
                                 << "1 of 120 files failed:\n/www/a.php (550 Denied.)";
    // A folder gets a slash after its name, and an empty reason leaves out the parentheses
    // altogether.
    QTest::newRow("folder marked")
        << QList<TransferItem>{failed("/www/img", "550 Not enough privileges.", true),
                               failed("/www/b.css", "")}
        << 5 << 20 << "2 of 5 files failed"
        << "2 of 5 files failed:\n/www/img/ (550 Not enough privileges.)\n/www/b.css";
    // Three failures with a limit of two: two lines are listed and 3 - 2 = 1 goes into the closing
    // line. The count at the top still covers all three.
    QTest::newRow("more than shown")
        << QList<TransferItem>{failed("/1", "550 x"), failed("/2", "550 x"), failed("/3", "550 x")}
        << 3 << 2 << "3 of 3 files failed"
        << "3 of 3 files failed:\n/1 (550 x)\n/2 (550 x)\nand 1 more, listed in the transfer "
           "queue";
}

void TestTransferList::failureNotice()
{
    QFETCH(QList<TransferItem>, items);
    QFETCH(int, total);
    QFETCH(int, shown);
    QFETCH(QString, summary);
    QFETCH(QString, notice);
    QCOMPARE(FailedFilesText(int(items.size()), total), summary);
    QCOMPARE(FailureNoticeText(items, total, shown), notice);
}

HB_TEST_MAIN(TestTransferList, QCoreApplication)
#include "tst_transferlist.moc"
