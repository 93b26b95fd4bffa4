/*
 * Checks the text helpers against fixed inputs and expected results, mostly in tables. A slot
 * ending in _data fills the rows, and the slot of the same name without that ending runs once per
 * row, so the two must agree on column names and types. The helpers are called directly, with no
 * window or connection; only the file size check touches the disk.
 */
#include "remote/texthelpers.h"
#include "testenvironment.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Handed to ListingDateToText as the current date, so the expected results do not depend on the
// clock. Fallbacks in the table below come from it: month 6, day 15, year 2026.
const QDate Today(2026, 6, 15);
} // namespace

class TestTextHelpers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void splitExtensionList_data();
    void splitExtensionList();
    void sizeToText_data();
    void sizeToText();
    void listingDateToText_data();
    void listingDateToText();
    void looksLikeFileName_data();
    void looksLikeFileName();
    void slashes();
    void localFileSize();
    void monthNames();
    void decodeRemoteName();
    void singleLineText();
};

void TestTextHelpers::initTestCase()
{
    // Runs once before the other slots. Anything formatted through the default locale then uses a
    // decimal point, as "1.5 MB" expects, whatever the machine is set to.
    QLocale::setDefault(QLocale::c());
}

void TestTextHelpers::splitExtensionList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("list");
    QTest::newRow("two") << "GIF JPG" << QStringList{".gif", ".jpg"};
    QTest::newRow("trimmed and lower-cased") << "  EXE zip " << QStringList{".exe", ".zip"};
    // Only the outer blanks are trimmed. Every inner blank separates, so the empty piece between
    // two of them still gets its dot and becomes ".".
    QTest::newRow("two blanks give a dot") << "gif  jpg" << QStringList{".gif", ".", ".jpg"};
    QTest::newRow("line break stays inside a piece") << "gif\njpg" << QStringList{".gif\njpg"};
    QTest::newRow("empty text gives nothing") << "" << QStringList{};
}

void TestTextHelpers::splitExtensionList()
{
    QFETCH(QString, text);
    QFETCH(QStringList, list);
    QCOMPARE(SplitExtensionList(text), list);
}

void TestTextHelpers::sizeToText_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<bool>("withBytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << "0" << false << "0";
    QTest::newRow("0 bytes") << "0" << true << "0 bytes";
    QTest::newRow("1023") << "1023" << false << "1023";
    QTest::newRow("1023 bytes") << "1023" << true << "1023 bytes";
    QTest::newRow("1024") << "1024" << false << "1 KB";
    QTest::newRow("1024 with bytes") << "1024" << true << "1 KB";
    // 1536 / 1024 is 1.5 and 2560 / 1024 is 2.5. Both are ties and go to the even neighbour, which
    // is 2 each time.
    QTest::newRow("1536 half up to even") << "1536" << false << "2 KB";
    QTest::newRow("2560 half down to even") << "2560" << false << "2 KB";
    // The unit is chosen before rounding: 1048575 is still below 1 MB, so it stays in KB although
    // 1023.999 rounds up to 1024.
    QTest::newRow("1048575") << "1048575" << false << "1024 KB";
    QTest::newRow("1 MB") << "1048576" << false << "1 MB";
    QTest::newRow("1.5 MB") << "1572864" << false << "1.5 MB";
    QTest::newRow("10 MB") << "10485760" << false << "10 MB";
    QTest::newRow("118 MB") << "123456789" << false << "118 MB";
    QTest::newRow("1000 MB and more") << "1073741824" << false << "1024 MB";
    // Text that is not a plain non-negative number gives an empty result, with or without the
    // bytes suffix.
    QTest::newRow("x12") << "x12" << false << "";
    QTest::newRow("-5") << "-5" << false << "";
    QTest::newRow("empty") << "" << true << "";
    // These two rows lie on either side of the signed 32-bit limit, and the last row is the
    // largest signed 64-bit value. A narrower type would overflow here.
    QTest::newRow("2147483647") << "2147483647" << false << "2048 MB";
    QTest::newRow("2147483648") << "2147483648" << false << "2048 MB";
    QTest::newRow("5000000000") << "5000000000" << false << "4768 MB";
    QTest::newRow("9223372036854775807") << "9223372036854775807" << false << "8796093022208 MB";
}

void TestTextHelpers::sizeToText()
{
    QFETCH(QString, digits);
    QFETCH(bool, withBytes);
    // QTEST compares with the column named in its second argument. Here "text" is the expected
    // output, while in the date and file name tables "text" is the input.
    QTEST(SizeToText(digits, withBytes), "text");
}

void TestTextHelpers::listingDateToText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("time") << "Jan 10 12:00"
                          << "10.01.2026 12:00";
    QTest::newRow("year") << "Mar 3 2002"
                          << "03.03.2002 00:00";
    QTest::newRow("December, without a year, is last year's") << "Dec 31 23:59"
                                                              << "31.12.2025 23:59";
    // Lying after Today is not enough to move a date into last year: 16 June stays in 2026,
    // whereas the December row goes back to 2025.
    QTest::newRow("tomorrow is this year's") << "Jun 16 23:59"
                                             << "16.06.2026 23:59";
    QTest::newRow("December with a year") << "Dec 31 2026"
                                          << "31.12.2026 00:00";
    QTest::newRow("lower case") << "jan 10 12:00"
                                << "10.01.2026 12:00";
    QTest::newRow("upper case") << "JAN 10 12:00"
                                << "10.01.2026 12:00";
    QTest::newRow("German Okt") << "Okt 10 2020"
                                << "10.10.2020 00:00";
    QTest::newRow("unknown month keeps this month") << "Xyz 10 12:00"
                                                    << "10.06.2026 12:00";
    // Each unreadable field falls back on its own and leaves the others alone. The day becomes
    // that of Today, 15, while the month and the time are still taken from the text.
    QTest::newRow("bad day") << "Feb x 12:00"
                             << "15.02.2026 12:00";
    QTest::newRow("bad time") << "Feb 2 1x:00"
                              << "02.02.2026 00:00";
    QTest::newRow("hour 24 is the next day") << "Feb 2 24:00"
                                             << "03.02.2026 00:00";
    QTest::newRow("bad year") << "Feb 2 year"
                              << "02.02.2026 00:00";
    // A day outside the month is moved to the nearest valid one, with the year taken into account:
    // 31 April becomes 30, 29 February 2023 becomes 28, and day 0 becomes 1.
    QTest::newRow("day 31 in April") << "Apr 31 2020"
                                     << "30.04.2020 00:00";
    QTest::newRow("29 Feb in a leap year") << "Feb 29 2024"
                                           << "29.02.2024 00:00";
    QTest::newRow("29 Feb otherwise") << "Feb 29 2023"
                                      << "28.02.2023 00:00";
    QTest::newRow("day 0") << "Jan 0 2020"
                           << "01.01.2020 00:00";
    QTest::newRow("month only") << "Jan"
                                << "15.01.2026 00:00";
    QTest::newRow("empty") << ""
                           << "15.06.2026 00:00";
    QTest::newRow("early year") << "Jan 1 800"
                                << "01.01.0800 00:00";
}

void TestTextHelpers::listingDateToText()
{
    QFETCH(QString, text);
    QTEST(ListingDateToText(text, Today), "result");
}

void TestTextHelpers::looksLikeFileName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("result");
    QTest::newRow("index.html") << "index.html" << true;
    // One character after the dot is too little to count as a file name, so "file.c" is refused as
    // well.
    QTest::newRow("a.b") << "a.b" << false;
    QTest::newRow("file.c") << "file.c" << false;
    QTest::newRow("..") << ".." << false;
    QTest::newRow("docs") << "docs" << false;
    QTest::newRow(".htaccess") << ".htaccess" << true;
    QTest::newRow("a..bc") << "a..bc" << false;
    QTest::newRow("../x.htm") << "../x.htm" << true;
    QTest::newRow("trailing dot") << "abc." << false;
    QTest::newRow("empty") << "" << false;
}

void TestTextHelpers::looksLikeFileName()
{
    QFETCH(QString, text);
    QTEST(LooksLikeFileName(text), "result");
}

void TestTextHelpers::slashes()
{
    // An empty path has to stay empty; a slash added to it would turn it into the root directory.
    QCOMPARE(AddSlash(QString()), QString());
    QCOMPARE(AddSlash(QStringLiteral("/")), QStringLiteral("/"));
    QCOMPARE(AddSlash(QStringLiteral("/a")), QStringLiteral("/a/"));
    QCOMPARE(AddSlash(QStringLiteral("/a/")), QStringLiteral("/a/"));
    QCOMPARE(AddBackslash(QString()), QString());
    // Whatever the name says, the character appended is a forward slash.
    QCOMPARE(AddBackslash(QStringLiteral("/tmp")), QStringLiteral("/tmp/"));
    QCOMPARE(AddBackslash(QStringLiteral("/tmp/")), QStringLiteral("/tmp/"));
}

void TestTextHelpers::localFileSize()
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("five")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("12345");
    // Closing writes out the buffered bytes; until then the size on disk may be less than 5.
    f.close();
    QCOMPARE(LocalFileSize(f.fileName()), qint64(5));
    f.setPermissions(QFileDevice::Permissions()); // "any attributes"
    QCOMPARE(LocalFileSize(f.fileName()), qint64(5));
    // -1 keeps a missing file apart from an empty one, whose size is 0.
    QCOMPARE(LocalFileSize(dir.filePath(QStringLiteral("missing"))), qint64(-1));
}

void TestTextHelpers::monthNames()
{
    const QStringList &names = MonthNames();
    QCOMPARE(names.size(), 20);
    QCOMPARE(names.at(0), QStringLiteral("Jan"));
    QCOMPARE(names.at(11), QStringLiteral("Dec"));
    // From index 12 on come other spellings, so the position no longer gives the month: "Mai" at
    // 12 is month 5, not 13.
    QCOMPARE(names.at(12), QStringLiteral("Mai"));
    QCOMPARE(names.at(15), QString::fromUtf8("f\u00e9v"));
    QCOMPARE(names.at(19), QStringLiteral("mars"));
}

void TestTextHelpers::decodeRemoteName()
{
    bool utf8 = false;
    QCOMPARE(DecodeRemoteName(QByteArray("plain"), &utf8), QStringLiteral("plain"));
    QVERIFY(utf8);
    QCOMPARE(DecodeRemoteName(QByteArray("\xc3\xa9t\xc3\xa9"), &utf8), QString::fromUtf8("été"));
    QVERIFY(utf8);
    // 0xe9 followed by "t" is not valid UTF-8, so the whole name is read as Windows-1252. There
    // 0x80 is the euro sign and 0x9f is Ÿ; in Latin-1 both would be control characters.
    QCOMPARE(DecodeRemoteName(QByteArray("\xe9t\xe9\x80\x9f"), &utf8), QString::fromUtf8("été€Ÿ"));
    QVERIFY(!utf8);
    // Overlong form and a surrogate are not UTF-8.
    DecodeRemoteName(QByteArray("\xc0\xaf"), &utf8);
    QVERIFY(!utf8);
    DecodeRemoteName(QByteArray("\xed\xa0\x80"), &utf8);
    QVERIFY(!utf8);
    DecodeRemoteName(QByteArray("\xf0\x9f\x98\x80"), &utf8);
    QVERIFY(utf8);
}

void TestTextHelpers::singleLineText()
{
    QVERIFY(IsSingleLineText(QStringLiteral("a b/c")));
    QVERIFY(!IsSingleLineText(QStringLiteral("a\r\nDELE x")));
    QVERIFY(!IsSingleLineText(QStringLiteral("a\nb")));
    // This string has length one and holds a NUL character, so it is not the empty text.
    QVERIFY(!IsSingleLineText(QString(QChar(0))));
}

// The .moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
HB_TEST_MAIN(TestTextHelpers, QCoreApplication)
#include "tst_texthelpers.moc"
