/*
 * Runs a session against real vsftpd servers and checks which port and which data connection mode
 * a connect ends up using. The session takes them either from the general options set on the
 * harness or from the current profile. The first two tests share a server started once at the
 * beginning, while the test of a refused active mode starts its own with PORT disabled. The tests
 * fill in the options and toolbar fields, click connect, and wait until the session is connected
 * and idle. The outcome is then read from the client's state, the commands it sent and the log.
 */
#include "sessionharness.h"
#include "testenvironment.h"
#include "vsftpdfixture.h"

#include <QApplication>
#include <QtTest>

#include <memory>

// A profile's port and data connection reach the connect when the profile is
// the one connected to; a profile without them connects as the options say.
class TestSessionSiteConnection : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void profileDecides_data();
    void profileDecides();
    void otherHostKeepsOptions();
    void refusedActiveModeFromTheWindow();

private:
    static int countLines(const QString &log, const QString &start);
    static int countStarting(const QStringList &lines, const QStringList &starts);
    // Null until initTestCase() has run. The tests that use it must not change its settings, since
    // they share it.
    std::unique_ptr<VsftpdFixture> m_server;
};

void TestSessionSiteConnection::initTestCase()
{
    QString why;
    // A skip here skips all the tests of the class, so the test methods use m_server without
    // checking it.
    if (!VsftpdFixture::available(&why))
        QSKIP(qPrintable(why));
    m_server = std::make_unique<VsftpdFixture>();
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
}

int TestSessionSiteConnection::countLines(const QString &log, const QString &start)
{
    int n = 0;
    // Compares the start of the line, so the same words further along in a line do not count.
    for (const QString &line : log.split(QLatin1Char('\n')))
        n += line.startsWith(start) ? 1 : 0;
    return n;
}

int TestSessionSiteConnection::countStarting(const QStringList &lines, const QStringList &starts)
{
    int n = 0;
    for (const QString &line : lines) {
        // A line is counted once per matching prefix. The prefixes passed in here do not overlap,
        // so the result equals the number of matching commands.
        for (const QString &start : starts)
            n += line.startsWith(start) ? 1 : 0;
    }
    return n;
}

void TestSessionSiteConnection::profileDecides_data()
{
    QTest::addColumn<bool>("optionsPassive");
    QTest::addColumn<SiteDataConnection>("dataConnection");
    QTest::addColumn<bool>("profilePort"); // else the options hold the server's port
    QTest::addColumn<bool>("expectPassive");
    QTest::newRow("old profile, options passive")
        << true << SiteDataConnection::Default << false << true;
    QTest::newRow("old profile, options active")
        << false << SiteDataConnection::Default << false << false;
    // In this row and the next the options say the opposite of the profile, so a profile that was
    // ignored would show up as the wrong mode.
    QTest::newRow("profile passive over options active")
        << false << SiteDataConnection::Passive << true << true;
    QTest::newRow("profile active over options passive")
        << true << SiteDataConnection::Active << true << false;
}

void TestSessionSiteConnection::profileDecides()
{
    QFETCH(bool, optionsPassive);
    QFETCH(SiteDataConnection, dataConnection);
    QFETCH(bool, profilePort);
    QFETCH(bool, expectPassive);

    // With the profile's port, the options' port leads nowhere.
    SessionHarness h(profilePort ? quint16(1) : m_server->port());
    h.passive = optionsPassive;
    TestSites::Site site;
    site.host = m_server->host();
    site.user = m_server->user();
    site.password = m_server->password();
    site.encryption = FtpEncryption::None;
    // Port 0 stands for a profile without a port: the connect must then take the one from the
    // options.
    site.port = profilePort ? m_server->port() : 0;
    site.dataConnection = dataConnection;
    h.sites.sites = {site};
    h.sites.current = 0;
    QStringList commands;
    // Connected before the click, so that the commands of the whole session are recorded.
    connect(&h.ftp, &TFtpClient::OnCommand, &h.window,
            [&commands](const QString &command) { commands << command; });
    // Host and user are the profile's own, which is what makes the profile apply;
    // otherHostKeepsOptions() covers the other case.
    h.setFields(site.host, site.user);
    h.session->setPassword(site.password);
    h.session->mConnectClick();
    // Being connected is not enough: ListDir() below is called directly on the client, so the
    // session has to be done with it first.
    QTRY_VERIFY_WITH_TIMEOUT(h.state.connected() && h.state.busyState() == BusyState::NotBusy,
                             8000);
    QCOMPARE(h.ftp.port(), QString::number(m_server->port()));

    QByteArray listing;
    QVERIFY2(h.ftp.ListDir(listing), qPrintable(h.ftp.ErrorMessage()));
    // The listing needs one data connection. In the row "profile active over options passive" this
    // gives passive 0 and active 1.
    const int passive = countStarting(commands, {QStringLiteral("EPSV"), QStringLiteral("PASV")});
    const int active = countStarting(commands, {QStringLiteral("EPRT"), QStringLiteral("PORT")});
    QCOMPARE(passive, expectPassive ? 1 : 0);
    QCOMPARE(active, expectPassive ? 0 : 1);
    // For the active rows, sending the command is not enough: active mode must also have worked.
    QVERIFY(!h.ftp.activeFailed());
}

// The toolbar naming another host than the profile's: the options decide.
void TestSessionSiteConnection::otherHostKeepsOptions()
{
    SessionHarness h(m_server->port());
    h.passive = true;
    TestSites::Site site;
    site.host = QStringLiteral("ftp.example.org");
    // Port and mode both contradict the options, so either of them leaking into the connect would
    // fail a check below.
    site.port = 1;
    site.dataConnection = SiteDataConnection::Active;
    h.sites.sites = {site};
    h.sites.current = 0;
    h.setFields(m_server->host(), m_server->user());
    h.session->setPassword(m_server->password());
    h.session->mConnectClick();
    QTRY_VERIFY_WITH_TIMEOUT(h.state.connected() && h.state.busyState() == BusyState::NotBusy,
                             8000);
    QCOMPARE(h.ftp.port(), QString::number(m_server->port()));
    QVERIFY(h.ftp.passive());
}

// Options active (their default), a server that refuses PORT: the log holds
// the one line that says so, and the session stays passive.
void TestSessionSiteConnection::refusedActiveModeFromTheWindow()
{
    // A server of its own, because the shared one has to go on accepting PORT.
    VsftpdFixture server;
    server.setPortEnable(false);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // Looking for this name in the listings proves that data arrived after the switch to passive,
    // and not just an empty reply.
    QVERIFY(server.writeFile(QStringLiteral("index.html"), "<p>live</p>\n"));
    SessionHarness h(server.port());
    h.passive = false;
    QStringList commands;
    connect(&h.ftp, &TFtpClient::OnCommand, &h.window,
            [&commands](const QString &command) { commands << command; });
    h.setFields(server.host(), server.user());
    h.session->setPassword(server.password());
    h.session->mConnectClick();
    QTRY_VERIFY_WITH_TIMEOUT(h.state.connected() && h.state.busyState() == BusyState::NotBusy,
                             8000);
    // The first listing runs into the refusal and falls back; the second must go straight to
    // passive. The counts at the end tell the two apart.
    for (int i = 0; i < 2; ++i) {
        QByteArray listing;
        QVERIFY2(h.ftp.ListDir(listing), qPrintable(h.ftp.ErrorMessage()));
        QVERIFY(listing.contains("index.html"));
    }
    // A login again after a drop keeps to passive: it does not wait for the
    // active mode to fail once more.
    h.ftp.AbortSession(); // the connection ends as when the server drops it
    QVERIFY(!h.ftp.isControlOpen());
    // The same client object logs in again, so this shows whether what it learned about active
    // mode outlives the control connection.
    QVERIFY(h.session->Reconnect());
    QTRY_VERIFY_WITH_TIMEOUT(h.state.connected() && h.state.busyState() == BusyState::NotBusy,
                             8000);
    QByteArray listing;
    QVERIFY2(h.ftp.ListDir(listing), qPrintable(h.ftp.ErrorMessage()));
    QVERIFY(listing.contains("index.html"));
    // Read after the last listing, so the counts cover three listings and two logins. Trying
    // active mode anew for each listing would give 3 instead of 1.
    const QString log = h.logText();
    QCOMPARE(countLines(log, QStringLiteral("Active mode failed (")), 1);
    QCOMPARE(countStarting(commands, {QStringLiteral("EPRT"), QStringLiteral("PORT")}), 1);
}

HB_TEST_MAIN(TestSessionSiteConnection, QApplication)
#include "tst_sessionsiteconnection.moc"
