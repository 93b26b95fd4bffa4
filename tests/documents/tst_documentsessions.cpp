/*
 * Runs the document commands that open and save a remote file against a live FTP server and a live
 * sshd, then checks both the editor's bytes and the file on the server's disk. Each data row pairs
 * one server with one case; documents() seeds the served folder on disk, opens a session, opens
 * the document through a DocumentRig, edits it, saves it and compares. Both servers are started
 * once for the whole run, while session and rig are made anew for a row. The rig is given a raw
 * pointer to the session, so cleanup() releases the rig first.
 */
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "documenttestkit.h"
#include "ftpcontractsession.h"
#include "ftpserverfixture.h"
#include "sftpcontractsession.h"
#include "sshdfixture.h"
#include "testenvironment.h"
#include "ui/messagebox.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

// CR LF and LF mixed, a byte that is no UTF-8 and none at the end: a save
// must give all of them back as they were.
const QByteArray Original("line one\r\nline two\nlast \xe9 line");
// Original with "edited " put in at position 0 and no other byte changed. The space after \xe9
// also ends the hex escape.
const QByteArray Edited("edited line one\r\nline two\nlast \xe9 line");
const QByteArray Theirs("a colleague's text\n");

// Both enums pass through the data table as int and are cast back in documents().
enum class Server { Pyftpdlib, Sshd };
enum class Case { Open, SaveExact, Conflict, KeptMode, Link, Refused };

// Empties the served folder; the account's own dot names stay where the
// served folder is the user's home.
void clearFolder(const QString &root, bool keepDotNames)
{
    for (const QFileInfo &info :
         QDir(root).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (keepDotNames && info.fileName().startsWith(QLatin1Char('.')))
            continue;
        // isDir() follows links, so a link to a folder must be told apart here: removing it
        // recursively would empty its target.
        if (info.isDir() && !info.isSymLink())
            QDir(info.filePath()).removeRecursively();
        else
            QFile::remove(info.filePath());
    }
}

// Permission bits of path itself, a link not being followed, or -1 if it can't be read, which
// equals no mode.
int modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

// The document commands over each protocol's session, against real
// servers: what a save must do is the same whichever session carries it.
class TestDocumentSessions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void documents_data();
    void documents();

private:
    // The served folder of server, and a session on it (as user reader: a
    // user who may read and not write, where the server has such a user).
    QString root(Server server) const;
    std::unique_ptr<RemoteSession> open(Server server, bool reader, QString *error);
    bool write(Server server, const QString &relative, const QByteArray &bytes, int mode);

    FtpServerFixture ftp;
    SshdFixture sshd;
    QTemporaryDir known;
    // Why sshd can't run, shown as the skip text of its rows.
    QString sshdMissing;
    // Declared before rig: members are destroyed in reverse order, so the rig goes before the
    // session it points to.
    std::unique_ptr<RemoteSession> session;
    std::unique_ptr<DocumentRig> rig;
};

void TestDocumentSessions::initTestCase()
{
    // Only the fixture's key: an agent of the machine's user stays out.
    qunsetenv("SSH_AUTH_SOCK");
    // sshd first: its port is chosen free before the FTP server's passive ports are taken.
    if (SshdFixture::available(&sshdMissing))
        QVERIFY2(sshd.start(), qPrintable(sshd.errorString()));
    else if (sshdMissing.isEmpty())
        sshdMissing = QStringLiteral("sshd cannot run here");
    // The letters grant changing folder, listing and retrieving; none of them allows storing,
    // renaming or deleting.
    ftp.addUser("reader", "pw", "elr");
    QVERIFY2(ftp.start(), qPrintable(ftp.errorString()));
}

void TestDocumentSessions::cleanup()
{
    // Answers left over from one row would otherwise be given to a box of the next.
    while (MessageBox::pendingAnswers() > 0)
        MessageBox::show(nullptr, QMessageBox::NoIcon, QString(), QString());
    QCOMPARE(MessageBox::pendingChoices(), 0);
    // Copied before the reset, since the list lives in the rig, and judged last so that an
    // unanswered box still lets both objects go. The rig is null if the row was skipped or failed
    // early.
    const QStringList closed = rig ? rig->closedBoxes : QStringList();
    rig.reset();
    session.reset();
    QVERIFY2(closed.isEmpty(), qPrintable("unanswered: " + closed.join(" | ")));
}

QString TestDocumentSessions::root(Server server) const
{
    return server == Server::Sshd ? sshd.rootPath() : ftp.rootPath();
}

std::unique_ptr<RemoteSession> TestDocumentSessions::open(Server server, bool reader,
                                                          QString *error)
{
    // The reader flag has no effect here; for sshd the refusal comes from the ownership and modes
    // set up in documents().
    if (server == Server::Sshd)
        return OpenSftpContractSession(sshd, known.filePath("known_hosts"), error);
    return OpenFtpContractSession(ftp.host(), ftp.port(), reader ? "reader" : "bob",
                                  reader ? "pw" : "secret", error);
}

bool TestDocumentSessions::write(Server server, const QString &relative, const QByteArray &bytes,
                                 int mode)
{
    const QString path = root(server) + '/' + relative;
    const bool written = server == Server::Sshd ? sshd.writeFile(relative, bytes)
                                                : QDir().mkpath(QFileInfo(path).path()) &&
                                                      DocumentRig::writeFile(path, bytes);
    // The mode is set after writing, so the umask has no say in it: 0640 is exactly 0640.
    return written && ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

void TestDocumentSessions::documents_data()
{
    QTest::addColumn<int>("server");
    QTest::addColumn<int>("which");
    const QList<QPair<Server, QString>> servers = {{Server::Pyftpdlib, "pyftpdlib"},
                                                   {Server::Sshd, "sshd"}};
    const QList<QPair<Case, QString>> cases = {
        {Case::Open, "open"},
        {Case::SaveExact, "save byte-exact"},
        {Case::Conflict, "changed by another hand: asked, nothing overwritten"},
        {Case::KeptMode, "0640 stays 0640"},
        {Case::Link, "a link: its target replaced, the link kept"},
        {Case::Refused, "read-only: text kept, the reason said"},
    };
    // Two servers times six cases give twelve rows, with names such as "sshd: 0640 stays 0640".
    for (const auto &s : servers) {
        for (const auto &c : cases)
            QTest::newRow(qPrintable(s.second + ": " + c.second)) << int(s.first) << int(c.first);
    }
}

void TestDocumentSessions::documents()
{
    QFETCH(int, server);
    QFETCH(int, which);
    const auto where = Server(server);
    const auto c = Case(which);
    if (where == Server::Sshd && !sshd.isRunning())
        QSKIP(qPrintable(sshdMissing));

    // A part file left by an earlier row would fail this row's check for leftovers.
    clearFolder(root(where), where == Server::Sshd);
    const QString base = root(where) + '/';
    // The document's folder, from the served folder.
    const QString folder = c == Case::Refused && where == Server::Sshd ? "locked/" : QString();
    const QString name = c == Case::Link ? "link.html" : "doc.txt";
    // name is what gets opened, file is where the bytes lie: link.html against real/page.html, or
    // doc.txt against locked/doc.txt.
    const QString file = c == Case::Link ? QString("real/page.html") : QString(folder + name);
    if (c == Case::Refused && where == Server::Sshd) {
        // A folder and file of root's: the server's user reads them only.
        QVERIFY(QDir().mkpath(base + "locked"));
        QVERIFY(DocumentRig::writeFile(base + file, Original));
        // The folder's mode counts as much as the file's: whoever may write to a folder can
        // replace a read-only file in it by renaming.
        QCOMPARE(::chmod(QFile::encodeName(base + "locked").constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(base + file).constData(), 0644), 0);
    } else {
        QVERIFY(write(where, file, Original, c == Case::KeptMode ? 0640 : 0644));
    }
    if (c == Case::Link)
        QVERIFY(QFile::link("real/page.html", base + name));

    QString error;
    session = open(where, c == Case::Refused, &error);
    QVERIFY2(session, qPrintable(error));
    rig = std::make_unique<DocumentRig>(
        std::function<bool()>(),
        std::function<void(const QString &, const QString &, const QString &)>(), session.get());
    // With the slash ensured, "/home/u" and "locked/" join to "/home/u/locked/", and a plain "/"
    // isn't doubled.
    QByteArray home = session->currentDir();
    if (!home.endsWith('/'))
        home += '/';
    // The document is opened from the folder the list shows.
    const QString remoteFolder = QString::fromUtf8(home) + folder;
    if (!folder.isEmpty())
        QVERIFY(session->changeDir(remoteFolder.toUtf8()).ok());
    rig->state.setConnected(true);
    rig->state.setCurrentRemoteDir(remoteFolder);

    TMyTab *tab = rig->docs->OpenDocument(remoteFolder, name, true);
    QVERIFY2(tab && tab->Editor, qPrintable(rig->errors.join('\n')));
    QCOMPARE(tab->Editor->EncodedText(), Original);
    if (c == Case::Open)
        return;
    // With the caret at 0 and nothing selected, the replacement is a plain insertion, which turns
    // Original into Edited.
    tab->Editor->setSelStart(0);
    tab->Editor->ReplaceSelection("edited ");

    if (c == Case::Conflict) {
        QVERIFY(DocumentRig::writeFile(base + file, Theirs));
        // The time is pushed 60 seconds past the new file's own, as two writes within one second
        // could show the same time to the session.
        struct utimbuf times;
        times.actime = times.modtime =
            QFileInfo(base + file).lastModified().toSecsSinceEpoch() + 60;
        QCOMPARE(utime(QFile::encodeName(base + file).constData(), &times), 0);
        MessageBox::setNextChoice(2); // Cancel
    }
    // The spy must exist before the click. An upload may end within it, and wait() only sees later
    // signals, hence the test for an empty spy first.
    QSignalSpy finished(rig->docs.get(), &DocumentManager::uploadFinished);
    rig->docs->mSaveClick();
    QVERIFY(!finished.isEmpty() || finished.wait(20000));

    // The user's text stays whatever the server did.
    QCOMPARE(tab->Editor->EncodedText(), Edited);
    const QByteArray holds = DocumentRig::readFile(base + file);
    const QStringList leftovers =
        QDir(base + QFileInfo(file).path())
            .entryList(QStringList{"*.hbpart-*", "*.hbold-*"}, QDir::Files | QDir::Hidden);
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(' ')));
    switch (c) {
    case Case::Conflict:
        QCOMPARE(MessageBox::lastText(), name + " was changed on the server since you opened it");
        QCOMPARE(holds, Theirs);
        // Cancelling leaves the edit unsent, so the tab must still count as differing from the
        // server.
        QVERIFY(tab->ServerOutdated);
        break;
    case Case::Refused:
        QCOMPARE(finished.first().at(0).toBool(), false);
        QCOMPARE(holds, Original);
        QVERIFY(tab->ServerOutdated);
        QVERIFY2(rig->errors.join('\n').contains("does not let " + name + " be written"),
                 qPrintable(rig->errors.join('\n')));
        break;
    // Reached by SaveExact, KeptMode and Link, the cases whose save must succeed; Open has
    // returned before.
    default:
        QCOMPARE(finished.first().at(0).toBool(), true);
        QCOMPARE(holds, Edited);
        QVERIFY(!tab->ServerOutdated);
        QCOMPARE(modeOf(base + file), c == Case::KeptMode ? 0640 : 0644);
        break;
    }
    if (c == Case::Link) {
        QVERIFY2(!rig->log.filter(name + " is a link to ").isEmpty(),
                 qPrintable(rig->log.join('\n')));
        QVERIFY(QFileInfo(base + name).isSymLink());
        // symLinkTarget() gives an absolute path although the link was made with a relative one,
        // so the expected side is made absolute too.
        QCOMPARE(QFileInfo(base + name).symLinkTarget(), QFileInfo(base + file).absoluteFilePath());
    }
}

HB_TEST_MAIN(TestDocumentSessions, QApplication)
#include "tst_documentsessions.moc"
