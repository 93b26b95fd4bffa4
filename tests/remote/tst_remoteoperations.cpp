/*
 * Checks the remote file list's delete, move, make-folder, change-folder and properties actions by
 * the commands they send, the files left on disk and the rows shown afterwards. A typical test
 * fills the served folder, starts the bench, lists the folder, selects rows by name, queues the
 * answers for the coming boxes and dialogs, and then calls the click handler. Answers have to be
 * queued before the click, because the handler uses them up while it runs. The bench is rebuilt
 * for every test, but the answer queues and box counter are static and outlive it. The properties
 * tests that fill the model by hand need no server.
 */
#include "remote/remotelistmodel.h"
#include "remote/remotelistview.h"
#include "remote/tpropdlg.h"
#include "remotetestbench.h"
#include "scriptedftpserver.h"
#include "testenvironment.h"
#include "ui/messagebox.h"
#include "ui/tmydialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QtTest>

// Qt Test runs the private slots in the order declared, and calls init() and cleanup() around each
// of the others. A new test must be declared in this section or it will not run.
class TestRemoteOperations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void deleteOneFileAsksAndFocusesRowAbove();
    void deleteNestedTreeDepthFirst();
    void deleteTwoFoldersAsksOnce();
    void noToFolderWarningSkipsOnlyThatFolder();
    void selectionWithParentDeletesNothing();
    void deleteSelectedLinkRemovesTheLinkItself();
    void deleteFromMachineListingNeverFollowsLink();
    void refusedFolderEntryDeletesNothing();
    void vanishedNameIsSkipped();
    void moveSendsRenames();
    void typedLineBreaksAreRejected();
    void makeDirectory();
    void changeDirectory();
    void chmodCommands();
    void nonUtf8NamesAreSentBackAsListed();
    void propertiesFields();
    void chmodSkipsParentRow();
    void propertiesSumSkipsParentRow();

private:
    // Owns the server, settings, state and remote view of the running test. Replacing it in init()
    // keeps logged lines and selections from reaching the next test.
    std::unique_ptr<RemoteTestBench> b;
};

void TestRemoteOperations::init()
{
    // The settings are filled before a test creates the remote view, so the view meets them from
    // its first listing on.
    b = std::make_unique<RemoteTestBench>();
    b->settings.BinaryExtensions = {QStringLiteral(".zip")};
    b->settings.ImageExtensions = {QStringLiteral(".gif")};
}

void TestRemoteOperations::cleanup()
{
    // An answer still queued means that a box the test expected did not come up. Left in place, it
    // would also answer the first box of the next test.
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QCOMPARE(TmyDialog::pendingResults(), 0);
    b.reset();
}

void TestRemoteOperations::deleteOneFileAsksAndFocusesRowAbove()
{
    // With three files the deleted one has a neighbour on both sides, so focus on the row above
    // can be told from focus on the row below.
    for (const char *n : {"a.txt", "b.txt", "c.txt"})
        b->writeFile(QString::fromLatin1(n));
    START_BENCH();
    b->remote->ReadRemoteDirectory();
    b->select({"b.txt"});
    // Reading the folder has itself sent commands. Clearing the log here leaves just the traffic
    // of the click to compare.
    b->server.clearReceivedCommands();
    MessageBox::setNextAnswer(QMessageBox::Yes);
    b->remote->mDeleteFileClick();
    // With one row selected the question names the file; with several, as further down, it uses a
    // general wording.
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Delete \"b.txt\" ?"));
    // commands() leaves out the listing traffic of the refill that follows a delete. To prove that
    // nothing at all was sent, compare receivedCommands() instead, as the No case below does.
    QCOMPARE(b->commands(), QList<QByteArray>({"DELE b.txt"}));
    QCOMPARE(b->rowNames(), QStringList({"a.txt", "c.txt"}));
    // b.txt was row 1. After the refill row 1 is c.txt, so focus on row 0 means that the row above
    // was picked, not the same index.
    QCOMPARE(b->remote->ListView->currentIndex().row(), 0);
    // Zero means that each start of the busy state was matched by an end. It is checked again
    // after No, where the handler leaves early.
    QCOMPARE(b->busyDepth, 0);

    // No: nothing is sent, nothing refilled.
    b->select({"a.txt", "c.txt"});
    b->server.clearReceivedCommands();
    MessageBox::setNextAnswer(QMessageBox::No);
    b->remote->mDeleteFileClick();
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Delete all selected files ?"));
    QVERIFY(b->server.receivedCommands().isEmpty());
    QCOMPARE(b->busyDepth, 0);
}

void TestRemoteOperations::deleteNestedTreeDepthFirst()
{
    // The folder holds both a file and a subfolder with a file of its own, so the delete has to go
    // down two levels and come back.
    b->makeDir(QStringLiteral("top/sub"));
    b->writeFile(QStringLiteral("top/f.txt"));
    b->writeFile(QStringLiteral("top/sub/g.txt"));
    b->writeFile(QStringLiteral("keep.txt"));
    START_BENCH();
    b->remote->ReadRemoteDirectory();
    b->select({"top"});
    b->server.clearReceivedCommands();
    // The counter runs on across tests, so a test compares the difference and not the total.
    const int boxes = MessageBox::shownCount();
    // The first Yes answers the general delete question, the second the folder warning. Nothing is
    // asked for the nested folder sub.
    MessageBox::setNextAnswer(QMessageBox::Yes);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    b->remote->mDeleteFileClick();
    QCOMPARE(MessageBox::shownCount() - boxes, 2);
    QCOMPARE(MessageBox::lastText(),
             QStringLiteral("Are you sure you want to delete the selected folders ? All nested "
                            "files and folders will be deleted !"));
    QList<QByteArray> changes;
    // Walking the tree can put other commands between the deletions, such as folder changes.
    // Filtering keeps this check on what is removed and in which order.
    for (const QByteArray &c : b->commands()) {
        if (c.startsWith("DELE") || c.startsWith("RMD"))
            changes << c;
    }
    // RMD needs an empty folder, so g.txt goes before sub, and sub and f.txt go before top. The
    // names carry no path: "DELE g.txt" hits the right file only while the server's current folder
    // is top/sub.
    QCOMPARE(changes, QList<QByteArray>({"DELE g.txt", "RMD sub", "DELE f.txt", "RMD top"}));
    QVERIFY(!QFile::exists(b->server.filePath(QStringLiteral("top"))));
    QVERIFY(QFile::exists(b->server.filePath(QStringLiteral("keep.txt"))));
    // The walk enters the folders it empties, so it has to climb back to the start. Otherwise the
    // refill would show some other folder.
    QCOMPARE(b->state.currentRemoteDir(), QStringLiteral("/"));
    QCOMPARE(b->rowNames(), QStringList({"keep.txt"}));
    QVERIFY(b->errorLines.isEmpty());
}

void TestRemoteOperations::deleteTwoFoldersAsksOnce()
{
    b->makeDir(QStringLiteral("d1/x"));
    b->writeFile(QStringLiteral("d1/x/y.txt"));
    b->makeDir(QStringLiteral("d2"));
    b->writeFile(QStringLiteral("d2/z.txt"));
    START_BENCH();
    b->remote->ReadRemoteDirectory();
    // d1 has a nested folder and d2 follows it, so a warning repeated per folder or per level
    // would show up in the box count.
    b->select({"d1", "d2"});
    const int boxes = MessageBox::shownCount();
    MessageBox::setNextAnswer(QMessageBox::Yes);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    b->remote->mDeleteFileClick();
    // One general question and one folder warning: a Yes to the warning holds for the remaining
    // folders too. A No does not carry over, as noToFolderWarningSkipsOnlyThatFolder() shows.
    QCOMPARE(MessageBox::shownCount() - boxes, 2);
    QVERIFY(!QFile::exists(b->server.filePath(QStringLiteral("d1"))));
    QVERIFY(!QFile::exists(b->server.filePath(QStringLiteral("d2"))));
    QVERIFY(b->rowNames().isEmpty());
}

void TestRemoteOperations::noToFolderWarningSkipsOnlyThatFolder()
{
    b->makeDir(QStringLiteral("d1"));
    b->writeFile(QStringLiteral("d1/in1.txt"));
    b->makeDir(QStringLiteral("d2"));
    b->writeFile(QStringLiteral("d2/in2.txt"));
    b->writeFile(QStringLiteral("f.txt"));
    START_BENCH();
    b->remote->ReadRemoteDirectory();
    b->select({"d1", "d2", "f.txt"});
    const int boxes = MessageBox::shownCount();
    MessageBox::setNextAnswer(QMessageBox::Yes); // delete all selected
    MessageBox::setNextAnswer(QMessageBox::No);  // not d1
    MessageBox::setNextAnswer(QMessageBox::Yes); // asked again at d2
    b->remote->mDeleteFileClick();
    // One general question plus one warning for each of the two folders. f.txt adds none, since
    // the warning is for folders.
    QCOMPARE(MessageBox::shownCount() - boxes, 3);
    // The skipped folder must keep its content as well; checking the file inside would notice a
    // walk that emptied d1 and merely left out its RMD.
    QVERIFY(QFile::exists(b->server.filePath(QStringLiteral("d1/in1.txt"))));
    QVERIFY(!QFile::exists(b->server.filePath(QStringLiteral("d2"))));
    QVERIFY(!QFile::exists(b->server.filePath(QStringLiteral("f.txt"))));
}

void TestRemoteOperations::selectionWithParentDeletesNothing()
{
    b->makeDir(QStringLiteral("sub"));
    b->writeFile(QStringLiteral("sub/a.txt"));
    START_BENCH();
    b->remote->ChangeRemoteDirectory(QStringLiteral("sub"));
    // A selected ".." stops the whole delete, a.txt included, before any question. No answer is
    // queued here, and the box count must stay as it was. The chmod path differs: it leaves out
    // the ".." row and handles the rest.
    b->select({"..", "a.txt"});
    b->server.clearReceivedCommands();
    const int boxes = MessageBox::shownCount();
    b->remote->mDeleteFileClick();
    QCOMPARE(MessageBox::shownCount(), boxes);
    QVERIFY(b->server.receivedCommands().isEmpty());
}

void TestRemoteOperations::deleteSelectedLinkRemovesTheLinkItself()
{
    b->makeDir(QStringLiteral("target"));
    b->writeFile(QStringLiteral("target/keep.txt"));
    // The link text is the relative name "target", so it resolves inside the served folder and
    // comes back unchanged as LinkTarget below.
    QVERIFY(QFile::link(QStringLiteral("target"), b->server.filePath(QStringLiteral("lnk"))));
    START_BENCH();
    b->remote->ReadRemoteDirectory();
    const int row = b->remote->model()->findRawName("lnk");
    QVERIFY(row >= 0);
    // This listing form marks links as such, which is what lets the view treat the row as a single
    // entry. The next test covers the form that does not.
    QCOMPARE(b->remote->model()->entry(row).Kind, RemoteKind::link);
    QCOMPARE(b->remote->model()->entry(row).LinkTarget, QStringLiteral("target"));
    QCOMPARE(b->remote->model()->entry(row).Icon, 6);
    b->select({"lnk"});
    b->server.clearReceivedCommands();
    // One answer is enough: a link gets the general question but no folder warning, although it
    // points at a folder.
    MessageBox::setNextAnswer(QMessageBox::Yes);
    b->remote->mDeleteFileClick();
    // DELE on the link's name removes the link. Entering it and deleting what is inside would have
    // removed target/keep.txt.
    QCOMPARE(b->commands(), QList<QByteArray>({"DELE lnk"}));
    // isSymLink() looks at the entry itself, whereas exists() would follow the link and report on
    // the target.
    QVERIFY(!QFileInfo(b->server.filePath(QStringLiteral("lnk"))).isSymLink());
    QVERIFY(QFile::exists(b->server.filePath(QStringLiteral("target/keep.txt"))));
}

// MLSD follows links, so a link to a folder lists as that folder; deleting
// it must still remove only the link, never the files it points at.
void TestRemoteOperations::deleteFromMachineListingNeverFollowsLink()
{
    b->makeDir(QStringLiteral("target"));
    b->writeFile(QStringLiteral("target/keep.txt"));
    QVERIFY(QFile::link(QStringLiteral("target"), b->server.filePath(QStringLiteral("lnk"))));
    START_BENCH();
    // This allows MLSD for the listing. With LIST the row would come out as a link and the test
    // would repeat the one before it.
    b->ftp.setListOnly(false);
    b->remote->ReadRemoteDirectory();
    const int row = b->remote->model()->findRawName("lnk");
    QVERIFY(row >= 0);
    // This is the condition the test depends on: by its row the link looks like a real folder, so
    // the row's Kind alone cannot decide how to delete it.
    QCOMPARE(b->remote->model()->entry(row).Kind, RemoteKind::folder);
    b->select({"lnk"});
    b->server.clearReceivedCommands();
    MessageBox::setNextAnswer(QMessageBox::Yes);
    b->remote->mDeleteFileClick();
    // No RMD and no DELE for a file inside: the entry was recognised as a link before any walk
    // began.
    QCOMPARE(b->commands(), QList<QByteArray>({"DELE lnk"}));
    QVERIFY(!QFileInfo(b->server.filePath(QStringLiteral("lnk"))).isSymLink());
    QVERIFY(QFile::exists(b->server.filePath(QStringLiteral("target/keep.txt"))));
    // Whatever the delete did to find the link, the listing mode must be back as it was set above,
    // or later listings would silently change form.
    QVERIFY(!b->ftp.listOnly());
    QVERIFY(b->server.receivedCommands().contains("MLSD")); // the list read afterwards
}

void TestRemoteOperations::refusedFolderEntryDeletesNothing()
{
    // carol may list and delete but not change directory.
    b->server.addUser(QStringLiteral("carol"), QStringLiteral("pw"), QStringLiteral("lradfmwMT"));
    b->makeDir(QStringLiteral("box"));
    // The same name exists inside and above the folder on purpose. If the refused CWD were
    // ignored, the walk would still be in "/" and "DELE same.txt" would remove the wrong file.
    b->writeFile(QStringLiteral("box/same.txt"));
    b->writeFile(QStringLiteral("same.txt"));
    // The login differs from the usual one, so the start and the creation of the remote view are
    // written out instead of using START_BENCH().
    QVERIFY2(b->start(QStringLiteral("carol"), QStringLiteral("pw")),
             qPrintable(b->server.errorString()));
    b->makeRemote();
    b->remote->ReadRemoteDirectory();
    b->select({"box"});
    MessageBox::setNextAnswer(QMessageBox::Yes);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    b->server.clearReceivedCommands();
    b->remote->mDeleteFileClick();
    for (const QByteArray &c : b->commands())
        QVERIFY2(!c.startsWith("DELE"), c.constData());
    QVERIFY(QFile::exists(b->server.filePath(QStringLiteral("same.txt"))));
    QVERIFY(QFile::exists(b->server.filePath(QStringLiteral("box/same.txt"))));
    // The refusal is reported once and names the folder, so the user can tell which of the
    // selected rows was left alone.
    QCOMPARE(b->errorLines.size(), 1);
    QVERIFY(b->errorLines.first().contains(QLatin1String("\"box\"")));
}

void TestRemoteOperations::vanishedNameIsSkipped()
{
    b->makeDir(QStringLiteral("d"));
    b->writeFile(QStringLiteral("z.txt"));
    START_BENCH();
    b->remote->ReadRemoteDirectory();
    b->select({"d", "z.txt"});
    // The file goes after the listing, so its row is still there and selected. The view has to
    // notice by itself that the row is out of date.
    QFile::remove(b->server.filePath(QStringLiteral("z.txt"))); // gone before its turn
    MessageBox::setNextAnswer(QMessageBox::Yes);
    // The second Yes is for the folder warning about d; z.txt needs none.
    MessageBox::setNextAnswer(QMessageBox::Yes);
    b->server.clearReceivedCommands();
    b->remote->mDeleteFileClick();
    // No DELE may go out on the strength of the old row. The name is passed over, and the status
    // line checked next is the one trace it leaves.
    QVERIFY(!b->commands().contains("DELE z.txt"));
    QCOMPARE(b->statusLines.filter(QStringLiteral("z.txt")).size(), 1);
    // One name that is gone must not end the run for the other selected rows.
    QVERIFY(!QFile::exists(b->server.filePath(QStringLiteral("d"))));
}

void TestRemoteOperations::moveSendsRenames()
{
    b->makeDir(QStringLiteral("backup"));
    b->writeFile(QStringLiteral("a.txt"));
    b->writeFile(QStringLiteral("b.txt"));
    START_BENCH();
    b->remote->ReadRemoteDirectory();
    b->select({"a.txt", "b.txt"});
    b->server.clearReceivedCommands();
    // The dialog asks for a folder, not for a full new name, and the one answer serves all
    // selected rows.
    TmyDialog::setNextResult(true, QStringLiteral("/backup"));
    b->remote->mFTPMoveClick();
    QCOMPARE(TmyDialog::lastCaption(), QStringLiteral("Move"));
    QCOMPARE(TmyDialog::lastPrompt(), QStringLiteral("New location"));
    // Each target is the typed folder, a slash and the row's own name: "/backup" and "a.txt" give
    // "/backup/a.txt". RNTO refers to the RNFR just before it, so the pairs must not be
    // interleaved.
    QCOMPARE(b->commands(), QList<QByteArray>({"RNFR a.txt", "RNTO /backup/a.txt", "RNFR b.txt",
                                               "RNTO /backup/b.txt"}));
    QVERIFY(QFile::exists(b->server.filePath(QStringLiteral("backup/a.txt"))));
    QCOMPARE(b->rowNames(), QStringList({"backup"}));

    b->select({"backup"});
    b->server.clearReceivedCommands();
    // False plays Cancel: the dialog closes and no rename is sent.
    TmyDialog::setNextResult(false);
    b->remote->mFTPMoveClick();
    QVERIFY(b->commands().isEmpty());
}

void TestRemoteOperations::typedLineBreaksAreRejected()
{
    b->writeFile(QStringLiteral("a.txt"));
    START_BENCH();
    b->remote->ReadRemoteDirectory();
    b->select({"a.txt"});
    b->server.clearReceivedCommands();
    const int boxes = MessageBox::shownCount();
    // One Ok for each of the three refusals that follow, from move, make directory and change
    // directory.
    for (int i = 0; i < 3; ++i)
        MessageBox::setNextAnswer(QMessageBox::Ok);
    // A line end closes an FTP command, so the text after it would reach the server as a command
    // of its own, here a DELE.
    TmyDialog::setNextResult(true, QStringLiteral("/x\r\nDELE a.txt"));
    b->remote->mFTPMoveClick();
    TmyDialog::setNextResult(true, QStringLiteral("new\r\nDELE a.txt"));
    b->remote->mPopCreateDirClick();
    // A bare line feed without a carriage return has to be refused as well.
    TmyDialog::setNextResult(true, QStringLiteral("/\nDELE a.txt"));
    b->remote->mPopChangeDirClick();
    QCOMPARE(MessageBox::shownCount() - boxes, 3);
    QVERIFY(b->commands().isEmpty());
    QCOMPARE(MessageBox::lastText(), QStringLiteral("A name must not contain line breaks."));
    QVERIFY(QFile::exists(b->server.filePath(QStringLiteral("a.txt"))));
}

void TestRemoteOperations::makeDirectory()
{
    START_BENCH();
    b->remote->ReadRemoteDirectory();
    b->server.clearReceivedCommands();
    // OK with an empty name counts as nothing to do. Even the listing is not read again, hence
    // receivedCommands() here and not commands().
    TmyDialog::setNextResult(true, QString());
    b->remote->mPopCreateDirClick();
    QVERIFY(b->server.receivedCommands().isEmpty());
    QCOMPARE(TmyDialog::lastCaption(), QStringLiteral("Make Directory"));
    QCOMPARE(TmyDialog::lastPrompt(), QStringLiteral("New directory"));
    TmyDialog::setNextResult(true, QStringLiteral("new dir"));
    b->remote->mPopCreateDirClick();
    // MKD's 257 reply names the new folder; the current folder stays.
    QCOMPARE(b->commands(), QList<QByteArray>({"MKD new dir"}));
    QCOMPARE(b->state.currentRemoteDir(), QStringLiteral("/"));
    QVERIFY(QFileInfo(b->server.filePath(QStringLiteral("new dir"))).isDir());
    QCOMPARE(b->rowNames(), QStringList({"new dir"}));
    // A path is sent as typed.
    b->server.clearReceivedCommands();
    TmyDialog::setNextResult(true, QStringLiteral("new dir/inner"));
    b->remote->mPopCreateDirClick();
    QCOMPARE(b->commands(), QList<QByteArray>({"MKD new dir/inner"}));
    QVERIFY(QFileInfo(b->server.filePath(QStringLiteral("new dir/inner"))).isDir());
}

void TestRemoteOperations::changeDirectory()
{
    b->makeDir(QStringLiteral("sub/deeper"));
    START_BENCH();
    b->remote->ReadRemoteDirectory();
    b->server.clearReceivedCommands();
    TmyDialog::setNextResult(true, QStringLiteral("sub"));
    b->remote->mPopChangeDirClick();
    QCOMPARE(TmyDialog::lastCaption(), QStringLiteral("Change Directory"));
    // PWD follows CWD because the typed name may be relative. The server's answer turns "sub" into
    // the absolute "/sub" that the state has to hold.
    QCOMPARE(b->commands(), QList<QByteArray>({"CWD sub", "PWD"}));
    QCOMPARE(b->state.currentRemoteDir(), QStringLiteral("/sub"));
    // Below the root a ".." row comes first; the root listings in the other tests have none.
    QCOMPARE(b->rowNames(), QStringList({"..", "deeper"}));
    b->server.clearReceivedCommands();
    TmyDialog::setNextResult(false);
    b->remote->mPopChangeDirClick();
    QVERIFY(b->server.receivedCommands().isEmpty());
}

void TestRemoteOperations::chmodCommands()
{
    b->writeFile(QStringLiteral("index.html"));
    b->writeFile(QStringLiteral("a.txt"));
    b->writeFile(QStringLiteral("z.txt"));
    // Owner read and write give 6, group read 4 and other read 4, so the file starts at 644
    // whatever the umask is.
    QFile::setPermissions(b->server.filePath(QStringLiteral("index.html")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                              QFile::ReadOther);
    // Owner 4+2+1 gives 7, group 4+1 gives 5 and other 0: the 750 that the three-row case below
    // expects as its starting digits.
    QFile::setPermissions(b->server.filePath(QStringLiteral("z.txt")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                              QFile::ReadGroup | QFile::ExeGroup);
    START_BENCH();
    b->remote->ReadRemoteDirectory();
    b->select({"index.html"});
    b->server.clearReceivedCommands();

    // OK without a click sends nothing.
    QString name;
    // The handler plays the user: it receives the open dialog, may read or click its controls, and
    // returns the dialog's result.
    TPropDlg::setNextHandler([&](TPropDlg &d) {
        name = d.Name->text();
        return int(QDialog::Accepted);
    });
    b->remote->mPropertiesClick();
    QCOMPARE(name, QStringLiteral("index.html"));
    QVERIFY(b->server.receivedCommands().isEmpty());

    // A click and a click back still count as a change.
    TPropDlg::setNextHandler([](TPropDlg &d) {
        // The two clicks cancel out, so the digits are 644 again. The command is sent all the
        // same.
        d.Write2->click();
        d.Write2->click();
        return int(QDialog::Accepted);
    });
    b->remote->mPropertiesClick();
    QCOMPARE(b->commands(), QList<QByteArray>({"SITE CHMOD 644 index.html"}));

    // Three rows: the digits come from the last one, one command each.
    b->select({"a.txt", "index.html", "z.txt"});
    b->server.clearReceivedCommands();
    QString digits;
    TPropDlg::setNextHandler([&](TPropDlg &d) {
        digits = d.AttribNr->text();
        // This click adds 1 to the last digit, 750 to 751. All three files get that whole mode, so
        // index.html goes from 644 to 751 and does not just gain the one bit.
        d.Execute3->click();
        return int(QDialog::Accepted);
    });
    b->remote->mPropertiesClick();
    QCOMPARE(digits, QStringLiteral("750"));
    QCOMPARE(b->commands(), QList<QByteArray>({"SITE CHMOD 751 a.txt", "SITE CHMOD 751 index.html",
                                               "SITE CHMOD 751 z.txt"}));
    // The row must show the new mode afterwards: 7 is rwx, 5 is r-x and 1 is --x.
    QCOMPARE(b->remote->model()->entry(b->remote->model()->findRawName("a.txt")).Attributes,
             QStringLiteral("-rwxr-x--x"));

    // Cancel sends nothing.
    b->server.clearReceivedCommands();
    TPropDlg::setNextHandler([](TPropDlg &d) {
        // The click matters: without it the dialog would send nothing even on OK, and the test
        // could not tell Cancel apart.
        d.Read1->click();
        return int(QDialog::Rejected);
    });
    b->remote->mPropertiesClick();
    QVERIFY(b->server.receivedCommands().isEmpty());
}

// pyftpdlib lists undecodable names with "?", so a scripted server plays a
// listing with Windows-1252 names and records what comes back.
void TestRemoteOperations::nonUtf8NamesAreSentBackAsListed()
{
    // fromLatin1() makes one character of each byte, so 0xE9 passes through JSON as U+00E9.
    // Reading the text as UTF-8 would spoil it, since 0xE9 alone is not valid there.
    auto send = [](const char *text) { return QJsonObject{{"send", QString::fromLatin1(text)}}; };
    auto expect = [](const char *verb) { return QJsonObject{{"expect", verb}}; };
    // Plays one passive listing from the PASV reply to the closing 226. The caller adds the
    // expected PASV beforehand, because the login script already ends with one.
    auto listing = [&](const char *lines) {
        return QJsonArray{QJsonObject{{"pasv", "127,0,0,1"}},
                          expect("LIST"),
                          QJsonObject{{"accept", true}},
                          send("150 Here it comes\r\n"),
                          QJsonObject{{"data", QJsonArray{QString::fromLatin1(lines)}}},
                          QJsonObject{{"dataclose", true}},
                          send("226 Done\r\n")};
    };
    // The script is a fixed sequence: login, listing, delete, listing, folder change, listing. If
    // the client sends a command more or less, or in another order, the steps here have to change
    // with it.
    QJsonArray steps{send("220 hi\r\n"), expect("USER"), send("331 pw\r\n"),    expect("PASS"),
                     send("230 in\r\n"), expect("PWD"),  send("257 \"/\"\r\n"), expect("PASV")};
    for (const auto &step : listing("-rw-r--r-- 1 a b 5 Jan 10 12:00 caf\xe9.txt\r\n"
                                    "drwxr-xr-x 2 a b 0 Jan 10 12:00 d\xe9j\xe0\r\n"))
        steps.append(step);
    steps.append(expect("DELE"));
    steps.append(send("250 Deleted\r\n"));
    steps.append(expect("PASV"));
    for (const auto &step : listing("drwxr-xr-x 2 a b 0 Jan 10 12:00 d\xe9j\xe0\r\n"))
        steps.append(step);
    steps.append(expect("CWD"));
    steps.append(send("250 Ok\r\n"));
    steps.append(expect("PWD"));
    steps.append(send("257 \"/d\xe9j\xe0\"\r\n"));
    steps.append(expect("PASV"));
    // The folder entered is empty, so the ".." row checked later is added by the client and does
    // not come from the listing.
    for (const auto &step : listing(""))
        steps.append(step);

    ScriptedFtpServer scripted;
    QVERIFY2(scripted.start(steps), qPrintable(scripted.errorString()));
    QVERIFY(b->login(scripted.host(), scripted.port(), QStringLiteral("bob"),
                     QStringLiteral("secret")));
    b->makeRemote();
    b->remote->ReadRemoteDirectory();
    // The names are shown as readable text although their bytes are not UTF-8. The folder comes
    // first, though the server listed the file first.
    QCOMPARE(b->rowNames(), QStringList({QString::fromUtf8("d\u00e9j\u00e0"),
                                         QString::fromUtf8("caf\u00e9.txt")}));
    b->select({QString::fromUtf8("caf\u00e9.txt")});
    MessageBox::setNextAnswer(QMessageBox::Yes);
    b->remote->mDeleteFileClick();
    b->select({QString::fromUtf8("d\u00e9j\u00e0")});
    b->remote->ListViewDblClick();
    QCOMPARE(b->rowNames(), QStringList({".."}));
    const QList<QByteArray> received = scripted.receivedCommands();
    // The single byte 0xE9 has to go back. Encoding the displayed name as UTF-8 would send 0xC3
    // 0xA9, a name the server did not list.
    QVERIFY2(received.contains("DELE caf\xe9.txt"), scripted.serverOutput().constData());
    QVERIFY(received.contains("CWD d\xe9j\xe0"));
}

// The dialog's fields from the rows; no server needed (nothing is sent).
void TestRemoteOperations::propertiesFields()
{
    b->makeRemote();
    RemoteEntry link;
    link.Name = QStringLiteral("www");
    link.RawName = "www";
    link.Kind = RemoteKind::link;
    link.LinkTarget = QStringLiteral("public_html");
    // 1536 bytes are 1.5 KB, which the dialog rounds to "2 KB" with the exact count in brackets.
    link.RawSize = QStringLiteral("1536");
    link.Modified = QStringLiteral("03.03.2002 00:00");
    link.Attributes = QStringLiteral("lrwxrwxrwx");
    link.Owner = QStringLiteral("webuser");
    link.Group = QStringLiteral("users");
    // A Windows-style listing gives no attributes, owner or group. Leaving them empty is what
    // makes the dialog hide its permission boxes.
    RemoteEntry win;
    win.Name = QStringLiteral("index.htm");
    win.RawName = "index.htm";
    win.RawSize = QStringLiteral("512");
    win.Modified = QStringLiteral("01-15-03 10:31AM");
    b->remote->model()->setEntries({link, win});

    // Copies of what the dialog showed, compared after it has closed. The start value -1 for page
    // cannot be mistaken for the first tab, which is 0.
    struct Seen
    {
        QString name, size, date, owner, group, typ, digits;
        bool boxesShown = false, privilegesTab = false;
        int page = -1;
    } seen;
    auto capture = [&seen](TPropDlg &d) {
        // The values must stand in the order of Seen's members. isHidden() asks whether the box
        // was hidden explicitly; isVisible() would also be false while the dialog itself is not on
        // screen.
        seen = {d.Name->text(),
                d.Size->text(),
                d.Date->text(),
                d.OwnerName->text(),
                d.Group->text(),
                d.Typ->text(),
                d.AttribNr->text(),
                !d.OwnerBox->isHidden(),
                d.PageControl->isTabVisible(1),
                d.PageControl->currentIndex()};
        return int(QDialog::Accepted);
    };
    b->select({"www"});
    TPropDlg::setNextHandler(capture);
    b->remote->mPropertiesClick();
    QCOMPARE(seen.name, QStringLiteral("www -> public_html"));
    QCOMPARE(seen.size, QStringLiteral("2 KB (1536 bytes)"));
    QCOMPARE(seen.date, QStringLiteral("03.03.2002 00:00"));
    QCOMPARE(seen.owner, QStringLiteral("webuser"));
    QCOMPARE(seen.group, QStringLiteral("users"));
    QCOMPARE(seen.typ, QStringLiteral("Remote symbolic link"));
    QCOMPARE(seen.digits, QStringLiteral("777"));
    QVERIFY(seen.boxesShown && seen.privilegesTab);
    QCOMPARE(seen.page, 0);

    b->select({"index.htm"});
    TPropDlg::setNextHandler(capture);
    b->remote->mPropertiesClick();
    QCOMPARE(seen.size, QStringLiteral("512 bytes (512 bytes)"));
    QVERIFY(!seen.boxesShown);

    b->select({"www", "index.htm"});
    TPropDlg::setNextHandler(capture);
    b->remote->mPropertiesClick();
    QCOMPARE(seen.name, QStringLiteral("Multi-Selection"));
    // 1536 and 512 add up to 2048 bytes, exactly 2 KB. For several rows the count in brackets is
    // dropped.
    QCOMPARE(seen.size, QStringLiteral("2 KB"));
    QCOMPARE(seen.date, QStringLiteral("-"));
    QCOMPARE(seen.owner, QStringLiteral("-"));
    QCOMPARE(seen.group, QStringLiteral("-"));
    QVERIFY(!seen.boxesShown); // from the last selected row, a Windows entry

    // Nothing selected: no dialog.
    b->remote->ListView->selectionModel()->clearSelection();
    bool shown = false;
    // This handler is expected not to run, so it stays registered and must be taken out again
    // below. It refers to a local variable that is gone when the test returns.
    TPropDlg::setNextHandler([&shown](TPropDlg &) {
        shown = true;
        return int(QDialog::Rejected);
    });
    b->remote->mPropertiesClick();
    QVERIFY(!shown);
    TPropDlg::setNextHandler(nullptr);
}

// ".." among the selected rows gets no chmod: it names the folder above.
void TestRemoteOperations::chmodSkipsParentRow()
{
    b->makeDir(QStringLiteral("sub"));
    b->writeFile(QStringLiteral("sub/a.txt"));
    QFile::setPermissions(b->server.filePath(QStringLiteral("sub/a.txt")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                              QFile::ReadOther);
    START_BENCH();
    b->remote->ChangeRemoteDirectory(QStringLiteral("sub"));
    b->select({"..", "a.txt"});
    // The ".." row does count as selected, so it must be left out where the commands are built;
    // the count cannot be relied on for that.
    QCOMPARE(b->remote->selectedCount(), 2);
    b->server.clearReceivedCommands();
    TPropDlg::setNextHandler([](TPropDlg &d) {
        // The file's 644 becomes 645, and the two selected rows lead to a single command.
        d.Execute3->click();
        return int(QDialog::Accepted);
    });
    b->remote->mPropertiesClick();
    QCOMPARE(b->commands(), QList<QByteArray>({"SITE CHMOD 645 a.txt"}));
}

// A ".." that the server lists itself has a size; the sum leaves it out.
void TestRemoteOperations::propertiesSumSkipsParentRow()
{
    b->makeRemote();
    RemoteEntry parent;
    parent.Name = QStringLiteral("..");
    parent.RawName = "..";
    parent.Kind = RemoteKind::folder;
    // 400 KB, large enough to show in the sum: with it the dialog would report around 401 KB
    // instead of the 2 KB for a.txt.
    parent.RawSize = QStringLiteral("409600");
    parent.Attributes = QStringLiteral("drwxr-xr-x");
    RemoteEntry file;
    file.Name = QStringLiteral("a.txt");
    file.RawName = "a.txt";
    file.RawSize = QStringLiteral("1536");
    file.Attributes = QStringLiteral("-rw-r--r--");
    b->remote->model()->setEntries({parent, file});
    b->select({"..", "a.txt"});
    QString size, digits;
    TPropDlg::setNextHandler([&](TPropDlg &d) {
        size = d.Size->text();
        digits = d.AttribNr->text();
        // Cancel keeps the dialog from sending anything, as there is no server behind this bench.
        return int(QDialog::Rejected);
    });
    b->remote->mPropertiesClick();
    QCOMPARE(size, QStringLiteral("2 KB"));
    // The digits come from a.txt, the last selected row; the ".." row would have given 755.
    QCOMPARE(digits, QStringLiteral("644"));
    TPropDlg::setNextHandler(nullptr);
}

// The tests create widgets, so they need a QApplication. The .moc include after it is required
// because the Q_OBJECT class is defined in this .cpp file and not in a header.
HB_TEST_MAIN(TestRemoteOperations, QApplication)
#include "tst_remoteoperations.moc"
