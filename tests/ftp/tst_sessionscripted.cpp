#include "scriptedftpserver.h"
#include "sessionharness.h"
#include "sessionscriptedserver.h"

#include "testenvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QtTest>

namespace {
int countOf(const QList<QByteArray> &commands, const QByteArray &line)
{
    int n = 0;
    for (const QByteArray &c : commands)
        n += c == line ? 1 : 0;
    return n;
}

// Status panels as they stood at one progress event.
struct Sample
{
    qint64 ms;
    QString percent, amount, rate;
};
} // namespace

class TestSessionScripted : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void reconnectAfter421ReturnsToDirectory();
    void reconnectAfter421ToKeepAlive();
    void refusedWith421DoesNotRetry();
    void keepAliveAfterIdleTime();
    void progressPanelsAndNoKeepAliveDuringDownload();
    void abortDuringDownload();
    void serverClosingControlEndsSession();
    void timeoutEndsSession();

private:
    static QJsonArray scriptedLogin()
    {
        return {QJsonObject{{"send", "220 ready\r\n"}},    QJsonObject{{"expect", "USER"}},
                QJsonObject{{"send", "331 password\r\n"}}, QJsonObject{{"expect", "PASS"}},
                QJsonObject{{"send", "230 in\r\n"}},       QJsonObject{{"expect", "PWD"}},
                QJsonObject{{"send", "257 \"/\"\r\n"}}};
    }
    static int linesWith(const QString &log, const QString &text)
    {
        return int(log.split(QLatin1Char('\n')).count(text));
    }

    bool login(SessionHarness &h)
    {
        h.setFields(QStringLiteral("127.0.0.1"), QStringLiteral("bob"));
        h.session->setPassword(QStringLiteral("secret"));
        h.session->mConnectClick();
        QDeadlineTimer deadline(8000);
        while (!deadline.hasExpired() && !(h.state.Connected && h.state.BusyState == NotBusy))
            QTest::qWait(20);
        return h.state.Connected && h.state.BusyState == NotBusy;
    }
};

void TestSessionScripted::reconnectAfter421ReturnsToDirectory()
{
    ScriptedServer server;
    QVERIFY(server.start({QStringLiteral("--drop-idle"), QStringLiteral("0.8")}));
    SessionHarness h(server.port());
    QVERIFY(login(h));
    h.calls.clear();
    // The user goes to /web/docs; then the server drops the idle session.
    h.ftp.setHostDirName("/web/docs");
    QVERIFY(h.ftp.ChangeDir());
    QVERIFY(h.ftp.PrintDir());
    QCOMPARE(h.state.CurrentRemoteDir, QStringLiteral("/web/docs"));

    QTRY_VERIFY_WITH_TIMEOUT(countOf(server.receivedCommands(), "USER bob") == 2, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(h.state.Connected && h.state.BusyState == NotBusy, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(h.calls.contains(QStringLiteral("changeRemoteDirectory /web/docs")),
                             3000);
    QCOMPARE(countOf(server.receivedCommands(), "CWD /web/docs"), 2);
    QCOMPARE(h.state.CurrentRemoteDir, QStringLiteral("/web/docs"));
    QVERIFY(h.state.PendingRemoteDir.isEmpty());
    // The password was kept: no prompt, and it is sent again.
    QCOMPARE(countOf(server.receivedCommands(), "PASS secret"), 2);
    QVERIFY(!h.logText().contains(QLatin1String("secret")));
}

void TestSessionScripted::reconnectAfter421ToKeepAlive()
{
    ScriptedServer server;
    QVERIFY(server.start({QStringLiteral("--noop-421")}));
    SessionHarness h(server.port());
    h.idleSeconds = 1;
    h.settings.KeepAliveIntervalMs = 100;
    h.session->applySettings();
    QVERIFY(login(h));
    h.ftp.setHostDirName("/pub");
    QVERIFY(h.ftp.ChangeDir());
    QVERIFY(h.ftp.PrintDir());
    // The keep-alive's NOOP meets the 421; the failed request's own error
    // line must not cut the reconnect that the reply started.
    QTRY_VERIFY_WITH_TIMEOUT(countOf(server.receivedCommands(), "USER bob") == 2, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(h.state.Connected && h.state.BusyState == NotBusy &&
                                 countOf(server.receivedCommands(), "CWD /pub") == 2,
                             5000);
    QTest::qWait(300);
    QVERIFY(h.state.Connected);
    QCOMPARE(countOf(server.receivedCommands(), "USER bob"), 2);
    QCOMPARE(h.state.CurrentRemoteDir, QStringLiteral("/pub"));
    QVERIFY(!h.state.IsBusy);
}

void TestSessionScripted::refusedWith421DoesNotRetry()
{
    ScriptedServer server;
    QVERIFY(server.start({QStringLiteral("--greet-421")}));
    SessionHarness h(server.port());
    h.setFields(QStringLiteral("127.0.0.1"), QStringLiteral("bob"));
    h.session->setPassword(QStringLiteral("secret"));
    h.session->mConnectClick();
    QTRY_VERIFY_WITH_TIMEOUT(!h.state.IsBusy, 3000);
    QTest::qWait(500);
    QCOMPARE(countOf(server.receivedCommands(), "CONNECT"), 1);
    QVERIFY(!h.state.Connected);
    QCOMPARE(h.state.BusyState, quint8(NotBusy));
    QVERIFY(!h.panel->isVisible());
    QVERIFY(h.logText().contains(QLatin1String("421 Too many connections.")));
    // The user may connect again at once.
    h.session->mConnectClick();
    QTRY_COMPARE_WITH_TIMEOUT(countOf(server.receivedCommands(), "CONNECT"), 2, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(!h.state.IsBusy, 3000);
}

void TestSessionScripted::keepAliveAfterIdleTime()
{
    ScriptedServer server;
    QVERIFY(server.start({}));
    SessionHarness h(server.port());
    h.idleSeconds = 1;
    h.settings.KeepAliveIntervalMs = 100;
    h.session->applySettings();
    QVERIFY(login(h));
    QElapsedTimer timer;
    timer.start();
    QTRY_VERIFY_WITH_TIMEOUT(server.receivedCommands().contains("noop"), 4000);
    // More than the idle second after the last log line, not much later.
    QVERIFY2(timer.elapsed() > 900, QByteArray::number(timer.elapsed()).constData());
    QTRY_VERIFY_WITH_TIMEOUT(h.logText().contains(QLatin1String("200 NOOP ok. ")), 2000);
    QCOMPARE(h.lineColour(QStringLiteral("noop")), QColor(Qt::black));
    bool stamped = false;
    for (QTextBlock b = h.log->document()->begin(); b.isValid(); b = b.next()) {
        if (b.text().startsWith(QLatin1String("200 NOOP ok. "))) {
            stamped = b.text().size() > int(qstrlen("200 NOOP ok. ")) + 3;
            QCOMPARE(h.lineColour(b.text()), QColor(0, 128, 0));
        }
    }
    QVERIFY(stamped);
}

void TestSessionScripted::progressPanelsAndNoKeepAliveDuringDownload()
{
    ScriptedServer server;
    QVERIFY(server.start({QStringLiteral("--slow-size"), QStringLiteral("102400"),
                          QStringLiteral("--slow-seconds"), QStringLiteral("3")}));
    SessionHarness h(server.port());
    h.idleSeconds = 1;
    h.settings.KeepAliveIntervalMs = 100;
    h.session->applySettings();
    QVERIFY(login(h));

    QList<Sample> samples;
    QElapsedTimer clock;
    // Connected after the session's own handler, so it sees the panels it wrote.
    QObject::connect(
        &h.ftp, &TFtpClient::OnProgress, &h.ftp,
        [&](qint64, bool &) {
            samples << Sample{clock.elapsed(), h.status->panelText(3), h.status->panelText(4),
                              h.status->panelText(5)};
        },
        Qt::DirectConnection);
    h.state.TransferSize = 102400;
    h.ftp.setHostFileName("slow.bin");
    h.ftp.setLocalFileName(server.tempPath() + QStringLiteral("/slow.bin"));
    clock.start();
    QVERIFY(h.ftp.RetrieveFile());
    const qint64 endMs = clock.elapsed();
    QVERIFY(endMs > 2500);
    QVERIFY(!samples.isEmpty());

    for (const Sample &s : samples) {
        if (s.ms < 450) {
            QCOMPARE(s.percent, QStringLiteral("0"));
            QVERIFY(s.amount.isEmpty());
        }
        if (s.ms < 1950)
            QVERIFY(s.rate.isEmpty());
    }
    bool percentShown = false, rateShown = false;
    for (const Sample &s : samples) {
        if (s.ms > 700 && s.percent.toInt() > 0 && s.amount.endsWith(QLatin1String("/100 KB ")))
            percentShown = true;
        if (s.rate.endsWith(QLatin1String(" KB/s ")))
            rateShown = true;
        QVERIFY(s.percent.toInt() >= 0 && s.percent.toInt() <= 100);
    }
    QVERIFY(percentShown);
    QVERIFY(rateShown);

    // The completion arrives through the event queue: the display ends then.
    QTRY_COMPARE_WITH_TIMEOUT(h.state.IsBusy, false, 2000);
    QCOMPARE(h.status->panelText(3), QStringLiteral("0"));
    QVERIFY(h.status->panelText(4).isEmpty());
    QVERIFY(h.status->panelText(5).isEmpty());
    QVERIFY(!QApplication::overrideCursor());

    // Three seconds of transfer with a one-second idle time: no keep-alive in
    // between; the next one only more than a second after its end.
    const QList<QByteArray> commands = server.receivedCommands();
    QVERIFY(!commands.contains("noop"));
    QTRY_VERIFY_WITH_TIMEOUT(server.receivedCommands().contains("noop"), 4000);
    QVERIFY(clock.elapsed() - endMs > 900);
}

void TestSessionScripted::abortDuringDownload()
{
    ScriptedServer server;
    QVERIFY(server.start({QStringLiteral("--slow-size"), QStringLiteral("102400"),
                          QStringLiteral("--slow-seconds"), QStringLiteral("4")}));
    SessionHarness h(server.port());
    QVERIFY(login(h));
    h.state.TransferSize = 102400;
    h.state.BusyState = DocumentTransfer;
    h.ftp.setHostFileName("slow.bin");
    h.ftp.setLocalFileName(server.tempPath() + QStringLiteral("/slow.bin"));
    QTimer::singleShot(800, h.session.get(), [&h] {
        QVERIFY(h.session->mAbort->isEnabled());
        h.session->mAbortClick();
        QVERIFY(h.state.AbortRequested);
    });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!h.ftp.RetrieveFile());
    QVERIFY(clock.elapsed() < 3000);
    QVERIFY(!h.state.AbortRequested);
    QCOMPARE(h.lineColour(QStringLiteral("Abort requested")), QColor(Qt::black));
    QVERIFY(h.state.Connected);
    QTRY_COMPARE_WITH_TIMEOUT(h.state.BusyState, quint8(NotBusy), 2000);
    // A failed transfer leaves its display to the caller, which ends the busy state.
    QVERIFY(h.state.IsBusy);
    h.session->SetBusy(false);
}

// The server closes the control connection while idle: the next request (the
// keep-alive) finds it gone and the session ends, instead of staying
// "connected" and failing every idle period again.
void TestSessionScripted::serverClosingControlEndsSession()
{
    ScriptedFtpServer server;
    QJsonArray steps = scriptedLogin();
    steps.append(QJsonObject{{"close", true}});
    QVERIFY2(server.start(steps), qPrintable(server.errorString()));
    SessionHarness h(server.port());
    h.idleSeconds = 1;
    h.settings.KeepAliveIntervalMs = 100;
    h.session->applySettings();
    QVERIFY(login(h));
    QVERIFY(h.session->mDisconnect->isEnabled());
    h.calls.clear();

    QTRY_VERIFY_WITH_TIMEOUT(!h.state.Connected, 5000);
    QCOMPARE(h.lineColour(QStringLiteral("426 Not connected.")), QColor(255, 0, 0));
    QCOMPARE(h.lineColour(QStringLiteral("Connection lost !")), QColor(128, 128, 128));
    QVERIFY(!h.session->mDisconnect->isEnabled());
    QVERIFY(h.calls.contains(QStringLiteral("updateCommandState")));
    QCOMPARE(h.state.BusyState, quint8(NotBusy));
    // No further keep-alive, so no further red line.
    QTest::qWait(1500);
    QCOMPARE(linesWith(h.logText(), QStringLiteral("426 Not connected.")), 1);
}

void TestSessionScripted::timeoutEndsSession()
{
    ScriptedFtpServer server;
    QJsonArray steps = scriptedLogin();
    steps.append(QJsonObject{{"expect", "CWD"}});
    steps.append(QJsonObject{{"sleep", 4}});
    QVERIFY2(server.start(steps), qPrintable(server.errorString()));
    SessionHarness h(server.port());
    h.settings.TimeoutSeconds = 1;
    QVERIFY(login(h));
    h.ftp.setHostDirName("/slow");
    QVERIFY(!h.ftp.ChangeDir());
    QTRY_VERIFY_WITH_TIMEOUT(!h.state.Connected, 3000);
    QVERIFY(h.logHasLine(QStringLiteral("426 Timeout")));
    QVERIFY(h.logHasLine(QStringLiteral("Connection lost !")));
    QVERIFY(!h.session->mDisconnect->isEnabled());
    // Nothing is left running: the user may connect again at once.
    QCOMPARE(h.state.BusyState, quint8(NotBusy));
    QVERIFY(!h.state.IsBusy);
}

HB_TEST_MAIN(TestSessionScripted, QApplication)
#include "tst_sessionscripted.moc"
