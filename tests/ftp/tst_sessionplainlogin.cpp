// "Explicit TLS if the server offers it" against servers that offer none:
// the question comes before anything of the login goes out, its answer is
// kept per host:port when asked to, and plain-FTP profiles are not asked.
#include "sessionharness.h"

#include "ftp/certificatedialog.h"
#include "ftp/plainlogindialog.h"
#include "ftpserverfixture.h"
#include "testenvironment.h"
#include "vsftpdfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QtTest>

namespace {
// True at the first received line that begins with USER or PASS. A USER alone already counts,
// because the user name must not go out before the question is answered either.
bool loginSent(const QList<QByteArray> &commands)
{
    for (const QByteArray &line : commands) {
        if (line.startsWith("USER") || line.startsWith("PASS"))
            return true;
    }
    return false;
}

// Polls every 20 ms until the session's busy state and the FTP client are both idle. QTest::qWait
// keeps the event loop running meanwhile, so queued signals and timers are still delivered. The
// condition is evaluated again at the end, so work that finishes during the last wait still counts
// as success.
bool waitIdle(SessionHarness &h, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired() && (h.state.busyState() != BusyState::NotBusy || h.ftp.isBusy()))
        QTest::qWait(20);
    return h.state.busyState() == BusyState::NotBusy && !h.ftp.isBusy();
}

// Looks the permission up through a settings object of its own, so the answer doesn't depend on
// what the session under test holds in memory.
bool allowedInSettings(const QString &host, quint16 port)
{
    const auto settings = OpenSettingsFile();
    return SettingsStore::PlainLoginAllowed(*settings, host, port);
}
} // namespace

// Every test builds its own server and harness on the stack. What they share are the settings file
// and the dialogs' static counters and preset answers, which is why init and cleanup deal with
// those.
class TestSessionPlainLogin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A "Yes, always" stored by an earlier row would silence the question if a later server came
    // up on the same port.
    void init() { QFile::remove(SettingsFilePath()); }
    void cleanup()
    {
        // A preset answer still pending means that an expected question never came up. It would
        // also answer the first question of the next test.
        QCOMPARE(TPlainLoginDialog::pendingAnswers(), 0);
        QVERIFY(!QApplication::overrideCursor());
    }
    void answers_data();
    void answers();
    void plainProfileIsNotAsked();
    void tlsServerIsNotAsked();
    void vsftpdWithoutTlsAsksFirst();
    void dialogDefaultsToNo();
};

// "connected" is the result of the first connect and also tells whether USER or PASS may have
// reached the server. "askedNextTime" tells whether a second connect to the same host and port
// shows the question again.
void TestSessionPlainLogin::answers_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("askedNextTime");
    QTest::newRow("No: nothing of the login is sent")
        << int(TPlainLoginDialog::Refuse) << false << true;
    QTest::newRow("Yes: sent, asked again next time")
        << int(TPlainLoginDialog::SendOnce) << true << true;
    QTest::newRow("Yes, always: sent, never asked again for host:port")
        << int(TPlainLoginDialog::SendAlways) << true << false;
}

void TestSessionPlainLogin::answers()
{
    QFETCH(int, answer);
    QFETCH(bool, connected);
    QFETCH(bool, askedNextTime);
    FtpServerFixture server; // plain FTP only: AUTH is not understood
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SessionHarness h(server.port(), false);
    h.setFields(server.host(), QStringLiteral("bob"));
    h.session->setPassword(QStringLiteral("secret"));
    // The counter is static and runs on across rows and tests, so only the difference from this
    // starting value means anything.
    const int shown = TPlainLoginDialog::shownCount();
    // Set before the click, because the question comes up while the connect is under way.
    TPlainLoginDialog::setNextAnswer(TPlainLoginDialog::Answer(answer));
    h.session->mConnectClick();
    QVERIFY(waitIdle(h));
    QCOMPARE(TPlainLoginDialog::shownCount(), shown + 1);
    QCOMPARE(TPlainLoginDialog::lastText(),
             QStringLiteral("127.0.0.1 offers no encryption. Send the password in the clear?"));
    QCOMPARE(h.state.connected(), connected);
    // One column serves both checks: after a refusal the session is not connected and the server
    // has seen neither USER nor PASS.
    QCOMPARE(loginSent(server.receivedCommands()), connected);
    QCOMPARE(allowedInSettings(server.host(), server.port()),
             answer == TPlainLoginDialog::SendAlways);
    // The permission belongs to host and port together, so the neighbouring port on the same host
    // must stay without one.
    QVERIFY(!allowedInSettings(server.host(), quint16(server.port() + 1)));
    QVERIFY(!h.panel->isVisible());
    QVERIFY(!h.logText().contains(QLatin1String("requires TLS")));
    if (!connected) {
        QVERIFY2(
            h.logText().contains(QLatin1String(
                "Not connected: 127.0.0.1 offers no encryption, and the password was not sent.")),
            qPrintable(h.logText()));
        QVERIFY(!h.session->mDisconnect->isEnabled());
    } else {
        QVERIFY(server.receivedCommands().contains("PASS secret"));
        QCOMPARE(h.status->sessionSecurity(), SessionSecurity::Unencrypted);
        // Ends the first session so that the second connect starts from a closed one. After a
        // refusal there is nothing to end.
        h.session->mDisconnectClick();
        QTRY_VERIFY_WITH_TIMEOUT(!h.state.connected(), 5000);
    }

    // The next connect to the same server.
    server.clearReceivedCommands();
    h.setFields(server.host(), QStringLiteral("bob"));
    h.session->setPassword(QStringLiteral("secret"));
    // Preset only where a question is due. In the "always" row the answer would stay pending and
    // fail cleanup.
    if (askedNextTime)
        TPlainLoginDialog::setNextAnswer(TPlainLoginDialog::Refuse);
    h.session->mConnectClick();
    QVERIFY(waitIdle(h));
    // If the counter stood at 4 at the start, the first connect makes it 5. The second makes it 6
    // when the question comes again and leaves it at 5 when the permission was stored.
    QCOMPARE(TPlainLoginDialog::shownCount(), shown + (askedNextTime ? 2 : 1));
    // The second question is answered with a refusal, so the session is connected exactly when no
    // question came.
    QCOMPARE(h.state.connected(), !askedNextTime);
    // An allowed server still gets asked for TLS first.
    QVERIFY(server.receivedCommands().contains("AUTH TLS"));
    h.ftp.AbortSession();
}

// The profile itself chooses FtpEncryption::None, so there is no TLS attempt that could fail and
// nothing to ask. No answer is preset here; the unchanged counter proves that the dialog stayed
// away.
void TestSessionPlainLogin::plainProfileIsNotAsked()
{
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SessionHarness h(server.port(), false);
    TestSites::Site site;
    site.host = server.host();
    site.user = QStringLiteral("bob");
    site.password = QStringLiteral("secret");
    site.encryption = FtpEncryption::None;
    h.sites.sites = {site};
    h.sites.current = 0;
    const int shown = TPlainLoginDialog::shownCount();
    h.session->ConnectFromSite();
    QVERIFY(waitIdle(h));
    QVERIFY(h.state.connected());
    QCOMPARE(TPlainLoginDialog::shownCount(), shown);
    QVERIFY(!server.receivedCommands().contains("AUTH TLS"));
    h.ftp.AbortSession();
}

// The reverse case: once AUTH succeeds the password travels encrypted, and only the certificate
// needs a decision.
void TestSessionPlainLogin::tlsServerIsNotAsked()
{
    FtpServerFixture server;
    server.setTls(true);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SessionHarness h(server.port(), false);
    h.setFields(server.host(), QStringLiteral("bob"));
    h.session->setPassword(QStringLiteral("secret"));
    // With this answer used up by the end (pendingAnswers is 0), the certificate question really
    // came, so the connect got as far as the TLS handshake.
    TCertificateDialog::setNextAnswer(TCertificateDialog::TrustOnce);
    const int shown = TPlainLoginDialog::shownCount();
    h.session->mConnectClick();
    QVERIFY(waitIdle(h));
    QVERIFY2(h.state.connected(), qPrintable(h.logText()));
    QVERIFY(h.ftp.isEncrypted());
    QCOMPARE(TPlainLoginDialog::shownCount(), shown);
    QCOMPARE(TCertificateDialog::pendingAnswers(), 0);
    h.ftp.AbortSession();
}

// vsftpd without TLS answers AUTH with 530: the question comes, and vsftpd
// logs no login at all after a No.
void TestSessionPlainLogin::vsftpdWithoutTlsAsksFirst()
{
    QString why;
    // Skips instead of failing on machines where the fixture can't run vsftpd, and gives the
    // reason.
    if (!VsftpdFixture::available(&why))
        QSKIP(qPrintable(why));
    VsftpdFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SessionHarness h(server.port(), false);
    h.setFields(server.host(), server.user());
    h.session->setPassword(server.password());
    TPlainLoginDialog::setNextAnswer(TPlainLoginDialog::Refuse);
    h.session->mConnectClick();
    QVERIFY(waitIdle(h));
    QVERIFY(!h.state.connected());
    // The log is the server's own view, so it shows what arrived and not merely what the session
    // reports.
    QVERIFY(!server.serverLog().contains("\"USER "));
    QVERIFY(!server.serverLog().contains("LOGIN"));

    // The retry uses the same session without filling in host, user or password again, so a
    // refusal must leave them usable.
    TPlainLoginDialog::setNextAnswer(TPlainLoginDialog::SendOnce);
    h.session->mConnectClick();
    QVERIFY(waitIdle(h));
    QVERIFY2(h.state.connected(), qPrintable(h.logText()));
    // The log covers both attempts. One successful login means that the refused attempt added
    // none.
    QCOMPARE(server.serverLog().count("OK LOGIN"), 1);
    h.ftp.AbortSession();
}

void TestSessionPlainLogin::dialogDefaultsToNo()
{
    TPlainLoginDialog dialog(QStringLiteral("example.org"));
    QCOMPARE(dialog.text(),
             QStringLiteral("example.org offers no encryption. Send the password in the clear?"));
    // The default button is the one Enter presses, so a hasty Enter must land on No.
    QCOMPARE(dialog.defaultButton(), dialog.button(QMessageBox::No));
    QCOMPARE(dialog.checkAlways->text(), QStringLiteral("Always allow for this server"));
    QVERIFY(!dialog.checkAlways->isChecked());
    // The accessible name is what a screen reader announces, and the object name lets code find
    // the widget.
    for (QWidget *w : std::initializer_list<QWidget *>{
             dialog.button(QMessageBox::Yes), dialog.button(QMessageBox::No), dialog.checkAlways})
        QVERIFY(!w->objectName().isEmpty() && !w->accessibleName().isEmpty());

    // Real clicks answer it.
    QTimer::singleShot(0, dialog.button(QMessageBox::No), &QAbstractButton::click);
    // The zero timer can't fire before an event loop runs, which happens inside ask(). The click
    // therefore reaches the dialog while it is waiting for an answer.
    QCOMPARE(dialog.ask(), TPlainLoginDialog::Refuse);
    QTimer::singleShot(0, dialog.button(QMessageBox::Yes), &QAbstractButton::click);
    QCOMPARE(dialog.ask(), TPlainLoginDialog::SendOnce);
    // The box is ticked before Yes is clicked, because the click ends the dialog and the answer
    // depends on both.
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.checkAlways->setChecked(true);
        dialog.button(QMessageBox::Yes)->click();
    });
    QCOMPARE(dialog.ask(), TPlainLoginDialog::SendAlways);
    // Enter alone refuses.
    dialog.checkAlways->setChecked(false);
    // The same dialog object is used again and keeps its tick, so the box was cleared first. The
    // key goes to the dialog and not to a button, which tests the default button.
    QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Return); });
    QCOMPARE(dialog.ask(), TPlainLoginDialog::Refuse);
}

// The tests create widgets and dialogs, so they need a QApplication and not just a
// QCoreApplication.
HB_TEST_MAIN(TestSessionPlainLogin, QApplication)
#include "tst_sessionplainlogin.moc"
