/*
 * Tests comparing an open document with the server's file, and the watch that notices when that
 * file changes, with a real FTP server behind the session. The server starts once. Before a test
 * its files and faults are cleared and a new rig logs in; afterwards the session is dropped, and
 * an unanswered message box counts as a failure. A test writes a file straight into the server's
 * folder, opens it through the client and may change it there later with putLater. Answers to
 * questions are queued before the save that raises them.
 */
#include "documents/comparewidget.h"
#include "documents/tchangedbar.h"
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "documenttestkit.h"
#include "ftpserverfixture.h"
#include "testenvironment.h"
#include "ui/messagebox.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <utime.h>

namespace {
// Against Original, Theirs changes line two and adds line four, which makes the two blocks the
// tests count. The sizes differ as well.
const QByteArray Original("<p>one</p>\n<p>two</p>\n<p>three</p>\n");
const QByteArray Theirs("<p>one</p>\n<p>TWO, by a colleague</p>\n<p>three</p>\n<p>four</p>\n");
const QByteArray Later("<p>one</p>\n<p>later still</p>\n");
} // namespace

// "Compare with server" and the watch of open documents, against pyftpdlib.
class TestDocumentCompare : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void compareWithServerShowsServerBytes();
    void conflictCompareShowsBothSides();
    void watchShowsBarWithoutFocus();
    void watchReloadAndKeepMine();
    void watchAsksOneShortCommandEach_data();
    void watchAsksOneShortCommandEach();
    void saveDuringWatchFollowsIt();

private:
    bool login();
    TMyTab *open(const QString &folder, const QString &name);
    // The server's file changes, with a time of its own.
    void putLater(const QString &name, const QByteArray &bytes, int seconds);
    QStringList commandsSince() const;

    FtpServerFixture server;
    // Made by init and deleted by cleanup, so tabs, logs and the login do not pass from one test
    // to the next.
    std::unique_ptr<DocumentRig> rig;
};

void TestDocumentCompare::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
}

void TestDocumentCompare::init()
{
    server.clearFaults();
    server.clearRoot();
    rig = std::make_unique<DocumentRig>();
    QVERIFY(login());
}

void TestDocumentCompare::cleanup()
{
    // A queued answer left over means that the expected question never came.
    QCOMPARE(MessageBox::pendingChoices(), 0);
    rig->ftp.AbortSession();
    // Copied first, because the list dies with the rig.
    const QStringList closed = rig->closedBoxes;
    rig.reset();
    QVERIFY2(closed.isEmpty(), qPrintable("unanswered: " + closed.join(" | ")));
}

bool TestDocumentCompare::login()
{
    TFtpClient &ftp = rig->ftp;
    ftp.setHostName(server.host());
    ftp.setPort(QString::number(server.port()));
    ftp.setUserName("bob");
    ftp.setPassWord("secret");
    ftp.setTimeout(5);
    // The spy is set up before the connect starts, so an early end is not missed.
    QSignalSpy done(&ftp, &TFtpClient::OnRequestDone);
    if (!ftp.ConnectAsync())
        return false;
    // Other requests may finish first: the loop goes on until the last signal is the one for
    // Connect, waiting up to 10 seconds for each.
    while (done.isEmpty() || done.last().at(0).toInt() != int(FtpRequest::Connect)) {
        if (!done.wait(10000))
            return false;
    }
    if (done.last().at(1).toInt() != 0)
        return false;
    // The client does not know this SessionState, so the test sets what the document manager is to
    // read from it.
    rig->state.setConnected(true);
    rig->state.setCurrentRemoteDir("/");
    return true;
}

// Moves the client and the session state to the folder together when it is another one, since the
// manager is handed both. Null when the folder change fails or no tab with an editor comes of it.
TMyTab *TestDocumentCompare::open(const QString &folder, const QString &name)
{
    if (folder != rig->state.currentRemoteDir()) {
        rig->ftp.setHostDirName(folder.toUtf8());
        if (!rig->ftp.ChangeDir())
            return nullptr;
        rig->state.setCurrentRemoteDir(folder);
    }
    TMyTab *tab = rig->docs->OpenDocument(folder, name, true);
    return tab && tab->Editor ? tab : nullptr;
}

void TestDocumentCompare::putLater(const QString &name, const QByteArray &bytes, int seconds)
{
    const QString path = server.filePath(name);
    // Read before the write, which sets a new time. A test can be fast enough for both times to
    // fall in one second, so the new time is the old one plus seconds: 60 and then 120 put a file
    // 180 seconds past its first time.
    const QDateTime was = QFileInfo(path).lastModified();
    QVERIFY(DocumentRig::writeFile(path, bytes));
    struct utimbuf times;
    times.actime = times.modtime = was.toSecsSinceEpoch() + seconds;
    QCOMPARE(utime(QFile::encodeName(path).constData(), &times), 0);
}

void TestDocumentCompare::compareWithServerShowsServerBytes()
{
    QVERIFY(QDir().mkpath(server.filePath("www")));
    QVERIFY(DocumentRig::writeFile(server.filePath("www/page.html"), Original));
    TMyTab *tab = open("/www/", "page.html");
    QVERIFY(tab);
    // The list shows another folder meanwhile: the command still finds the file.
    rig->ftp.setHostDirName("/");
    QVERIFY(rig->ftp.ChangeDir());
    rig->state.setCurrentRemoteDir("/");
    putLater("www/page.html", Theirs, 60);
    QAction *command = rig->docs->action("mCompareServer");
    QVERIFY(command);
    QCOMPARE(command->text(), QString("Co&mpare with server"));
    rig->pages->setCurrentWidget(tab);
    rig->docs->updateCommandState();
    QVERIFY(command->isEnabled());
    server.clearReceivedCommands();
    command->trigger();
    QVERIFY2(rig->errors.isEmpty(), qPrintable(rig->errors.join('\n')));
    // QPointer turns null when the tab is deleted, which the end of this test waits for.
    QPointer<TMyTab> copy = tab->ServerCopy;
    QVERIFY(copy);
    QCOMPARE(rig->pages->currentWidget(), copy.data());
    QCOMPARE(copy->Editor->EncodedText(), Theirs);
    auto *compare = copy->findChild<CompareWidget *>();
    QVERIFY(compare);
    QVERIFY(compare->isVisible());
    // The server's side holds the server's bytes line for line.
    QStringList shown;
    for (const LineDiffRow &row : compare->diff().rows) {
        if (row.theirs >= 0) {
            // The row's place in the array is also its line in the view. Fill rows are left out,
            // as the server has no line there.
            QString line = compare->theirsView()->text(int(&row - compare->diff().rows.data()));
            line.remove('\n');
            shown << line;
        }
    }
    // Theirs ends in a line end, so the rows must include the empty last line: four lines and an
    // empty one join with four line ends.
    QCOMPARE(shown.join('\n').toUtf8(), Theirs);
    QCOMPARE(compare->diff().blocks.size(), 2);
    QVERIFY(server.receivedCommands().contains("RETR /www/page.html"));
    // Taking the server's lines edits the document; its save then asks,
    // since the server changed: Overwrite sends them and the compare closes.
    compare->takeChange();
    compare->nextChange();
    compare->takeChange();
    QCOMPARE(tab->Editor->EncodedText(), Theirs);
    MessageBox::setNextChoice(0);
    rig->pages->setCurrentWidget(tab);
    QSignalSpy finished(rig->docs.get(), &DocumentManager::uploadFinished);
    rig->docs->mSaveClick();
    // The upload may end inside mSaveClick or later. Waiting alone would miss a signal that has
    // already come.
    QVERIFY(!finished.isEmpty() || finished.wait(20000));
    QCOMPARE(finished.first().at(0).toBool(), true);
    QTRY_VERIFY(copy.isNull());
    QCOMPARE(DocumentRig::readFile(server.filePath("www/page.html")), Theirs);
}

void TestDocumentCompare::conflictCompareShowsBothSides()
{
    QVERIFY(DocumentRig::writeFile(server.filePath("page.html"), Original));
    TMyTab *tab = open("/", "page.html");
    QVERIFY(tab);
    tab->Editor->setSelStart(0);
    tab->Editor->ReplaceSelection("mine ");
    putLater("page.html", Theirs, 90);
    MessageBox::setNextChoice(1); // Compare
    rig->pages->setCurrentWidget(tab);
    QSignalSpy finished(rig->docs.get(), &DocumentManager::uploadFinished);
    rig->docs->mSaveClick();
    // The signal is awaited here too, though Compare sends nothing: the file still holds Theirs at
    // the end.
    QVERIFY(!finished.isEmpty() || finished.wait(20000));
    QVERIFY(tab->ServerCopy);
    auto *compare = tab->ServerCopy->findChild<CompareWidget *>();
    QVERIFY(compare);
    QCOMPARE(compare->mineView()->text(0), QString("mine <p>one</p>\n"));
    QCOMPARE(compare->theirsView()->text(0), QString("<p>one</p>\n"));
    // Lines one and two both differ and touch, so they are one block; the added line four is the
    // other.
    QCOMPARE(compare->diff().blocks.size(), 2);
    QCOMPARE(DocumentRig::readFile(server.filePath("page.html")), Theirs);
}

void TestDocumentCompare::watchShowsBarWithoutFocus()
{
    QVERIFY(DocumentRig::writeFile(server.filePath("page.html"), Original));
    TMyTab *tab = open("/", "page.html");
    QVERIFY(tab);
    rig->window.activateWindow();
    tab->Editor->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), tab->Editor);
    rig->docs->setWatchInterval(100);
    // Several rounds pass over an unchanged file and must not raise the bar.
    QTest::qWait(400);
    QVERIFY(!tab->ChangedBar || tab->ChangedBar->isHidden());
    putLater("page.html", Theirs, 60);
    QTRY_VERIFY(tab->ChangedBar && tab->ChangedBar->isVisible());
    QCOMPARE(tab->ChangedBar->accessibleName(), QString("changed on the server"));
    // The bar must not take the focus, or the user's typing would go to it instead of the text.
    QCOMPARE(QApplication::focusWidget(), tab->Editor);
    QVERIFY(tab->ChangedBar->reloadButton()->isEnabled());
    QCOMPARE(tab->ChangedBar->compareButton()->accessibleName(), QString("Compare"));
    QCOMPARE(tab->ChangedBar->keepButton()->accessibleName(), QString("Keep mine"));
    QVERIFY(tab->ChangedBar->detailText().contains(QString::number(Theirs.size()) + " bytes"));
    // Reload is there only for a document without unsaved edits.
    tab->Editor->setSelStart(0);
    tab->Editor->ReplaceSelection("x");
    QTRY_VERIFY(!tab->ChangedBar->reloadButton()->isEnabled());
    tab->Editor->undo();
    QTRY_VERIFY(tab->ChangedBar->reloadButton()->isEnabled());
    // Compare from the bar shows the server's text.
    tab->ChangedBar->compareButton()->click();
    QVERIFY(tab->ServerCopy);
    QCOMPARE(tab->ServerCopy->Editor->EncodedText(), Theirs);
}

void TestDocumentCompare::watchReloadAndKeepMine()
{
    QVERIFY(DocumentRig::writeFile(server.filePath("page.html"), Original));
    TMyTab *tab = open("/", "page.html");
    QVERIFY(tab);
    rig->docs->setWatchInterval(100);
    putLater("page.html", Theirs, 60);
    QTRY_VERIFY(tab->ChangedBar && tab->ChangedBar->isVisible());
    // Keep mine: the bar stays away while the server's file stays so.
    tab->ChangedBar->keepButton()->click();
    QVERIFY(tab->ChangedBar->isHidden());
    // Long enough for more rounds, which find the same file that Keep mine was said about.
    QTest::qWait(500);
    QVERIFY(tab->ChangedBar->isHidden());
    // ... and comes back when it changes again.
    putLater("page.html", Later, 120);
    QTRY_VERIFY(tab->ChangedBar->isVisible());
    tab->ChangedBar->reloadButton()->click();
    QVERIFY2(rig->errors.isEmpty(), qPrintable(rig->errors.join('\n')));
    QCOMPARE(tab->Editor->EncodedText(), Later);
    QVERIFY(!tab->IsModified());
    QVERIFY(tab->ChangedBar->isHidden());
    QTest::qWait(500);
    QVERIFY(tab->ChangedBar->isHidden());
    // The reloaded document saves without a question.
    tab->Editor->setSelStart(0);
    tab->Editor->ReplaceSelection("mine ");
    QSignalSpy finished(rig->docs.get(), &DocumentManager::uploadFinished);
    rig->pages->setCurrentWidget(tab);
    // No answer is queued: if a question came, the guard would close the box and cleanup would
    // fail on it.
    rig->docs->mSaveClick();
    QVERIFY(!finished.isEmpty() || finished.wait(20000));
    QCOMPARE(DocumentRig::readFile(server.filePath("page.html")), "mine " + Later);
}

void TestDocumentCompare::watchAsksOneShortCommandEach_data()
{
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QList<QByteArray>>("sent");
    // MLST gives size and time in one reply; with SIZE and MDTM it takes two commands for a
    // document.
    QTest::newRow("MLST") << QStringList() << QList<QByteArray>{"MLST /a.html", "MLST /b.html"};
    QTest::newRow("SIZE and MDTM")
        << QStringList{"MLST", "MLSD"}
        << QList<QByteArray>{"SIZE /a.html", "MDTM /a.html", "SIZE /b.html", "MDTM /b.html"};
    // A listing would be a transfer: such a server is not watched.
    QTest::newRow("none") << QStringList{"MLST", "MLSD", "SIZE", "MDTM"} << QList<QByteArray>{};
}

void TestDocumentCompare::watchAsksOneShortCommandEach()
{
    QFETCH(QStringList, hidden);
    QFETCH(QList<QByteArray>, sent);
    if (!hidden.isEmpty()) {
        server.setFaults(QJsonObject{{"hide", QJsonArray::fromStringList(hidden)}});
        // The old login may still go by what the server offered then, so the session is dropped
        // and logged in again.
        rig->ftp.AbortSession();
        QVERIFY(login());
    }
    QVERIFY(DocumentRig::writeFile(server.filePath("a.html"), Original));
    QVERIFY(DocumentRig::writeFile(server.filePath("b.html"), Original));
    QVERIFY(open("/", "a.html"));
    QVERIFY(open("/", "b.html"));
    server.clearReceivedCommands();
    // Called directly, for one round without waiting for the timer. The exact comparison also
    // rules out a change of folder or a data connection.
    rig->docs->watchOpenDocuments();
    QCOMPARE(server.receivedCommands(), sent);
    // The option off: nothing.
    server.clearReceivedCommands();
    rig->watchServerFiles = false;
    rig->docs->watchOpenDocuments();
    // Back on, otherwise the busy checks below would pass because of the option.
    rig->watchServerFiles = true;
    QVERIFY(server.receivedCommands().isEmpty());
    // Never while a request or a transfer runs.
    server.clearReceivedCommands();
    rig->state.setBusyState(BusyState::DocumentTransfer);
    rig->docs->watchOpenDocuments();
    rig->state.setBusyState(BusyState::NotBusy);
    // The two busy signs are tried one at a time: the state is idle again before setBusy.
    rig->state.setBusy(true);
    rig->docs->watchOpenDocuments();
    rig->state.setBusy(false);
    QVERIFY(server.receivedCommands().isEmpty());
}

void TestDocumentCompare::saveDuringWatchFollowsIt()
{
    QVERIFY(DocumentRig::writeFile(server.filePath("a.html"), Original));
    QVERIFY(DocumentRig::writeFile(server.filePath("b.html"), Original));
    QVERIFY(open("/", "a.html"));
    TMyTab *tab = open("/", "b.html");
    QVERIFY(tab);
    tab->Editor->setSelStart(0);
    tab->Editor->ReplaceSelection("mine ");
    rig->pages->setCurrentWidget(tab);
    // Ctrl+S while the watch's first command waits for its answer.
    bool clicked = false;
    const auto watch = connect(&rig->ftp, &TFtpClient::OnDisplay, this, [&](const QString &line) {
        if (!clicked && line.contains("MLST /a.html")) {
            clicked = true;
            // The zero timer runs the save from the event loop, while the watch waits for its
            // answer, and not inside the client's own signal.
            QTimer::singleShot(0, rig->docs.get(), &DocumentManager::mSaveClick);
        }
    });
    server.clearReceivedCommands();
    QSignalSpy finished(rig->docs.get(), &DocumentManager::uploadFinished);
    rig->docs->watchOpenDocuments();
    // The lambda holds a reference to a local variable and must not outlive this function.
    disconnect(watch);
    QVERIFY(clicked);
    QVERIFY(!finished.isEmpty() || finished.wait(20000));
    QCOMPARE(finished.first().at(0).toBool(), true);
    QVERIFY2(rig->errors.isEmpty(), qPrintable(rig->errors.join('\n')));
    QCOMPARE(DocumentRig::readFile(server.filePath("b.html")), "mine " + Original);
    // The watch stopped for the save: b.html was not asked for by it.
    const QList<QByteArray> sent = server.receivedCommands();
    QCOMPARE(sent.first(), QByteArray("MLST /a.html"));
    QVERIFY(!sent.contains("MLST /b.html"));
}

HB_TEST_MAIN(TestDocumentCompare, QApplication)
#include "tst_documentcompare.moc"
