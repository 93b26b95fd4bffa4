/*
 * Checks the session's widgets without connecting: the log, the connect panel, the fields and menu
 * actions, the busy state and the status panels. Tests feed protocol text or menu choices straight
 * into a session or a widget and read the outcome from the log document, the shared state or the
 * panels. Each test builds its own SessionHarness or widget, so settings and log lines do not
 * carry over. The override cursor belongs to the whole application, though, so a test that sets it
 * must also leave the cursor stack empty.
 */
#include "sessionharness.h"

#include "testenvironment.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QElapsedTimer>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

// Qt Test calls these slots by name; binaryTransfer_data is no test of its own but fills the table
// that binaryTransfer runs through once per row.
class TestSessionWidgets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void logHeaderLine();
    void logColours();
    void logPopup();
    void logStaysFastWithManyLines();
    void heldLogKeepsEveryLine();
    void connectPanel();
    void fieldsAndActions();
    void binaryTransfer_data();
    void binaryTransfer();
    void checkedItemClickedLeavesNoneChecked();
    void busyMarker();
    void userChangeEmptiesPassword();
    void applySettings();
    void statusTextAndProgressPanels();
};

// A new log already holds one line. The expected date is formatted with the same default locale
// and short format, so the test does not depend on the machine's language.
void TestSessionWidgets::logHeaderLine()
{
    TServerLog log;
    QCOMPARE(log.toPlainText(), QStringLiteral("Harbelune log file - ") +
                                    QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    QCOMPARE(log.objectName(), QStringLiteral("log"));
    QVERIFY(log.isReadOnly());
    QVERIFY(!log.accessibleName().isEmpty());
}

// The leading mark gives a line's direction and is cut off before display. Sent lines are black
// and status lines grey, while a reply is coloured by its first digit: 220 green, 331 navy, 550
// red. A reply without a code, such as x, takes the colour of the reply before it.
void TestSessionWidgets::logColours()
{
    SessionHarness h(1);
    // Emptied first, so that the whole text can be compared below without the lines a new log
    // starts with.
    h.log->Clear();
    h.session->FTPDisplay(QStringLiteral("< 220 Welcome"));
    h.session->FTPDisplay(QStringLiteral("< x")); // keeps green
    h.session->FTPDisplay(QStringLiteral("> USER bob"));
    // The password is masked before it reaches the document, so neither the view nor a copy of its
    // text holds it.
    h.session->FTPDisplay(QStringLiteral("> PASS secret"));
    h.session->FTPDisplay(QStringLiteral("< 331 more"));
    h.session->FTPDisplay(QStringLiteral("< 550 No such file"));
    h.session->LogStatus(QStringLiteral("Waiting..."));
    h.session->FTPDisplay(QStringLiteral("! Abort requested"));
    // A reply of nothing but spaces adds no line: the expected text ends with Abort requested.
    h.session->FTPDisplay(QStringLiteral("<   "));
    QCOMPARE(h.log->toPlainText(), QStringLiteral("220 Welcome\nx\nUSER bob\nPASS xxxxxx\n331 "
                                                  "more\n550 No such file\nWaiting...\nAbort "
                                                  "requested"));
    QCOMPARE(h.lineColour(QStringLiteral("220 Welcome")), QColor(0, 128, 0));
    QCOMPARE(h.lineColour(QStringLiteral("x")), QColor(0, 128, 0));
    QCOMPARE(h.lineColour(QStringLiteral("USER bob")), QColor(0, 0, 0));
    QCOMPARE(h.lineColour(QStringLiteral("PASS xxxxxx")), QColor(0, 0, 0));
    QCOMPARE(h.lineColour(QStringLiteral("331 more")), QColor(0, 0, 128));
    QCOMPARE(h.lineColour(QStringLiteral("550 No such file")), QColor(255, 0, 0));
    QCOMPARE(h.lineColour(QStringLiteral("Waiting...")), QColor(128, 128, 128));
    QCOMPARE(h.lineColour(QStringLiteral("Abort requested")), QColor(0, 0, 0));
    // The caret follows the last line.
    QTRY_COMPARE(h.log->textCursor().position(), h.log->document()->characterCount() - 1);
    // Following the caret is not enough; the view itself must also be scrolled to the end.
    QCOMPARE(h.log->verticalScrollBar()->value(), h.log->verticalScrollBar()->maximum());

    // A 257 line in the log moves nothing: where the session stands comes
    // from the answers to its own requests, never from log text.
    const int calls = h.calls.size();
    h.session->FTPDisplay(QStringLiteral("< 257 \"/home/web\" is current."));
    QCOMPARE(h.state.currentRemoteDir(), QString());
    QCOMPARE(h.calls.size(), calls);
}

void TestSessionWidgets::logPopup()
{
    TServerLog log;
    log.FTPDisplay(QStringLiteral("< 220 hello"));
    const QList<QAction *> actions = log.LogPopup->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions.at(0)->text(), QStringLiteral("&Copy Log to Clipboard"));
    QCOMPARE(actions.at(1)->text(), QStringLiteral("Clear Log"));
    // Copying selects the whole text and leaves it selected, which the next two checks rely on.
    actions.at(0)->trigger();
    QCOMPARE(QApplication::clipboard()->text(), log.toPlainText());
    QVERIFY(log.textCursor().hasSelection());
    // Clearing takes the header line too, and the next message becomes the first line with no
    // empty one before it.
    actions.at(1)->trigger();
    QVERIFY(log.toPlainText().isEmpty());
    log.FTPDisplay(QStringLiteral("< 220 again"));
    QCOMPARE(log.toPlainText(), QStringLiteral("220 again"));
}

// Measures two loads, since they cost differently: a burst whose deferred work can be done
// together, and single lines that each pay for a full turn of the event loop. In both the document
// must stay at MaximumLines.
void TestSessionWidgets::logStaysFastWithManyLines()
{
    TServerLog log;
    log.resize(500, 300);
    // The log is shown so that layout, scrolling and painting count in the times.
    log.show();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 100000; ++i)
        log.FTPDisplay(QStringLiteral("< 150 line %1").arg(i));
    // Work put off to the event loop belongs to the burst, so it runs before the time is taken.
    QCoreApplication::processEvents();
    const qint64 burstMs = timer.elapsed();
    QCOMPARE(log.document()->blockCount(), TServerLog::MaximumLines);
    // The last of the 100000 lines, number 99999, is still there, so trimming drops lines from the
    // top.
    QCOMPARE(log.document()->lastBlock().text(), QStringLiteral("150 line 99999"));

    // Line by line, each in its own turn of the event loop, on a full log.
    timer.restart();
    for (int i = 0; i < 2000; ++i) {
        log.FTPDisplay(QStringLiteral("< 226 single %1").arg(i));
        QCoreApplication::processEvents();
    }
    const qint64 singleMs = timer.elapsed();
    qInfo("100000 lines at once: %lld ms; 2000 single lines on a full log: %lld ms", burstMs,
          singleMs);
    // The limits allow 15000 ms / 100000 = 0.15 ms a line in the burst and 6000 ms / 2000 = 3 ms
    // for a single line with its event turn.
    QVERIFY2(burstMs < 15000, QByteArray::number(burstMs).constData());
    QVERIFY2(singleMs < 6000, QByteArray::number(singleMs).constData());
    QCOMPARE(log.document()->blockCount(), TServerLog::MaximumLines);
    QCOMPARE(log.verticalScrollBar()->value(), log.verticalScrollBar()->maximum());
}

// While held, lines go in over the next turns of the event loop; none is
// lost and each keeps its colour and place.
void TestSessionWidgets::heldLogKeepsEveryLine()
{
    SessionHarness h(1);
    h.log->Clear();
    // The hold has to be on before the first line, so that all the lines below take the delayed
    // path.
    h.log->holdFollow(true);
    h.session->FTPDisplay(QStringLiteral("> EPSV"));
    h.session->FTPDisplay(QStringLiteral("< 229 Entering Extended Passive Mode (|||5000|)"));
    h.session->FTPDisplay(QStringLiteral("> RETR a.txt"));
    h.session->FTPDisplay(QStringLiteral("< 150 Opening"));
    h.session->FTPDisplay(QStringLiteral("< 226 Done"));
    h.session->FTPDisplay(QStringLiteral("< 257 \"/web\" is current."));
    const QString all = QStringLiteral("EPSV\n229 Entering Extended Passive Mode (|||5000|)\nRETR "
                                       "a.txt\n150 Opening\n226 Done\n257 \"/web\" is current.");
    // The comparison is repeated while events run, because held lines reach the document only in
    // later turns.
    QTRY_COMPARE(h.log->toPlainText(), all);
    // LogError puts 599 in front of its text, so the line is red by the same first-digit rule as a
    // server's 5xx reply.
    h.session->LogError(QStringLiteral("gone"));
    // Ending the hold writes what is still waiting before it returns, hence the plain QCOMPARE
    // after it, with no polling.
    h.log->holdFollow(false); // the rest at once
    QCOMPARE(h.log->toPlainText(), all + QStringLiteral("\n599 gone"));
    QCOMPARE(h.lineColour(QStringLiteral("EPSV")), QColor(0, 0, 0));
    QCOMPARE(h.lineColour(QStringLiteral("150 Opening")), QColor(0, 0, 128));
    QCOMPARE(h.lineColour(QStringLiteral("226 Done")), QColor(0, 128, 0));
    QCOMPARE(h.lineColour(QStringLiteral("599 gone")), QColor(255, 0, 0));
    // characterCount includes the final paragraph separator, so the last position a caret can take
    // is one less.
    QCOMPARE(h.log->textCursor().position(), h.log->document()->characterCount() - 1);
}

void TestSessionWidgets::connectPanel()
{
    QWidget window;
    window.resize(800, 600);
    ConnectPanel panel(&window);
    window.show();
    // Showing a window also shows the children made before it unless they were hidden explicitly,
    // so the panel must have hidden itself.
    QVERIFY(!panel.isVisible());
    QCOMPARE(panel.size(), QSize(257, 65));
    QCOMPARE(panel.labelConnecting->text(), QStringLiteral("Connecting..."));
    QVERIFY(panel.labelConnecting->font().bold());
    QCOMPARE(panel.AbortImage->toolTip(), QStringLiteral("Abort"));
    QCOMPARE(panel.AbortImage->cursor().shape(), Qt::PointingHandCursor);
    panel.centreIn(window.rect());
    // The centre of 800 x 600 is (400, 300); half of 257 x 65 in whole numbers is 128 and 32,
    // which puts the panel at (272, 268).
    QCOMPARE(panel.pos(), QPoint(400 - 128, 300 - 32));

    panel.show();
    panel.startAnimation();
    QVERIFY(panel.ConnectAni->isRunning());
    const int frame = panel.ConnectAni->frame();
    // The frame is moved on by the event loop, which QTRY keeps running while it waits for up to a
    // second.
    QTRY_VERIFY_WITH_TIMEOUT(panel.ConnectAni->frame() != frame, 1000);
    panel.stopAnimation();
    QVERIFY(!panel.ConnectAni->isRunning());

    // Over the image the busy cursor gives way to the hand, and comes back after.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Enter and leave are sent straight to the image, so the result does not depend on where the
    // real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(panel.AbortImage, &enter);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(panel.AbortImage, &leave);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
    // The test took back its own wait cursor just above. A null cursor now proves that the panel
    // popped the hand it had pushed.
    QVERIFY(!QApplication::overrideCursor());

    QSignalSpy spy(&panel, &ConnectPanel::abortClicked);
    QTest::mouseClick(panel.AbortImage, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
}

// Checks the state before any connection: Connect is the way in, Disconnect and Abort are
// disabled, both menus stand on Auto and the timer already runs.
void TestSessionWidgets::fieldsAndActions()
{
    SessionHarness h(1);
    FtpSession &s = *h.session;
    QCOMPARE(s.dxHost->objectName(), QStringLiteral("dxHost"));
    QVERIFY(s.dxHost->isEditable());
    QCOMPARE(s.dxHost->maxVisibleItems(), 12);
    QCOMPARE(s.dxHost->width(), 175);
    QVERIFY(s.dxHost->toolTip().contains(QLatin1String("FTP server")));
    QVERIFY(!s.dxHost->accessibleName().isEmpty());
    QCOMPARE(s.dxUser->objectName(), QStringLiteral("dxUser"));
    QCOMPARE(s.dxUser->toolTip(), QStringLiteral("user name"));
    QCOMPARE(s.mConnect->objectName(), QStringLiteral("mConnect"));
    QCOMPARE(s.mConnect->text(), QStringLiteral("&Connect"));
    QCOMPARE(s.mDisconnect->objectName(), QStringLiteral("mDisconnect"));
    QCOMPARE(s.mDisconnect->text(), QStringLiteral("&Disconnect"));
    QVERIFY(!s.mDisconnect->isEnabled());
    QCOMPARE(s.mAbort->objectName(), QStringLiteral("mAbort"));
    QCOMPARE(s.mAbort->text(), QStringLiteral("&Abort"));
    QVERIFY(!s.mAbort->isEnabled());
    QVERIFY(!s.mConnect->icon().isNull());
    QCOMPARE(s.mTransferMode->title(), QStringLiteral("&Transfer Mode"));
    QCOMPARE(s.mSystemType->title(), QStringLiteral("&System Type"));
    QVERIFY(s.mTransferAuto->isChecked());
    QVERIFY(s.mSysAuto->isChecked());
    QCOMPARE(s.mTransferASCII->statusTip(),
             QStringLiteral("All manual file up-/downloads will be ASCII transfers"));
    QCOMPARE(s.Timer->objectName(), QStringLiteral("Timer"));
    QVERIFY(s.Timer->isActive());

    s.setHostHistory({QStringLiteral("b.example"), QStringLiteral("a.example")});
    s.addHostToHistory(QStringLiteral("c.example"));
    s.addHostToHistory(QStringLiteral("a.example"));
    // A host already in the history is not entered twice: b and a, then c, then a again leave
    // three entries.
    QCOMPARE(s.hostHistory(), (QStringList{QStringLiteral("a.example"), QStringLiteral("b.example"),
                                           QStringLiteral("c.example")}));
}

// With Auto, a UNIX system makes every name in these rows binary, while a Windows system sends
// index.html and README.TXT as ASCII and files.zip and font.woff2 as binary. A system chosen in
// the menu outranks the listing, and with Auto or no item checked the listing decides. ASCII and
// Binary ignore both system and name, and no mode checked counts as binary.
void TestSessionWidgets::binaryTransfer_data()
{
    // The rule itself is tested on its own; here the menus and the listing's
    // system reach it.
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("system"); // menu item checked, "none" for none
    QTest::addColumn<bool>("listedWindows");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("binary");
    QTest::newRow("auto, unix listing, text") << "auto"
                                              << "auto" << false << "index.html" << true;
    QTest::newRow("auto, windows listing, text") << "auto"
                                                 << "auto" << true << "index.html" << false;
    QTest::newRow("auto, windows listing, upper TXT") << "auto"
                                                      << "auto" << true << "README.TXT" << false;
    QTest::newRow("auto, windows listing, zip") << "auto"
                                                << "auto" << true << "files.zip" << true;
    QTest::newRow("auto, windows listing, off both lists")
        << "auto"
        << "auto" << true << "font.woff2" << true;
    QTest::newRow("auto, no system item, windows listing")
        << "auto"
        << "none" << true << "index.html" << false;
    QTest::newRow("auto, unix chosen over windows listing")
        << "auto"
        << "unix" << true << "index.html" << true;
    QTest::newRow("auto, windows chosen over unix listing")
        << "auto"
        << "windows" << false << "index.html" << false;
    QTest::newRow("ascii zip") << "ascii"
                               << "auto" << false << "files.zip" << false;
    QTest::newRow("binary text on windows") << "binary"
                                            << "windows" << true << "index.html" << true;
    QTest::newRow("none checked text on windows") << "none"
                                                  << "windows" << true << "index.html" << true;
}

void TestSessionWidgets::binaryTransfer()
{
    QFETCH(QString, mode);
    QFETCH(QString, system);
    QFETCH(bool, listedWindows);
    QFETCH(QString, name);
    QFETCH(bool, binary);
    SessionHarness h(1);
    FtpSession &s = *h.session;
    // Each item is set to the outcome of its own comparison, so "none" matches nothing and clears
    // the whole menu, including Auto, which starts out checked.
    s.mTransferAuto->setChecked(mode == QLatin1String("auto"));
    s.mTransferASCII->setChecked(mode == QLatin1String("ascii"));
    s.mTransferBinary->setChecked(mode == QLatin1String("binary"));
    s.mSysAuto->setChecked(system == QLatin1String("auto"));
    s.mSysUNIX->setChecked(system == QLatin1String("unix"));
    s.mSysWindows->setChecked(system == QLatin1String("windows"));
    // Stands in for a listing that has been read; this flag is all that IsBinaryTransfer needs
    // from it, so no server has to answer.
    h.state.setServerIsWindows(listedWindows);
    QCOMPARE(s.IsBinaryTransfer(name), binary);
}

// Choosing another item clears the one before it, but clicking the checked item clears that too
// and puts nothing in its place. An exclusive QActionGroup in its default mode would keep it
// checked, so the menus cannot rely on one.
void TestSessionWidgets::checkedItemClickedLeavesNoneChecked()
{
    SessionHarness h(1);
    FtpSession &s = *h.session;
    s.mTransferBinary->trigger();
    QVERIFY(s.mTransferBinary->isChecked());
    QVERIFY(!s.mTransferAuto->isChecked());
    s.mTransferBinary->trigger();
    QVERIFY(!s.mTransferBinary->isChecked());
    QVERIFY(!s.mTransferAuto->isChecked() && !s.mTransferASCII->isChecked());
    // An empty mode menu is a valid state and means binary, even for a text name.
    QVERIFY(s.IsBinaryTransfer(QStringLiteral("index.html")));

    s.mSysUNIX->trigger();
    QVERIFY(s.mSysUNIX->isChecked() && !s.mSysAuto->isChecked());
    s.mSysUNIX->trigger();
    QVERIFY(!s.mSysUNIX->isChecked() && !s.mSysAuto->isChecked() && !s.mSysWindows->isChecked());
    QVERIFY(!h.calls.contains(QStringLiteral("readListing"))); // not connected
}

void TestSessionWidgets::busyMarker()
{
    SessionHarness h(1);
    h.session->SetBusy(true);
    QVERIFY(h.state.isBusy());
    QVERIFY(h.session->mAbort->isEnabled());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Override cursors form a stack. Had this second call pushed another, the single
    // SetBusy(false) below would leave a wait cursor behind.
    h.session->SetBusy(true); // no second cursor on the stack
    h.session->SetBusy(false);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!h.session->mAbort->isEnabled());
}

// The password belongs to the user name it was given for. A change made by code empties it as well
// as typing does, so the name has to be set before the password.
void TestSessionWidgets::userChangeEmptiesPassword()
{
    SessionHarness h(1);
    h.session->setPassword(QStringLiteral("secret"));
    h.session->dxUser->setText(QStringLiteral("carol"));
    QCOMPARE(h.session->password(), QString());
}

// The two values keep their own units: seconds go to the client as 7, milliseconds to the timer as
// 30000, which is half a minute.
void TestSessionWidgets::applySettings()
{
    SessionHarness h(1);
    h.settings.TimeoutSeconds = 7;
    h.settings.KeepAliveIntervalMs = 30000;
    h.session->applySettings();
    QCOMPARE(h.ftp.timeout(), 7);
    QCOMPARE(h.session->Timer->interval(), 30000);
}

void TestSessionWidgets::statusTextAndProgressPanels()
{
    SessionHarness h(1);
    h.status->setPanelText(2, QStringLiteral("3 object(s) selected (12 KB)"));
    // The selection text is kept while a transfer uses the same panel, and RestoreStatusText puts
    // it back.
    h.session->SaveStatusText();
    h.status->setPanelText(2, QStringLiteral("Uploading"));
    h.session->RestoreStatusText();
    QCOMPARE(h.status->panelText(2), QStringLiteral("3 object(s) selected (12 KB)"));

    // Only a transfer command marks the session busy: CWD does not, RETR does, and the lower-case
    // form shows that case makes no difference.
    h.session->FTPCommand(QStringLiteral("CWD Retro"));
    QVERIFY(!h.state.isBusy());
    h.session->FTPCommand(QStringLiteral("retr index.html"));
    QVERIFY(h.state.isBusy());
    // StopProgress clears the busy state first, so the check after StartProgress shows that
    // StartProgress sets it by itself.
    h.session->StopProgress();
    h.session->StartProgress();
    QVERIFY(h.state.isBusy());
    QCOMPARE(h.status->panelText(3), QStringLiteral("0"));
    // An asked abort is handed to the client and then forgotten.
    h.state.setAbortRequested(true);
    h.session->FTPProgress(10);
    QVERIFY(!h.state.abortRequested());
    h.session->StopProgress();
    QVERIFY(!h.state.isBusy());
    h.status->setPanelText(4, QStringLiteral("1/2 KB "));
    h.session->ClearProgressPanels();
    QVERIFY(h.status->panelText(3).isEmpty());
    QVERIFY(h.status->panelText(4).isEmpty());
}

// Widgets need a QApplication. The class with Q_OBJECT is defined in a .cpp, so the generated moc
// file has to be included after it.
HB_TEST_MAIN(TestSessionWidgets, QApplication)
#include "tst_sessionwidgets.moc"
