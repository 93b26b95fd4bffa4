// The Auto transfer mode against vsftpd, which by default sends ASCII
// transfers unchanged: a file that went as ASCII from or to a UNIX server
// would arrive altered, so Auto must send it binary.
#include "sessionharness.h"

#include "testenvironment.h"
#include "transfer/transferqueue.h"
#include "ui/tmydialog.h"
#include "vsftpdfixture.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A file that cannot be opened reads as a marker text, which keeps it apart from a file that
// arrived empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Bytes a line-end conversion would change in either direction.
QByteArray fontBytes()
{
    // The length is given because the header holds zero bytes; without it the data would end after
    // wOF2, at four bytes instead of eight.
    QByteArray data("wOF2\x00\x01\x00\x00", 8);
    for (int i = 0; i < 4000; ++i) {
        data.append(char(i % 251));
        // Line ends go in at multiples of 7 and of 11, so i = 77 gets CR LF LF. The whole comes to
        // 8 + 4000 + 572 * 2 + 364 = 5516 bytes.
        if (i % 7 == 0)
            data.append("\r\n");
        if (i % 11 == 0)
            data.append('\n');
    }
    return data;
}
} // namespace

class TestSessionVsftpd : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void transfer_data();
    void transfer();
    void refusedPasswordIsNotSentAgain();
    void idleTimeoutDoesNotLoop();

private:
    // Shared by the transfer rows and the refused login; idleTimeoutDoesNotLoop runs a server of
    // its own because it needs another configuration.
    std::unique_ptr<VsftpdFixture> m_server;
};

// A skip or a failure here keeps Qt Test from running the other tests, so they use m_server
// without checking it for null.
void TestSessionVsftpd::initTestCase()
{
    QString why;
    if (!VsftpdFixture::available(&why))
        QSKIP(qPrintable(why));
    m_server = std::make_unique<VsftpdFixture>();
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
}

// The rows give their files different names because they share one server: no row can pass on a
// file that another one left there.
void TestSessionVsftpd::transfer_data()
{
    QTest::addColumn<QString>("mode"); // the Transfer Mode item checked
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("download");
    QTest::addColumn<bool>("identical");
    const QByteArray page("<html>\n<body>\n<p>Hello</p>\n</body>\n</html>\n");
    QTest::newRow("auto: woff2 with CR LF pairs downloads byte-identical")
        << "auto"
        << "font.woff2" << fontBytes() << true << true;
    QTest::newRow("auto: html with LF uploads byte-identical")
        << "auto"
        << "page.html" << page << false << true;
    // What Auto used to do for both: ASCII, and vsftpd does not convert.
    QTest::newRow("ascii: woff2 download is altered")
        << "ascii"
        << "font-ascii.woff2" << fontBytes() << true << false;
    QTest::newRow("ascii: html upload gets CR LF") << "ascii"
                                                   << "page-ascii.html" << page << false << false;
}

void TestSessionVsftpd::transfer()
{
    QFETCH(QString, mode);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, download);
    QFETCH(bool, identical);

    SessionHarness h(m_server->port());
    QTemporaryDir local;
    // The hooks lead the queue back to the session, so the checked menu item decides through
    // isBinaryTransfer how a file travels. They hold h by reference, which is why h is declared
    // before the queue and outlives it.
    TransferQueueHooks hooks;
    hooks.logStatus = [&h](const QString &t) { h.session->LogStatus(t); };
    hooks.logError = [&h](const QString &t) { h.session->LogError(t); };
    hooks.setBusy = [&h](bool busy) { h.session->SetBusy(busy); };
    hooks.isBinaryTransfer = [&h](const QString &n) { return h.session->IsBinaryTransfer(n); };
    TransferQueue queue(&h.remoteFiles, &h.state, nullptr, &h.window, hooks);

    // The password goes in after the user name, since a change of user empties it.
    h.setFields(m_server->host(), m_server->user());
    h.session->setPassword(m_server->password());
    h.session->mConnectClick();
    QTRY_VERIFY_WITH_TIMEOUT(h.state.connected() && h.state.busyState() == BusyState::NotBusy,
                             8000);
    // Auto starts out checked, so an ASCII row has to clear it besides checking ASCII.
    h.session->mTransferASCII->setChecked(mode == QLatin1String("ascii"));
    h.session->mTransferAuto->setChecked(mode == QLatin1String("auto"));

    const QString localPath = local.filePath(name);
    if (download) {
        QVERIFY(m_server->writeFile(name, bytes));
        queue.AddToQueue(name, localPath, true, QString::number(bytes.size()) + " B");
    } else {
        QFile file(localPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes the bytes to disk before the queue reads the file.
        file.close();
        queue.QueueUpload(localPath);
    }
    queue.RunTransferQueue();
    QTRY_VERIFY_WITH_TIMEOUT(queue.items().isEmpty() && h.state.busyState() == BusyState::NotBusy,
                             8000);

    const QByteArray arrived = download ? readAll(localPath) : m_server->readFile(name);
    if (identical) {
        QCOMPARE(arrived.size(), bytes.size());
        QCOMPARE(arrived, bytes);
    } else {
        // The page has 43 bytes with five LFs; with a CR put before each it arrives as 48.
        QVERIFY(arrived != bytes);
    }
}

// vsftpd logs every failed login: after a 530 the next Connect asks, and a
// cancelled prompt makes no second one.
void TestSessionVsftpd::refusedPasswordIsNotSentAgain()
{
    SessionHarness h(m_server->port());
    h.setFields(m_server->host(), m_server->user());
    h.session->setPassword(QStringLiteral("not-the-password"));
    h.session->mConnectClick();
    QTRY_VERIFY_WITH_TIMEOUT(h.logHasLine(QStringLiteral("Please try again.")), 8000);
    QVERIFY(!h.session->mDisconnect->isEnabled());
    // One cancelled answer is queued; a pending count of 0 right after mConnectClick shows that
    // the prompt came up and took it.
    TmyDialog::setNextResult(false);
    h.session->mConnectClick();
    QCOMPARE(TmyDialog::pendingResults(), 0);
    // The absence of a second login cannot be polled for, so one gets half a second to show up in
    // the server's log.
    QTest::qWait(500);
    QCOMPARE(m_server->serverLog().count("FAIL LOGIN"), 1);
}

// vsftpd's own idle time-out ends the session with "421 Timeout.": the
// session waits for the next command instead of reconnecting every time.
void TestSessionVsftpd::idleTimeoutDoesNotLoop()
{
    VsftpdFixture server;
    server.addConfigLine(QStringLiteral("idle_session_timeout=1"));
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SessionHarness h(server.port());
    h.setFields(server.host(), server.user());
    h.session->setPassword(server.password());
    h.session->mConnectClick();
    QTRY_VERIFY_WITH_TIMEOUT(h.state.connected() && h.state.busyState() == BusyState::NotBusy,
                             8000);
    QTRY_VERIFY_WITH_TIMEOUT(h.state.sessionDropped(), 5000);
    // Three seconds leave room for about three more time-outs of one second, so a reconnect loop
    // would add further CONNECT lines.
    QTest::qWait(3000);
    QCOMPARE(server.serverLog().count("CONNECT:"), 1);
    QCOMPARE(h.log->document()->firstBlock().text(), QStringLiteral("Connecting to: 127.0.0.1"));
    QVERIFY(h.logText().contains(QLatin1String("421 Timeout.")));

    // The checks below do not wait, so Reconnect has to return with the second login complete.
    QVERIFY(h.session->Reconnect());
    QCOMPARE(server.serverLog().count("CONNECT:"), 2);
    QCOMPARE(server.serverLog().count("OK LOGIN"), 2);
    QVERIFY(h.state.connected() && !h.state.sessionDropped());
}

HB_TEST_MAIN(TestSessionVsftpd, QApplication)
#include "tst_sessionvsftpd.moc"
