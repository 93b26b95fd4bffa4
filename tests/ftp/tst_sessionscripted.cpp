#include "scriptedftpserver.h"
#include "sessionharness.h"
#include "sessionscriptedserver.h"

#include "testenvironment.h"
#include "ui/tmydialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QtTest>

namespace {
// Counts entries equal to the whole line, case included: "CWD /pub" does not match "CWD
// /web/docs", and "noop" does not match "NOOP". An empty list gives 0. Tests also count "CONNECT"
// entries this way, as the number of connections made so far.
int countOf(const QList<QByteArray> &commands, const QByteArray &line)
{
    int n = 0;
    // The comparison binds tighter than the conditional, which binds tighter than the addition, so
    // n grows by 1 on a match and by 0 otherwise.
    for (const QByteArray &c : commands)
        n += c == line ? 1 : 0;
    return n;
}

// Status panels as they stood at one progress event.
struct Sample
{
    // Milliseconds on the test's own clock, which is started just before the transfer.
    qint64 ms;
    // Kept as text, so that an empty panel can be told from one showing "0".
    QString percent, amount, rate;
};
} // namespace

class TestSessionScripted : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void idleDropWaitsForTheNextCommand();
    void keepAliveMeeting421MarksDropped();
    void failedReconnectNeverLoops();
    void reconnectRefusedAsksForPassword();
    void refusedWith421DoesNotRetry();
    void windowsSystemFromSystReply();
    void keepAliveAfterIdleTime();
    void progressPanelsAndNoKeepAliveDuringDownload();
    void abortDuringDownload();
    void serverClosingControlMarksDropped();
    void silentCloseMarksDroppedAtOnce();
    void timeoutMarksDropped();

private:
    // Steps for one successful login, run in order: greeting, USER, PASS, then PWD answered with
    // "/". Callers append what the server does after that, such as closing the connection or going
    // silent.
    static QJsonArray scriptedLogin()
    {
        return {QJsonObject{{"send", "220 ready\r\n"}},    QJsonObject{{"expect", "USER"}},
                QJsonObject{{"send", "331 password\r\n"}}, QJsonObject{{"expect", "PASS"}},
                QJsonObject{{"send", "230 in\r\n"}},       QJsonObject{{"expect", "PWD"}},
                QJsonObject{{"send", "257 \"/\"\r\n"}}};
    }
    // Splits the log at line breaks and counts lines that equal the text in full. A line with
    // something added at its end is not counted, so the stamped NOOP reply has to be searched for
    // by its prefix instead.
    static int linesWith(const QString &log, const QString &text)
    {
        return int(log.split(QLatin1Char('\n')).count(text));
    }
    // The oldest line still in the log. If it is still the first connect message after a
    // reconnect, the log was not cleared in between.
    static QString firstLine(const SessionHarness &h)
    {
        return h.log->document()->firstBlock().text();
    }
    // Built once on first use and returned by reference. It has to match the session's message to
    // the letter, because linesWith() compares whole lines.
    static const QString &droppedLine()
    {
        static const QString line =
            QStringLiteral("The server ended the session. The next command connects again.");
        return line;
    }

    bool login(SessionHarness &h)
    {
        h.setFields(QStringLiteral("127.0.0.1"), QStringLiteral("bob"));
        h.session->setPassword(QStringLiteral("secret"));
        h.session->mConnectClick();
        QDeadlineTimer deadline(8000);
        while (!deadline.hasExpired() &&
               !(h.state.connected() && h.state.busyState() == BusyState::NotBusy))
            QTest::qWait(20);
        return h.state.connected() && h.state.busyState() == BusyState::NotBusy;
    }
};

// A server that ends every session after a short silence: the session is
// marked dropped and waits; the next command logs in again, once, and finds
// the directory and transfer type as they were. The log is never cleared.
void TestSessionScripted::idleDropWaitsForTheNextCommand()
{
    ScriptedServer server;
    QVERIFY(server.start(
        {QStringLiteral("--drop-idle"), QStringLiteral("0.8"), QStringLiteral("--drop-all")}));
    SessionHarness h(server.port());
    QVERIFY(login(h));
    QVERIFY(h.enter("/web/docs"));
    QVERIFY(h.ftp.SetTypeBinary());
    QCOMPARE(h.state.currentRemoteDir(), QStringLiteral("/web/docs"));

    QTRY_VERIFY_WITH_TIMEOUT(h.state.sessionDropped(), 4000);
    // Three more idle periods: nothing of its own.
    QTest::qWait(2500);
    QCOMPARE(countOf(server.receivedCommands(), "CONNECT"), 1);
    QVERIFY(h.state.connected());
    QVERIFY(h.session->mDisconnect->isEnabled());
    QCOMPARE(linesWith(h.logText(), QStringLiteral("421 Timeout.")), 1);
    QCOMPARE(linesWith(h.logText(), droppedLine()), 1);
    QCOMPARE(h.lineColour(droppedLine()), QColor(128, 128, 128));
    QCOMPARE(firstLine(h), QStringLiteral("Connecting to: 127.0.0.1"));

    // The next command asks for the session.
    QVERIFY(h.session->Reconnect());
    const QList<QByteArray> commands = server.receivedCommands();
    QCOMPARE(countOf(commands, "CONNECT"), 2);
    QCOMPARE(countOf(commands, "PASS secret"), 2);
    QCOMPARE(countOf(commands, "CWD /web/docs"), 2);
    QCOMPARE(countOf(commands, "TYPE I"), 2);
    QCOMPARE(commands.constLast(), QByteArray("TYPE I"));
    QVERIFY(h.state.connected() && !h.state.sessionDropped());
    QCOMPARE(h.state.currentRemoteDir(), QStringLiteral("/web/docs"));
    QCOMPARE(h.state.busyState(), BusyState::NotBusy);
    QVERIFY(!h.state.isBusy());
    QVERIFY(!h.panel->isVisible());
    QCOMPARE(linesWith(h.logText(), QStringLiteral("Connecting again to: 127.0.0.1")), 1);
    QCOMPARE(firstLine(h), QStringLiteral("Connecting to: 127.0.0.1"));
    QVERIFY(!h.logText().contains(QLatin1String("secret")));
    QCOMPARE(TmyDialog::pendingResults(), 0);

    // Dropped again: again it waits.
    QTRY_VERIFY_WITH_TIMEOUT(h.state.sessionDropped(), 4000);
    QTest::qWait(1500);
    QCOMPARE(countOf(server.receivedCommands(), "CONNECT"), 2);
    QCOMPARE(linesWith(h.logText(), droppedLine()), 2);
}

void TestSessionScripted::keepAliveMeeting421MarksDropped()
{
    ScriptedServer server;
    QVERIFY(server.start({QStringLiteral("--noop-421")}));
    SessionHarness h(server.port());
    h.idleSeconds = 1;
    h.settings.KeepAliveIntervalMs = 100;
    h.session->applySettings();
    QVERIFY(login(h));
    QVERIFY(h.enter("/pub"));
    QTRY_VERIFY_WITH_TIMEOUT(h.state.sessionDropped(), 5000);
    // The keep-alive pauses on a dropped session: no reconnect, no second
    // NOOP, no further red line.
    QTest::qWait(2000);
    const QList<QByteArray> commands = server.receivedCommands();
    QCOMPARE(countOf(commands, "CONNECT"), 1);
    QCOMPARE(countOf(commands, "noop"), 1);
    QCOMPARE(linesWith(h.logText(), QStringLiteral("421 Timeout.")), 2); // reply and error line
    QCOMPARE(linesWith(h.logText(), droppedLine()), 1);
    QVERIFY(!h.state.isBusy());
    QCOMPARE(h.state.busyState(), BusyState::NotBusy);

    QVERIFY(h.session->Reconnect());
    QCOMPARE(countOf(server.receivedCommands(), "CWD /pub"), 2);
    QVERIFY(!h.state.sessionDropped());
    // Alive again, the keep-alive goes on.
    QTRY_VERIFY_WITH_TIMEOUT(countOf(server.receivedCommands(), "noop") == 2, 4000);
    QVERIFY(h.state.connected());
}

// The reconnect itself is refused: it fails once, closes the session and
// tries nothing more.
void TestSessionScripted::failedReconnectNeverLoops()
{
    ScriptedServer server;
    QVERIFY(server.start({QStringLiteral("--drop-idle"), QStringLiteral("0.5"),
                          QStringLiteral("--greet-421-after"), QStringLiteral("1")}));
    SessionHarness h(server.port());
    QVERIFY(login(h));
    QTRY_VERIFY_WITH_TIMEOUT(h.state.sessionDropped(), 4000);
    QVERIFY(!h.session->Reconnect());
    QCOMPARE(countOf(server.receivedCommands(), "CONNECT"), 2);
    QVERIFY(h.logText().contains(QLatin1String("421 Too many connections.")));
    QVERIFY(!h.state.connected());
    QVERIFY(!h.state.sessionDropped());
    QVERIFY(!h.session->mDisconnect->isEnabled());
    QCOMPARE(h.state.busyState(), BusyState::NotBusy);
    QVERIFY(!h.state.isBusy());
    QVERIFY(h.logHasLine(QStringLiteral("Connection lost !")));
    // Nothing left to resume: a second call sends nothing.
    QVERIFY(!h.session->Reconnect());
    QTest::qWait(1500);
    QCOMPARE(countOf(server.receivedCommands(), "CONNECT"), 2);
    QCOMPARE(firstLine(h), QStringLiteral("Connecting to: 127.0.0.1"));
}

void TestSessionScripted::reconnectRefusedAsksForPassword()
{
    ScriptedServer server;
    QVERIFY(server.start({QStringLiteral("--drop-idle"), QStringLiteral("0.5")}));
    SessionHarness h(server.port());
    QVERIFY(login(h));
    QTRY_VERIFY_WITH_TIMEOUT(h.state.sessionDropped(), 4000);
    h.ftp.setPassWord(QStringLiteral("changed")); // as if changed on the server meanwhile
    QVERIFY(!h.session->Reconnect());
    QCOMPARE(countOf(server.receivedCommands(), "PASS changed"), 1);
    QVERIFY(!h.state.connected());
    QVERIFY(!h.session->mDisconnect->isEnabled());
    QVERIFY(h.logHasLine(QStringLiteral("Please try again.")));
    QVERIFY(h.session->password().isEmpty());
    // The next Connect asks rather than sending any password unasked.
    TmyDialog::setNextResult(false);
    h.session->mConnectClick();
    QCOMPARE(TmyDialog::lastPrompt(), QStringLiteral("Password for bob@127.0.0.1"));
    QTest::qWait(300);
    QCOMPARE(countOf(server.receivedCommands(), "CONNECT"), 2);
}

// A server with machine listings is asked its system at login: toward a
// Windows server the text list goes ASCII, everything else binary.
void TestSessionScripted::windowsSystemFromSystReply()
{
    ScriptedServer server;
    QVERIFY(server.start({QStringLiteral("--windows")}));
    SessionHarness h(server.port());
    QVERIFY(login(h));
    QCOMPARE(countOf(server.receivedCommands(), "SYST"), 1);
    QVERIFY(!h.state.serverIsWindows()); // no listing has said so
    QVERIFY(!h.session->IsBinaryTransfer(QStringLiteral("index.html")));
    QVERIFY(h.session->IsBinaryTransfer(QStringLiteral("font.woff2")));
    // The menu's choice still wins.
    h.session->mSysUNIX->setChecked(true);
    QVERIFY(h.session->IsBinaryTransfer(QStringLiteral("index.html")));
}

void TestSessionScripted::refusedWith421DoesNotRetry()
{
    ScriptedServer server;
    QVERIFY(server.start({QStringLiteral("--greet-421")}));
    SessionHarness h(server.port());
    h.setFields(QStringLiteral("127.0.0.1"), QStringLiteral("bob"));
    h.session->setPassword(QStringLiteral("secret"));
    h.session->mConnectClick();
    QTRY_VERIFY_WITH_TIMEOUT(!h.state.isBusy(), 3000);
    QTest::qWait(500);
    QCOMPARE(countOf(server.receivedCommands(), "CONNECT"), 1);
    QVERIFY(!h.state.connected());
    QCOMPARE(h.state.busyState(), BusyState::NotBusy);
    QVERIFY(!h.panel->isVisible());
    QVERIFY(h.logText().contains(QLatin1String("421 Too many connections.")));
    // The user may connect again at once.
    h.session->mConnectClick();
    QTRY_COMPARE_WITH_TIMEOUT(countOf(server.receivedCommands(), "CONNECT"), 2, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(!h.state.isBusy(), 3000);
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
    // Started after login() has returned, so a little of the idle second may already be gone. That
    // is why the lower limit is 900 ms and not 1000.
    QElapsedTimer timer;
    timer.start();
    QTRY_VERIFY_WITH_TIMEOUT(server.receivedCommands().contains("noop"), 4000);
    // More than the idle second after the last log line, not much later.
    QVERIFY2(timer.elapsed() > 900, QByteArray::number(timer.elapsed()).constData());
    QTRY_VERIFY_WITH_TIMEOUT(h.logText().contains(QLatin1String("200 NOOP ok. ")), 2000);
    QCOMPARE(h.lineColour(QStringLiteral("noop")), QColor(Qt::black));
    bool stamped = false;
    // Looks at every line of the log, because the reply carries extra text at its end and cannot
    // be found by comparing whole lines.
    for (QTextBlock b = h.log->document()->begin(); b.isValid(); b = b.next()) {
        if (b.text().startsWith(QLatin1String("200 NOOP ok. "))) {
            // The prefix is 13 characters long, so the line needs at least 17: more than three
            // characters must follow the server's own text.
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
        [&](qint64) {
            samples << Sample{clock.elapsed(), h.status->panelText(3), h.status->panelText(4),
                              h.status->panelText(5)};
        },
        Qt::DirectConnection);
    h.state.setTransferSize(102400);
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
    QTRY_COMPARE_WITH_TIMEOUT(h.state.isBusy(), false, 2000);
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
    h.state.setTransferSize(102400);
    h.state.setBusyState(BusyState::DocumentTransfer);
    h.ftp.setHostFileName("slow.bin");
    h.ftp.setLocalFileName(server.tempPath() + QStringLiteral("/slow.bin"));
    QTimer::singleShot(800, h.session.get(), [&h] {
        QVERIFY(h.session->mAbort->isEnabled());
        h.session->mAbortClick();
        QVERIFY(h.state.abortRequested());
    });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!h.ftp.RetrieveFile());
    QVERIFY(clock.elapsed() < 3000);
    QVERIFY(!h.state.abortRequested());
    QCOMPARE(h.lineColour(QStringLiteral("Abort requested")), QColor(Qt::black));
    QVERIFY(h.state.connected());
    // A failed transfer leaves its display and its busy state to the caller.
    QTest::qWait(50);
    QCOMPARE(h.state.busyState(), BusyState::DocumentTransfer);
    QVERIFY(h.state.isBusy());
    h.session->SetBusy(false);
}

// The server closes the control connection while idle: the next request (the
// keep-alive) finds it gone and the session is marked dropped, instead of
// failing every idle period again.
void TestSessionScripted::serverClosingControlMarksDropped()
{
    ScriptedFtpServer server;
    QJsonArray steps = scriptedLogin();
    steps.append(QJsonObject{{"sleep", 0.5}}); // after the login has been seen through
    steps.append(QJsonObject{{"close", true}});
    QVERIFY2(server.start(steps), qPrintable(server.errorString()));
    SessionHarness h(server.port());
    h.idleSeconds = 1;
    h.settings.KeepAliveIntervalMs = 100;
    h.session->applySettings();
    QVERIFY(login(h));
    QVERIFY(h.session->mDisconnect->isEnabled());
    h.calls.clear();

    QTRY_VERIFY_WITH_TIMEOUT(h.state.sessionDropped(), 5000);
    const QString lost = QStringLiteral("Connection lost ! The next command connects again.");
    QCOMPARE(h.lineColour(lost), QColor(128, 128, 128));
    QVERIFY(h.state.connected());
    QVERIFY(h.calls.contains(QStringLiteral("updateCommandState")));
    QCOMPARE(h.state.busyState(), BusyState::NotBusy);
    // The close itself marked the drop, and no keep-alive runs into it after.
    QTest::qWait(1500);
    QCOMPARE(linesWith(h.logText(), QStringLiteral("426 Not connected.")), 0);
    QCOMPARE(linesWith(h.logText(), lost), 1);
    // Disconnect ends it without a QUIT to nobody.
    h.session->mDisconnectClick();
    QVERIFY(!h.state.connected() && !h.state.sessionDropped());
    QVERIFY(!h.session->mDisconnect->isEnabled());
    QVERIFY(h.logHasLine(QStringLiteral("Disconnected !")));
}

// A server that closes an idle session without a 421: the session shows it
// dropped at once, before any keep-alive or command finds out.
void TestSessionScripted::silentCloseMarksDroppedAtOnce()
{
    ScriptedFtpServer server;
    QJsonArray steps = scriptedLogin();
    steps.append(QJsonObject{{"sleep", 0.3}});
    steps.append(QJsonObject{{"close", true}});
    QVERIFY2(server.start(steps), qPrintable(server.errorString()));
    SessionHarness h(server.port());
    h.idleSeconds = 600;
    h.settings.KeepAliveIntervalMs = 600000;
    h.session->applySettings();
    QVERIFY(login(h));
    h.calls.clear();

    QTRY_VERIFY_WITH_TIMEOUT(h.state.sessionDropped(), 3000);
    QVERIFY(h.state.connected());
    QVERIFY(h.calls.contains(QStringLiteral("updateCommandState")));
    const QString lost = QStringLiteral("Connection lost ! The next command connects again.");
    QCOMPARE(linesWith(h.logText(), lost), 1);
    QCOMPARE(linesWith(h.logText(), QStringLiteral("426 Not connected.")), 0);
    QCOMPARE(h.state.busyState(), BusyState::NotBusy);
}

void TestSessionScripted::timeoutMarksDropped()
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
    QTRY_VERIFY_WITH_TIMEOUT(h.state.sessionDropped(), 3000);
    QVERIFY(h.logHasLine(QStringLiteral("426 Timeout")));
    QVERIFY(h.logHasLine(QStringLiteral("Connection lost ! The next command connects again.")));
    // Nothing is left running.
    QCOMPARE(h.state.busyState(), BusyState::NotBusy);
    QVERIFY(!h.state.isBusy());
}

// The class has Q_OBJECT and lives in a .cpp file, so the generated .moc has to be included here,
// after its definition.
HB_TEST_MAIN(TestSessionScripted, QApplication)
#include "tst_sessionscripted.moc"
