// Saves of documents whose name is a symbolic link on a real vsftpd: the
// link stays a link, its target gets the new bytes and keeps its mode, and
// no file ever gets the link's own "rwxrwxrwx".
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "documenttestkit.h"
#include "ftp/listingparser.h"
#include "testenvironment.h"
#include "ui/messagebox.h"
#include "vsftpdfixture.h"

#include <QDir>
#include <QDirIterator>
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Edited is Original with the words that save() inserts at the caret in front of it, so the two
// have to be changed together.
const QByteArray Original("<p>original</p>\n");
const QByteArray Edited("edited <p>original</p>\n");
const QByteArray Theirs("<p>a colleague's newer text</p>\n");

// Selects the special steps in save(); the expected results for each case stand in the rows of
// save_data().
enum class Case {
    Relative,   // link.html -> real/page.html
    Absolute,   // link.html -> /.../root/real/page.html
    Chain,      // link.html -> alias.html -> real/page.html
    Executable, // run.cgi -> real/run.cgi, mode 0755
    NoTarget,   // the row names no target (as some MLSD lines do)
    Unreadable, // the target's folder cannot be listed
    TempOff,    // the profile stores without a temporary name
    // The target is rewritten behind the open tab before the save, and the question that follows
    // is answered with Cancel.
    ChangedByOther,
};

QByteArray readLink(const QString &path)
{
    char buffer[4096];
    // readlink() writes no terminating zero, so the result is built from the returned length. For
    // a name that is no link the marker text makes the comparison fail readably.
    const ssize_t n = readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return n < 0 ? QByteArray("<no link>") : QByteArray(buffer, int(n));
}

int modeOf(const QString &path)
{
    struct stat st;
    // stat() follows links, so a link's name would give its target's mode. The mask keeps the
    // permission bits along with setuid, setgid and sticky; -1 can equal no expected mode.
    if (stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

} // namespace

class TestDocumentLinks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void save_data();
    void save();

private:
    bool login();
    // The entry for a name in the server's current listing, or a default one if listing fails or
    // the name is missing; save() checks kind and attributes before it goes on.
    RemoteEntry listed(const QString &name);
    bool saveAndWait(TMyTab *tab);
    bool makeFolder(const QString &relative, int mode = 0755);
    bool makeLink(const QString &relative, const QByteArray &target);
    bool put(const QString &relative, const QByteArray &bytes, int mode);
    QStringList everyFileWithMode(int mode) const;
    QStringList leftovers() const;

    // One server serves all rows, while the rig is made anew in save() and dropped in cleanup().
    // As members are destroyed in reverse order, a rig still alive goes before the server.
    std::unique_ptr<VsftpdFixture> server;
    std::unique_ptr<DocumentRig> rig;
    uint uid = 0, gid = 0;
};

void TestDocumentLinks::initTestCase()
{
    QString why;
    // A skip in initTestCase() skips all tests of the class, so machines without a usable vsftpd
    // do not fail.
    if (!VsftpdFixture::available(&why))
        QSKIP(qPrintable(why));
    server = std::make_unique<VsftpdFixture>();
    QVERIFY2(server->start(), qPrintable(server->errorString()));
    // The served folder belongs to the fixture's user: what the test makes
    // there is given to it too.
    QVERIFY(server->writeFile("probe", "x"));
    const QFileInfo root(server->rootPath());
    uid = root.ownerId();
    gid = root.groupId();
}

void TestDocumentLinks::init()
{
    // Empties the served folder before each row, since the server and its files outlive a row.
    // QDir::System is needed to list links whose target is already gone.
    QDir root(server->rootPath());
    for (const QString &entry :
         root.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = root.filePath(entry);
        // Links are asked for first and removed as such; a link to a folder must not be followed
        // into that folder.
        if (QFileInfo(path).isSymLink() || QFileInfo(path).isFile())
            QFile::remove(path);
        else {
            // A row that stopped early can leave its folder at 0311, which could not be listed and
            // therefore not be emptied.
            chmod(QFile::encodeName(path).constData(), 0755);
            QDir(path).removeRecursively();
        }
    }
}

void TestDocumentLinks::cleanup()
{
    while (MessageBox::pendingAnswers() > 0)
        MessageBox::show(nullptr, QMessageBox::NoIcon, QString(), QString());
    // The choice queued for the changed target must have been used, or the expected question never
    // came up.
    QCOMPARE(MessageBox::pendingChoices(), 0);
    // There is no rig when the row failed before save() made one.
    if (!rig)
        return;
    rig->ftp.AbortSession();
    const QStringList closed = rig->closedBoxes;
    rig.reset();
    QVERIFY2(closed.isEmpty(), qPrintable("unanswered: " + closed.join(" | ")));
}

bool TestDocumentLinks::login()
{
    TFtpClient &ftp = rig->ftp;
    ftp.setHostName(server->host());
    ftp.setPort(QString::number(server->port()));
    ftp.setUserName(server->user());
    ftp.setPassWord(server->password());
    ftp.setTimeout(5);
    ftp.SetPassive(true);
    QSignalSpy done(&ftp, &TFtpClient::OnRequestDone);
    if (!ftp.ConnectAsync())
        return false;
    // Other requests may finish before the connect does, so this goes on until the last signal is
    // for Connect. Its second argument is the error code, 0 for success.
    while (done.isEmpty() || done.last().at(0).toInt() != int(FtpRequest::Connect)) {
        if (!done.wait(10000))
            return false;
    }
    if (done.last().at(1).toInt() != 0)
        return false;
    rig->state.setConnected(true);
    // The remote folder is the served folder's real path, so the fixture's file paths are also
    // valid as paths on the server.
    rig->state.setCurrentRemoteDir(server->rootPath());
    return true;
}

RemoteEntry TestDocumentLinks::listed(const QString &name)
{
    // The row the remote list shows, from the server's own listing.
    QByteArray listing;
    rig->ftp.setHostFileName(QByteArray());
    if (!rig->ftp.ListDir(listing))
        return RemoteEntry();
    for (const RemoteEntry &entry : ListingParser::Parse(listing, {}).entries) {
        if (entry.Name == name)
            return entry;
    }
    return RemoteEntry();
}

// Returns whether the upload has finished, not whether it stored anything: a save ended with
// Cancel counts too, so the caller compares the files. The tab is made current first because the
// save click goes by the active page.
bool TestDocumentLinks::saveAndWait(TMyTab *tab)
{
    rig->pages->setCurrentWidget(tab);
    QSignalSpy finished(rig->docs.get(), &DocumentManager::uploadFinished);
    rig->docs->mSaveClick();
    // Without a running upload and without a signal there is nothing to wait for, and the test
    // fails now instead of after twenty seconds.
    if (!rig->docs->uploadRunning() && finished.isEmpty())
        return false;
    return !finished.isEmpty() || finished.wait(20000);
}

bool TestDocumentLinks::makeFolder(const QString &relative, int mode)
{
    const QByteArray path = QFile::encodeName(server->filePath(relative));
    // The mode is set by chmod() because it is not reduced by the umask, unlike the mode a new
    // folder gets. Only the last folder of the path is given to the user.
    return QDir().mkpath(server->filePath(relative)) && chown(path.constData(), uid, gid) == 0 &&
           chmod(path.constData(), mode_t(mode)) == 0;
}

bool TestDocumentLinks::makeLink(const QString &relative, const QByteArray &target)
{
    const QByteArray path = QFile::encodeName(server->filePath(relative));
    // lchown() changes the link itself; chown() would follow it to the target.
    return symlink(target.constData(), path.constData()) == 0 &&
           lchown(path.constData(), uid, gid) == 0;
}

bool TestDocumentLinks::put(const QString &relative, const QByteArray &bytes, int mode)
{
    const QString folder = QFileInfo(server->filePath(relative)).absolutePath();
    // The parent folder is made on first use only. A second call for the same file, as in the case
    // with another client, leaves the folder as it is.
    if (!QFileInfo::exists(folder) &&
        !makeFolder(QDir(server->rootPath()).relativeFilePath(folder)))
        return false;
    const QByteArray path = QFile::encodeName(server->filePath(relative));
    return DocumentRig::writeFile(server->filePath(relative), bytes) &&
           chown(path.constData(), uid, gid) == 0 && chmod(path.constData(), mode_t(mode)) == 0;
}

QStringList TestDocumentLinks::everyFileWithMode(int mode) const
{
    QStringList found;
    QDirIterator it(server->rootPath(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st;
        // lstat() and the test for a regular file keep links out, which carry 0777 themselves and
        // would otherwise always be found.
        if (lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            int(st.st_mode & 07777) == mode)
            found << path;
    }
    return found;
}

QStringList TestDocumentLinks::leftovers() const
{
    QStringList found;
    // The temporary names begin with a dot, as in .page.html.hbpart-, so hidden files have to be
    // included.
    QDirIterator it(server->rootPath(), {"*.hbpart-*", "*.hbold-*"}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

void TestDocumentLinks::save_data()
{
    // The modes differ between rows (0664, 0640, 0644 and 0755), so a save that set one fixed mode
    // would fail somewhere. An empty storedTo goes with the row in which no STOR may be sent.
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("link");        // the document's name, a link
    QTest::addColumn<QString>("file");        // the file it ends at
    QTest::addColumn<int>("mode");            // that file's mode, before and after
    QTest::addColumn<QByteArray>("holds");    // what that file holds afterwards
    QTest::addColumn<QByteArray>("storedTo"); // the STOR's argument starts so
    QTest::addColumn<QString>("logged");      // a grey line says how it was saved

    const QString page = "real/page.html";
    QTest::newRow("relative target")
        << int(Case::Relative) << "link.html" << page << 0664 << Edited
        << QByteArray("real/.page.html.hbpart-") << "link.html is a link to ";
    QTest::newRow("absolute target")
        << int(Case::Absolute) << "link.html" << page << 0640 << Edited
        << QByteArray("real/.page.html.hbpart-") << "link.html is a link to ";
    QTest::newRow("a link to a link")
        << int(Case::Chain) << "link.html" << page << 0644 << Edited
        << QByteArray("real/.page.html.hbpart-") << "link.html is a link to ";
    QTest::newRow("CGI target keeps 0755")
        << int(Case::Executable) << "run.cgi"
        << "real/run.cgi" << 0755 << Edited << QByteArray("real/.run.cgi.hbpart-")
        << "run.cgi is a link to ";
    // The session's own look at the name finds the target the row lacks.
    QTest::newRow("row names no target: the session finds it")
        << int(Case::NoTarget) << "link.html" << page << 0664 << Edited
        << QByteArray("real/.page.html.hbpart-") << "link.html is a link to ";
    QTest::newRow("target's folder unreadable: straight to the link")
        << int(Case::Unreadable) << "link.html" << page << 0664 << Edited << QByteArray("link.html")
        << "stored straight to its name";
    QTest::newRow("profile without the temporary name")
        << int(Case::TempOff) << "link.html" << page << 0664 << Edited << QByteArray("link.html")
        << "link.html is a link to ";
    QTest::newRow("target changed by another client, Cancel")
        << int(Case::ChangedByOther) << "link.html" << page << 0664 << Theirs << QByteArray()
        << "link.html is a link to ";
}

// Builds the file and its link, opens the link's name as the remote list would, edits and saves,
// then looks at the disk, the client's log and the server's log. All rows but the cancelled one
// save a second time.
void TestDocumentLinks::save()
{
    QFETCH(int, which);
    QFETCH(QString, link);
    QFETCH(QString, file);
    QFETCH(int, mode);
    QFETCH(QByteArray, holds);
    QFETCH(QByteArray, storedTo);
    QFETCH(QString, logged);
    const Case c = Case(which);

    QVERIFY(put(file, Original, mode));
    QByteArray target = file.toUtf8();
    if (c == Case::Absolute)
        target = QFile::encodeName(server->filePath(file));
    // Puts one more link in between: link.html points to alias.html, and that to real/page.html.
    // The target kept for the later comparison is the first hop, because readLink() resolves no
    // further.
    if (c == Case::Chain) {
        QVERIFY(makeLink("alias.html", target));
        target = "alias.html";
    }
    QVERIFY(makeLink(link, target));

    rig = std::make_unique<DocumentRig>();
    if (c == Case::TempOff) {
        rig->site.host = server->host();
        rig->site.tempUpload = false;
    }
    QVERIFY(login());
    RemoteEntry row = listed(link);
    QCOMPARE(row.Kind, RemoteKind::link);
    QCOMPARE(row.Attributes, QString("lrwxrwxrwx"));
    if (c == Case::NoTarget)
        row.LinkTarget.clear();
    // 0311 takes the owner's right to read the folder but leaves those to enter and write, so
    // real/page.html still opens through the link while the folder cannot be listed.
    if (c == Case::Unreadable)
        QCOMPARE(chmod(QFile::encodeName(server->filePath("real")).constData(), 0311), 0);

    TMyTab *tab =
        rig->docs->OpenDocument(rig->state.currentRemoteDir(), link, true, row.RawName, &row);
    QVERIFY(tab && tab->Editor);
    QCOMPARE(tab->Editor->EncodedText(), Original);
    tab->Editor->setSelStart(0);
    tab->Editor->ReplaceSelection("edited ");
    // Login and opening are in the log already; only what comes after this length belongs to the
    // save.
    const QByteArray logBefore = server->serverLog();

    if (c == Case::ChangedByOther) {
        // The other text has 32 bytes against 16, so the change differs in size too, even when
        // both writes fall into the same second.
        QVERIFY(put(file, Theirs, mode));
        MessageBox::setNextChoice(2);
    }
    QVERIFY(saveAndWait(tab));
    // Put back before the checks below, which walk through the folder and would find nothing in
    // one they cannot list.
    if (c == Case::Unreadable)
        QCOMPARE(chmod(QFile::encodeName(server->filePath("real")).constData(), 0755), 0);

    // The link is still the same link; its file has the bytes and its mode.
    const QFileInfo info(server->filePath(link));
    QVERIFY2(info.isSymLink(), qPrintable(link + " is no link any more"));
    QCOMPARE(readLink(server->filePath(link)), target);
    QCOMPARE(DocumentRig::readFile(server->filePath(file)), holds);
    QCOMPARE(modeOf(server->filePath(file)), mode);
    // 0777 is what the link's row shows, so a file with that mode would have been given the link's
    // instead of its own. The condition leaves room for a row whose file really has 0777.
    if (mode != 0777)
        QCOMPARE(everyFileWithMode(0777), QStringList());
    QCOMPARE(leftovers(), QStringList());
    QVERIFY2(!rig->log.filter(logged).isEmpty(), qPrintable(rig->log.join('\n')));
    QCOMPARE(tab->ServerOutdated, c == Case::ChangedByOther);

    // What the server was told: never a mode for the link, and the store
    // went where it should.
    const QByteArray dialogue = server->serverLog().mid(logBefore.size());
    QVERIFY2(!dialogue.contains("SITE CHMOD 777"), dialogue.constData());
    if (c == Case::ChangedByOther) {
        QVERIFY(!dialogue.contains("STOR "));
        QVERIFY(MessageBox::lastText().startsWith(link + " was changed on the server"));
    } else {
        // The server's log puts each command in quotes. The search text is six characters long, so
        // the argument starts at stor + 6 and ends at the next quote: "STOR link.html" gives
        // link.html.
        const qsizetype stor = dialogue.indexOf("\"STOR ");
        QVERIFY2(stor >= 0, dialogue.constData());
        QByteArray argument = dialogue.mid(stor + 6);
        argument.truncate(argument.indexOf('"'));
        // A path may stand before real/ and a varying ending follows the temporary name, so those
        // rows only look for the fixed part. A store straight to the link must name exactly the
        // link.
        if (storedTo.startsWith("real/"))
            QVERIFY2(argument.contains(storedTo), argument.constData());
        else
            QCOMPARE(argument, storedTo);
    }

    // The next save of the same text finds the server as it left it.
    if (c != Case::ChangedByOther) {
        // Saves again without reopening. If the tab had not taken over the server's state after
        // its own first save, it would take that save for another client's change and ask.
        tab->Editor->setSelStart(0);
        tab->Editor->ReplaceSelection("again ");
        QVERIFY(saveAndWait(tab));
        QCOMPARE(DocumentRig::readFile(server->filePath(file)), "again " + Edited);
        QCOMPARE(modeOf(server->filePath(file)), mode);
        QVERIFY(QFileInfo(server->filePath(link)).isSymLink());
        QVERIFY(!tab->ServerOutdated);
    }
}

HB_TEST_MAIN(TestDocumentLinks, QApplication)
#include "tst_documentlinks.moc"
