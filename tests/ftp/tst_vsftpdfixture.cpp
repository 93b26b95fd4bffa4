/*
 * Starts a fresh server in each test and checks it from the client side. The plain session logs in
 * with the client, fetches a listing and carries one file down and up again. The TLS tests use a
 * bare QSslSocket, so the server's replies, the moment encryption starts and the certificate are
 * seen without the client in between. The TLS mode is set before start, and a failed start ends
 * the test with the fixture's error text.
 */
#include "ftp/ftpclient.h"
#include "testenvironment.h"
#include "tst_ftpclient_recorder.h"
#include "vsftpdfixture.h"

#include <QCoreApplication>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QtTest>

// The shared vsftpd fixture itself: a plain session of the client, and the
// TLS set-ups it offers, checked from a bare socket.
class TestVsftpdFixture : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void plainSessionRoundTrip();
    void explicitTlsAnswersAuth();
    void implicitTlsFromFirstByte();
    void renewedCertificateKeepsPort();

private:
    static QByteArray readReply(QAbstractSocket &socket);
    static bool handshake(QSslSocket &socket);
};

void TestVsftpdFixture::initTestCase()
{
    QString why;
    // A skip in initTestCase skips the other tests of the class as well, so a machine where the
    // server is not available reports the reason instead of a row of failures.
    if (!VsftpdFixture::available(&why))
        QSKIP(qPrintable(why));
}

QByteArray TestVsftpdFixture::readReply(QAbstractSocket &socket)
{
    QByteArray line;
    QDeadlineTimer deadline(5000);
    // Waits in steps of 200 ms for about 5 seconds at most. On a timeout the result is what has
    // arrived so far, and the caller's startsWith check fails.
    while (!line.endsWith('\n') && !deadline.hasExpired()) {
        if (!socket.canReadLine() && !socket.waitForReadyRead(200))
            continue;
        line += socket.readLine();
    }
    return line.trimmed();
}

bool TestVsftpdFixture::handshake(QSslSocket &socket)
{
    // The fixture's certificate is self-signed: only the handshake is checked here.
    socket.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket.startClientEncryption();
    return socket.waitForEncrypted(5000);
}

void TestVsftpdFixture::plainSessionRoundTrip()
{
    VsftpdFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QVERIFY(server.writeFile(QStringLiteral("hello.txt"), "Hello over plain FTP\n"));

    TFtpClient client;
    ClientRecorder rec(&client);
    client.setHostName(server.host());
    client.setPort(QString::number(server.port()));
    client.setUserName(server.user());
    client.setPassWord(server.password());
    client.setTimeout(10);
    QVERIFY(client.ConnectAsync());
    QVERIFY(rec.waitDone());
    QCOMPARE(rec.done.last().second, 0);

    QTemporaryDir local;
    client.setLocalFileName(local.filePath(QStringLiteral("listing")));
    client.setHostFileName(QByteArray());
    QVERIFY2(client.ListDir(), qPrintable(client.ErrorMessage()));
    QFile listing(local.filePath(QStringLiteral("listing")));
    QVERIFY(listing.open(QIODevice::ReadOnly));
    QVERIFY(listing.readAll().contains("hello.txt"));

    client.setBinary(true);
    client.setHostFileName("hello.txt");
    client.setLocalFileName(local.filePath(QStringLiteral("hello.txt")));
    QVERIFY2(client.RetrieveFile(), qPrintable(client.ErrorMessage()));
    // The local name is still hello.txt, so the file just retrieved is the one uploaded as
    // copy.txt; equal bytes at the end prove both directions.
    client.setHostFileName("copy.txt");
    QVERIFY2(client.StoreFile(), qPrintable(client.ErrorMessage()));
    QCOMPARE(server.readFile(QStringLiteral("copy.txt")), QByteArray("Hello over plain FTP\n"));
    QVERIFY(server.serverLog().contains("STOR copy.txt"));
}

void TestVsftpdFixture::explicitTlsAnswersAuth()
{
    VsftpdFixture server;
    server.setTls(VsftpdFixture::Tls::Explicit);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QCOMPARE(server.certificateSha256().size(), 32);

    QSslSocket socket;
    socket.connectToHost(server.host(), server.port());
    QVERIFY(socket.waitForConnected(5000));
    QVERIFY(readReply(socket).startsWith("220 "));
    socket.write("AUTH TLS\r\n");
    // Nothing may be encrypted before this 234: the handshake starts only once the server has
    // agreed in clear text.
    QVERIFY(readReply(socket).startsWith("234 "));
    QVERIFY(handshake(socket));
    // Peer checking is off, so this comparison is what ties the connection to the fixture's
    // certificate. A SHA-256 digest has 32 bytes.
    QCOMPARE(socket.peerCertificate().digest(QCryptographicHash::Sha256),
             server.certificateSha256());
}

void TestVsftpdFixture::implicitTlsFromFirstByte()
{
    VsftpdFixture server;
    server.setTls(VsftpdFixture::Tls::Implicit);
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    QSslSocket socket;
    socket.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket.connectToHostEncrypted(server.host(), server.port());
    QVERIFY(socket.waitForEncrypted(5000));
    // The greeting comes only after encryption, the reverse of the explicit case.
    QVERIFY(readReply(socket).startsWith("220 "));
}

void TestVsftpdFixture::renewedCertificateKeepsPort()
{
    VsftpdFixture server;
    server.setTls(VsftpdFixture::Tls::Implicit);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const quint16 port = server.port();
    const QByteArray before = server.certificateSha256();
    server.stop();
    QVERIFY(server.renewCertificate());
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // A client that has stored the port must find the server again after the restart with another
    // certificate.
    QCOMPARE(server.port(), port);
    QVERIFY(server.certificateSha256() != before);

    QSslSocket socket;
    socket.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket.connectToHostEncrypted(server.host(), server.port());
    QVERIFY(socket.waitForEncrypted(5000));
    QCOMPARE(socket.peerCertificate().digest(QCryptographicHash::Sha256),
             server.certificateSha256());
}

HB_TEST_MAIN(TestVsftpdFixture, QCoreApplication)
#include "tst_vsftpdfixture.moc"
