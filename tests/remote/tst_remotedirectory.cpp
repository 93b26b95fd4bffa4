/*
 * Drives the remote directory controller against a local FTP server and checks the rows shown, the
 * commands sent, the current directory and the message boxes. A test normally puts files on the
 * bench's scripted server, starts the bench and then acts through the controller, its list view or
 * its history combo. Answers to boxes and dialogs must be queued before the action that opens
 * them. Commands are cleared just before a step whose traffic is compared. The test of a failed
 * listing logs in to a vsftpd server instead.
 */
#include "remote/remotelistmodel.h"
#include "remote/remotelistview.h"
#include "remote/tpropdlg.h"
#include "remotetestbench.h"
#include "scriptedftpserver.h"
#include "testenvironment.h"
#include "ui/messagebox.h"
#include "ui/tmydialog.h"
#include "vsftpdfixture.h"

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

class TestRemoteDirectory : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void listingAndNavigation();
    void notConnectedDoesNothing();
    void renameInPlace();
    void openSelection();
    void selectAllLeavesParent();
    void contextMenus();
    void keys();
    void columnClickSortRule();
    void directoryHistory();
    void listingFileInGivenFolder();
    void historyEnterChangesOnce();
    void largeFolderAwayFromTheWindow();
    void failedListingNamesItsReason();

private:
    // Built anew before each test function and dropped after it, so no rows, settings or server
    // files pass from one test to the next.
    std::unique_ptr<RemoteTestBench> b;
};

void TestRemoteDirectory::init()
{
    b = std::make_unique<RemoteTestBench>();
    // These lists decide how the tests' files are treated: pack.zip gets the icon expected below
    // and is offered for download instead of being opened.
    b->settings.BinaryExtensions = {QStringLiteral(".zip")};
    b->settings.ImageExtensions = {QStringLiteral(".gif")};
}

void TestRemoteDirectory::cleanup()
{
    // The queues are static and outlive the bench. An answer left over means an expected box never
    // appeared, and it would otherwise be given to a box in a later test.
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QCOMPARE(TmyDialog::pendingResults(), 0);
    b.reset();
}

void TestRemoteDirectory::listingAndNavigation()
{
    b->writeFile(QStringLiteral("a.txt"), "hello");
    b->writeFile(QStringLiteral("pack.zip"));
    b->makeDir(QStringLiteral("sub"));
    b->writeFile(QStringLiteral("sub/inner.txt"));
    START_BENCH();
    b->remote->ReadRemoteDirectory();
    // The root has no ".." row, and the folder stands above the files although "a.txt" comes
    // before "sub" by name.
    QCOMPARE(b->rowNames(), QStringList({"sub", "a.txt", "pack.zip"}));
    QCOMPARE(b->busyDepth, 0);
    QVERIFY(!b->state.serverIsWindows());
    const RemoteListModel *m = b->remote->model();
    QCOMPARE(m->entry(0).Icon, 0);
    QCOMPARE(m->entry(1).Icon, 1);
    QCOMPARE(m->entry(2).Icon, 10);
    // RawSize is text, here the five bytes of "hello".
    QCOMPARE(m->entry(1).RawSize, QStringLiteral("5"));

    b->remote->ChangeRemoteDirectory(QStringLiteral("sub"));
    QCOMPARE(b->state.currentRemoteDir(), QStringLiteral("/sub"));
    // Below the root the parent entry takes row 0, which moves the real entries down by one.
    QCOMPARE(b->rowNames(), QStringList({"..", "inner.txt"}));
    QCOMPARE(m->entry(0).Icon, 5);

    b->remote->ChangeToParentDirectory();
    QCOMPARE(b->state.currentRemoteDir(), QStringLiteral("/"));
    QCOMPARE(b->rowNames().first(), QStringLiteral("sub"));

    // An empty folder shows only the parent entry, and tells nothing of the
    // server's system.
    b->makeDir(QStringLiteral("empty"));
    b->remote->ChangeRemoteDirectory(QStringLiteral("empty"));
    QCOMPARE(b->rowNames(), QStringList({".."}));
    QVERIFY(!b->state.serverIsWindows());

    // A refused change lists the unchanged folder again.
    b->remote->ChangeRemoteDirectory(QStringLiteral("/nowhere"));
    // The state must keep the old directory, because the server never left it.
    QCOMPARE(b->state.currentRemoteDir(), QStringLiteral("/empty"));
    QCOMPARE(b->rowNames(), QStringList({".."}));
}

void TestRemoteDirectory::notConnectedDoesNothing()
{
    START_BENCH();
    // Only the state flag changes here. The scripted server is still running, so a command sent in
    // spite of the flag would be recorded and fail the check below.
    b->state.setConnected(false);
    b->server.clearReceivedCommands();
    b->remote->ReadRemoteDirectory();
    b->remote->ChangeRemoteDirectory(QStringLiteral("/x"));
    b->remote->ListViewDblClick();
    QVERIFY(b->server.receivedCommands().isEmpty());
    QCOMPARE(b->remote->model()->rowCount(), 0);
}

void TestRemoteDirectory::renameInPlace()
{
    b->writeFile(QStringLiteral("a.txt"));
    b->makeDir(QStringLiteral("sub"));
    START_BENCH();
    b->remote->ChangeRemoteDirectory(QStringLiteral("sub"));
    b->remote->ChangeToParentDirectory();
    b->remote->ReadRemoteDirectory();
    RemoteListModel *m = b->remote->model();
    // The row number is looked up once and used after the rename too. That works because b.txt
    // takes the same place below "sub" that a.txt had.
    const int row = m->findRawName("a.txt");
    b->server.clearReceivedCommands();

    // F2 opens the editor on the selected row.
    b->select({"a.txt"});
    b->remote->mRenameClick();
    QVERIFY(b->remote->ListView->isEditingName());
    // The view creates the editor itself, so the test reaches it as the widget that has the focus.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->setText(QStringLiteral("b.txt"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The commands go out after the key press returns, hence the retrying compare. The exact list
    // also proves that a rename does not read the directory again.
    QTRY_COMPARE(b->commands(), QList<QByteArray>({"RNFR a.txt", "RNTO b.txt"}));
    QCOMPARE(m->entry(row).Name, QStringLiteral("b.txt"));
    QVERIFY(QFile::exists(b->server.filePath(QStringLiteral("b.txt"))));

    // Empty text and "/" leave the row as it is and send nothing.
    b->server.clearReceivedCommands();
    // No answer is queued for the empty text, as it is dropped without a box. The two names after
    // it each use up one Ok, which cleanup() confirms.
    m->setData(m->index(row, 0), QString());
    MessageBox::setNextAnswer(QMessageBox::Ok);
    m->setData(m->index(row, 0), QStringLiteral("sub/b.txt"));
    MessageBox::setNextAnswer(QMessageBox::Ok);
    m->setData(m->index(row, 0), QStringLiteral(".."));
    QCOMPARE(MessageBox::lastText(), QStringLiteral("A new name must not be \".\" or \"..\"."));
    // A command sent late would escape an immediate check, so the test waits a moment before it
    // looks for none.
    QTest::qWait(50);
    QVERIFY(b->server.receivedCommands().isEmpty());
    QCOMPARE(m->entry(row).Name, QStringLiteral("b.txt"));
}

void TestRemoteDirectory::openSelection()
{
    b->makeDir(QStringLiteral("d1"));
    b->makeDir(QStringLiteral("d2"));
    b->makeDir(QStringLiteral("public_html"));
    b->writeFile(QStringLiteral("one.txt"));
    b->writeFile(QStringLiteral("two.txt"), "22");
    b->writeFile(QStringLiteral("three.txt"));
    b->writeFile(QStringLiteral("pack.zip"));
    // The link targets are relative and so resolve inside the server's folder: "www" leads to a
    // folder and "page.html" to a file.
    QVERIFY(QFile::link(QStringLiteral("public_html"), b->server.filePath(QStringLiteral("www"))));
    QVERIFY(
        QFile::link(QStringLiteral("one.txt"), b->server.filePath(QStringLiteral("page.html"))));
    START_BENCH();
    b->remote->ReadRemoteDirectory();

    b->select({"one.txt", "two.txt", "three.txt"});
    b->remote->ListViewDblClick();
    QCOMPARE(b->opened.size(), 3);
    // Files open in row order, not in the order they were selected: one, three, two.
    QCOMPARE(b->opened.at(0), qMakePair(QStringLiteral("/"), QStringLiteral("one.txt")));
    QCOMPARE(b->opened.at(1).second, QStringLiteral("three.txt"));
    QCOMPARE(b->opened.at(2).second, QStringLiteral("two.txt"));
    // The two bytes of two.txt make up the whole sum, since the other two files were written
    // without content.
    QCOMPARE(b->state.transferSize(), qint64(2));
    QCOMPARE(b->busyDepth, 0);

    b->opened.clear();
    b->select({"pack.zip", "page.html"});
    // One answer is enough for the whole selection: the box asks about binary files as a group,
    // while page.html opens without a question.
    MessageBox::setNextAnswer(QMessageBox::Yes);
    b->remote->ListViewDblClick();
    QCOMPARE(MessageBox::lastText(),
             QStringLiteral("Binary files can't be edited with Harbelune.\rDo you want to "
                            "download the selected file(s) instead ?"));
    QCOMPARE(b->downloads, 1);
    QCOMPARE(b->opened.size(), 1); // the link to a file opens as a file
    QCOMPARE(b->opened.at(0).second, QStringLiteral("page.html"));

    // With two folders selected the first one in row order is entered, so d1 wins although d2 was
    // named first.
    b->select({"d2", "d1"});
    b->remote->ListViewDblClick();
    QCOMPARE(b->state.currentRemoteDir(), QStringLiteral("/d1"));
    b->remote->ChangeToParentDirectory();
    b->select({"www"});
    b->remote->ListViewDblClick();
    // A link to a folder is entered under its own name, not as /public_html.
    QCOMPARE(b->state.currentRemoteDir(), QStringLiteral("/www"));
    QCOMPARE(b->busyDepth, 0);
}

void TestRemoteDirectory::selectAllLeavesParent()
{
    b->makeDir(QStringLiteral("sub"));
    b->writeFile(QStringLiteral("sub/a.txt"), QByteArray(1024, 'a'));
    b->writeFile(QStringLiteral("sub/b.txt"), QByteArray(2048, 'b'));
    b->writeFile(QStringLiteral("sub/c.txt"), QByteArray(9216, 'c'));
    START_BENCH();
    b->remote->ChangeRemoteDirectory(QStringLiteral("sub"));
    // The spy has to exist before the selection changes, or the signal would be missed.
    QSignalSpy changed(b->remote.get(), &RemoteDirectory::selectionChanged);
    b->remote->mSelectAllClick();
    QVERIFY(changed.size() >= 1);
    // The folder shows four rows, and ".." is not counted among the selected ones.
    QCOMPARE(b->remote->selectedCount(), 3);
    // 1024 + 2048 + 9216 = 12288.
    QCOMPARE(b->remote->selectedRawSizeSum(), qint64(12288));
    QCOMPARE(b->remote->SelectedRemoteName(), QStringLiteral("a.txt"));
    QCOMPARE(b->remote->selectedEntries().first().Name, QStringLiteral("a.txt"));
}

void TestRemoteDirectory::contextMenus()
{
    b->makeDir(QStringLiteral("sub"));
    b->writeFile(QStringLiteral("sub/a.txt"));
    START_BENCH();
    b->remote->ChangeRemoteDirectory(QStringLiteral("sub"));
    RemoteListView *view = b->remote->ListView;
    // Row 0 is ".." and row 1 is a.txt. Each has its own menu: FTPPopup for files, FTPPopup2 for
    // the parent entry.
    const QRect parentRow = view->visualRect(b->remote->model()->index(0, 0));
    const QRect fileRow = view->visualRect(b->remote->model()->index(1, 0));

    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, fileRow.center());
    QTRY_VERIFY(b->remote->FTPPopup->isVisible());
    // Closed again at once, so that the later visibility checks start with no menu open.
    b->remote->FTPPopup->hide();
    // Separators are actions with empty text and show up as "" in the expected list.
    QStringList texts;
    for (QAction *a : b->remote->FTPPopup->actions())
        texts << a->text();
    QCOMPARE(texts,
             QStringList({"&Open", "Down&load", "Refre&sh", "", "&Delete", "Mo&ve", "&Rename", "",
                          "&Make Directory", "&Change Directory", "", "&Properties"}));

    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, parentRow.center());
    QTRY_VERIFY(b->remote->FTPPopup2->isVisible());
    b->remote->FTPPopup2->hide();

    b->state.setConnected(false);
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, parentRow.center());
    // Menus may open a little after the click, so their absence can only be judged after a wait.
    QTest::qWait(50);
    QVERIFY(!b->remote->FTPPopup->isVisible());
    QVERIFY(!b->remote->FTPPopup2->isVisible());
}

void TestRemoteDirectory::columnClickSortRule()
{
    b->writeFile(QStringLiteral("a.txt"), "1234");
    b->writeFile(QStringLiteral("b.txt"), "1");
    b->makeDir(QStringLiteral("z"));
    START_BENCH();
    b->remote->ReadRemoteDirectory();
    b->remote->ListViewColumnClick(0); // no sort column yet: Name ascending
    QCOMPARE(b->rowNames(), QStringList({"z", "a.txt", "b.txt"}));
    // A second click on the same column turns the order round, but only among the files: the
    // folder z stays on top.
    b->remote->ListViewColumnClick(0);
    QCOMPARE(b->rowNames(), QStringList({"z", "b.txt", "a.txt"}));
    b->remote->InitSortColumn();
    b->remote->ListViewColumnClick(0); // Name is the sort column now: flips
    QVERIFY(b->remote->model()->sortDescending());
    b->remote->ListViewColumnClick(1); // another column: ascending again
    QVERIFY(!b->remote->model()->sortDescending());
    // By Size folders are not kept apart: b.txt has 1 byte, a.txt has 4, and z comes after both.
    // Only the first two rows are compared.
    QCOMPARE(b->rowNames().mid(0, 2), QStringList({"b.txt", "a.txt"}));
    b->remote->ReadRemoteDirectory(); // the sort state survives the refill
    QCOMPARE(b->remote->model()->sortColumn(), 1);
    // The header arrow must agree with the model's sort column after the refill.
    QCOMPARE(b->remote->ListView->header()->sortIndicatorSection(), 1);
}

void TestRemoteDirectory::directoryHistory()
{
    b->makeDir(QStringLiteral("b"));
    b->makeDir(QStringLiteral("a"));
    START_BENCH();
    QComboBox *h = b->remote->History;
    QCOMPARE(h->objectName(), QStringLiteral("History"));
    QVERIFY(!h->accessibleName().isEmpty());
    b->remote->ResetDirectoryHistory(QStringLiteral("/"));
    b->remote->SyncDirectoryHistory(QStringLiteral("/b"));
    b->remote->SyncDirectoryHistory(QStringLiteral("/a"));
    // Paths are told apart by case, so "/B" is added beside "/b".
    b->remote->SyncDirectoryHistory(QStringLiteral("/B"));
    // An empty path is ignored: it adds no item and leaves "/B" as the current text.
    b->remote->SyncDirectoryHistory(QString());
    QStringList items;
    for (int i = 0; i < h->count(); ++i)
        items << h->itemText(i);
    // The items are kept sorted by character code, which puts "/B" after "/a" but before "/b" only
    // because of how the list orders case, not because of the order of visits.
    QCOMPARE(items, QStringList({"/", "/a", "/B", "/b"}));
    QCOMPARE(h->currentText(), QStringLiteral("/B"));
    // A known directory is selected again without being added twice, so the count stays at 4.
    b->remote->SyncDirectoryHistory(QStringLiteral("/a"));
    QCOMPARE(h->count(), 4);
    QCOMPARE(h->currentText(), QStringLiteral("/a"));

    // Choosing an entry changes there; the same directory sends nothing.
    b->server.clearReceivedCommands();
    // Setting the index alone changes no directory; the call to HistoryChange() that follows does.
    h->setCurrentIndex(h->findText(QStringLiteral("/b")));
    b->remote->HistoryChange();
    QCOMPARE(b->state.currentRemoteDir(), QStringLiteral("/b"));
    b->server.clearReceivedCommands();
    b->remote->HistoryChange();
    QVERIFY(b->server.receivedCommands().isEmpty());

    b->remote->Clear();
    QCOMPARE(h->count(), 0);
    QCOMPARE(b->remote->model()->rowCount(), 0);
}

void TestRemoteDirectory::keys()
{
    b->writeFile(QStringLiteral("a.txt"));
    b->makeDir(QStringLiteral("sub"));
    START_BENCH();
    b->remote->ReadRemoteDirectory();
    RemoteListView *view = b->remote->ListView;
    view->setFocus();
    b->select({"a.txt"});

    // The counter runs on across tests, so the difference is what counts here.
    const int boxes = MessageBox::shownCount();
    // Answering No keeps a.txt on the server and selected for the keys that follow.
    MessageBox::setNextAnswer(QMessageBox::No);
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(MessageBox::shownCount() - boxes, 1);
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Delete \"a.txt\" ?"));

    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(b->opened.size(), 1);

    bool properties = false;
    // The handler takes the place of the dialog's user. Rejected closes the dialog without
    // applying anything.
    TPropDlg::setNextHandler([&properties](TPropDlg &) {
        properties = true;
        return int(QDialog::Rejected);
    });
    QTest::keyClick(view, Qt::Key_Return, Qt::AltModifier);
    QVERIFY(properties);

    QTest::keyClick(view, Qt::Key_F2);
    QVERIFY(view->isEditingName());
    // Escape gives up the edit, so a.txt keeps its name and the view takes keys again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!view->isEditingName());

    b->server.clearReceivedCommands();
    QTest::keyClick(view, Qt::Key_F5);
    QVERIFY(b->server.receivedCommands().contains("LIST"));

    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    // Both rows are selected, "sub" and "a.txt"; at the root there is no ".." to leave out.
    QCOMPARE(b->remote->selectedCount(), 2);
}

// The listing is read into memory: nothing is written to the shared temporary folder.
void TestRemoteDirectory::listingFileInGivenFolder()
{
    b->writeFile(QStringLiteral("a.txt"));
    START_BENCH();
    // A file left there by something else would make the last check fail for no reason.
    QFile::remove(QDir::tempPath() + QStringLiteral("/harbelune.lst"));
    b->remote->ReadRemoteDirectory();
    QCOMPARE(b->rowNames(), QStringList({"a.txt"}));
    QVERIFY(!QFile::exists(QDir::tempPath() + QStringLiteral("/harbelune.lst")));
}

// Enter on a listed text can make the combo emit activated as well as the
// line edit's returnPressed; one CWD goes out all the same.
void TestRemoteDirectory::historyEnterChangesOnce()
{
    b->makeDir(QStringLiteral("a"));
    b->makeDir(QStringLiteral("b"));
    START_BENCH();
    QComboBox *h = b->remote->History;
    b->remote->ResetDirectoryHistory(QStringLiteral("/"));
    b->remote->SyncDirectoryHistory(QStringLiteral("/b"));
    // Going back to "/" leaves "/b" in the list without making it the current directory, which the
    // last step relies on.
    b->remote->SyncDirectoryHistory(QStringLiteral("/"));
    // Only CWD commands are of interest; a change of directory also brings other traffic that may
    // vary.
    auto changes = [this] {
        QList<QByteArray> cwd;
        for (const QByteArray &c : b->commands())
            if (c.startsWith("CWD "))
                cwd << c;
        return cwd;
    };

    // Typed text that is not in the list.
    b->server.clearReceivedCommands();
    h->lineEdit()->setText(QStringLiteral("a"));
    QTest::keyClick(h->lineEdit(), Qt::Key_Return);
    QTRY_COMPARE(b->state.currentRemoteDir(), QStringLiteral("/a"));
    // The directory has already changed at this point. The wait gives a second CWD time to show up
    // before the count.
    QTest::qWait(100);
    // The typed text is sent as it stands, while the state holds the full path.
    QCOMPARE(changes(), QList<QByteArray>{"CWD a"});

    // A pick from the list.
    b->server.clearReceivedCommands();
    const int root = h->findText(QStringLiteral("/"));
    h->setCurrentIndex(root);
    // QComboBox emits activated only for a choice by the user, not for setCurrentIndex(), so the
    // test emits it by hand.
    Q_EMIT h->activated(root);
    QTRY_COMPARE(b->state.currentRemoteDir(), QStringLiteral("/"));
    QTest::qWait(100);
    QCOMPARE(changes(), QList<QByteArray>{"CWD /"});

    // Listed text typed, and a PWD reply that is not understood (no quoted
    // path): the field keeps the typed text, which the combo then also
    // reports as activated.
    QObject::disconnect(&b->ftp, &TFtpClient::OnDisplay, &b->window, nullptr);
    b->server.clearReceivedCommands();
    h->lineEdit()->setText(QStringLiteral("/b"));
    QTest::keyClick(h->lineEdit(), Qt::Key_Return);
    QTRY_VERIFY(!changes().isEmpty());
    QTest::qWait(100);
    // The window no longer receives OnDisplay, which stands in for the reply that is not
    // understood. So the commands are compared here and not the current directory.
    QCOMPARE(changes(), QList<QByteArray>{"CWD /b"});
}

// Large enough that the listing is parsed and the rows sorted on a worker:
// callers still find the list filled and sorted on return, and the selection
// follows its rows through a sort.
void TestRemoteDirectory::largeFolderAwayFromTheWindow()
{
    constexpr int Files = 10500;
    QDir().mkpath(b->server.filePath(QStringLiteral("big")));
    for (int i = 0; i < Files; ++i) {
        // Five digits with leading zeros make name order equal to number order, so f00000.txt
        // comes first and f10499.txt last.
        QFile f(b->server.filePath(QStringLiteral("big/f%1.txt").arg(i, 5, 10, QLatin1Char('0'))));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 7919 and 10500 share no factor, so the remainders run through 0 to 10499 once each. File
        // 1 gets 7919 bytes and file 2 gets 15838 - 10500 = 5338.
        f.write(QByteArray((i * 7919) % Files, 'x')); // sizes all differ, in shuffled order
    }
    START_BENCH();
    b->remote->InitSortColumn();
    b->remote->ChangeRemoteDirectory(QStringLiteral("big"));
    // One row more than there are files, for "..".
    QCOMPARE(b->remote->model()->rowCount(), Files + 1);
    QCOMPARE(b->busyDepth, 0);
    QStringList names = b->rowNames();
    QCOMPARE(names.at(0), QStringLiteral(".."));
    QCOMPARE(names.at(1), QStringLiteral("f00000.txt"));
    QCOMPARE(names.last(), QStringLiteral("f10499.txt"));

    b->select({QStringLiteral("f00002.txt")});
    b->remote->ListViewColumnClick(1); // by Size
    const QList<RemoteEntry> &rows = b->remote->model()->entries();
    QCOMPARE(rows.at(0).Name, QStringLiteral(".."));
    // Starts at 2 so that the first pair is rows 1 and 2, which leaves out "..". A strict
    // comparison is right because no two sizes are equal.
    for (int r = 2; r < rows.size(); ++r)
        QVERIFY(rows.at(r - 1).RawSize.toLongLong() < rows.at(r).RawSize.toLongLong());
    QCOMPARE(b->remote->SelectedRemoteName(), QStringLiteral("f00002.txt"));
    QCOMPARE(b->remote->selectedCount(), 1);
    b->remote->ListViewColumnClick(1); // and back
    QVERIFY(b->remote->model()->sortDescending());
    // Descending puts the largest file, 10499 bytes, directly below "..", which stays at row 0.
    QCOMPARE(b->remote->model()->entries().at(1).RawSize.toLongLong(), qint64(Files - 1));
    QCOMPARE(b->remote->SelectedRemoteName(), QStringLiteral("f00002.txt"));
}

// A server that allows no data connection at all: the listing fails, and
// the log (in red) and the status bar say why; the list shows no stale names.
void TestRemoteDirectory::failedListingNamesItsReason()
{
    QString why;
    // vsftpd may not be installed on the machine. The test is then skipped with the reason and
    // does not fail.
    if (!VsftpdFixture::available(&why))
        QSKIP(qPrintable(why));
    VsftpdFixture server;
    // With PORT refused here and PASV refused by the next line, neither active nor passive mode
    // can open a data connection, while the control connection still works.
    server.setPortEnable(false);
    server.addConfigLine(QStringLiteral("pasv_enable=NO"));
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QVERIFY(server.writeFile(QStringLiteral("index.html"), "<p>x</p>"));
    b->ftp.setEncryption(FtpEncryption::None);
    b->login(server.host(), server.port(), server.user(), server.password());
    QVERIFY(b->state.connected());
    QVERIFY(b->ftp.isControlOpen());
    QStringList statusTexts;
    RemoteDirectoryHooks hooks;
    // Collects the status bar texts, so that they can be compared with the line in the log.
    hooks.setStatusText = [&statusTexts](const QString &text) { statusTexts << text; };
    b->makeRemote(hooks);

    b->remote->ReadRemoteDirectory(-1);
    // Exactly one error line: the failure must not be reported twice.
    QCOMPARE(b->errorLines.size(), 1);
    QVERIFY2(b->errorLines.first().startsWith(
                 QStringLiteral("The directory listing could not be read: 550 ")),
             qPrintable(b->errorLines.first()));
    QCOMPARE(statusTexts, QStringList{b->errorLines.first()});
    // The ordinary status lines must not mention the listing, so the reason appears as an error
    // and nowhere else in the log.
    for (const QString &line : std::as_const(b->statusLines))
        QVERIFY2(!line.contains(QStringLiteral("listing")), qPrintable(line));
    // index.html exists on the server but could not be listed, and ".." remains as a way out.
    QCOMPARE(b->rowNames(), QStringList{QStringLiteral("..")});
    QCOMPARE(b->busyDepth, 0);
    QCOMPARE(b->remote->listingFailure(), b->errorLines.first());
    // Clearing the list also forgets the failure, so it cannot be shown for a later connection.
    b->remote->Clear(); // disconnect
    QVERIFY(b->remote->listingFailure().isEmpty());
}

HB_TEST_MAIN(TestRemoteDirectory, QApplication)
#include "tst_remotedirectory.moc"
