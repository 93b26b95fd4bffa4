#include "ftp/ftpdatachannel.h"
#include "testcertificate.h"
#include "testenvironment.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QtTest>

// The encrypted data connection against a TLS peer of our own: it accepts
// only the certificate the control connection showed.
class TestFtpDataChannelTls : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void sameCertificateDownloads();
    void otherCertificateRefused();
    void bulkDownloadAcrossPause_data();
    void bulkDownloadAcrossPause();
    void downloadPastLimitFails();

private:
    // A TLS server on 127.0.0.1 that sends `payload` to each client and closes.
    void serve(QSslServer &server, const TestCertificate &certificate, const QByteArray &payload);
    QSslCertificate load(const TestCertificate &certificate) const;
    // The server shows `certificate` and asks for none.
    bool showCertificate(QSslServer &server, const TestCertificate &certificate) const;

    QTemporaryDir m_dir;
    TestCertificate m_first;
    TestCertificate m_second;
};

void TestFtpDataChannelTls::initTestCase()
{
    QVERIFY(m_first.make(m_dir.path(), QStringLiteral("first")));
    QVERIFY(m_second.make(m_dir.path(), QStringLiteral("second")));
}

QSslCertificate TestFtpDataChannelTls::load(const TestCertificate &certificate) const
{
    return QSslCertificate::fromPath(certificate.certificatePath()).first();
}

bool TestFtpDataChannelTls::showCertificate(QSslServer &server,
                                            const TestCertificate &certificate) const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(load(certificate));
    QFile key(certificate.keyPath());
    if (!key.open(QIODevice::ReadOnly))
        return false;
    configuration.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server.setSslConfiguration(configuration);
    return true;
}

void TestFtpDataChannelTls::serve(QSslServer &server, const TestCertificate &certificate,
                                  const QByteArray &payload)
{
    QVERIFY(showCertificate(server, certificate));
    connect(&server, &QSslServer::pendingConnectionAvailable, &server, [&server, payload] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            socket->write(payload);
            socket->disconnectFromHost();
        }
    });
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
}

void TestFtpDataChannelTls::sameCertificateDownloads()
{
    QSslServer server;
    serve(server, m_first, "the listing\r\n");
    FtpDataChannel channel;
    channel.setTls(QSslConfiguration::defaultConfiguration(), load(m_first),
                   QStringLiteral("127.0.0.1"));
    const QString path = m_dir.filePath(QStringLiteral("download"));
    channel.setDownloadFile(path, false);
    QSignalSpy closed(&channel, &FtpDataChannel::closed);
    QSignalSpy failed(&channel, &FtpDataChannel::failed);
    channel.connectToServer(QHostAddress::LocalHost, server.serverPort());
    QTRY_VERIFY_WITH_TIMEOUT(!closed.isEmpty() || !failed.isEmpty(), 10000);
    QVERIFY2(failed.isEmpty(),
             failed.isEmpty() ? "" : qPrintable(failed.first().first().toString()));
    QVERIFY(channel.finishDownload());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("the listing\r\n"));
}

void TestFtpDataChannelTls::otherCertificateRefused()
{
    QSslServer server;
    serve(server, m_second, "should not arrive");
    FtpDataChannel channel;
    channel.setTls(QSslConfiguration::defaultConfiguration(), load(m_first),
                   QStringLiteral("127.0.0.1"));
    const QString path = m_dir.filePath(QStringLiteral("refused"));
    channel.setDownloadFile(path, false);
    QSignalSpy closed(&channel, &FtpDataChannel::closed);
    QSignalSpy failed(&channel, &FtpDataChannel::failed);
    channel.connectToServer(QHostAddress::LocalHost, server.serverPort());
    QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty(), 10000);
    QVERIFY(closed.isEmpty());
    QVERIFY2(failed.first().first().toString().startsWith(QStringLiteral("425 ")),
             qPrintable(failed.first().first().toString()));
    QVERIFY(!QFile::exists(path));
}

// Head and tail: 5 MiB and a bit, then a line. The size the server gave may
// be missing, right, or wrong either way (a file that changed meanwhile).
constexpr qint64 PausedHead = 5 * 1024 * 1024 + 4321;
constexpr qint64 PausedTail = 15;

void TestFtpDataChannelTls::bulkDownloadAcrossPause_data()
{
    QTest::addColumn<qint64>("expected");
    QTest::newRow("size unknown") << qint64(-1);
    QTest::newRow("size given") << PausedHead + PausedTail;
    QTest::newRow("size too small") << PausedHead / 2;
    QTest::newRow("size too large") << 2 * PausedHead;
}

// A large download whose server stops for a while short of its end: what
// came before the stop is taken (and counted) during the stop, not only when
// more follows, and the file ends byte-exact.
void TestFtpDataChannelTls::bulkDownloadAcrossPause()
{
    QFETCH(qint64, expected);
    QByteArray head(PausedHead, Qt::Uninitialized);
    QRandomGenerator generator(11);
    for (char &byte : head)
        byte = char(generator.bounded(256));
    const QByteArray tail("the last line\r\n");
    QCOMPARE(tail.size(), PausedTail);

    QSslServer server;
    QVERIFY(showCertificate(server, m_first));
    // The head goes out in pieces, each once the last has left, so that the
    // client reads while it streams, as from a real server.
    QPointer<QSslSocket> peer;
    qsizetype sent = 0;
    const auto sendMore = [&] {
        if (sent < head.size() && peer->bytesToWrite() == 0 && peer->encryptedBytesToWrite() == 0) {
            const qsizetype piece = qMin<qsizetype>(64 * 1024, head.size() - sent);
            peer->write(head.constData() + sent, piece);
            sent += piece;
        }
    };
    connect(&server, &QSslServer::pendingConnectionAvailable, &server, [&] {
        peer = qobject_cast<QSslSocket *>(server.nextPendingConnection());
        connect(peer, &QSslSocket::encryptedBytesWritten, peer, sendMore);
        sendMore();
    });
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));

    FtpDataChannel channel;
    channel.setTls(QSslConfiguration::defaultConfiguration(), load(m_first),
                   QStringLiteral("127.0.0.1"));
    const QString path = m_dir.filePath(QStringLiteral("paused"));
    channel.setDownloadFile(path, false);
    channel.setExpectedBytes(expected);
    QSignalSpy closed(&channel, &FtpDataChannel::closed);
    QSignalSpy failed(&channel, &FtpDataChannel::failed);
    channel.connectToServer(QHostAddress::LocalHost, server.serverPort());
    // The server holds here; every byte it has sent must arrive meanwhile.
    QTRY_COMPARE_WITH_TIMEOUT(channel.count(), qint64(head.size()), 10000);
    QVERIFY(closed.isEmpty());
    QVERIFY(failed.isEmpty());
    QVERIFY(peer);
    peer->write(tail);
    peer->disconnectFromHost();
    QTRY_VERIFY_WITH_TIMEOUT(!closed.isEmpty() || !failed.isEmpty(), 10000);
    QVERIFY2(failed.isEmpty(),
             failed.isEmpty() ? "" : qPrintable(failed.first().first().toString()));
    QVERIFY(channel.finishDownload());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == head + tail);
}

// A download that brings more than its limit stops with the limit's message
// and writes nothing past the limit.
void TestFtpDataChannelTls::downloadPastLimitFails()
{
    QSslServer server;
    serve(server, m_first, QByteArray(300 * 1024, 'x'));
    FtpDataChannel channel;
    channel.setTls(QSslConfiguration::defaultConfiguration(), load(m_first),
                   QStringLiteral("127.0.0.1"));
    const QString path = m_dir.filePath(QStringLiteral("limited"));
    channel.setDownloadFile(path, false);
    channel.setDownloadLimit(100 * 1024, QStringLiteral("552 Too much."));
    QSignalSpy closed(&channel, &FtpDataChannel::closed);
    QSignalSpy failed(&channel, &FtpDataChannel::failed);
    channel.connectToServer(QHostAddress::LocalHost, server.serverPort());
    QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty() || !closed.isEmpty(), 10000);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(), QStringLiteral("552 Too much."));
    QVERIFY(QFileInfo(path).size() <= 100 * 1024);
}

HB_TEST_MAIN(TestFtpDataChannelTls, QCoreApplication)
#include "tst_ftpdatachanneltls.moc"
