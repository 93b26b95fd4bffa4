/*
 * Table tests, without a server, for the functions that turn FTP reply text into an error kind, a
 * reply code or a folder path. Each _data function fills the rows, and the test function of the
 * same name fetches one row, makes one call and compares the result. QFETCH finds a column by its
 * name, so the variable names must match those given to addColumn, and the values of a row must
 * follow the order of the columns.
 */
#include "ftp/ftpremoteerror.h"
#include "ftp/ftpreply.h"
#include "testenvironment.h"

#include <QtTest>

// Reply texts the FTP session reads: errors as kinds, the folder of a 257 answer.
class TestFtpRemoteError : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void kinds_data();
    void kinds();
    void codes_data();
    void codes();
    void workingDir_data();
    void workingDir();
};

void TestFtpRemoteError::kinds_data()
{
    QTest::addColumn<QString>("message");
    // The state of the connection goes in with the message, since the code alone doesn't settle
    // the kind: 426 appears below as Lost, TimedOut and Aborted.
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("aborted");
    QTest::addColumn<int>("kind");
    // True where the wording leaves the cause open and the kind is only the likeliest reading.
    QTest::addColumn<bool>("ambiguous");
    using K = RemoteError::Kind;
    // The kind is stored as an int to match its column; kinds() casts it back.
    auto row = [](const char *name, const char *message, bool open, bool aborted, K kind,
                  bool ambiguous) {
        QTest::newRow(name) << QString::fromUtf8(message) << open << aborted << int(kind)
                            << ambiguous;
    };
    row("pyftpdlib missing", "550 No such file or directory.", true, false, K::NotFound, false);
    row("pyftpdlib denied", "550 Not enough privileges.", true, false, K::Denied, false);
    row("permission denied", "550 Permission denied.", true, false, K::Denied, false);
    // The text says that the deletion failed but not why, so NotFound comes with the ambiguous
    // mark; the 553 row below is the same case with Denied.
    row("vsftpd delete", "550 Delete operation failed.", true, false, K::NotFound, true);
    row("vsftpd create", "553 Could not create file.", true, false, K::Denied, true);
    row("rename onto existing", "550 File exists.", true, false, K::Exists, false);
    row("not empty", "550 Directory not empty.", true, false, K::Other, false);
    row("login", "530 Login incorrect.", true, false, K::Denied, false);
    row("closing", "421 Service not available, closing control connection.", false, false, K::Lost,
        false);
    row("closed", "426 Connection closed; transfer aborted.", false, false, K::Lost, false);
    row("time-out", "426 Timeout", false, false, K::TimedOut, false);
    row("aborted", "426 Operation aborted.", false, true, K::Aborted, false);
    row("disk full", "552 Disk full.", true, false, K::Other, false);
    // Here the wording outweighs the code: this 501 is NotFound, the next one with a syntax
    // message is Other.
    row("pyftpdlib missing folder", "501 No such directory.", true, false, K::NotFound, false);
    row("syntax", "501 Syntax error in parameters.", true, false, K::Other, false);
    row("unknown command", "500 Unknown command.", true, false, K::Other, false);
}

void TestFtpRemoteError::kinds()
{
    QFETCH(QString, message);
    QFETCH(bool, open);
    QFETCH(bool, aborted);
    QFETCH(int, kind);
    QFETCH(bool, ambiguous);
    const FtpErrorReading r = ReadFtpError(message, open, aborted);
    // Compares the texts of the kinds, so a failure shows readable names instead of numbers.
    QCOMPARE(RemoteErrorKindText(r.kind), RemoteErrorKindText(RemoteError::Kind(kind)));
    QCOMPARE(r.ambiguous, ambiguous);
}

void TestFtpRemoteError::codes_data()
{
    QTest::addColumn<QString>("message");
    // 0 stands for a text without a reply code.
    QTest::addColumn<int>("code");
    QTest::newRow("reply") << QStringLiteral("550 No such file") << 550;
    // A hyphen after the three digits marks a reply of several lines, and the code still counts.
    QTest::newRow("continued") << QStringLiteral("211-Features") << 211;
    QTest::newRow("bare") << QStringLiteral("421") << 421;
    // Exactly three digits are a code: a fourth one gives 0, not 550.
    QTest::newRow("longer number") << QStringLiteral("5501 x") << 0;
    QTest::newRow("words") << QStringLiteral("Not connected.") << 0;
    QTest::newRow("empty") << QString() << 0;
}

void TestFtpRemoteError::codes()
{
    QFETCH(QString, message);
    QFETCH(int, code);
    QCOMPARE(FtpErrorCode(message), code);
}

void TestFtpRemoteError::workingDir_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("path"); // empty: none read
    QTest::newRow("pyftpdlib") << 257 << QByteArray("257 \"/\" is the current directory.")
                               << QByteArray("/");
    QTest::newRow("blanks and utf-8")
        << 257 << QByteArray("257 \"/a folder/gr\xc3\xbc\xc3\x9f\" ok")
        << QByteArray("/a folder/gr\xc3\xbc\xc3\x9f");
    // Inside the quotes, "" stands for one quote. Of the three at the end, the first two make the
    // quote after hi and the third closes the path.
    QTest::newRow("doubled quote")
        << 257 << QByteArray("257 \"/say \"\"hi\"\"\" is current") << QByteArray("/say \"hi\"");
    QTest::newRow("no closing quote") << 257 << QByteArray("257 \"/x") << QByteArray();
    QTest::newRow("no quotes") << 257 << QByteArray("257 /x is current") << QByteArray();
    // The path is well formed, but only a 257 reply may supply one.
    QTest::newRow("not 257") << 250 << QByteArray("250 \"/x\"") << QByteArray();
}

void TestFtpRemoteError::workingDir()
{
    QFETCH(int, code);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, path);
    FtpReply reply;
    reply.code = code;
    reply.lines = {text};
    QByteArray read;
    // The expected return value follows from the path column: an empty path means that the call
    // must return false, and the next line checks that `read` is then still empty.
    QCOMPARE(FtpReplyValues::quotedPath(reply, read), !path.isEmpty());
    QCOMPARE(read, path);
}

HB_TEST_MAIN(TestFtpRemoteError, QCoreApplication)
#include "tst_ftpremoteerror.moc"
