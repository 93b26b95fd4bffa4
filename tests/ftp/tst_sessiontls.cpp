/*
 * Connects a session to FTP servers with explicit, implicit or no TLS and checks what the user is
 * asked, told and shown. The answer to the certificate question is queued in the dialog class
 * before the connect starts, because the question comes up while connecting. That queue, the
 * dialog's counter and the stored fingerprints live outside the session objects, so they carry
 * over from one session to the next. After a connect the tests compare the client, the lock
 * displays, the log and what the server received. Two tests drive the certificate dialog alone,
 * without a server.
 */
#include "sessionharness.h"

#include "ftp/certificatedialog.h"
#include "ftp/certificatetrust.h"
#include "ftpserverfixture.h"
#include "testenvironment.h"
#include "vsftpdfixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSslCertificate>
#include <QtTest>

namespace {
const QColor kRed(255, 0, 0);
} // namespace

// The session over FTPS against real servers: the profile's encryption, the
// certificate question and trust, the lock, and what a fallback says.
class TestSessionTls : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test function, including one that failed or was skipped.
    void cleanup();
    void selfSignedAskedOnceThenTrusted();
    void changedCertificateRefused();
    void cancelledCertificateSendsNoLogin();
    void quickConnectFallbackIsLogged();
    void requiredTlsRefusedIsClear();
    void implicitSiteConnects();
    void dialogShowsCertificate();
    void changedCertificateDialog();
    void requiredEncryptionWinsOverDefault();

private:
    static bool waitConnected(SessionHarness &h, int ms = 15000);
    static bool waitIdle(SessionHarness &h, int ms = 15000);
    static void useSite(SessionHarness &h, const VsftpdFixture &server, FtpEncryption encryption);
    static bool redLineContaining(SessionHarness &h, const QString &part);
    static bool requireVsftpd();
};

// Reports by return value because QSKIP leaves just the function it stands in, so the skip has to
// be in the test itself. It is not done once for the class, since some tests need no vsftpd.
bool TestSessionTls::requireVsftpd()
{
    QString why;
    if (VsftpdFixture::available(&why))
        return true;
    qWarning("%s", qPrintable(why));
    return false;
}

bool TestSessionTls::waitConnected(SessionHarness &h, int ms)
{
    QDeadlineTimer deadline(ms);
    // qWait() keeps the event loop running, without which the connect could not proceed.
    while (!deadline.hasExpired() &&
           !(h.state.connected() && h.state.busyState() == BusyState::NotBusy))
        QTest::qWait(20);
    // Tested once more after the loop, so a connect that completes right at the deadline still
    // counts. A bool lets the caller print the log on failure.
    return h.state.connected() && h.state.busyState() == BusyState::NotBusy;
}

// For connects that may fail: it waits for the attempt to end and does not say how it ended, so
// callers check connected() themselves. It returns at once if nothing is busy, so call it after
// the connect has started.
bool TestSessionTls::waitIdle(SessionHarness &h, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired() && (h.state.busyState() != BusyState::NotBusy || h.ftp.isBusy()))
        QTest::qWait(20);
    return h.state.busyState() == BusyState::NotBusy;
}

void TestSessionTls::useSite(SessionHarness &h, const VsftpdFixture &server,
                             FtpEncryption encryption)
{
    TestSites::Site site;
    site.host = server.host();
    site.user = server.user();
    site.password = server.password();
    site.encryption = encryption;
    // Replaces whatever profiles the harness had. The profile gets no port here; the tests hand
    // the server's port to the harness instead.
    h.sites.sites = {site};
    h.sites.current = 0;
    h.session->ConnectFromSite();
}

// Judges the first line that contains the part, by the colour of its first fragment. A later
// matching line is not looked at, so pass text that is specific enough. The part must not be
// empty, since an empty line has no fragment to read.
bool TestSessionTls::redLineContaining(SessionHarness &h, const QString &part)
{
    for (QTextBlock block = h.log->document()->begin(); block.isValid(); block = block.next()) {
        if (block.text().contains(part))
            return block.begin().fragment().charFormat().foreground().color() == kRed;
    }
    return false;
}

void TestSessionTls::cleanup()
{
    // A leftover answer means that an expected question was never asked, and it would answer a
    // question in the next test.
    QCOMPARE(TCertificateDialog::pendingAnswers(), 0);
    QVERIFY(!QApplication::overrideCursor());
}

void TestSessionTls::selfSignedAskedOnceThenTrusted()
{
    if (!requireVsftpd())
        QSKIP("vsftpd cannot run here");
    VsftpdFixture server;
    server.setTls(VsftpdFixture::Tls::Explicit);
    // The server then insists on TLS as well, so the session cannot succeed in plain text.
    server.setForceTls(true);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // Trust is stored by host and port and can outlast a server. An old entry for this pair would
    // change which question is asked.
    CertificateTrustStore().forget(server.host(), server.port());

    SessionHarness h(server.port());
    // The counter runs on across tests, so it is compared with its value from before the connect
    // and not with a fixed number.
    const int asked = TCertificateDialog::shownCount();
    TCertificateDialog::setNextAnswer(TCertificateDialog::TrustAlways);
    useSite(h, server, FtpEncryption::ExplicitRequired);
    QVERIFY2(waitConnected(h), qPrintable(h.logText()));
    QCOMPARE(TCertificateDialog::shownCount(), asked + 1);
    QVERIFY(TCertificateDialog::lastText().contains(
        CertificateTrustStore::fingerprintText(server.certificateSha256())));
    // A newly made store object finds the fingerprint, so it was really saved and is not just
    // remembered by the session.
    QCOMPARE(CertificateTrustStore().trusted(server.host(), server.port()),
             server.certificateSha256());
    QVERIFY(h.ftp.isEncrypted());
    QVERIFY(h.panel->isEncrypted());
    QVERIFY(!h.panel->TlsLock->isHidden());
    QVERIFY(!h.panel->TlsLock->accessibleName().isEmpty());
    QVERIFY(h.logHasLine(QStringLiteral("AUTH TLS")));
    // PBSZ has to come before PROT. PROT P then encrypts the data connections too, where AUTH TLS
    // alone covers the control connection.
    QVERIFY(h.logHasLine(QStringLiteral("PBSZ 0")));
    QVERIFY(h.logHasLine(QStringLiteral("PROT P")));

    // The next session of the same host:port asks nothing.
    h.session->mDisconnect->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!h.state.connected(), 10000);
    QVERIFY(!h.panel->isEncrypted());
    QCOMPARE(h.status->sessionSecurity(), SessionSecurity::None);
    // No answer is queued this time. If the question came up again, the count would be asked + 2.
    useSite(h, server, FtpEncryption::ExplicitRequired);
    QVERIFY2(waitConnected(h), qPrintable(h.logText()));
    QCOMPARE(TCertificateDialog::shownCount(), asked + 1);
    QVERIFY(h.logText().contains(QStringLiteral("trusted earlier")));
    QVERIFY(h.ftp.isEncrypted());
}

void TestSessionTls::changedCertificateRefused()
{
    if (!requireVsftpd())
        QSKIP("vsftpd cannot run here");
    VsftpdFixture server;
    server.setTls(VsftpdFixture::Tls::Explicit);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // Kept now, because after the renewal the server reports the new certificate's fingerprint.
    const QByteArray first = server.certificateSha256();
    {
        // This first session stores trust in the old certificate. The inner scope destroys it
        // before the server is stopped.
        SessionHarness h(server.port());
        TCertificateDialog::setNextAnswer(TCertificateDialog::TrustAlways);
        useSite(h, server, FtpEncryption::ExplicitRequired);
        QVERIFY2(waitConnected(h), qPrintable(h.logText()));
        h.ftp.AbortSession();
    }
    // Same host and port, another certificate.
    server.stop();
    // Renewed while the server is stopped, so that the next start loads the new certificate.
    QVERIFY(server.renewCertificate());
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QVERIFY(server.certificateSha256() != first);
    // The first session logged in and left its USER line in this log. Taking the size here lets
    // the check below look at the second session alone.
    const QByteArray logBefore = server.serverLog();

    SessionHarness h(server.port());
    const int asked = TCertificateDialog::shownCount();
    TCertificateDialog::setNextAnswer(TCertificateDialog::Cancel);
    useSite(h, server, FtpEncryption::ExplicitRequired);
    // The connect is meant to fail, so wait for it to end instead of waiting for a connection.
    QVERIFY(waitIdle(h));
    QVERIFY(!h.state.connected());
    // Asked again, never accepted silently; the log says so in red.
    QCOMPARE(TCertificateDialog::shownCount(), asked + 1);
    QVERIFY(TCertificateDialog::lastText().contains(QStringLiteral("CHANGED")));
    // The question also shows the old fingerprint, so the user can compare the two.
    QVERIFY(TCertificateDialog::lastText().contains(CertificateTrustStore::fingerprintText(first)));
    QVERIFY2(redLineContaining(h, QStringLiteral("HAS CHANGED")), qPrintable(h.logText()));
    QVERIFY2(redLineContaining(h, QStringLiteral("Certificate refused")), qPrintable(h.logText()));
    // "refused" only after the answer: the warning before the question does not say it.
    const QString text = h.logText();
    const qsizetype warned = text.indexOf(QStringLiteral("HAS CHANGED"));
    const qsizetype refused = text.indexOf(QStringLiteral("was refused"));
    // indexOf() gives -1 for missing text. With warned at 0 or more, refused > warned also proves
    // that the second text was found.
    QVERIFY(warned >= 0 && refused > warned);
    // As "refused" may not occur before "was refused", the "Certificate refused" line found above
    // must come after it as well.
    QVERIFY(!text.mid(0, refused).contains(QStringLiteral("refused")));
    // Cancelling has to stop the session before the user name is sent. The opening quote is part
    // of the search, to match a logged command.
    QVERIFY(!server.serverLog().mid(logBefore.size()).contains("\"USER "));
    // Cancel leaves the stored fingerprint as it was, so a later connect still notices the change.
    QCOMPARE(CertificateTrustStore().trusted(server.host(), server.port()), first);

    // Trusting the new one replaces the old fingerprint.
    TCertificateDialog::setNextAnswer(TCertificateDialog::TrustAlways);
    // Uses the same harness, which also shows that a refused connect leaves the session able to
    // connect again.
    useSite(h, server, FtpEncryption::ExplicitRequired);
    QVERIFY2(waitConnected(h), qPrintable(h.logText()));
    QCOMPARE(CertificateTrustStore().trusted(server.host(), server.port()),
             server.certificateSha256());
}

void TestSessionTls::cancelledCertificateSendsNoLogin()
{
    // This fixture records the commands it receives, so the test can inspect them directly and
    // does not need vsftpd.
    FtpServerFixture server;
    server.setTls(true);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SessionHarness h(server.port());
    TCertificateDialog::setNextAnswer(TCertificateDialog::Cancel);
    // A quick connect without a profile: the certificate question must come up here just as it
    // does for a profile.
    h.setFields(server.host(), QStringLiteral("bob"));
    h.session->setPassword(QStringLiteral("secret"));
    h.session->mConnectClick();
    QVERIFY(waitIdle(h));
    QVERIFY(!h.state.connected());
    QVERIFY(!h.panel->isVisible());
    // Checks both commands, so neither the name nor the password may have reached the server after
    // the cancel.
    for (const QByteArray &line : server.receivedCommands())
        QVERIFY2(!line.startsWith("USER") && !line.startsWith("PASS"), line.constData());
    // Cancelling must not leave an entry that would let the next connect through without a
    // question.
    QVERIFY(CertificateTrustStore().trusted(server.host(), server.port()).isEmpty());
}

void TestSessionTls::quickConnectFallbackIsLogged()
{
    FtpServerFixture server; // plain FTP only
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SessionHarness h(server.port());
    h.setFields(server.host(), QStringLiteral("bob"));
    h.session->setPassword(QStringLiteral("secret"));
    h.session->mConnectClick();
    QVERIFY2(waitConnected(h), qPrintable(h.logText()));
    // The toolbar's connect tries TLS first.
    QVERIFY(server.receivedCommands().indexOf("AUTH TLS") >= 0);
    // The check above is needed for this one: a missing AUTH TLS would give -1, and -1 is less
    // than the position of USER. A missing USER gives -1 too and fails here.
    QVERIFY(server.receivedCommands().indexOf("AUTH TLS") <
            server.receivedCommands().indexOf("USER bob"));
    QVERIFY(!h.ftp.isEncrypted());
    QVERIFY(!h.panel->isEncrypted());
    // The connect succeeds without encryption, so the user has to be told. The log says it in red
    // and the status bar repeats it.
    QVERIFY2(redLineContaining(h, QStringLiteral("the password went unencrypted")),
             qPrintable(h.logText()));
    QVERIFY(h.status->panelText(2).contains(QStringLiteral("the password went unencrypted")));
    // The status bar keeps an open lock for as long as the session lasts.
    QCOMPARE(h.status->sessionSecurity(), SessionSecurity::Unencrypted);
}

void TestSessionTls::requiredTlsRefusedIsClear()
{
    if (!requireVsftpd())
        QSKIP("vsftpd cannot run here");
    VsftpdFixture server; // refuses AUTH
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SessionHarness h(server.port());
    // The server speaks plain FTP just as in the quick connect test, but a profile that requires
    // TLS must fail instead of falling back.
    useSite(h, server, FtpEncryption::ExplicitRequired);
    QVERIFY(waitIdle(h));
    QVERIFY(!h.state.connected());
    QVERIFY2(redLineContaining(h, QStringLiteral("refused AUTH TLS")), qPrintable(h.logText()));
    // The refusal has to end the attempt before the login, or the user name would have gone out in
    // plain text.
    QVERIFY(!server.serverLog().contains("\"USER "));
}

void TestSessionTls::implicitSiteConnects()
{
    if (!requireVsftpd())
        QSKIP("vsftpd cannot run here");
    VsftpdFixture server;
    server.setTls(VsftpdFixture::Tls::Implicit);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SessionHarness h(server.port());
    // With implicit TLS the handshake comes before any FTP command, so the question is asked
    // before the server's greeting can be read.
    TCertificateDialog::setNextAnswer(TCertificateDialog::TrustOnce);
    useSite(h, server, FtpEncryption::Implicit);
    QVERIFY2(waitConnected(h), qPrintable(h.logText()));
    QVERIFY(h.ftp.isEncrypted());
    QVERIFY(h.panel->isEncrypted());
    QCOMPARE(h.status->sessionSecurity(), SessionSecurity::Encrypted);
    // No AUTH command went out (FEAT may still list "AUTH TLS" as a feature).
    QVERIFY(!server.serverLog().contains("\"AUTH TLS\""));
    // Trusted once only: nothing stored.
    QVERIFY(CertificateTrustStore().trusted(server.host(), server.port()).isEmpty());
}

void TestSessionTls::dialogShowsCertificate()
{
    QTemporaryDir dir;
    TestCertificate made;
    QVERIFY(made.make(dir.path()));
    const QSslCertificate certificate = QSslCertificate::fromPath(made.certificatePath()).first();
    // The self-signed error is passed in by hand, because no handshake takes place here that could
    // report it.
    TCertificateDialog dialog(QStringLiteral("127.0.0.1:2121"), certificate,
                              {QSslError(QSslError::SelfSignedCertificate, certificate)});
    QVERIFY(dialog.labelSubject->text().contains(QStringLiteral("127.0.0.1")));
    QVERIFY(dialog.labelIssuer->text().contains(QStringLiteral("127.0.0.1")));
    QVERIFY(!dialog.labelValidity->text().isEmpty());
    // Compared with the fingerprint the test certificate reports itself, so the dialog must show
    // the hash of the certificate it was given.
    QCOMPARE(dialog.labelFingerprint->text(),
             CertificateTrustStore::fingerprintText(made.sha256()));
    QVERIFY(dialog.memoErrors->toPlainText().contains(QStringLiteral("self-signed"),
                                                      Qt::CaseInsensitive));
    for (QWidget *w : std::initializer_list<QWidget *>{dialog.btnTrustOnce, dialog.btnTrustAlways,
                                                       dialog.btnCancel, dialog.labelFingerprint})
        QVERIFY(!w->objectName().isEmpty() && !w->accessibleName().isEmpty());
    // The ampersand marks the keyboard shortcut in a button's text and is not displayed, so it is
    // removed before comparing.
    QCOMPARE(dialog.btnTrustOnce->text().remove(QLatin1Char('&')), QStringLiteral("Trust once"));
    QCOMPARE(dialog.btnTrustAlways->text().remove(QLatin1Char('&')),
             QStringLiteral("Always trust this certificate"));

    // Clicking answers.
    QTimer::singleShot(0, dialog.btnTrustAlways, &QPushButton::click);
    QCOMPARE(dialog.ask(), TCertificateDialog::TrustAlways);
    QTimer::singleShot(0, dialog.btnCancel, &QPushButton::click);
    QCOMPARE(dialog.ask(), TCertificateDialog::Cancel);
}

// A changed certificate: the title says so, a warning icon, Cancel the default
// and the only answer to Enter; trusting it for good is a button of its own
// that names the new fingerprint.
void TestSessionTls::changedCertificateDialog()
{
    QTemporaryDir dir;
    TestCertificate made;
    QVERIFY(made.make(dir.path()));
    const QSslCertificate certificate = QSslCertificate::fromPath(made.certificatePath()).first();
    // As long as a SHA-256 fingerprint but different from the certificate's own. Passing it is
    // what makes the dialog treat the certificate as changed.
    const QByteArray previous(32, '\x5a');
    TCertificateDialog dialog(QStringLiteral("127.0.0.1:2121"), certificate,
                              {QSslError(QSslError::SelfSignedCertificate, certificate)}, previous);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("The certificate of 127.0.0.1:2121 has changed"));
    QVERIFY(!dialog.labelIcon->pixmap().isNull());
    QVERIFY(dialog.labelWarning->text().contains(CertificateTrustStore::fingerprintText(previous)));
    QVERIFY(dialog.btnCancel->isDefault());
    // Both properties have to be off: in a dialog, a focused button with autoDefault set takes
    // Enter even when it is not the default.
    QVERIFY(!dialog.btnTrustAlways->isDefault() && !dialog.btnTrustAlways->autoDefault());
    QVERIFY(!dialog.btnTrustOnce->isDefault() && !dialog.btnTrustOnce->autoDefault());
    const QString fingerprint = CertificateTrustStore::fingerprintText(made.sha256());
    QCOMPARE(dialog.btnTrustAlways->text(),
             QStringLiteral("Always trust the new certificate ") + fingerprint);
    QCOMPARE(dialog.btnTrustAlways->accessibleName(), dialog.btnTrustAlways->text());
    // Without an ampersand the button has no Alt shortcut, so a key press meant for something else
    // cannot trigger it that way.
    QVERIFY(!dialog.btnTrustAlways->text().contains(QLatin1Char('&')));

    // The key goes to the dialog itself and not to a button, so the default button decides the
    // answer.
    QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Return); });
    QCOMPARE(dialog.ask(), TCertificateDialog::Cancel);
    QTimer::singleShot(0, dialog.btnTrustAlways, &QPushButton::click);
    QCOMPARE(dialog.ask(), TCertificateDialog::TrustAlways);

    // A certificate never trusted before keeps the plain title.
    TCertificateDialog first(QStringLiteral("127.0.0.1:2121"), certificate, {});
    // No previous fingerprint was passed, which is what selects this title. Cancel stays the
    // default in this case as well.
    QCOMPARE(first.windowTitle(), QStringLiteral("Server certificate"));
    QVERIFY(!first.labelIcon->pixmap().isNull());
    QVERIFY(first.btnCancel->isDefault());
}

void TestSessionTls::requiredEncryptionWinsOverDefault()
{
    // An ftps:// address: the quick connect (no profile) uses implicit TLS.
    if (!requireVsftpd())
        QSKIP("vsftpd cannot run here");
    VsftpdFixture server;
    server.setTls(VsftpdFixture::Tls::Implicit);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SessionHarness h(server.port());
    // Bound to the host name before connecting. Without it, this connect would use the default
    // encryption, as the second half of the test shows.
    h.session->requireEncryption(server.host(), FtpEncryption::Implicit);
    // Trusting once stores nothing, so this test leaves no entry behind for its host and port.
    TCertificateDialog::setNextAnswer(TCertificateDialog::TrustOnce);
    h.setFields(server.host(), server.user());
    h.session->setPassword(server.password());
    h.session->mConnectClick();
    QVERIFY2(waitConnected(h), qPrintable(h.logText()));
    QVERIFY(h.ftp.isEncrypted());
    QCOMPARE(h.ftp.encryption(), FtpEncryption::Implicit);
    // Another host is no longer bound to it.
    h.session->mDisconnect->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!h.state.connected(), 10000);
    // A different name for the same machine: the requirement goes by the name that was entered,
    // not by where it leads.
    h.setFields(QStringLiteral("localhost"), server.user());
    h.session->setPassword(server.password());
    h.session->mConnectClick();
    // Whether this connect succeeds is not checked. What counts is the encryption the client was
    // told to use.
    QVERIFY(waitIdle(h));
    QCOMPARE(h.ftp.encryption(), DefaultFtpEncryption);
    // Ends whatever the last attempt left open before the harness and the server are destroyed.
    h.ftp.AbortSession();
}

// A full QApplication is needed because the tests create widgets, such as the dialog and its
// buttons.
HB_TEST_MAIN(TestSessionTls, QApplication)
#include "tst_sessiontls.moc"
