/*
 * Runs an FTP client in active mode against two kinds of server: a real vsftpd with PORT switched
 * off, and a scripted server that plays a fixed list of JSON steps. The scripted tests join small
 * step arrays into one conversation, so the order of the steps is the order in which the client
 * must speak. A recorder attached to the client collects finished requests and displayed log
 * lines, and the tests count those lines to prove how often active mode was tried. Elapsed time
 * shows whether the client waited or switched at once. Downloads go to one temporary directory
 * shared by the tests.
 */
#include "ftp/ftpclient.h"
#include "scriptedftpserver.h"
#include "testenvironment.h"
#include "tst_ftpclient_recorder.h"
#include "vsftpdfixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

// Active mode that does not work: a server that refuses PORT and EPRT, one
// that cannot connect, and a connection that never arrives. Each transfer
// goes again in passive mode and the session stays passive.
class TestFtpClientActiveFallback : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    // Qt Test pairs this slot with the test of the same name by its _data suffix, so the two must
    // be renamed together.
    void vsftpdWithoutPort_data();
    void vsftpdWithoutPort();
    void connectionNeverArrives();
    void serverCannotConnect();
    void newSessionTriesActiveAgain();

private:
    static QJsonObject send(const QString &text) { return {{"send", text}}; }
    static QJsonObject expect(const QString &verb) { return {{"expect", verb}}; }
    static QJsonArray loginSteps();
    static void append(QJsonArray &steps, const QJsonArray &more);
    static QJsonArray passiveListing(const QString &listing);
    static int countStarting(const QStringList &lines, const QString &start);
    static QByteArray readLocal(const QString &path);

    // Shared by all the tests, so each writes under its own file name. The directory is removed
    // when the test object is destroyed.
    QTemporaryDir m_local;
};

void TestFtpClientActiveFallback::initTestCase()
{
    QVERIFY(m_local.isValid());
}

QJsonArray TestFtpClientActiveFallback::loginSteps()
{
    return {send("220 ready\r\n"), expect("USER"), send("331 password\r\n"), expect("PASS"),
            send("230 in\r\n")};
}

void TestFtpClientActiveFallback::append(QJsonArray &steps, const QJsonArray &more)
{
    // Adds the elements one at a time because QJsonArray::append with a whole array would nest it
    // as a single step.
    for (const QJsonValue &step : more)
        steps.append(step);
}

QJsonArray TestFtpClientActiveFallback::passiveListing(const QString &listing)
{
    // LIST is expected before the 150 reply and the accept step, and the data is closed before
    // 226. Another client command order would not match the script.
    return {expect("PASV"),
            QJsonObject{{"pasv", "127,0,0,1"}},
            expect("LIST"),
            send("150 Here comes the listing\r\n"),
            QJsonObject{{"accept", true}},
            QJsonObject{{"data", listing}},
            QJsonObject{{"dataclose", true}},
            send("226 Directory send OK.\r\n")};
}

int TestFtpClientActiveFallback::countStarting(const QStringList &lines, const QString &start)
{
    int n = 0;
    // The match is case-sensitive and only at the start of a line, so text further along a line
    // does not count.
    for (const QString &line : lines)
        n += line.startsWith(start) ? 1 : 0;
    return n;
}

QByteArray TestFtpClientActiveFallback::readLocal(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty. The callers compare with non-empty content, so
    // a missing download still fails the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestFtpClientActiveFallback::vsftpdWithoutPort_data()
{
    QTest::addColumn<bool>("tls");
    QTest::newRow("plain FTP") << false;
    QTest::newRow("explicit FTPS") << true;
}

// vsftpd with port_enable=NO: the listing, a download and an upload all
// arrive byte-exact; active mode is tried once, and one line says why the
// session went passive.
void TestFtpClientActiveFallback::vsftpdWithoutPort()
{
    QFETCH(bool, tls);
    QString why;
    // Without a usable vsftpd the test is skipped with the reason, not failed.
    if (!VsftpdFixture::available(&why))
        QSKIP(qPrintable(why));
    VsftpdFixture server;
    server.setTls(tls ? VsftpdFixture::Tls::Explicit : VsftpdFixture::Tls::None);
    server.setPortEnable(false);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const QByteArray content("<?php echo 'live'; ?>\n\x00\xff binary tail", 38);
    QVERIFY(server.writeFile(QStringLiteral("index.php"), content));

    TFtpClient client;
    ClientRecorder rec(&client);
    // Accepts whatever certificate the server shows, so the FTPS row tests the fallback and not
    // certificate checking.
    client.setCertificateCheck(
        [](const QList<QSslCertificate> &, const QList<QSslError> &) { return true; });
    client.setHostName(server.host());
    client.setPort(QString::number(server.port()));
    client.setUserName(server.user());
    client.setPassWord(server.password());
    client.setEncryption(tls ? FtpEncryption::ExplicitRequired : FtpEncryption::None);
    client.setTimeout(10);
    client.SetPassive(false);
    QVERIFY(client.ConnectAsync());
    QVERIFY(rec.waitDone());
    QCOMPARE(rec.done.last().second, 0);

    QByteArray listing;
    QElapsedTimer clock;
    clock.start();
    QVERIFY2(client.ListDir(listing), qPrintable(client.ErrorMessage()));
    // The limit in milliseconds lies below the 5 second wait for a missing connection, so a client
    // that sat out that wait would fail here.
    QVERIFY2(clock.elapsed() < 3000, "a refused PORT is not waited for");
    QVERIFY2(listing.contains("index.php"), listing.constData());
    QVERIFY(client.activeFailed());
    QVERIFY(!client.passive()); // the setting itself is left alone

    client.setBinary(true);
    client.setHostFileName("index.php");
    // The row decides the name, index-0.php or index-1.php, so a file left by the plain row cannot
    // satisfy the FTPS row.
    const QString downloaded = m_local.filePath(QStringLiteral("index-%1.php").arg(tls ? 1 : 0));
    client.setLocalFileName(downloaded);
    QVERIFY2(client.RetrieveFile(), qPrintable(client.ErrorMessage()));
    QCOMPARE(readLocal(downloaded), content);

    // The local file name is still the one just downloaded, so the upload sends that copy back and
    // the comparison covers both directions.
    client.setHostFileName("copy.php");
    QVERIFY2(client.StoreFile(), qPrintable(client.ErrorMessage()));
    QCOMPARE(server.readFile(QStringLiteral("copy.php")), content);

    // Either command counts as an attempt. Three transfers run, so a client that forgot the
    // refusal would give 3 here instead of 1.
    const int active = countStarting(rec.display, QStringLiteral("> PORT")) +
                       countStarting(rec.display, QStringLiteral("> EPRT"));
    QCOMPARE(active, 1);
    // The prefix stops at the bracket because the text after it depends on the server's reply.
    QCOMPARE(countStarting(rec.display, QStringLiteral("! Active mode failed (")), 1);
}

// The server takes PORT and the listing command, but its connection never
// comes: after a few seconds ABOR ends that transfer, the listing comes
// passive, and the next one goes passive straight away.
void TestFtpClientActiveFallback::connectionNeverArrives()
{
    QJsonArray steps = loginSteps();
    // One send step carries both the 426 for the broken transfer and the 226 for ABOR. The client
    // has to consume both, or the second would be taken as the answer to PASV.
    append(steps, {expect("PORT"), send("200 PORT command successful.\r\n"), expect("LIST"),
                   send("150 Opening data connection.\r\n"), expect("ABOR"),
                   send("426 Connection closed; transfer aborted.\r\n"
                        "226 ABOR command successful.\r\n")});
    append(steps, passiveListing(QStringLiteral("first\r\n")));
    append(steps, passiveListing(QStringLiteral("second\r\n")));
    ScriptedFtpServer server;
    QVERIFY2(server.start(steps), qPrintable(server.errorString()));

    TFtpClient client;
    ClientRecorder rec(&client);
    client.setHostName(server.host());
    client.setPort(QString::number(server.port()));
    client.setUserName(QStringLiteral("bob"));
    client.setPassWord(QStringLiteral("secret"));
    client.setTimeout(10);
    client.SetPassive(false);
    QVERIFY(client.ConnectAsync());
    QVERIFY(rec.waitDone());
    QCOMPARE(rec.done.last().second, 0);

    QByteArray listing;
    QElapsedTimer clock;
    clock.start();
    QVERIFY2(client.ListDir(listing), qPrintable(client.ErrorMessage()));
    // Half a second under the announced 5 seconds, to leave room for timer inaccuracy while still
    // proving that the client waited.
    QVERIFY(clock.elapsed() >= 4500);
    QCOMPARE(listing, QByteArray("first\r\n"));
    QVERIFY(rec.displayed(QStringLiteral("! No active data connection within 5 seconds; this "
                                         "transfer and the rest of the session use passive "
                                         "mode.")));

    // Timed afresh: the second listing must finish without another 5 second wait. The script has
    // no second PORT step either.
    clock.restart();
    const QString file = m_local.filePath(QStringLiteral("second.lst"));
    client.setLocalFileName(file);
    QVERIFY2(client.ListDir(), qPrintable(client.ErrorMessage()));
    QVERIFY(clock.elapsed() < 3000);
    QCOMPARE(readLocal(file), QByteArray("second\r\n"));
    // Leaves only the notices that are not byte counts. "first" and "second" with their line ends
    // are 7 and 8 bytes, so those lines are subtracted along with the 0 bytes ones, and the single
    // fallback notice remains.
    QCOMPARE(countStarting(rec.display, QStringLiteral("! ")) -
                 countStarting(rec.display, QStringLiteral("! 0 bytes")) -
                 countStarting(rec.display, QStringLiteral("! 7 bytes")) -
                 countStarting(rec.display, QStringLiteral("! 8 bytes")),
             1);
    QVERIFY2(server.serverOutput().isEmpty(), server.serverOutput().constData());
}

// A server that accepts PORT but cannot connect answers the transfer with
// 425: the download goes again at once in passive mode.
void TestFtpClientActiveFallback::serverCannotConnect()
{
    QJsonArray steps = loginSteps();
    // RETR page.html is expected twice, first after PORT, where it gets 425, and again after PASV,
    // where the data follows.
    append(steps, {expect("PORT"), send("200 PORT command successful.\r\n"),
                   expect("RETR page.html"), send("425 Failed to establish connection.\r\n"),
                   expect("PASV"), QJsonObject{{"pasv", "127,0,0,1"}}, expect("RETR page.html"),
                   send("150 Opening BINARY mode data connection.\r\n"),
                   QJsonObject{{"accept", true}}, QJsonObject{{"data", "<p>live</p>\n"}},
                   QJsonObject{{"dataclose", true}}, send("226 Transfer complete.\r\n")});
    ScriptedFtpServer server;
    QVERIFY2(server.start(steps), qPrintable(server.errorString()));

    TFtpClient client;
    ClientRecorder rec(&client);
    client.setHostName(server.host());
    client.setPort(QString::number(server.port()));
    client.setUserName(QStringLiteral("bob"));
    client.setPassWord(QStringLiteral("secret"));
    client.setTimeout(10);
    client.SetPassive(false);
    QVERIFY(client.ConnectAsync());
    QVERIFY(rec.waitDone());

    const QString file = m_local.filePath(QStringLiteral("page.html"));
    client.setHostFileName("page.html");
    client.setLocalFileName(file);
    QVERIFY2(client.RetrieveFile(), qPrintable(client.ErrorMessage()));
    QCOMPARE(readLocal(file), QByteArray("<p>live</p>\n"));
    // The server's 425 reply is quoted in the notice without its line end.
    QVERIFY(rec.displayed(QStringLiteral("! Active mode failed (425 Failed to establish "
                                         "connection.); this transfer and the rest of the "
                                         "session use passive mode.")));
    QVERIFY2(server.serverOutput().isEmpty(), server.serverOutput().constData());
}

// What one session learnt is not carried into the next: a new login tries
// active mode again, as the setting says.
void TestFtpClientActiveFallback::newSessionTriesActiveAgain()
{
    QString why;
    if (!VsftpdFixture::available(&why))
        QSKIP(qPrintable(why));
    VsftpdFixture server;
    server.setPortEnable(false);
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    TFtpClient client;
    ClientRecorder rec(&client);
    client.setHostName(server.host());
    client.setPort(QString::number(server.port()));
    client.setUserName(server.user());
    client.setPassWord(server.password());
    client.setEncryption(FtpEncryption::None);
    client.setTimeout(10);
    client.SetPassive(false);
    // Both members are int so that the pair can be looked up in the recorder's list; 0 is the
    // result of a successful connect.
    const auto connected = qMakePair(int(FtpRequest::Connect), 0);
    for (int session = 1; session <= 2; ++session) {
        // Without this the entry from the first session would end the second wait immediately,
        // before the new login is done.
        rec.done.clear();
        QVERIFY(client.ConnectAsync());
        QVERIFY(QTest::qWaitFor([&] { return rec.done.contains(connected); }, 10000));
        // Checked after login and before any transfer, so in the second round it proves that the
        // failure noted in the first was reset.
        QVERIFY(!client.activeFailed());
        QByteArray listing;
        QVERIFY2(client.ListDir(listing), qPrintable(client.ErrorMessage()));
        // No file was written to this server, so an empty listing is accepted; otherwise it must
        // end with a complete line.
        QVERIFY(listing.isEmpty() || listing.endsWith('\n'));
        QVERIFY(client.activeFailed());
        // The displayed lines are not cleared between rounds, so the total is 1 after the first
        // session and 2 after the second.
        QCOMPARE(countStarting(rec.display, QStringLiteral("! Active mode failed (")), session);
    }
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
HB_TEST_MAIN(TestFtpClientActiveFallback, QCoreApplication)
#include "tst_ftpclient_activefallback.moc"
