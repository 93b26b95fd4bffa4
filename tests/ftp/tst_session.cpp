/*
 * Connects and disconnects a session through SessionHarness as a user would, and checks the
 * outcome on four sides: the commands the server received, the log's lines and colours, the busy
 * and connected state, and the calls the session makes to the rest of the window. Each test gets a
 * fresh FtpServerFixture, whose port usually goes to the harness. Answers to password prompts and
 * message boxes are queued before the click that opens them, and cleanup() checks that none is
 * left over. After a click the tests wait for connected and not busy.
 */
#include "sessionharness.h"

#include "ftpserverfixture.h"
#include "testenvironment.h"
#include "ui/messagebox.h"
#include "ui/tmydialog.h"

#include <QAction>
#include <QApplication>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Expected log colours: grey for status lines, black for sent commands, green for 220 and 230,
// navy for 331, red for 530 and 550.
const QColor kNavy(0, 0, 128);
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kGrey(128, 128, 128);
const QColor kBlack(0, 0, 0);

// Matches by prefix, so "PASS " counts every password sent and "PASS secret" only that one.
int countOf(const QList<QByteArray> &commands, const QByteArray &prefix)
{
    int n = 0;
    for (const QByteArray &c : commands)
        n += c.startsWith(prefix) ? 1 : 0;
    return n;
}
} // namespace

class TestSession : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void anonymousLogin();
    void passwordLogin();
    void wrongPasswordAsksToTryAgain();
    void refusedPasswordIsAskedForAgain();
    void refusedProfilePasswordIsOfferedForCorrection();
    void refusedMidSessionAsksAgain();
    void cancelledPromptSendsNothing();
    void emptyHostIsRefused();
    void proxyLogin();
    void connectWhileConnectedQuitsFirst();
    void connectAfterLostConnectionDoesNotHang();
    void disconnect();
    void cancelledSaveQuestionKeepsSession();
    void hostPickedFromListConnectsWithProfile();
    void typingInHostFieldDoesNoLookup();
    void siteRemoteDirectoryAfterLogin();
    void abortWhileConnecting();
    void failedRequestIsLoggedRed();
    void endSessionQuitsOrAborts();
    void hostFieldNamesIPv6AndPort();
    void unreadableHostFieldRefused();
    void profileListOnlyAppliesToItsHost();

private:
    // Runs the event loop in steps of 20 ms until the session is both connected and idle.
    // Connected alone is not enough, since work such as reading the first listing belongs to the
    // login too. The state is read once more at the end, so a login that finishes just at the
    // deadline still counts.
    bool waitConnected(SessionHarness &h, int ms = 8000)
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired() &&
               !(h.state.connected() && h.state.busyState() == BusyState::NotBusy))
            QTest::qWait(20);
        return h.state.connected() && h.state.busyState() == BusyState::NotBusy;
    }

    // Made anew in init(), so receivedCommands() starts empty in each test.
    std::unique_ptr<FtpServerFixture> m_server;
};

void TestSession::init()
{
    m_server = std::make_unique<FtpServerFixture>();
    // The name under which proxyLogin() arrives: the user and the wanted host joined by an @.
    m_server->addUser(QStringLiteral("bob@files"), QStringLiteral("secret"));
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
}

void TestSession::cleanup()
{
    m_server.reset();
    // The queues are static and would carry over into the next test. An answer left in one also
    // means that a prompt the test counted on never appeared.
    QCOMPARE(TmyDialog::pendingResults(), 0);
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QVERIFY(!QApplication::overrideCursor());
}

void TestSession::anonymousLogin()
{
    SessionHarness h(m_server->port());
    // An empty user field stands for an anonymous login. No prompt result is queued, as none may
    // be asked for.
    h.setFields(m_server->host(), QString());
    h.session->mConnectClick();
    // Up to waitConnected() no events are processed by the test, so these checks see the state the
    // click itself leaves: panel shown, busy, abort possible.
    QVERIFY(h.panel->isVisible());
    QVERIFY(h.panel->ConnectAni->isRunning());
    QVERIFY(h.state.isBusy());
    QVERIFY(h.session->mAbort->isEnabled());
    QVERIFY(waitConnected(h));

    QCOMPARE(h.session->dxUser->text(), QStringLiteral("anonymous"));
    const QList<QByteArray> commands = m_server->receivedCommands();
    QVERIFY(commands.contains("USER anonymous"));
    QVERIFY(commands.contains("PASS " + h.session->anonymousPassword().toUtf8()));
    QVERIFY(!h.panel->isVisible());
    QVERIFY(!h.panel->ConnectAni->isRunning());
    QVERIFY(!h.state.isBusy());
    QVERIFY(!h.session->mAbort->isEnabled());
    QVERIFY(h.session->mDisconnect->isEnabled());
    QCOMPARE(h.state.currentRemoteDir(), QStringLiteral("/"));
    QCOMPARE(h.session->hostHistory(), QStringList{m_server->host()});
    QVERIFY(h.calls.contains(QStringLiteral("showRemotePane")));
    QVERIFY(h.calls.contains(QStringLiteral("readListing")));
    QVERIFY(h.calls.contains(QStringLiteral("resetDirectoryHistory /")));
    // The commands must be refreshed last, once the rest of the state is final.
    QCOMPARE(h.calls.constLast(), QStringLiteral("updateCommandState"));

    // The log: status grey, greeting and 230 green, commands black, PASS masked.
    QCOMPARE(h.lineColour(QStringLiteral("Connecting to: 127.0.0.1")), kGrey);
    // Block 0 is the "Connecting to" line, so the server's greeting is the second block.
    const QString greeting = h.log->document()->findBlockByNumber(1).text();
    QVERIFY2(greeting.startsWith(QLatin1String("220")), qPrintable(greeting));
    QCOMPARE(h.lineColour(greeting), kGreen);
    QCOMPARE(h.lineColour(QStringLiteral("USER anonymous")), kBlack);
    // The mask has as many x as the password has characters.
    const QString masked =
        QStringLiteral("PASS ") + QString(h.session->anonymousPassword().size(), QLatin1Char('x'));
    QCOMPARE(h.lineColour(masked), kBlack);
    QVERIFY(!h.logText().contains(h.session->anonymousPassword()));
    // Without the flag the loop would also pass if no 230 line were there. A 331 line is checked
    // for its colour but not required.
    bool found230 = false;
    for (QTextBlock b = h.log->document()->begin(); b.isValid(); b = b.next()) {
        if (b.text().startsWith(QLatin1String("230 "))) {
            found230 = true;
            QCOMPARE(h.lineColour(b.text()), kGreen);
        }
        if (b.text().startsWith(QLatin1String("331 ")))
            QCOMPARE(h.lineColour(b.text()), kNavy);
    }
    QVERIFY(found230);
}

void TestSession::passwordLogin()
{
    SessionHarness h(m_server->port());
    h.setFields(m_server->host(), QStringLiteral("bob"));
    // The prompt runs inside mConnectClick() and takes this result, which is why its caption and
    // text can be checked right after the click.
    TmyDialog::setNextResult(true, QStringLiteral("secret"));
    h.session->mConnectClick();
    QCOMPARE(TmyDialog::lastCaption(), QStringLiteral("Connect to server"));
    QCOMPARE(TmyDialog::lastPrompt(), QStringLiteral("Password for bob@127.0.0.1"));
    QVERIFY(waitConnected(h));
    QVERIFY(m_server->receivedCommands().contains("PASS secret"));
    QCOMPARE(h.lineColour(QStringLiteral("PASS xxxxxx")), kBlack);
    QVERIFY(!h.logText().contains(QLatin1String("secret")));
    // The typed password is kept after a successful login; a reconnect relies on it.
    QCOMPARE(h.session->password(), QStringLiteral("secret"));
}

void TestSession::wrongPasswordAsksToTryAgain()
{
    SessionHarness h(m_server->port());
    h.setFields(m_server->host(), QStringLiteral("bob"));
    TmyDialog::setNextResult(true, QStringLiteral("wrong"));
    h.session->mConnectClick();
    // This line closes the handling of the refusal, so the state below is settled once it shows.
    QTRY_VERIFY_WITH_TIMEOUT(h.logHasLine(QStringLiteral("Please try again.")), 8000);
    QCOMPARE(h.lineColour(QStringLiteral("Please try again.")), kGrey);
    QVERIFY(!h.state.connected());
    QCOMPARE(h.state.busyState(), BusyState::NotBusy);
    QVERIFY(!h.state.isBusy());
    QVERIFY(!h.panel->isVisible());
    // One red line beginning with 530 is enough; the others are passed over.
    bool red530 = false;
    for (QTextBlock b = h.log->document()->begin(); b.isValid(); b = b.next())
        red530 |= b.text().startsWith(QLatin1String("530")) && h.lineColour(b.text()) == kRed;
    QVERIFY(red530);
    // The fields stay for a corrected retry.
    QCOMPARE(h.session->dxUser->text(), QStringLiteral("bob"));
    QCOMPARE(h.session->dxHost->currentText(), m_server->host());
    QVERIFY(!h.logText().contains(QLatin1String("wrong")));
}

// After a 530 the typed password is forgotten: the next Connect asks, and no
// second PASS goes out unasked. Nothing is connected, so nothing can be
// disconnected.
void TestSession::refusedPasswordIsAskedForAgain()
{
    // Three clicks on Connect: a wrong password, a cancelled prompt, then the right one. The count
    // of PASS commands shows after each which of them reached the server.
    SessionHarness h(m_server->port());
    h.setFields(m_server->host(), QStringLiteral("bob"));
    TmyDialog::setNextResult(true, QStringLiteral("wrong"));
    h.session->mConnectClick();
    QTRY_VERIFY_WITH_TIMEOUT(h.logHasLine(QStringLiteral("Please try again.")), 8000);
    QVERIFY(!h.session->mDisconnect->isEnabled());
    QVERIFY(h.session->password().isEmpty());
    QCOMPARE(countOf(m_server->receivedCommands(), "PASS "), 1);

    // A result of false cancels the prompt.
    TmyDialog::setNextResult(false);
    h.session->mConnectClick();
    QCOMPARE(TmyDialog::pendingResults(), 0); // it asked
    QCOMPARE(TmyDialog::lastPrompt(), QStringLiteral("Password for bob@127.0.0.1"));
    // A password typed by hand is not offered again, unlike one stored in a profile.
    QVERIFY(TmyDialog::lastText().isEmpty());
    // A command that must not come cannot be waited for, so this gives a stray PASS time to arrive
    // before the count is repeated.
    QTest::qWait(300);
    QCOMPARE(countOf(m_server->receivedCommands(), "PASS "), 1);
    QVERIFY(!h.session->mDisconnect->isEnabled());

    TmyDialog::setNextResult(true, QStringLiteral("secret"));
    h.session->mConnectClick();
    QVERIFY(waitConnected(h));
    QVERIFY(h.session->mDisconnect->isEnabled());
    // The login ends with PWD, so nothing else has been sent after it.
    QCOMPARE(m_server->receivedCommands().constLast(), QByteArray("PWD"));
    QCOMPARE(countOf(m_server->receivedCommands(), "PASS secret"), 1);
    // Once logged in, a reconnect to the same login asks nothing.
    h.session->mConnectClick();
    // Waits for the second PASS first. The old session was connected as well, so waitConnected()
    // alone would not show that a new login took place.
    QTRY_COMPARE_WITH_TIMEOUT(countOf(m_server->receivedCommands(), "PASS secret"), 2, 8000);
    QVERIFY(waitConnected(h));
}

// A profile's stored password stays in the profile, but after it was refused
// Connect asks, with the stored password in the field to correct.
void TestSession::refusedProfilePasswordIsOfferedForCorrection()
{
    SessionHarness h(m_server->port());
    // The fields of a site are host, user, password, remote directory and local folder.
    h.sites.sites = {
        {m_server->host(), QStringLiteral("bob"), QStringLiteral("stale"), QString(), QString()}};
    h.sites.current = 0;
    // The first attempt sends the stored password without asking, so no prompt result is queued.
    h.session->ConnectFromSite();
    QTRY_VERIFY_WITH_TIMEOUT(h.logHasLine(QStringLiteral("Please try again.")), 8000);
    QCOMPARE(countOf(m_server->receivedCommands(), "PASS stale"), 1);
    QVERIFY(!h.session->mDisconnect->isEnabled());

    TmyDialog::setNextResult(false);
    h.session->ConnectFromSite();
    QCOMPARE(TmyDialog::pendingResults(), 0);
    QCOMPARE(TmyDialog::lastText(), QStringLiteral("stale"));
    // Neither the refusal nor, further down, the login with the corrected password changes what
    // the profile holds.
    QCOMPARE(h.sites.sitePassword(), QStringLiteral("stale"));
    QTest::qWait(300);
    // Still the one PASS of the first attempt; the cancelled prompt added none.
    QCOMPARE(countOf(m_server->receivedCommands(), "PASS "), 1);

    // The toolbar's Connect with the profile's host and user offers it too.
    TmyDialog::setNextResult(true, QStringLiteral("secret"));
    h.session->mConnectClick();
    QCOMPARE(TmyDialog::lastText(), QStringLiteral("stale"));
    QVERIFY(waitConnected(h));
    QCOMPARE(countOf(m_server->receivedCommands(), "PASS secret"), 1);
    QCOMPARE(h.sites.sitePassword(), QStringLiteral("stale"));
}

// A 530 to a later request ends the login too: the next Connect asks
// instead of sending the password unasked.
void TestSession::refusedMidSessionAsksAgain()
{
    SessionHarness h(m_server->port());
    h.setFields(m_server->host(), QStringLiteral("bob"));
    // With a password already set, Connect does not ask. Many of the tests below start this way.
    h.session->setPassword(QStringLiteral("secret"));
    h.session->mConnectClick();
    QVERIFY(waitConnected(h));
    // Set only after the login, so that the upload is the first request to be refused.
    m_server->setFaults(
        QJsonObject{{QStringLiteral("stor_reply"), QStringLiteral("530 Not logged in.")}});
    QTemporaryDir local;
    QFile file(local.filePath(QStringLiteral("x.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x\n");
    file.close();
    h.ftp.setLocalFileName(file.fileName());
    h.ftp.setHostFileName("x.txt");
    // Fails with the 530. The session then takes the same path as after a refused login: it drops
    // the connection and forgets the password.
    QVERIFY(!h.ftp.StoreFile());
    QTRY_VERIFY_WITH_TIMEOUT(h.logHasLine(QStringLiteral("Please try again.")), 8000);
    QVERIFY(!h.state.connected());
    QVERIFY(h.session->password().isEmpty());

    TmyDialog::setNextResult(false);
    h.session->mConnectClick();
    QCOMPARE(TmyDialog::pendingResults(), 0); // it asked
    QTest::qWait(300);
    QCOMPARE(countOf(m_server->receivedCommands(), "PASS "), 1);
    m_server->clearFaults();
}

void TestSession::cancelledPromptSendsNothing()
{
    SessionHarness h(m_server->port());
    h.setFields(m_server->host(), QStringLiteral("bob"));
    TmyDialog::setNextResult(false);
    h.session->mConnectClick();
    // Leaves time for a connection that should not be made.
    QTest::qWait(300);
    QVERIFY(m_server->receivedCommands().isEmpty());
    QVERIFY(!h.state.isBusy());
    QCOMPARE(h.state.busyState(), BusyState::NotBusy);
    QVERIFY(!h.panel->isVisible());
    // The attempt ends before even the status line is logged.
    QVERIFY(!h.logText().contains(QLatin1String("Connecting to")));
}

void TestSession::emptyHostIsRefused()
{
    SessionHarness h(m_server->port());
    h.setFields(QString(), QStringLiteral("bob"));
    // The count runs on from test to test, so only the difference tells whether a box was shown
    // here.
    const int shown = MessageBox::shownCount();
    MessageBox::setNextAnswer(QMessageBox::Ok);
    // The host is checked before the password is asked for. With a user but no password set, a
    // prompt would otherwise be due.
    h.session->mConnectClick();
    QCOMPARE(MessageBox::shownCount(), shown + 1);
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Please enter a host name first!"));
    QCOMPARE(TmyDialog::pendingResults(), 0);
    QVERIFY(!h.state.isBusy());
    QCOMPARE(h.state.busyState(), BusyState::NotBusy);
    QCOMPARE(h.session->dxUser->text(), QStringLiteral("bob"));
}

void TestSession::proxyLogin()
{
    SessionHarness h(1); // the real port is the proxy's
    {
        // The server named is "files" at the settings' port.
        const auto settings = OpenSettingsFile();
        // The permission is stored for the server the user named and its port, not for the proxy
        // the connection goes to.
        SettingsStore::AllowPlainLogin(*settings, QStringLiteral("files"), 1);
    }
    // With a proxy the connection goes to ProxyHost and ProxyPort, and the wanted host moves into
    // the user name: "bob" at "files" is sent as "bob@files".
    h.settings.UseProxy = true;
    h.settings.ProxyHost = m_server->host();
    h.settings.ProxyPort = m_server->port();
    h.setFields(QStringLiteral("files"), QStringLiteral("bob"));
    h.session->setPassword(QStringLiteral("secret"));
    h.session->mConnectClick();
    QVERIFY(waitConnected(h));
    QVERIFY(m_server->receivedCommands().contains("USER bob@files"));
    // The log, in contrast to the history, shows the address really connected to.
    QVERIFY(h.logHasLine(QStringLiteral("Connecting to: 127.0.0.1")));
    // The history keeps the host the user asked for, not the proxy.
    QCOMPARE(h.session->hostHistory(), QStringList{QStringLiteral("files")});
}

void TestSession::connectWhileConnectedQuitsFirst()
{
    SessionHarness h(m_server->port());
    h.setFields(m_server->host(), QStringLiteral("bob"));
    h.session->setPassword(QStringLiteral("secret"));
    h.session->mConnectClick();
    QVERIFY(waitConnected(h));
    // A second click while the QUIT is awaited is ignored.
    QTimer::singleShot(0, h.session.get(), [&h] { h.session->mConnectClick(); });
    h.session->mConnectClick();
    QVERIFY(waitConnected(h));
    // Time for a third login to show up, should the extra click have been taken after all.
    QTest::qWait(200);
    const QList<QByteArray> commands = m_server->receivedCommands();
    // One for the first login and one for the reconnect; a third would come from the ignored
    // click.
    QCOMPARE(countOf(commands, "USER bob"), 2);
    const int quit = int(commands.indexOf("QUIT"));
    // indexOf() gives -1 for a missing QUIT, so this also checks that it was sent. Its place
    // before the last USER shows that the old session ended first.
    QVERIFY(quit > 0);
    QVERIFY(quit < int(commands.lastIndexOf("USER bob")));
    QVERIFY(h.session->mDisconnect->isEnabled());
}

void TestSession::connectAfterLostConnectionDoesNotHang()
{
    SessionHarness h(m_server->port());
    h.setFields(m_server->host(), QStringLiteral("bob"));
    h.session->setPassword(QStringLiteral("secret"));
    h.session->mConnectClick();
    QVERIFY(waitConnected(h));

    // The server goes away; a second one takes over the next connect.
    m_server->stop();
    FtpServerFixture second;
    QVERIFY2(second.start(), qPrintable(second.errorString()));
    // The permission depends on the port, and the second server has its own.
    AllowPlainLoginTo(second.port());
    h.settings.FtpPort = second.port();
    // Started before the click, so that time spent blocked inside it counts too.
    QElapsedTimer timer;
    timer.start();
    h.session->mConnectClick();
    QVERIFY(waitConnected(h));
    QVERIFY2(timer.elapsed() < 7000, QByteArray::number(timer.elapsed()).constData());
    QVERIFY(second.receivedCommands().contains("USER bob"));
}

void TestSession::disconnect()
{
    SessionHarness h(m_server->port());
    h.setFields(m_server->host(), QStringLiteral("bob"));
    h.session->setPassword(QStringLiteral("secret"));
    h.session->mConnectClick();
    QVERIFY(waitConnected(h));
    // Drops the calls made during the login; the list then begins with those of the disconnect.
    h.calls.clear();
    h.session->mDisconnectClick();
    QTRY_VERIFY_WITH_TIMEOUT(!h.state.connected(), 5000);
    QVERIFY(m_server->receivedCommands().contains("QUIT"));
    QCOMPARE(h.lineColour(QStringLiteral("Disconnected !")), kGrey);
    QVERIFY(!h.session->mDisconnect->isEnabled());
    // The order matters: documents come first because the user can still cancel there. The last
    // entry ends in a space because the history is reset to an empty directory.
    QCOMPARE(h.calls.mid(0, 3),
             (QStringList{QStringLiteral("closeDocuments"), QStringLiteral("clearRemoteList"),
                          QStringLiteral("resetDirectoryHistory ")}));
    QVERIFY(h.calls.contains(QStringLiteral("updateCommandState")));
    // No profile holds bob: the user field and the password are emptied.
    QCOMPARE(h.session->dxUser->text(), QString());
    QCOMPARE(h.session->password(), QString());
}

// Cancel in a save question of Disconnect: nothing more is closed, no QUIT.
void TestSession::cancelledSaveQuestionKeepsSession()
{
    SessionHarness h(m_server->port());
    h.setFields(m_server->host(), QStringLiteral("bob"));
    h.session->setPassword(QStringLiteral("secret"));
    h.session->mConnectClick();
    QVERIFY(waitConnected(h));
    h.calls.clear();
    // Makes the harness answer closeDocuments as if the user had cancelled.
    h.documentsClosed = false;
    h.session->mDisconnectClick();
    QTest::qWait(300);
    // Compares the whole list: after the cancelled question not even the remote list may be
    // cleared.
    QCOMPARE(h.calls, QStringList{QStringLiteral("closeDocuments")});
    QVERIFY(!m_server->receivedCommands().contains("QUIT"));
    QVERIFY(h.state.connected());
    QVERIFY(h.session->mDisconnect->isEnabled());
    QCOMPARE(h.session->dxUser->text(), QStringLiteral("bob"));
    QCOMPARE(h.session->password(), QStringLiteral("secret"));

    // The same click now goes through, so the cancelled one has left the session in a usable
    // state.
    h.documentsClosed = true;
    h.session->mDisconnectClick();
    QTRY_VERIFY_WITH_TIMEOUT(!h.state.connected(), 5000);
    QVERIFY(m_server->receivedCommands().contains("QUIT"));
}

void TestSession::hostPickedFromListConnectsWithProfile()
{
    SessionHarness h(m_server->port());
    // Only the second profile fits the host picked below, so the session has to search by host and
    // may not just take the first.
    h.sites.sites = {{QStringLiteral("ftp.other.example"), QStringLiteral("eve"),
                      QStringLiteral("x"), QString(), QString()},
                     {m_server->host(), QStringLiteral("bob"), QStringLiteral("secret"), QString(),
                      QStringLiteral("/tmp")}};
    // Given with "zeta.example" first, but kept sorted, which puts the fixture's address at index
    // 0.
    h.session->setHostHistory({QStringLiteral("zeta.example"), m_server->host()});
    QCOMPARE(h.session->hostHistory(),
             (QStringList{m_server->host(), QStringLiteral("zeta.example")}));
    h.session->dxHost->setCurrentIndex(0);
    // QComboBox emits activated() only for a choice by the user, not for setCurrentIndex(), so the
    // signal is sent by hand.
    Q_EMIT h.session->dxHost->activated(0);
    QVERIFY(waitConnected(h));
    QCOMPARE(h.sites.current, 1);
    QCOMPARE(h.session->dxUser->text(), QStringLiteral("bob"));
    QVERIFY(m_server->receivedCommands().contains("PASS secret"));
    // The local folder of the profile is shown as part of the connect.
    QVERIFY(h.calls.contains(QStringLiteral("showLocalFolder /tmp")));
    QCOMPARE(TmyDialog::pendingResults(), 0);

    // Disconnecting keeps the profile's user and password.
    h.session->mDisconnectClick();
    QTRY_VERIFY_WITH_TIMEOUT(!h.state.connected(), 5000);
    QCOMPARE(h.session->dxUser->text(), QStringLiteral("bob"));
    QCOMPARE(h.session->password(), QStringLiteral("secret"));
}

void TestSession::typingInHostFieldDoesNoLookup()
{
    SessionHarness h(m_server->port());
    // The host is exactly what is typed below, so a lookup on each key press would find this
    // profile and replace "carol".
    h.sites.sites = {{QStringLiteral("ab"), QStringLiteral("bob"), QStringLiteral("secret"),
                      QString(), QString()}};
    h.session->dxUser->setText(QStringLiteral("carol"));
    h.session->dxHost->setFocus();
    QTest::keyClicks(h.session->dxHost, QStringLiteral("ab"));
    QCOMPARE(h.session->dxHost->currentText(), QStringLiteral("ab"));
    // No profile was selected.
    QCOMPARE(h.sites.current, -1);
    QCOMPARE(h.session->dxUser->text(), QStringLiteral("carol"));
    QVERIFY(m_server->receivedCommands().isEmpty());

    // Enter in the host field connects (here: to the fixture under its address).
    h.session->dxHost->setEditText(m_server->host());
    h.session->dxUser->setText(QStringLiteral("bob"));
    h.session->setPassword(QStringLiteral("secret"));
    QTest::keyClick(h.session->dxHost, Qt::Key_Return);
    QVERIFY(waitConnected(h));
}

void TestSession::siteRemoteDirectoryAfterLogin()
{
    // The directory has to exist for the CWD after the login to succeed.
    QDir(m_server->rootPath()).mkpath(QStringLiteral("web/docs"));
    SessionHarness h(m_server->port());
    // The "$" in the stored path is not part of the directory's name: "/web$/docs" is sent as "CWD
    // /web/docs".
    h.sites.sites = {{m_server->host(), QStringLiteral("bob"), QStringLiteral("secret"),
                      QStringLiteral("/web$/docs"), QString()}};
    h.sites.current = 0;
    h.session->ConnectFromSite();
    QVERIFY(waitConnected(h));
    QVERIFY(h.calls.contains(QStringLiteral("changeRemoteDirectory /web/docs")));
    QVERIFY(m_server->receivedCommands().contains("CWD /web/docs"));
    // Current directory and history both start at the profile's directory, not at the "/" of a
    // login without one.
    QCOMPARE(h.state.currentRemoteDir(), QStringLiteral("/web/docs"));
    QVERIFY(h.calls.contains(QStringLiteral("resetDirectoryHistory /web/docs")));
}

void TestSession::abortWhileConnecting()
{
    // A listener that never greets: the connect hangs until aborted.
    QTcpServer silent;
    // No port is given, so the system picks a free one. It also completes the TCP connection,
    // which leaves the client waiting for a greeting.
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    SessionHarness h(silent.serverPort());
    h.setFields(QStringLiteral("127.0.0.1"), QStringLiteral("bob"));
    h.session->setPassword(QStringLiteral("secret"));
    h.session->mConnectClick();
    // Long enough for the connection to be made; the state must still be Connecting.
    QTest::qWait(200);
    QCOMPARE(h.state.busyState(), BusyState::Connecting);
    // The abort takes effect in two steps: the state is Aborting as soon as the signal returns,
    // and NotBusy follows once the attempt has ended.
    Q_EMIT h.panel->abortClicked();
    QCOMPARE(h.state.busyState(), BusyState::Aborting);
    QTRY_COMPARE_WITH_TIMEOUT(h.state.busyState(), BusyState::NotBusy, 3000);
    QVERIFY(!h.state.connected());
    QVERIFY(!h.panel->isVisible());
    QVERIFY(!h.state.isBusy());
}

void TestSession::failedRequestIsLoggedRed()
{
    SessionHarness h(m_server->port());
    h.setFields(m_server->host(), QStringLiteral("bob"));
    h.session->setPassword(QStringLiteral("secret"));
    h.session->mConnectClick();
    QVERIFY(waitConnected(h));
    // A queue run ends its own state: it goes on after a file that failed.
    h.state.setBusyState(BusyState::QueueRunning);
    // The directory does not exist on the server, which answers 550.
    h.ftp.setHostDirName("/missing");
    QVERIFY(!h.ftp.ChangeDir());
    // Counts the red lines that begin with 550. It is called again and again, since the second may
    // be logged after ChangeDir() has returned.
    const auto red550 = [&h] {
        int n = 0;
        for (QTextBlock b = h.log->document()->begin(); b.isValid(); b = b.next())
            n += b.text().startsWith(QLatin1String("550")) && h.lineColour(b.text()) == kRed;
        return n;
    };
    // The reply, and the error line of the completion.
    QTRY_COMPARE_WITH_TIMEOUT(red550(), 2, 3000);
    // The queue's busy state is the queue's to end, not a failed request's.
    QCOMPARE(h.state.busyState(), BusyState::QueueRunning);
    // A 550 fails the request but not the session, in contrast to the 530 in
    // refusedMidSessionAsksAgain().
    QVERIFY(h.state.connected());
}

void TestSession::endSessionQuitsOrAborts()
{
    {
        // An idle session says goodbye with QUIT. The harness has a scope of its own, so it is
        // gone before the command list is cleared for the second half.
        SessionHarness h(m_server->port());
        h.setFields(m_server->host(), QStringLiteral("bob"));
        h.session->setPassword(QStringLiteral("secret"));
        h.session->mConnectClick();
        QVERIFY(waitConnected(h));
        h.session->EndSession();
        QTRY_VERIFY_WITH_TIMEOUT(m_server->receivedCommands().contains("QUIT"), 3000);
    }
    m_server->clearReceivedCommands();
    {
        SessionHarness h(m_server->port());
        h.setFields(m_server->host(), QStringLiteral("bob"));
        h.session->setPassword(QStringLiteral("secret"));
        h.session->mConnectClick();
        QVERIFY(waitConnected(h));
        // A transfer under way is simulated by the state alone. EndSession() then cuts the
        // connection instead of sending a QUIT.
        h.state.setBusyState(BusyState::DocumentTransfer);
        h.session->EndSession();
        // Checked without waiting: the control connection must be closed when EndSession()
        // returns.
        QVERIFY(!h.ftp.isControlOpen());
        QTest::qWait(200);
        QVERIFY(!m_server->receivedCommands().contains("QUIT"));
    }
}

void TestSession::hostFieldNamesIPv6AndPort()
{
    // A server of its own, because IPv6 has to be chosen before the start and m_server is already
    // running.
    FtpServerFixture server;
    server.setIPv6(true);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SessionHarness h(1); // the settings' port is wrong: only the field's port reaches the server
    AllowPlainLoginTo(server.port());
    // The brackets keep the colons of the address apart from the one before the port. The client
    // gets "::1" without them and the port as a separate value.
    h.setFields(QStringLiteral("[::1]:%1").arg(server.port()), QStringLiteral("bob"));
    TmyDialog::setNextResult(true, QStringLiteral("secret"));
    h.session->mConnectClick();
    QVERIFY(waitConnected(h));
    QCOMPARE(h.ftp.hostName(), QStringLiteral("::1"));
    QCOMPARE(h.ftp.port(), QString::number(server.port()));
    QVERIFY(server.receivedCommands().contains("PASS secret"));
}

void TestSession::unreadableHostFieldRefused()
{
    SessionHarness h(m_server->port());
    // The part after the colon is not a number, so the field cannot be read as host and port.
    h.setFields(QStringLiteral("127.0.0.1:ftp"), QStringLiteral("bob"));
    MessageBox::setNextAnswer(QMessageBox::Ok);
    h.session->mConnectClick();
    QVERIFY(MessageBox::lastText().startsWith(QStringLiteral("\"127.0.0.1:ftp\" is not a host")));
    // The refusal comes before the password prompt and before anything is sent.
    QCOMPARE(TmyDialog::pendingResults(), 0);
    QVERIFY(!h.state.isBusy());
    QVERIFY(m_server->receivedCommands().isEmpty());
}

void TestSession::profileListOnlyAppliesToItsHost()
{
    SessionHarness h(m_server->port());
    h.sites.sites = {
        {m_server->host(), QStringLiteral("bob"), QStringLiteral("secret"), QString(), QString()}};
    // The profile's flag has to reach the client although the connect starts from the toolbar,
    // because host and user match the profile.
    h.sites.sites[0].listOnly = true;
    h.sites.current = 0;
    h.setFields(m_server->host(), QStringLiteral("bob"));
    // The toolbar asks even though the profile stores a password; the result would otherwise be
    // left over in cleanup().
    TmyDialog::setNextResult(true, QStringLiteral("secret"));
    h.session->mConnectClick();
    QVERIFY(waitConnected(h));
    QVERIFY(h.ftp.listOnly());

    // The toolbar's own host (no profile for it) takes the default.
    h.session->mDisconnectClick();
    QTRY_VERIFY_WITH_TIMEOUT(!h.state.connected(), 5000);
    // Reaches the same server, but as text it matches no profile's host.
    h.setFields(QStringLiteral("localhost"), QStringLiteral("bob"));
    // A prompt appears only when the disconnect has left no password. Queuing a result without
    // need would leave it pending and fail cleanup().
    if (h.session->password().isEmpty())
        TmyDialog::setNextResult(true, QStringLiteral("secret"));
    h.session->mConnectClick();
    QVERIFY(waitConnected(h));
    QVERIFY(!h.ftp.listOnly());
}

// The session works with widgets, so the tests run under a full QApplication.
HB_TEST_MAIN(TestSession, QApplication)
#include "tst_session.moc"
