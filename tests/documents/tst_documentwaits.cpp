/*
 * Saves and closes documents over real FTP connections while other things happen during the wait,
 * and checks that no text is lost and that the busy state is cleared. Two servers are used: a
 * fixture that serves files from a folder, and a scripted one that plays fixed steps where a reply
 * must be late, refused or absent. A test logs in with loginTo, makes an edited server document
 * with remoteTab and starts the save; timers then close tabs from inside the waiting call.
 * uploadFinished marks the end of an upload, and its first argument tells whether it succeeded.
 */
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "documenttestkit.h"
#include "ftpserverfixture.h"
#include "scriptedftpserver.h"
#include "testenvironment.h"
#include "ui/messagebox.h"
#include "ui/tmydialog.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {
// The text is a complete reply line, so the caller supplies the CR LF.
QJsonObject send(const char *text)
{
    return QJsonObject{{"send", QString::fromLatin1(text)}};
}
// Takes a bare verb or a verb with the start of its argument, such as "CWD /a" where the folder
// matters.
QJsonObject expect(const char *verb)
{
    return QJsonObject{{"expect", verb}};
}
QJsonObject sleepFor(double seconds)
{
    return QJsonObject{{"sleep", seconds}};
}
QJsonArray loginSteps()
{
    return QJsonArray{send("220 hi\r\n"), expect("USER"), send("331 pw\r\n"), expect("PASS"),
                      send("230 in\r\n")};
}
// TYPE I, PASV and STOR with the data read to its end; the final reply
// follows unless left out.
QJsonArray storeSteps(bool finalReply = true)
{
    // The order is the protocol's: PASV gives the data port before STOR, the server takes the data
    // connection before it says 150, and 226 may follow only when the data has been read to the
    // end.
    QJsonArray steps{expect("TYPE"),     send("200 ok\r\n"),
                     expect("PASV"),     QJsonObject{{"pasv", "127,0,0,1"}},
                     expect("STOR"),     QJsonObject{{"accept", true}},
                     send("150 go\r\n"), QJsonObject{{"datarecv", true}}};
    if (finalReply)
        steps.append(send("226 stored\r\n"));
    return steps;
}
// The rename of the temporary file over the document.
QJsonArray renameSteps()
{
    // The dot after RNFR requires a source name that starts with one, as the temporary file's name
    // does. RNTO must come directly after RNFR.
    return QJsonArray{expect("RNFR ."), send("350 ready\r\n"), expect("RNTO"),
                      send("250 renamed\r\n")};
}
// Joins two scripts into one flat list. QJsonArray's own operator+ takes a single value and would
// add b as one nested array, which is no step. The first parameter is a copy, so the caller's
// array stays as it was.
QJsonArray operator+(QJsonArray a, const QJsonArray &b)
{
    for (const auto &v : b)
        a.append(v);
    return a;
}
} // namespace

// Documents while a blocking call or an upload waits for the server: the
// user (or a timer) closes tabs meanwhile, and the shutdown comes while an
// upload runs.
class TestDocumentWaits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void closedDuringChangeDirStillUploads();
    void closedDuringFailedChangeDirKeepsCopy();
    void tabClosedWhilePromptWaits();
    void shutdownVisitsEveryModifiedTab();
    void shutdownWaitsForRunningUpload();
    void shutdownSeesFailedUpload();
    void stalledUploadAsksBeforeQuit();
    void saveWhileUploadRunsIsIgnored();
    void imageLinkDownloadFailureTouchesNoFile();
    void saveAsOnServerGetsCopyOfItsOwn();

private:
    bool loginTo(const QString &host, quint16 port, const QString &user = "bob",
                 const QString &password = "secret");
    TMyTab *remoteTab(const QString &name, const QByteArray &text, const QString &remoteFolder);
    bool cwd(const QString &dir);

    // Started once and shared by the tests; init empties its folder, so no test sees the files of
    // another.
    FtpServerFixture server;
    std::unique_ptr<DocumentRig> rig;
};

void TestDocumentWaits::initTestCase()
{
    // This account may not store files; shutdownSeesFailedUpload uses it to get an upload refused.
    server.addUser("reader", "pw", "elr");
    QVERIFY2(server.start(), qPrintable(server.errorString()));
}

void TestDocumentWaits::init()
{
    server.clearRoot();
    rig = std::make_unique<DocumentRig>();
    QCOMPARE(MessageBox::pendingAnswers(), 0);
}

void TestDocumentWaits::cleanup()
{
    while (MessageBox::pendingAnswers() > 0)
        MessageBox::show(nullptr, QMessageBox::NoIcon, QString(), QString());
    // The session is ended while the rig is still whole, so a transfer left over from a failed
    // test doesn't run into the teardown.
    rig->ftp.AbortSession();
    const QStringList closed = rig->closedBoxes;
    rig.reset();
    QVERIFY2(closed.isEmpty(), qPrintable("unanswered: " + closed.join(" | ")));
}

bool TestDocumentWaits::loginTo(const QString &host, quint16 port, const QString &user,
                                const QString &password)
{
    TFtpClient &ftp = rig->ftp;
    ftp.setHostName(host);
    ftp.setPort(QString::number(port));
    ftp.setUserName(user);
    ftp.setPassWord(password);
    ftp.setTimeout(10);
    // The spy exists before the request starts, so its signal can't be missed.
    QSignalSpy done(&ftp, &TFtpClient::OnRequestDone);
    if (!ftp.ConnectAsync() || !done.wait(10000))
        return false;
    // The second argument of the signal is the error code, with 0 for success.
    if (done.first().at(1).toInt() != 0)
        return false;
    // The login is made directly on the client, so the connected state and the current folder are
    // set here by hand. Without them a save would take the way for no connection.
    rig->state.setConnected(true);
    rig->state.setCurrentRemoteDir("/");
    return true;
}

bool TestDocumentWaits::cwd(const QString &dir)
{
    // ChangeDir returns after the server's answer. The state takes the new folder only on success,
    // so the two don't drift apart.
    rig->ftp.setHostDirName(dir.toUtf8());
    if (!rig->ftp.ChangeDir())
        return false;
    rig->state.setCurrentRemoteDir(dir);
    return true;
}

// A document of the server whose local copy is already in the temporary
// folder (as after opening it), edited and not yet saved.
TMyTab *TestDocumentWaits::remoteTab(const QString &name, const QByteArray &text,
                                     const QString &remoteFolder)
{
    const QString copy = rig->docs->TempDir + name;
    if (!DocumentRig::writeFile(copy, text))
        return nullptr;
    TMyTab *tab = rig->docs->OpenLocalFile(copy);
    if (!tab)
        return nullptr;
    // OpenLocalFile has made a local document; these lines turn it into one of the server.
    tab->IsRemote = true;
    tab->RemoteFolder = remoteFolder;
    tab->setLocalIcon(false);
    // The edit goes to the very front and is 7 bytes long: "text\n" becomes "edited text\n", 12
    // bytes. The copy on disk keeps the old text until a save.
    tab->Editor->setSelStart(0);
    tab->Editor->ReplaceSelection("edited ");
    return tab;
}

void TestDocumentWaits::closedDuringChangeDirStillUploads()
{
    ScriptedFtpServer scripted;
    // The script holds back the answer to CWD /a for one second, takes the upload and the rename,
    // and then expects the client to go back to /b.
    QVERIFY2(scripted.start(loginSteps() +
                            QJsonArray{expect("CWD /a"), sleepFor(1.0), send("250 ok\r\n"),
                                       expect("PWD"), send("257 \"/a\"\r\n")} +
                            storeSteps() + renameSteps() +
                            QJsonArray{expect("CWD /b"), send("250 back\r\n"), expect("PWD"),
                                       send("257 \"/b\"\r\n")}),
             qPrintable(scripted.errorString()));
    QVERIFY(loginTo(scripted.host(), scripted.port()));
    // The current folder differs from the document's /a, so the save must change folders first.
    // That is the wait in which the tab gets closed.
    rig->state.setCurrentRemoteDir("/b");
    TMyTab *tab = remoteTab("doc.txt", "text\n", "/a");
    QVERIFY(tab);
    // Read now, because the tab is gone when the path is needed.
    const QString copy = tab->localPath();
    QPointer<TMyTab> guard(tab);
    // Ctrl+W while the server takes its time to answer the CWD.
    bool closed = false;
    // 200 ms falls well inside the one-second pause. The timer can fire because events are still
    // handled while mSaveClick waits.
    QTimer::singleShot(200, rig->docs.get(), [&] { closed = rig->docs->CloseCurrentDocument(); });
    // Connected before the save starts, since the upload's end may be reported while a call below
    // is still waiting.
    QSignalSpy finished(rig->docs.get(), &DocumentManager::uploadFinished);
    rig->docs->mSaveClick();
    QTRY_VERIFY(closed);
    // The tab really is deleted, not just hidden, so the rest of the upload can't depend on it.
    QVERIFY(guard.isNull());
    // The save still reaches the server; the copy goes only after that.
    QVERIFY(finished.wait(10000) || !finished.isEmpty());
    QCOMPARE(finished.first().at(0).toBool(), true);
    // Going back to /b may come after uploadFinished, so this is polled.
    QTRY_VERIFY(scripted.receivedCommands().contains("CWD /b"));
    // "edited text\n" has 12 bytes: the edit was sent, not the old copy.
    QVERIFY2(scripted.receivedCommands().contains("DATA-RECEIVED 12"),
             scripted.serverOutput().constData());
    QVERIFY(!QFile::exists(copy));
    QVERIFY(rig->log.contains("Delete: " + copy));
    QVERIFY(!rig->docs->uploadRunning());
    QVERIFY(!rig->state.isBusy());
    QCOMPARE(rig->state.busyState(), BusyState::NotBusy);
}

void TestDocumentWaits::closedDuringFailedChangeDirKeepsCopy()
{
    ScriptedFtpServer scripted;
    // The folder is refused, so the script ends there and no STOR is expected.
    QVERIFY2(scripted.start(loginSteps() + QJsonArray{expect("CWD /a"), sleepFor(1.0),
                                                      send("550 no such folder\r\n")}),
             qPrintable(scripted.errorString()));
    QVERIFY(loginTo(scripted.host(), scripted.port()));
    rig->state.setCurrentRemoteDir("/b");
    TMyTab *tab = remoteTab("kept.txt", "text\n", "/a");
    QVERIFY(tab);
    const QString copy = tab->localPath();
    // Closes the tab during the pause, before anyone knows that the folder will be refused.
    QTimer::singleShot(200, rig->docs.get(), [&] { rig->docs->CloseCurrentDocument(); });
    QSignalSpy finished(rig->docs.get(), &DocumentManager::uploadFinished);
    rig->docs->mSaveClick();
    // wait looks for a further signal and fails if the only one came before it, during mSaveClick.
    // The second half accepts that case.
    QVERIFY(finished.wait(10000) || !finished.isEmpty());
    // Just the explorer page is left: the failure doesn't bring the tab back, which is why the
    // copy has to stay.
    QCOMPARE(rig->pages->count(), 1);
    // The only up-to-date text stays on disk, and the log says where.
    QCOMPARE(DocumentRig::readFile(copy), QByteArray("edited text\n"));
    QVERIFY(rig->log.contains("Kept: " + copy));
    QVERIFY(!rig->errors.isEmpty());
    // The user is told the path too, since no tab points to the file any more.
    QVERIFY(rig->errors.last().contains(copy));
    QVERIFY(!rig->docs->uploadRunning());
    QVERIFY(!rig->state.isBusy());
    QCOMPARE(rig->state.busyState(), BusyState::NotBusy);
}

void TestDocumentWaits::tabClosedWhilePromptWaits()
{
    QVERIFY(loginTo(server.host(), server.port()));
    TMyTab *tab = remoteTab("gone.txt", "text\n", "/");
    QVERIFY(tab);
    const QString copy = tab->localPath();
    // Something other than the user closes the tab while the prompt waits
    // for the upload.
    QTimer::singleShot(0, rig->docs.get(), [&] { rig->docs->CloseCurrentDocument(); });
    // One answer for two closes: the outer call asks and saves, and the close from the timer must
    // not ask again. A box without an answer would make cleanup fail.
    MessageBox::setNextAnswer(QMessageBox::Yes);
    // The timer's close runs inside this call, so the call must cope with its tab having gone when
    // the wait ends.
    QVERIFY(rig->docs->CloseCurrentDocument());
    QCOMPARE(rig->pages->count(), 1);
    QTRY_VERIFY(!rig->docs->uploadRunning());
    QCOMPARE(DocumentRig::readFile(server.filePath("gone.txt")), QByteArray("edited text\n"));
    // The copy goes after the upload is done, which may be a little later.
    QTRY_VERIFY(!QFile::exists(copy));
}

void TestDocumentWaits::shutdownVisitsEveryModifiedTab()
{
    QVERIFY(loginTo(server.host(), server.port()));
    const QString plain = rig->docs->TempDir + "x.txt";
    QVERIFY(DocumentRig::writeFile(plain, "x\n"));
    // Opened first, so it stands left of a.txt and b.txt; when it closes, both move down one index
    // in the middle of the walk over the tabs.
    TMyTab *x = rig->docs->OpenLocalFile(plain);
    QVERIFY(remoteTab("a.txt", "a\n", "/"));
    QVERIFY(remoteTab("b.txt", "b\n", "/"));
    // The unmodified first tab closes while the save of a.txt waits.
    QTimer::singleShot(0, rig->docs.get(), [&] {
        rig->pages->setCurrentWidget(x);
        rig->docs->CloseCurrentDocument();
    });
    // Yes is for a.txt, No for b.txt. If the shifted indexes made the walk skip b.txt, its answer
    // would be left in the queue.
    MessageBox::setNextAnswer(QMessageBox::Yes);
    MessageBox::setNextAnswer(QMessageBox::No);
    QVERIFY(rig->docs->AskSaveChangesForClose());
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QCOMPARE(MessageBox::lastText(), QString("Save changes to b.txt ?"));
    QCOMPARE(DocumentRig::readFile(server.filePath("a.txt")), QByteArray("edited a\n"));
}

void TestDocumentWaits::shutdownWaitsForRunningUpload()
{
    QVERIFY(loginTo(server.host(), server.port()));
    // Large enough for the upload to be still running when mSaveClick returns.
    TMyTab *tab = remoteTab("big.txt", QByteArray(256 * 1024, 'a'), "/");
    QVERIFY(tab);
    rig->docs->mSaveClick();
    QVERIFY(rig->docs->uploadRunning());
    // The mark is cleared as soon as the copy is written, so it says nothing yet about the server.
    // A shutdown that looked at it alone would quit in the middle of the transfer.
    QVERIFY(!tab->IsModified());
    // The window closes at once: the prompts wait for the upload's outcome.
    QVERIFY(rig->docs->AskSaveChangesForClose());
    QVERIFY(!rig->docs->uploadRunning());
    // 262144 bytes and the 7 of "edited ".
    QCOMPARE(QFileInfo(server.filePath("big.txt")).size(), qint64(256 * 1024 + 7));
    QVERIFY(!tab->ServerOutdated);
}

void TestDocumentWaits::shutdownSeesFailedUpload()
{
    // Logged in with the account that can't store files.
    QVERIFY(loginTo(server.host(), server.port(), "reader", "pw"));
    TMyTab *tab = remoteTab("ro.txt", "old\n", "/");
    QVERIFY(tab);
    rig->docs->mSaveClick();
    // The upload has begun and is refused later, so the failure shows up while the shutdown is
    // waiting.
    QVERIFY(rig->docs->uploadRunning());
    MessageBox::setNextAnswer(QMessageBox::No);
    // No keeps the program open, because the server still has the old text.
    QVERIFY(!rig->docs->AskSaveChangesForClose());
    QVERIFY(tab->ServerOutdated);
    QVERIFY(MessageBox::lastText().startsWith("The server does not have the latest version of "
                                              "ro.txt."));
}

void TestDocumentWaits::stalledUploadAsksBeforeQuit()
{
    ScriptedFtpServer scripted;
    // The data is taken, but no 226 follows; the server then stays silent for 20 seconds.
    QVERIFY2(scripted.start(loginSteps() + storeSteps(false) + QJsonArray{sleepFor(20)}),
             qPrintable(scripted.errorString()));
    QVERIFY(loginTo(scripted.host(), scripted.port()));
    // Lowered after the login, which keeps its normal limit of 10 seconds.
    rig->ftp.setTimeout(1);
    TMyTab *tab = remoteTab("slow.txt", "text\n", "/");
    QVERIFY(tab);
    rig->docs->mSaveClick();
    QVERIFY(rig->docs->uploadRunning());
    // All 12 bytes have arrived, yet without the final reply the client can't know that they were
    // stored, so the document has to count as outdated.
    QTRY_VERIFY(scripted.receivedCommands().contains("DATA-RECEIVED 12"));
    // No final reply comes: the client's time-out ends the upload, and the
    // shutdown waits for that and asks about the text the server lacks.
    QElapsedTimer clock;
    clock.start();
    MessageBox::setNextAnswer(QMessageBox::No);
    QVERIFY(!rig->docs->AskSaveChangesForClose());
    // Far less than the server's 20 seconds of silence, so it was the client's own time-out that
    // ended the wait.
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(!rig->docs->uploadRunning());
    QVERIFY(tab->ServerOutdated);
    QVERIFY(MessageBox::lastText().startsWith("The server does not have the latest version of "
                                              "slow.txt."));
}

void TestDocumentWaits::saveWhileUploadRunsIsIgnored()
{
    QVERIFY(loginTo(server.host(), server.port()));
    TMyTab *a = remoteTab("first.txt", "a\n", "/");
    TMyTab *b = remoteTab("second.txt", "b\n", "/");
    QVERIFY(a && b);
    QSignalSpy finished(rig->docs.get(), &DocumentManager::uploadFinished);
    rig->pages->setCurrentWidget(a);
    rig->docs->mSaveClick();
    QVERIFY(rig->docs->uploadRunning());
    // The second save comes while the first one's requests run.
    rig->pages->setCurrentWidget(b);
    // Dropped, not queued: b stays modified, nothing of it reaches the server, and the user has to
    // save again.
    rig->docs->mSaveClick();
    QVERIFY(finished.wait(10000) || !finished.isEmpty());
    // A second signal would mean that the save of b had run after all.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QVERIFY(!a->ServerOutdated);
    QVERIFY(b->IsModified());
    QCOMPARE(DocumentRig::readFile(server.filePath("first.txt")), QByteArray("edited a\n"));
    QVERIFY(!QFile::exists(server.filePath("second.txt")));
    QVERIFY(!rig->docs->uploadRunning());
    QVERIFY(!rig->state.isBusy());
    QCOMPARE(rig->state.busyState(), BusyState::NotBusy);
}

void TestDocumentWaits::imageLinkDownloadFailureTouchesNoFile()
{
    QVERIFY(loginTo(server.host(), server.port()));
    // Another tab's copy carries the name of a picture the server lacks.
    const QString other = rig->docs->TempDir + "missing.gif";
    QVERIFY(DocumentRig::writeFile(other, "other tab's copy"));
    TMyTab *tab = rig->docs->NewDocument();
    // Set by hand so that the new document counts as HTML and can take an image link.
    tab->HighlighterKind = 1;
    tab->Editor->setText("<p></p>");
    // Between <p> and </p>, where a link would go in if the download worked.
    tab->Editor->setSelStart(3);
    MessageBox::setNextAnswer(QMessageBox::Ok);
    rig->docs->InsertImageLink("missing.gif");
    QVERIFY(MessageBox::lastText().startsWith("Cannot load picture"));
    QVERIFY(MessageBox::lastText().contains("missing.gif"));
    // The link is inserted only after the picture has loaded, so the text is unchanged.
    QCOMPARE(tab->Editor->DocumentText(), QString("<p></p>"));
    QCOMPARE(DocumentRig::readFile(other), QByteArray("other tab's copy"));
    // The pattern also matches names with something added before or after, and Hidden includes
    // those that start with a dot, so a half-loaded temporary file would be found.
    const QStringList leftovers =
        QDir(rig->docs->TempDir).entryList(QStringList{"*missing*"}, QDir::Files | QDir::Hidden);
    QCOMPARE(leftovers, QStringList{"missing.gif"});
    // The folder made for the download must be gone too.
    QVERIFY(QDir(rig->docs->TempDir).entryList(QStringList{"harbelune-*"}, QDir::Dirs).isEmpty());
}

void TestDocumentWaits::saveAsOnServerGetsCopyOfItsOwn()
{
    QVERIFY(loginTo(server.host(), server.port()));
    TMyTab *first = remoteTab("same.txt", "first\n", "/");
    QVERIFY(first);
    const QString firstCopy = first->localPath();
    // Made directly on the server's disk, so that changing to /b works.
    QDir().mkpath(server.filePath("b"));
    // Save As stores into the current remote folder, so same.txt goes to /b while the first one
    // belongs to /.
    QVERIFY(cwd("/b"));
    TMyTab *second = rig->docs->NewDocument();
    second->Editor->ReplaceSelection("second\n");
    // Queued for the dialog that asks for the name: accepted, with the name already used by the
    // first tab.
    TmyDialog::setNextResult(true, "same.txt");
    QSignalSpy finished(rig->docs.get(), &DocumentManager::uploadFinished);
    rig->docs->mSaveAsClick();
    QVERIFY(finished.wait(10000) || !finished.isEmpty());
    QCOMPARE(DocumentRig::readFile(server.filePath("b/same.txt")), QByteArray("second\n"));
    QVERIFY(second->localPath() != firstCopy);
    // The plain path in the temporary folder is taken by the first tab, so the second gets a
    // subfolder of its own. Sharing one copy would let each save overwrite the other's text.
    QVERIFY(second->LocalFolder.startsWith(rig->docs->TempDir + "harbelune-"));
    // The first tab's unsaved copy is untouched, and closing the second
    // one leaves it in place.
    QCOMPARE(DocumentRig::readFile(firstCopy), QByteArray("first\n"));
    rig->pages->setCurrentWidget(second);
    // Kept aside, as the tab no longer exists when the folder is checked.
    const QString secondFolder = second->LocalFolder;
    QVERIFY(rig->docs->CloseCurrentDocument());
    QCOMPARE(DocumentRig::readFile(firstCopy), QByteArray("first\n"));
    // The subfolder goes together with the copy inside it.
    QVERIFY(!QDir(secondFolder).exists());
}

HB_TEST_MAIN(TestDocumentWaits, QApplication)
#include "tst_documentwaits.moc"
