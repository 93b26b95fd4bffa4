// SftpWindowPrompts answering the questions of a real sshd's connect: the
// host key (the dialog itself, and its seam), a password, and a
// keyboard-interactive round through sshd's PAM.
#include "sftp/credentialdialogs.h"
#include "sftp/hostkeydialog.h"
#include "sftp/sftpwindowprompts.h"
#include "sftpcontractsession.h"
#include "testenvironment.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Runs act on the next modal dialog once it is shown.
void whenShown(const std::function<void(QWidget *)> &act)
{
    // Polling is needed because the dialog opens inside session.open(), which does not return
    // until it is answered. So whenShown() has to be called before open(), and the timer then
    // fires in the event loop the dialog runs.
    auto *timer = new QTimer;
    timer->setInterval(10);
    // The lambda holds copies of timer and act, because whenShown() has returned by the time it
    // fires.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget *dialog = QApplication::activeModalWidget();
        // Nothing to act on yet: the next tick, 10 ms later, looks again.
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before act runs, since act may let events through and a further tick would act a
        // second time. The timer is inside its own signal here, so it is released with
        // deleteLater() and not deleted at once.
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

// A file that can't be opened reads as empty, so a contains() check on it fails the test.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSftpWindowPrompts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void trustOnceWritesNothing();
    void alwaysTrustIsKept();
    void cancelRefuses();
    void password_data();
    void password();
    void keyboardInteractive();

private:
    // Handed to the sessions as their known hosts file. It lies in m_dir, so the user's own file
    // is not involved.
    QString known() const { return m_dir.filePath(QStringLiteral("own_known_hosts")); }

    // Started once and shared by the cases, except keyboardInteractive(), which has to change a
    // setting before its server starts.
    SshdFixture m_server;
    QTemporaryDir m_dir;
    // Stays empty. As sshDir it offers no key files, so the login has to come to the password or
    // the interactive question.
    QTemporaryDir m_noKeys;
};

void TestSftpWindowPrompts::initTestCase()
{
    // An ssh agent is found through this variable, and a key it holds could log in before any
    // password is asked.
    qunsetenv("SSH_AUTH_SOCK");
    QString why;
    // A skip in initTestCase() skips the whole class, not just one case.
    if (!SshdFixture::available(&why))
        QSKIP(qPrintable(why));
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

void TestSftpWindowPrompts::init()
{
    // Without this, a key kept by alwaysTrustIsKept() would still be known in the later cases and
    // the host key question would not come.
    QFile::remove(known());
}

// The dialog itself is shown and its button pressed.
void TestSftpWindowPrompts::trustOnceWritesNothing()
{
    const SftpConnectConfig config = SftpTestConfig(m_server, known(), false);
    SftpWindowPrompts prompts(config.host, config.port);
    QString shownFingerprint;
    QString shownHost;
    // The captured references stay valid because the dialog is answered while open() below is
    // still running. A failing QVERIFY in here leaves only the lambda, not the test function.
    whenShown([&](QWidget *dialog) {
        auto *hostKey = qobject_cast<THostKeyDialog *>(dialog);
        QVERIFY(hostKey);
        // Both texts are read before the click, which ends the dialog, and compared once open()
        // has returned.
        shownFingerprint = hostKey->labelFingerprint->text();
        shownHost = hostKey->labelHost->text();
        hostKey->btnTrustOnce->click();
    });
    SftpRemoteSession session;
    const RemoteResult<void> r = session.open(config, &prompts);
    QVERIFY2(r.ok(), qPrintable(r.error().message));
    QCOMPARE(shownFingerprint, m_server.hostKeyFingerprint());
    QCOMPARE(shownHost, QStringLiteral("127.0.0.1:%1").arg(m_server.port()));
    // The listing shows that the session really works after a one-time trust, before the file is
    // checked to be absent.
    QVERIFY(session.list(QByteArray()).ok());
    QVERIFY(!QFile::exists(known()));
}

void TestSftpWindowPrompts::alwaysTrustIsKept()
{
    const SftpConnectConfig config = SftpTestConfig(m_server, known(), false);
    // The count belongs to the class and runs on across cases, so only the difference from here is
    // meaningful.
    const int before = THostKeyDialog::shownCount();
    // The queued answer is taken by the next host key dialog, so no whenShown() is needed in this
    // case.
    THostKeyDialog::setNextAnswer(THostKeyDialog::AlwaysTrust);
    {
        // This block ends the first session and its prompts, so the second connect can rely only
        // on what the file holds.
        SftpWindowPrompts prompts(config.host, config.port);
        SftpRemoteSession session;
        const RemoteResult<void> r = session.open(config, &prompts);
        QVERIFY2(r.ok(), qPrintable(r.error().message));
    }
    QCOMPARE(THostKeyDialog::shownCount(), before + 1);
    QVERIFY(THostKeyDialog::lastText().contains(m_server.hostKeyFingerprint()));
    // A known_hosts line reads host, key type, key. Index 2 is the key itself, so the check does
    // not depend on how the host is written.
    QVERIFY(readAll(known()).contains(m_server.knownHostsLine().split(' ').at(2)));

    // The second connect asks nothing.
    SftpWindowPrompts prompts(config.host, config.port);
    SftpRemoteSession again;
    QVERIFY(again.open(config, &prompts).ok());
    // Still one more than before: the first connect asked, the second did not.
    QCOMPARE(THostKeyDialog::shownCount(), before + 1);
    QCOMPARE(THostKeyDialog::pendingAnswers(), 0);
}

void TestSftpWindowPrompts::cancelRefuses()
{
    const SftpConnectConfig config = SftpTestConfig(m_server, known(), false);
    SftpWindowPrompts prompts(config.host, config.port);
    whenShown([](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    SftpRemoteSession session;
    const RemoteResult<void> r = session.open(config, &prompts);
    QVERIFY(!r.ok());
    // Aborted tells the user's refusal apart from a connection that failed by itself.
    QCOMPARE(r.error().kind, RemoteError::Kind::Aborted);
    QVERIFY(!session.isOpen());
    QVERIFY(!QFile::exists(known()));
}

void TestSftpWindowPrompts::password_data()
{
    // "right" picks the server's own password or a wrong one; "offerSave" says whether the prompts
    // may offer to save it.
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("offerSave");
    QTest::newRow("right, save offered") << true << true;
    QTest::newRow("right, no profile") << true << false;
    QTest::newRow("wrong") << false << true;
}

void TestSftpWindowPrompts::password()
{
    QFETCH(bool, right);
    QFETCH(bool, offerSave);
    SftpConnectConfig config = SftpTestConfig(m_server, known(), true);
    config.sshDir = m_noKeys.path();
    SftpWindowPrompts prompts(config.host, config.port);
    prompts.setOfferSavePassword(offerSave);
    const QString password = right ? m_server.password() : QStringLiteral("not it");
    // The same answer, with true, is queued in all rows, yet passwordToSave() is expected only
    // where saving was offered.
    TSftpPasswordDialog::setNextAnswer(password, true);
    const int before = TSftpPasswordDialog::shownCount();
    SftpRemoteSession session;
    QStringList lines;
    // Connected before open(), so that the lines of the connect itself are collected.
    connect(&session, &RemoteSession::dialogue, this,
            [&](const QString &line) { lines.append(line); });
    const RemoteResult<void> r = session.open(config, &prompts);
    QCOMPARE(r.ok(), right);
    // Holds for the wrong password too: open() fails after one question and does not ask again.
    QCOMPARE(TSftpPasswordDialog::shownCount(), before + 1);
    QCOMPARE(
        TSftpPasswordDialog::lastText(),
        QStringLiteral("Password for %1@127.0.0.1:%2:").arg(m_server.user()).arg(m_server.port()));
    // In the "wrong" row a password to save is present although the login failed, so a caller has
    // to look at the result of open() before storing it.
    QCOMPARE(prompts.passwordToSave().has_value(), offerSave);
    if (offerSave)
        QCOMPARE(*prompts.passwordToSave(), password);
    QVERIFY(!lines.join('\n').contains(password));
}

// sshd asks through PAM: one prompt, "Password: ", not echoed. The dialog
// is typed into and confirmed.
void TestSftpWindowPrompts::keyboardInteractive()
{
    // A server of its own, because the mode is set before start() and m_server is already running.
    SshdFixture server;
    server.setKeyboardInteractive(true);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SftpConnectConfig config = SftpTestConfig(server, known(), true);
    config.sshDir = m_noKeys.path();
    SftpWindowPrompts prompts(config.host, config.port);
    QString prompt;
    bool masked = false;
    whenShown([&](QWidget *dialog) {
        auto *interactive = qobject_cast<TSftpInteractiveDialog *>(dialog);
        QVERIFY(interactive);
        QCOMPARE(interactive->answerEdits.size(), 1);
        prompt = interactive->promptLabels.first()->text();
        // Read before typing and confirming, while the dialog still stands.
        masked = interactive->answerEdits.first()->echoMode() == QLineEdit::Password;
        QTest::keyClicks(interactive->answerEdits.first(), server.password());
        interactive->btnOk->click();
    });
    SftpRemoteSession session;
    QStringList lines;
    connect(&session, &RemoteSession::dialogue, this,
            [&](const QString &line) { lines.append(line); });
    const RemoteResult<void> r = session.open(config, &prompts);
    // The server's log is added to the message because the reason for a refused PAM login may be
    // found only there.
    QVERIFY2(r.ok(), qPrintable(r.error().message + QLatin1Char('\n') +
                                QString::fromLocal8Bit(server.serverLog())));
    QCOMPARE(prompt, QStringLiteral("Password: "));
    QVERIFY(masked);
    QVERIFY(lines.contains(QStringLiteral("! Authenticated with keyboard-interactive.")));
    QVERIFY(!lines.join('\n').contains(server.password()));
    QVERIFY(session.list(QByteArray()).ok());

    // A profile's password answers the server's own "Password:" question:
    // nothing is asked. The seam's answer waits for a question that must
    // not come; the next case, whose password is wrong, takes it.
    config.password = server.password();
    TSftpInteractiveDialog::setNextAnswer(QStringList{server.password()});
    // Taken after the first connect, whose dialog is therefore not counted below.
    const int shown = TSftpInteractiveDialog::shownCount();
    SftpRemoteSession again;
    const RemoteResult<void> r2 = again.open(config, &prompts);
    QVERIFY2(r2.ok(), qPrintable(r2.error().message));
    QCOMPARE(TSftpInteractiveDialog::shownCount(), shown);
    // The answer is still queued, which confirms that no dialog came up to take it.
    QCOMPARE(TSftpInteractiveDialog::pendingAnswers(), 1);
    // A wrong one is not sent twice: the server's next question is asked.
    config.password = QStringLiteral("wrong");
    // The configured "wrong" is refused, the server asks again, and this time the dialog comes up
    // and takes the queued right password. That is why open() succeeds with one more dialog shown.
    SftpRemoteSession third;
    const RemoteResult<void> r3 = third.open(config, &prompts);
    QVERIFY2(r3.ok(), qPrintable(r3.error().message));
    QCOMPARE(TSftpInteractiveDialog::shownCount(), shown + 1);
    QCOMPARE(TSftpInteractiveDialog::pendingAnswers(), 0);
}

HB_TEST_MAIN(TestSftpWindowPrompts, QApplication)
#include "tst_sftpwindowprompts.moc"
