/*
 * Opens, edits and saves documents over a live FTP connection, then checks the bytes on the
 * server's disk, the state of the tab and, in some tests, the commands the server received. The
 * server runs for the whole class, while init gives each test an emptied root, a new rig and a
 * logged-in session, and cleanup takes the rig down again. A typical test stores a file with put,
 * opens it with OpenDocument, types into the editor, calls saveAndWait and reads the result with
 * serverFile. Questions are answered from a queue, so an answer has to be set before the call that
 * asks.
 */
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "documenttestkit.h"
#include "ftpserverfixture.h"
#include "testenvironment.h"
#include "ui/messagebox.h"
#include "ui/tmydialog.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

// A one-colour GIF of the given size (Qt reads GIF but does not write it):
// every pixel is coded as "clear, colour 0" so the code width stays 3 bits.
static QByteArray tinyGif(int width, int height)
{
    QByteArray gif("GIF89a");
    // GIF stores 16-bit numbers low byte first: 120 becomes 78 00.
    auto word = [&gif](int v) {
        gif.append(char(v & 0xFF));
        gif.append(char((v >> 8) & 0xFF));
    };
    word(width);
    word(height);
    gif.append(char(0x80)); // global colour table of two entries
    // Background colour index and pixel aspect ratio, both unused here.
    gif.append(char(0));
    gif.append(char(0));
    // The length is given because the data starts with a zero byte; without it QByteArray would
    // stop there and the colour table would be missing.
    gif.append(QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6));
    // Image descriptor: position 0,0, the full size, and a flag byte of 0, so the global colour
    // table applies.
    gif.append(char(0x2C));
    word(0);
    word(0);
    word(width);
    word(height);
    gif.append(char(0));
    // With 2-bit colours the codes 0 to 3 are pixels, 4 is "clear" and 5 is "end", which makes the
    // first code width 3 bits.
    gif.append(char(2)); // minimum code size
    QByteArray data;
    quint32 acc = 0;
    int bits = 0;
    // Packs 3-bit codes into bytes, lowest bits first. The codes 4, 0, 4 give 4 + (4 << 6) = 260:
    // after the third code 9 bits are waiting, byte 04 goes out and one bit with value 1 stays in
    // acc.
    auto code = [&](int c) {
        acc |= quint32(c) << bits;
        bits += 3;
        while (bits >= 8) {
            data.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    };
    for (int i = 0; i < width * height; ++i) {
        code(4);
        code(0);
    }
    code(5);
    // The end code rarely falls on a byte boundary; the remaining bits go out in a last byte
    // filled up with zeros.
    if (bits > 0)
        data.append(char(acc & 0xFF));
    // Image data travels in blocks of at most 255 bytes, each behind its length. A 120 x 40
    // picture has 9601 codes, or 28803 bits, or 3601 bytes: 14 full blocks and one of 31, which
    // mid() cuts short by itself.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    // An empty block ends the image data and 0x3B ends the file.
    gif.append(char(0));
    gif.append(char(0x3B));
    return gif;
}

// Documents of a real FTP server (pyftpdlib on 127.0.0.1).
class TestDocumentRemote : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void openEditSave();
    void byteExactRoundTrip_data();
    void byteExactRoundTrip();
    void sameNameInTwoDirectories();
    void saveAfterMovingReturnsToShownDirectory();
    void blanksBecomeUnderscores();
    void failedUploadKeepsText();
    void failedUploadReturnsToShownDirectory();
    void droppedConnectionKeepsText();
    void backupFolderKeepsCopy();
    void failedDownloadOpensNothing();
    void unsafeRemoteNameRefused();
    void alreadyOpenIsNotFetchedAgain();
    void savePromptWaitsForUpload();
    void saveAsOnServer();
    void localDocumentSavedOnServer();
    void imageLinks();

private:
    // Tests that need another account call AbortSession first, because init has already logged in
    // as bob.
    bool login(const QString &user = "bob", const QString &password = "secret");
    bool cwd(const QString &dir);
    bool saveAndWait(TMyTab *tab);
    void put(const QString &relative, const QByteArray &bytes);
    QByteArray serverFile(const QString &relative) const;

    // Shared by all tests of the class, so init has to empty what the previous test left in it.
    FtpServerFixture server;
    // Holds the client, the state and the document manager of one test; null between cleanup and
    // the next init.
    std::unique_ptr<DocumentRig> rig;
};

void TestDocumentRemote::initTestCase()
{
    // pyftpdlib permissions: e changes directory, l lists, r downloads. Without w every STOR of
    // this user is refused, which is how the failing uploads are produced.
    server.addUser("reader", "pw", "elr");
    QVERIFY2(server.start(), qPrintable(server.errorString()));
}

void TestDocumentRemote::init()
{
    server.clearRoot();
    rig = std::make_unique<DocumentRig>();
    QVERIFY(login());
    // Comes after the login, so a test that looks at the received commands doesn't find those of
    // the login among them.
    server.clearReceivedCommands();
}

void TestDocumentRemote::cleanup()
{
    // Takes unused answers out of the queue one by one; a leftover would otherwise answer the
    // first question of the next test.
    while (MessageBox::pendingAnswers() > 0)
        MessageBox::show(nullptr, QMessageBox::NoIcon, QString(), QString());
    rig->ftp.AbortSession();
    // Copied before the rig goes. The check itself comes last because a failing QVERIFY2 leaves
    // the function at once, and the rig would then live on.
    const QStringList closed = rig->closedBoxes;
    rig.reset();
    QVERIFY2(closed.isEmpty(), qPrintable("unanswered: " + closed.join(" | ")));
}

bool TestDocumentRemote::login(const QString &user, const QString &password)
{
    TFtpClient &ftp = rig->ftp;
    ftp.setHostName(server.host());
    ftp.setPort(QString::number(server.port()));
    ftp.setUserName(user);
    ftp.setPassWord(password);
    ftp.setTimeout(10);
    // The spy has to exist before the connect starts, or an early signal would be missed.
    QSignalSpy done(&ftp, &TFtpClient::OnRequestDone);
    if (!ftp.ConnectAsync() || !done.wait(10000))
        return false;
    // The second argument of OnRequestDone is the error code; 0 means the login worked.
    if (done.first().at(1).toInt() != 0)
        return false;
    // The rig's state is set by hand, and after success only, so a failed login doesn't leave it
    // marked as connected.
    rig->state.setConnected(true);
    rig->state.setCurrentRemoteDir("/");
    return true;
}

// Moves both sides: the server's working directory through a real CWD, and the shown directory in
// the state. Tests of documents outside the top directory depend on the two agreeing. When the
// server refuses, the shown directory stays as it was.
bool TestDocumentRemote::cwd(const QString &dir)
{
    rig->ftp.setHostDirName(dir.toUtf8());
    if (!rig->ftp.ChangeDir())
        return false;
    rig->state.setCurrentRemoteDir(dir); // as the PWD answer would set it
    return true;
}

// Saves the given tab and waits for the end of the upload. True means that uploadFinished came,
// not that the upload worked: failedUploadKeepsText gets true for a refused STOR. False means that
// the click started nothing or that the time ran out.
bool TestDocumentRemote::saveAndWait(TMyTab *tab)
{
    // mSaveClick works on the current tab, so the wanted one has to be in front.
    rig->pages->setCurrentWidget(tab);
    QSignalSpy finished(rig->docs.get(), &DocumentManager::uploadFinished);
    rig->docs->mSaveClick();
    // The signal may already have come during the click, as a save without changes has nothing to
    // send. Both are asked, so that case isn't taken for a save that never began.
    if (!rig->docs->uploadRunning() && finished.isEmpty())
        return false;
    return !finished.isEmpty() || finished.wait(15000);
}

// Writes straight to the server's disk, past FTP, and creates missing directories. A failing
// QVERIFY in here marks the test as failed but returns from this helper alone; the calling test
// runs on.
void TestDocumentRemote::put(const QString &relative, const QByteArray &bytes)
{
    const QString path = server.filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(DocumentRig::writeFile(path, bytes));
}

// Reads the disk and not the FTP session, so a check neither adds commands to the server's list
// nor depends on the client under test.
QByteArray TestDocumentRemote::serverFile(const QString &relative) const
{
    return DocumentRig::readFile(server.filePath(relative));
}

void TestDocumentRemote::openEditSave()
{
    put("index.html", "<html>\r\n<body>hi</body>\r\n</html>\r\n");
    TMyTab *tab = rig->docs->OpenDocument("/", "index.html", true);
    QVERIFY(tab && tab->Editor);
    QCOMPARE(tab->HighlighterKind, quint8(1));
    QVERIFY(tab->IsRemote);
    QCOMPARE(tab->LocalFolder, rig->docs->TempDir);
    QCOMPARE(rig->state.busyState(), BusyState::NotBusy);
    QVERIFY(!rig->state.isBusy());
    // A document of the top directory shows its local copy's path.
    QCOMPARE(rig->docs->locationText(), rig->docs->TempDir + "index.html");

    tab->Editor->setSelStart(0);
    // The line end matches the file's CRLF, so the byte comparison below covers old and new lines
    // alike.
    tab->Editor->ReplaceSelection("<!-- edited -->\r\n");
    QVERIFY(tab->IsModified());
    QVERIFY(saveAndWait(tab));
    QCOMPARE(serverFile("index.html"),
             QByteArray("<!-- edited -->\r\n<html>\r\n<body>hi</body>\r\n</html>\r\n"));
    QVERIFY(!tab->IsModified());
    QVERIFY(!tab->ServerOutdated);
    QCOMPARE(rig->state.busyState(), BusyState::NotBusy);
    QVERIFY(!rig->state.isBusy());
    QVERIFY(rig->log.contains("Saving: " + rig->docs->TempDir + "index.html"));

    // Closing deletes the local copy (the site keeps none).
    const QString copy = tab->localPath();
    // Without this check the one after closing would also pass if the copy had never existed.
    QVERIFY(QFile::exists(copy));
    QVERIFY(rig->docs->CloseCurrentDocument());
    QVERIFY(!QFile::exists(copy));
}

void TestDocumentRemote::byteExactRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("LF") << QByteArray("a\nb\n");
    QTest::newRow("CRLF") << QByteArray("a\r\nb\r\n");
    QTest::newRow("CR") << QByteArray("a\rb\r");
    QTest::newRow("mixed") << QByteArray("a\r\nb\nc\r");
    // 0x81 and 0x9D have no character in Windows-1252; a decoder that replaces them would change
    // the file on saving.
    QTest::newRow("Windows-1252") << QByteArray("caf\xE9 \x80\x81\x9D\r\n");
    // The literal is split because c, a and f are hex digits and would be read as part of the \xBF
    // escape.
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF"
                                                  "caf\xC3\xA9\r\n");
    // The e is written as \x65 for the same reason. The lone 0x80 makes the file invalid as UTF-8
    // although the bytes before it are valid.
    QTest::newRow("UTF-8 with stray bytes") << QByteArray("Gr\xC3\xBC\xDF\x65 \x80\r\n");
}

void TestDocumentRemote::byteExactRoundTrip()
{
    QFETCH(QByteArray, bytes);
    put("doc.txt", bytes);
    TMyTab *tab = rig->docs->OpenDocument("/", "doc.txt", true);
    QVERIFY(tab && tab->Editor);
    // A save without an edit sends nothing.
    server.clearReceivedCommands();
    QVERIFY(saveAndWait(tab));
    QCOMPARE(serverFile("doc.txt"), bytes);
    QVERIFY(rig->log.contains("doc.txt: unchanged, not uploaded"));
    // Not a single command may go out, not even a question about the file's date.
    QCOMPARE(server.receivedCommands(), QList<QByteArray>());

    // An edit at the start keeps the rest byte for byte.
    tab->Editor->setSelStart(0);
    tab->Editor->ReplaceSelection("Z");
    QVERIFY(saveAndWait(tab));
    QByteArray expected = bytes;
    // The cursor position 0 lies behind a byte order mark: EF BB BF 63 becomes EF BB BF 5A 63. In
    // the other rows the Z is the first byte.
    expected.insert(bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0, "Z");
    QCOMPARE(serverFile("doc.txt"), expected);
}

void TestDocumentRemote::sameNameInTwoDirectories()
{
    put("a/x.txt", "from a\n");
    put("b/x.txt", "from b\n");
    QVERIFY(cwd("/a"));
    TMyTab *ta = rig->docs->OpenDocument("/a", "x.txt", true);
    QVERIFY(cwd("/b"));
    TMyTab *tb = rig->docs->OpenDocument("/b", "x.txt", true);
    QVERIFY(ta && tb && ta != tb);
    // The two documents and the tab that a new rig starts with.
    QCOMPARE(rig->pages->count(), 3);
    QCOMPARE(ta->Editor->DocumentText(), QString("from a\n"));
    QCOMPARE(tb->Editor->DocumentText(), QString("from b\n"));
    QVERIFY(ta->localPath() != tb->localPath());
    // The second download must not have overwritten the local copy of the first, although both
    // files are called x.txt.
    QCOMPARE(DocumentRig::readFile(ta->localPath()), QByteArray("from a\n"));

    ta->Editor->setSelStart(0);
    ta->Editor->ReplaceSelection("A ");
    QVERIFY(saveAndWait(ta));
    QCOMPARE(serverFile("a/x.txt"), QByteArray("A from a\n"));
    QCOMPARE(serverFile("b/x.txt"), QByteArray("from b\n"));
    // Asking again for either one activates its tab.
    QCOMPARE(rig->docs->OpenDocument("/b", "x.txt", true), tb);
}

void TestDocumentRemote::saveAfterMovingReturnsToShownDirectory()
{
    put("a/page.html", "<p>a</p>\n");
    // An empty directory, there for the session to move into.
    QDir().mkpath(server.filePath("b"));
    QVERIFY(cwd("/a"));
    TMyTab *tab = rig->docs->OpenDocument("/a", "page.html", true);
    QVERIFY(tab);
    QVERIFY(cwd("/b"));
    tab->Editor->setSelStart(0);
    tab->Editor->ReplaceSelection("<!-- x -->");
    server.clearReceivedCommands();
    QVERIFY(saveAndWait(tab));
    QCOMPARE(serverFile("a/page.html"), QByteArray("<!-- x --><p>a</p>\n"));
    QVERIFY(!QFile::exists(server.filePath("b/page.html")));
    // The way back belongs to the save: when uploadFinished comes, no directory change may be
    // waiting any more.
    QVERIFY(rig->state.pendingRemoteDir().isEmpty());

    QList<QByteArray> cwds;
    // afterStore ends up telling whether the last CWD came after a STOR. For CWD /a, STOR, CWD /b
    // it goes false, then true.
    bool stored = false, afterStore = false;
    for (const QByteArray &c : server.receivedCommands()) {
        if (c.startsWith("STOR"))
            stored = true;
        if (c.startsWith("CWD")) {
            cwds << c;
            afterStore = stored;
        }
    }
    QCOMPARE(cwds, QList<QByteArray>({"CWD /a", "CWD /b"}));
    QVERIFY(afterStore);
}

void TestDocumentRemote::blanksBecomeUnderscores()
{
    put("my page.html", "<p>blank</p>\n");
    TMyTab *tab = rig->docs->OpenDocument("/", "my page.html", true);
    QVERIFY(tab);
    tab->Editor->setSelStart(0);
    tab->Editor->ReplaceSelection("new ");
    QVERIFY(saveAndWait(tab));
    // The upload uses the changed name, so a second file appears and the one that was opened stays
    // untouched.
    QCOMPARE(serverFile("my_page.html"), QByteArray("new <p>blank</p>\n"));
    QCOMPARE(serverFile("my page.html"), QByteArray("<p>blank</p>\n"));
}

void TestDocumentRemote::failedUploadKeepsText()
{
    put("ro.txt", "old\n");
    rig->ftp.AbortSession();
    QVERIFY(login("reader", "pw"));
    TMyTab *tab = rig->docs->OpenDocument("/", "ro.txt", true);
    QVERIFY(tab);
    tab->Editor->setSelStart(0);
    tab->Editor->ReplaceSelection("precious ");
    QVERIFY(saveAndWait(tab));
    QCOMPARE(serverFile("ro.txt"), QByteArray("old\n"));
    QVERIFY(tab->ServerOutdated);
    // The two flags are separate: the text is stored in the local copy, so it isn't modified, but
    // the server still lacks it.
    QVERIFY(!tab->IsModified());
    QCOMPARE(DocumentRig::readFile(tab->localPath()), QByteArray("precious old\n"));
    QVERIFY(!rig->errors.isEmpty());
    QVERIFY(rig->errors.last().contains("does not have the latest version of ro.txt"));
    QCOMPARE(rig->state.busyState(), BusyState::NotBusy);
    QVERIFY(!rig->state.isBusy());
    QVERIFY(!rig->pages->tabIcon(rig->pages->indexOf(tab)).isNull());

    // Closing asks before deleting the only up-to-date copy.
    const QString copy = tab->localPath();
    // No keeps the file and still lets the tab close.
    MessageBox::setNextAnswer(QMessageBox::No);
    QVERIFY(rig->docs->CloseCurrentDocument());
    QVERIFY(QFile::exists(copy));
    QVERIFY(rig->log.contains("Kept: " + copy));
}

void TestDocumentRemote::failedUploadReturnsToShownDirectory()
{
    put("a/ro.txt", "a\n");
    QDir().mkpath(server.filePath("b"));
    rig->ftp.AbortSession();
    QVERIFY(login("reader", "pw"));
    QVERIFY(cwd("/a"));
    TMyTab *tab = rig->docs->OpenDocument("/a", "ro.txt", true);
    QVERIFY(tab);
    QVERIFY(cwd("/b"));
    tab->Editor->ReplaceSelection("x");
    server.clearReceivedCommands();
    QVERIFY(saveAndWait(tab));
    QVERIFY(tab->ServerOutdated);
    QVERIFY(rig->state.pendingRemoteDir().isEmpty());
    QList<QByteArray> cwds;
    for (const QByteArray &c : server.receivedCommands()) {
        if (c.startsWith("CWD"))
            cwds << c;
    }
    // A refused STOR must not leave the session in the document's directory: the way back is the
    // same as after a good upload.
    QCOMPARE(cwds, QList<QByteArray>({"CWD /a", "CWD /b"}));
}

void TestDocumentRemote::droppedConnectionKeepsText()
{
    // 4 MiB, so that the transfer is still under way when the session is aborted a moment later.
    put("big.txt", QByteArray(4 * 1024 * 1024, 'a'));
    TMyTab *tab = rig->docs->OpenDocument("/", "big.txt", true);
    QVERIFY(tab);
    tab->Editor->setSelStart(0);
    tab->Editor->ReplaceSelection("kept ");
    QSignalSpy finished(rig->docs.get(), &DocumentManager::uploadFinished);
    rig->docs->mSaveClick();
    QVERIFY(rig->docs->uploadRunning());
    rig->ftp.AbortSession(); // the connection drops in the middle
    QVERIFY(finished.wait(15000));
    // The first argument of uploadFinished tells whether the upload worked.
    QCOMPARE(finished.first().at(0).toBool(), false);
    QVERIFY(tab->ServerOutdated);
    QVERIFY(DocumentRig::readFile(tab->localPath()).startsWith("kept aaa"));
    QVERIFY(!rig->state.isBusy());
    QCOMPARE(rig->state.busyState(), BusyState::NotBusy);
}

void TestDocumentRemote::backupFolderKeepsCopy()
{
    QTemporaryDir local;
    rig->site.localBackup = true;
    rig->site.localDir = local.path();
    // The part before the $ isn't mirrored: /home/www/img ends up in the backup folder as
    // www/img/.
    rig->site.remoteDir = "/home$/www";
    put("home/www/img/pic.html", "<p>backup</p>\n");
    QVERIFY(cwd("/home/www/img"));
    TMyTab *tab = rig->docs->OpenDocument("/home/www/img", "pic.html", true);
    QVERIFY(tab);
    QCOMPARE(tab->LocalFolder, local.path() + "/www/img/");
    QCOMPARE(DocumentRig::readFile(tab->localPath()), QByteArray("<p>backup</p>\n"));
    QVERIFY(rig->docs->CloseCurrentDocument());
    // A backup copy outlives its tab, unlike a copy in the temporary folder.
    QVERIFY(QFile::exists(local.path() + "/www/img/pic.html"));
}

void TestDocumentRemote::failedDownloadOpensNothing()
{
    // A local file of the same name from earlier; the failed download must neither open nor
    // replace it.
    const QString stale = rig->docs->TempDir + "gone.txt";
    QVERIFY(DocumentRig::writeFile(stale, "stale copy"));
    QVERIFY(!rig->docs->OpenDocument("/", "gone.txt", true));
    QCOMPARE(rig->pages->count(), 1);
    QCOMPARE(DocumentRig::readFile(stale), QByteArray("stale copy"));
    QVERIFY(!rig->errors.isEmpty());
    QVERIFY(rig->errors.last().contains("failed"));
    QVERIFY(!rig->state.isBusy());
    QCOMPARE(rig->state.busyState(), BusyState::NotBusy);
    // Hidden is needed to list names that begin with a dot.
    const QStringList leftovers =
        QDir(rig->docs->TempDir).entryList(QStringList{"*.part"}, QDir::Files | QDir::Hidden);
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(',')));
}

void TestDocumentRemote::unsafeRemoteNameRefused()
{
    QVERIFY(!rig->docs->OpenDocument("/", "../evil.txt", true));
    QVERIFY(!rig->docs->OpenDocument("/", "..", true));
    QCOMPARE(rig->pages->count(), 1);
    // The names have to be turned down before any download begins, not after the server has
    // answered.
    for (const QByteArray &c : server.receivedCommands())
        QVERIFY(!c.startsWith("RETR"));
}

void TestDocumentRemote::alreadyOpenIsNotFetchedAgain()
{
    put("once.txt", "1\n");
    TMyTab *tab = rig->docs->OpenDocument("/", "once.txt", true);
    QVERIFY(tab);
    server.clearReceivedCommands();
    // The same tab comes back, and the check below shows that no RETR was needed for it.
    QCOMPARE(rig->docs->OpenDocument("/", "once.txt", true), tab);
    for (const QByteArray &c : server.receivedCommands())
        QVERIFY(!c.startsWith("RETR"));
    QCOMPARE(rig->pages->count(), 2);
}

void TestDocumentRemote::savePromptWaitsForUpload()
{
    put("w.txt", "w\n");
    TMyTab *tab = rig->docs->OpenDocument("/", "w.txt", true);
    QVERIFY(tab);
    tab->Editor->ReplaceSelection("saved by the prompt ");
    MessageBox::setNextAnswer(QMessageBox::Yes);
    // Returns after the upload has ended, so the server's file can be checked at once, without a
    // spy.
    QVERIFY(rig->docs->AskSaveChangesForClose());
    QCOMPARE(MessageBox::lastText(), QString("Save changes to w.txt ?"));
    QVERIFY(!rig->docs->uploadRunning());
    QCOMPARE(serverFile("w.txt"), QByteArray("saved by the prompt w\n"));
    QCOMPARE(rig->state.busyState(), BusyState::NotBusy);
}

void TestDocumentRemote::saveAsOnServer()
{
    TMyTab *tab = rig->docs->NewDocument();
    tab->Editor->ReplaceSelection("<b>new</b>\n");
    TmyDialog::setNextResult(true, "fresh.html");
    QSignalSpy finished(rig->docs.get(), &DocumentManager::uploadFinished);
    rig->docs->mSaveClick(); // first save of a new document: a name on the server
    QCOMPARE(TmyDialog::lastCaption(), QString("Save as..."));
    QCOMPARE(TmyDialog::lastPrompt(), QString("File name"));
    QVERIFY(finished.wait(10000));
    QCOMPARE(serverFile("fresh.html"), QByteArray("<b>new</b>\n"));
    QCOMPARE(tab->FileName, QString("fresh.html"));
    // The directory shown at the moment of saving, set to "/" by login.
    QCOMPARE(tab->RemoteFolder, QString("/"));
    // The kind follows from the new name; the document had none before.
    QCOMPARE(tab->HighlighterKind, quint8(1));
}

void TestDocumentRemote::localDocumentSavedOnServer()
{
    // A folder of the user's own, outside the temporary folder.
    QTemporaryDir local(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                        "/mine-XXXXXX");
    QVERIFY(local.isValid());
    // Copies in the temporary folder are deleted on closing, so a folder in there would prove
    // nothing about the user's own files.
    QVERIFY(!local.path().startsWith(rig->docs->TempDir));
    const QString path = local.filePath("mine.txt");
    QVERIFY(DocumentRig::writeFile(path, "local text\n"));
    QVERIFY(cwd("/"));
    TMyTab *tab = rig->docs->OpenLocalFile(path);
    QVERIFY(tab && !tab->IsRemote);
    // Two questions follow one another: whether to save on the server, then under which name.
    MessageBox::setNextAnswer(QMessageBox::Yes);
    TmyDialog::setNextResult(true, "theirs.txt");
    QSignalSpy finished(rig->docs.get(), &DocumentManager::uploadFinished);
    rig->docs->mSaveAsClick();
    QCOMPARE(MessageBox::lastText(),
             QString("Do you want to save this file on the server you are currently "
                     "connected to ?"));
    QVERIFY(finished.wait(10000));
    QCOMPARE(serverFile("theirs.txt"), QByteArray("local text\n"));
    QVERIFY(tab->IsRemote);
    // The tab becomes a remote document but keeps the user's folder for its local copy, which is
    // written there under the new name and stays after closing.
    QCOMPARE(tab->LocalFolder, local.path() + "/");
    QCOMPARE(DocumentRig::readFile(local.filePath("theirs.txt")), QByteArray("local text\n"));
    QVERIFY(rig->docs->CloseCurrentDocument());
    QVERIFY(QFile::exists(local.filePath("theirs.txt")));
}

void TestDocumentRemote::imageLinks()
{
    put("logo.gif", tinyGif(120, 40));
    // Checks the hand-made GIF first, so that a failure further down can't come from the picture.
    QCOMPARE(QImage(server.filePath("logo.gif")).size(), QSize(120, 40));
    // No readable picture, so its link has to come out without width and height.
    put("PHOTO.JPG", "not decoded");
    TMyTab *tab = rig->docs->NewDocument();
    QVERIFY(!rig->docs->ShouldInsertImageLink("logo.gif")); // plain text
    tab->HighlighterKind = 1;
    QVERIFY(rig->docs->ShouldInsertImageLink("logo.gif"));
    QVERIFY(rig->docs->ShouldInsertImageLink("PHOTO.JPG"));
    // This file was never put on the server.
    QVERIFY(!rig->docs->ShouldInsertImageLink("x.png"));
    tab->Editor->setText("<p></p>");
    // Right behind the opening <p>.
    tab->Editor->setSelStart(3);
    rig->docs->InsertImageLink("logo.gif");
    QCOMPARE(tab->Editor->DocumentText(),
             QString("<p><img src=\"logo.gif\" width=\"120\" height=\"40\"></p>"));
    // The cursor stays in front of the inserted link, which is why the second link below lands
    // before the first.
    QCOMPARE(tab->Editor->SelStart(), 3);
    QCOMPARE(tab->Editor->SelLength(), 0);
    QVERIFY(!QFile::exists(rig->docs->TempDir + "logo.gif"));
    rig->docs->InsertImageLink("PHOTO.JPG");
    QCOMPARE(tab->Editor->DocumentText(),
             QString("<p><img src=\"PHOTO.JPG\"><img src=\"logo.gif\" width=\"120\" "
                     "height=\"40\"></p>"));
}

HB_TEST_MAIN(TestDocumentRemote, QApplication)
#include "tst_documentremote.moc"
