#include "ftp/ftpremoteerror.h"
#include "testenvironment.h"

#include <QtTest>

// Reply texts of pyftpdlib, vsftpd and others read as error kinds.
class TestFtpRemoteError : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void kinds_data();
    void kinds();
    void codes_data();
    void codes();
};

void TestFtpRemoteError::kinds_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("aborted");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("ambiguous");
    using K = RemoteError::Kind;
    auto row = [](const char *name, const char *message, bool open, bool aborted, K kind,
                  bool ambiguous) {
        QTest::newRow(name) << QString::fromUtf8(message) << open << aborted << int(kind)
                            << ambiguous;
    };
    row("pyftpdlib missing", "550 No such file or directory.", true, false, K::NotFound, false);
    row("pyftpdlib denied", "550 Not enough privileges.", true, false, K::Denied, false);
    row("permission denied", "550 Permission denied.", true, false, K::Denied, false);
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
    QCOMPARE(RemoteErrorKindText(r.kind), RemoteErrorKindText(RemoteError::Kind(kind)));
    QCOMPARE(r.ambiguous, ambiguous);
}

void TestFtpRemoteError::codes_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("code");
    QTest::newRow("reply") << QStringLiteral("550 No such file") << 550;
    QTest::newRow("continued") << QStringLiteral("211-Features") << 211;
    QTest::newRow("bare") << QStringLiteral("421") << 421;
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

HB_TEST_MAIN(TestFtpRemoteError, QCoreApplication)
#include "tst_ftpremoteerror.moc"
