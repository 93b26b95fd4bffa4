/*
 * Runs whole folder transfers against a local FTP server fixture and compares the resulting trees,
 * the server's commands, the queue's list, the status panel and the notices. A typical test
 * prepares files in m_local or below the server's root, starts the server, connects a FolderBench,
 * triggers one operation and checks both ends. Refusals are set up on the server or as an obstacle
 * on disk, and Retry then has to finish the work. The last tests need no server: they cover the
 * local explorer's paste and new file commands and the editor's drops. Dialog answers are queued
 * before the action that asks for them.
 */
#include "../ftp/sessionharness.h"
#include "localtrees.h"
#include "transferbench.h"

#include "documents/tsyntaxmemo.h"
#include "ftpserverfixture.h"
#include "remote/remotedirectory.h"
#include "remote/remotedragdata.h"
#include "remote/remotelistmodel.h"
#include "remote/remotelistview.h"
#include "testenvironment.h"
#include "transfer/localexplorer.h"
#include "transfer/transferdialogs.h"
#include "transfer/transferqueue.h"
#include "transfer/transferqueueview.h"
#include "ui/afterdrop.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using namespace LocalTrees;

// The remote pane and the queue over a real session; ".png" travels binary.
struct FolderBench : TransferBench
{
    explicit FolderBench(quint16 port)
        : TransferBench(port)
    {
        h.settings.BinaryExtensions << QStringLiteral(".png");
    }

    // A drag of these listed names, as the remote list makes it.
    QMimeData *dragOf(const QStringList &names)
    {
        // The signal goes out before the data is built, and names that are not listed are skipped
        // without an error. The caller owns the returned object.
        Q_EMIT remote->ListView->dragStarting();
        QModelIndexList rows;
        for (const QString &name : names) {
            const int row = remote->model()->findRawName(name.toUtf8());
            if (row >= 0)
                rows << remote->model()->index(row, 0);
        }
        return remote->model()->mimeData(rows);
    }

    // Replaces the selection by whole rows. An unlisted name is skipped, so a misspelt one shows
    // up only as a missing transfer.
    void select(const QStringList &names)
    {
        QItemSelectionModel *selection = remote->ListView->selectionModel();
        selection->clearSelection();
        for (const QString &name : names) {
            const int row = remote->model()->findRawName(name.toUtf8());
            if (row >= 0)
                selection->select(remote->model()->index(row, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // The name must be in the listing: for a row of -1 the index is invalid and the point means
    // nothing. The result is in the viewport's coordinates, as the drag events need it.
    QPoint rowCentre(const QString &name) const
    {
        const int row = remote->model()->findRawName(name.toUtf8());
        return remote->ListView->visualRect(remote->model()->index(row, 0)).center();
    }
};

class TestFolderTransfer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void uploadsNestedFolder();
    void downloadsNestedFolder();
    void uploadStopsAtRefusedFolder();
    void downloadStopsAtRefusedFolder();
    void folderRetriedOnceItCanBeMade();
    void downloadCommandFetchesFolderTree();
    void folderUploadFailuresStayForRetry();
    void dropOntoFolderRowMoves();
    void dropOfLocalFileOntoFolderRow();
    void queueRefusedWhileDocumentUploads();
    void pasteCopiesFolderAndRenamesOnClash();
    void failedCutStaysOnClipboard();
    void newTextFileKeepsExistingOne();
    void editorKeepsItsTextDragAndDrop();

private:
    std::unique_ptr<FtpServerFixture> m_server;
    std::unique_ptr<QTemporaryDir> m_local;
};

void TestFolderTransfer::init()
{
    // The server is created here but not started. Each test that needs it calls start() itself,
    // some of them after placing files or refusals.
    m_server = std::make_unique<FtpServerFixture>();
    m_local = std::make_unique<QTemporaryDir>();
    QVERIFY(m_local->isValid());
}

void TestFolderTransfer::cleanup()
{
    m_server.reset();
    m_local.reset();
    // An answer left over means that a message box the test counted on did not appear. It would
    // otherwise be taken by a box in the next test.
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    // The clipboard outlives a test, so what the paste tests put there is removed.
    QApplication::clipboard()->clear();
}

// Uploads one dropped folder and checks what arrives, which names change and how many commands it
// takes.
void TestFolderTransfer::uploadsNestedFolder()
{
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    const QString site = m_local->filePath(QStringLiteral("site"));
    // Random bytes contain line ends and carriage returns, so a transfer in text mode could not be
    // relied on to keep them. FolderBench makes ".png" binary.
    const QByteArray logo = randomBytes(70000);
    writeFile(site + "/index.html", "<html>home</html>\n");
    writeFile(site + "/my page.html", "<p>mine</p>\n");
    writeFile(site + "/.htaccess", "Options -Indexes\n");
    writeFile(site + "/sub dir/notes.txt", "a\nb\n");
    writeFile(site + "/sub dir/img/logo.png", logo);
    // The .git and .svn folders are missing from the expected tree, so they are left out of an
    // upload, while the hidden .htaccess is sent.
    writeFile(site + "/.git/config", "[core]\n");
    writeFile(site + "/.svn/entries", "12\n");
    // A folder with no files in it has to be made on the server as well.
    QVERIFY(QDir().mkpath(site + "/empty"));

    FolderBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));
    // Drops the commands of the login and the first listing, so that the counts below cover the
    // upload alone.
    m_server->clearReceivedCommands();
    // The run is over when this call returns, so the results are checked without waiting.
    b.queue->UploadDropped({site});

    // The space in "my page.html" turns into an underscore, but the folder "sub dir" keeps its
    // own.
    const QMap<QString, QByteArray> expected{
        {"site", "<dir>"},
        {"site/index.html", "<html>home</html>\n"},
        {"site/my_page.html", "<p>mine</p>\n"},
        {"site/.htaccess", "Options -Indexes\n"},
        {"site/sub dir", "<dir>"},
        {"site/sub dir/notes.txt", "a\nb\n"},
        {"site/sub dir/img", "<dir>"},
        {"site/sub dir/img/logo.png", logo},
        {"site/empty", "<dir>"},
    };
    COMPARE_TREE(treeOf(m_server->rootPath()), expected);
    QVERIFY(b.queue->items().isEmpty());
    QCOMPARE(b.h.state.busyState(), BusyState::NotBusy);
    QCOMPARE(b.serverDirectory(), QStringLiteral("/"));

    // One data connection and one STOR per file; no directory command per
    // file, and none per folder but the way into it.
    int stores = 0, cwds = 0, cdups = 0;
    QByteArray lastCwd;
    for (const QByteArray &c : m_server->receivedCommands()) {
        // The comparison yields a bool, which counts as 0 or 1 in the sum.
        stores += c.startsWith("STOR ");
        cdups += c.startsWith("CDUP");
        if (c.startsWith("CWD ")) {
            ++cwds;
            lastCwd = c;
        }
    }
    // The files are index.html, my_page.html, .htaccess, notes.txt and logo.png. The two in .git
    // and .svn would make it seven.
    QCOMPARE(stores, 5);
    QCOMPARE(cwds, 5); // one into each of the four folders, one back at the end
    QCOMPARE(cdups, 0);
    QCOMPARE(lastCwd, QByteArray("CWD /"));
}

void TestFolderTransfer::downloadsNestedFolder()
{
    const QByteArray archive = randomBytes(90000);
    writeFile(m_server->filePath("site/index.html"), "<html>home</html>\n");
    writeFile(m_server->filePath("site/.htaccess"), "Deny from all\n");
    writeFile(m_server->filePath("site/sub dir/data.zip"), archive);
    writeFile(m_server->filePath("site/sub dir/deeper/x.txt"), "x\n");
    // Lies beside the dragged folder and must not turn up in the local tree.
    writeFile(m_server->filePath("other.txt"), "not this\n");
    QVERIFY(QDir().mkpath(m_server->filePath("site/empty")));
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));

    FolderBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));
    RemoteDragData payload;
    // The mime data lives until the end of this statement. The payload has taken what it needs by
    // then and is used on its own below.
    QVERIFY(RemoteDragData::read(std::unique_ptr<QMimeData>(b.dragOf({"site"})).get(), &payload));
    QCOMPARE(payload.rawNames, QList<QByteArray>{"site"});
    b.queue->DownloadDropped(payload, m_local->path());

    const QMap<QString, QByteArray> expected{
        {"site", "<dir>"},
        {"site/index.html", "<html>home</html>\n"},
        {"site/.htaccess", "Deny from all\n"},
        {"site/sub dir", "<dir>"},
        {"site/sub dir/data.zip", archive},
        {"site/sub dir/deeper", "<dir>"},
        {"site/sub dir/deeper/x.txt", "x\n"},
        {"site/empty", "<dir>"},
    };
    // Compares everything below the local folder, so a stray file such as other.txt would fail
    // here too.
    COMPARE_TREE(treeOf(m_local->path()), expected);
    QCOMPARE(b.serverDirectory(), QStringLiteral("/"));
    QCOMPARE(b.h.state.busyState(), BusyState::NotBusy);
}

void TestFolderTransfer::uploadStopsAtRefusedFolder()
{
    // The server still lets the folder be created but answers a change into it with 550. That is
    // why "site/locked" is in the expected tree below, without any content.
    m_server->denyChangeDir(QStringLiteral("site/locked"));
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    const QString site = m_local->filePath(QStringLiteral("site"));
    writeFile(site + "/a.txt", "a\n");
    writeFile(site + "/locked/secret.txt", "secret\n");
    writeFile(site + "/locked/inner/deep.txt", "deep\n");
    // Comes after "locked" in name order and shows that a refused folder does not end the walk.
    writeFile(site + "/z/b.txt", "b\n");

    FolderBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));
    b.queue->UploadDropped({site});

    const QMap<QString, QByteArray> expected{
        {"site", "<dir>"},   {"site/a.txt", "a\n"},   {"site/locked", "<dir>"},
        {"site/z", "<dir>"}, {"site/z/b.txt", "b\n"},
    };
    COMPARE_TREE(treeOf(m_server->rootPath()), expected);
    QVERIFY(b.h.logText().contains(QStringLiteral("Could not enter the remote folder "
                                                  "\"/site/locked\"; nothing of \"") +
                                   site + QStringLiteral("/locked\" was queued.")));
    // The refusal must not leave the session in a folder halfway through the walk.
    QCOMPARE(b.serverDirectory(), QStringLiteral("/"));
    // The folder stays in the list, failed, with the server's answer.
    QCOMPARE(b.view->topLevelItemCount(), 1);
    QCOMPARE(b.view->topLevelItem(0)->text(TTransferQueueView::SourceColumn),
             site + QStringLiteral("/locked"));
    QCOMPARE(b.view->topLevelItem(0)->text(TTransferQueueView::DestinationColumn),
             QStringLiteral("/site/locked"));
    QCOMPARE(b.view->topLevelItem(0)->text(TTransferQueueView::StatusColumn),
             QStringLiteral("Failed: 550 Not enough privileges."));
    // The refused folder counts as one item and its two files are not counted: a.txt, z/b.txt and
    // the folder make 3.
    QCOMPARE(b.h.status->panelText(6), QStringLiteral("1 of 3 files failed"));
    // The notice writes the folder with a trailing slash, unlike the source column of the list.
    QCOMPARE(b.notices, QStringList{QStringLiteral("1 of 3 files failed:\n") + site +
                                    QStringLiteral("/locked/ (550 Not enough privileges.)")});

    // Retry walks it again; still refused, it stays, and nothing else moves.
    m_server->clearReceivedCommands();
    b.queue->mRetry->trigger();
    // Retry really asks the server again instead of repeating the stored answer.
    QVERIFY(m_server->receivedCommands().contains("CWD /site/locked"));
    QCOMPARE(b.view->topLevelItemCount(), 1);
    QCOMPARE(b.queue->failedItems().size(), 1);
    QVERIFY(b.queue->failedItems().first().IsFolder);
    // The second run failed as well and so adds a notice of its own.
    QCOMPARE(b.notices.size(), 2);
    COMPARE_TREE(treeOf(m_server->rootPath()), expected);
    QCOMPARE(b.serverDirectory(), QStringLiteral("/"));
}

// The counterpart for downloads. Here the refused folder leaves no trace on the local side:
// "site/locked" is missing from the expected tree, whereas the upload had already made it on the
// server.
void TestFolderTransfer::downloadStopsAtRefusedFolder()
{
    writeFile(m_server->filePath("site/a.txt"), "a\n");
    writeFile(m_server->filePath("site/locked/secret.txt"), "secret\n");
    writeFile(m_server->filePath("site/z/b.txt"), "b\n");
    m_server->denyChangeDir(QStringLiteral("site/locked"));
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));

    FolderBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));
    RemoteDragData payload;
    QVERIFY(RemoteDragData::read(std::unique_ptr<QMimeData>(b.dragOf({"site"})).get(), &payload));
    b.queue->DownloadDropped(payload, m_local->path());

    const QMap<QString, QByteArray> expected{
        {"site", "<dir>"},
        {"site/a.txt", "a\n"},
        {"site/z", "<dir>"},
        {"site/z/b.txt", "b\n"},
    };
    COMPARE_TREE(treeOf(m_local->path()), expected);
    QVERIFY(b.h.logText().contains(QStringLiteral(
        "Could not enter the remote folder \"/site/locked\"; nothing in it was queued.")));
    QCOMPARE(b.serverDirectory(), QStringLiteral("/"));
    QCOMPARE(b.view->topLevelItemCount(), 1);
    QCOMPARE(b.view->topLevelItem(0)->text(TTransferQueueView::StatusColumn),
             QStringLiteral("Failed: 550 Not enough privileges."));
    // Again 3 items: a.txt, z/b.txt and the folder that could not be entered.
    QCOMPARE(b.notices, QStringList{QStringLiteral("1 of 3 files failed:\n"
                                                   "/site/locked/ (550 Not enough privileges.)")});
}

// A folder the walk could not create here stays failed; once the way is
// clear, Retry walks it and fetches what is in it.
void TestFolderTransfer::folderRetriedOnceItCanBeMade()
{
    writeFile(m_server->filePath("site/a.txt"), "a\n");
    writeFile(m_server->filePath("site/sub/b.txt"), "b\n");
    writeFile(m_server->filePath("site/sub/deep/c.txt"), "c\n");
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    // A file where the folder should go.
    writeFile(m_local->filePath("site/sub"), "in the way\n");

    FolderBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));
    RemoteDragData payload;
    QVERIFY(RemoteDragData::read(std::unique_ptr<QMimeData>(b.dragOf({"site"})).get(), &payload));
    b.queue->DownloadDropped(payload, m_local->path());
    QCOMPARE(readAll(m_local->filePath("site/a.txt")), QByteArray("a\n"));
    QCOMPARE(b.view->topLevelItemCount(), 1);
    // A download lists the remote path as the source, and the status below carries the local
    // reason instead of a server reply.
    QCOMPARE(b.view->topLevelItem(0)->text(TTransferQueueView::SourceColumn),
             QStringLiteral("/site/sub"));
    QCOMPARE(b.view->topLevelItem(0)->text(TTransferQueueView::StatusColumn),
             QStringLiteral("Failed: Cannot create the folder ") + m_local->filePath("site/sub"));
    // The items are a.txt and the folder "sub". What lies inside "sub" is not counted, because the
    // walk did not get into it.
    QCOMPARE(b.h.status->panelText(6), QStringLiteral("1 of 2 files failed"));

    QVERIFY(QFile::remove(m_local->filePath("site/sub")));
    b.queue->mRetry->trigger();
    const QMap<QString, QByteArray> expected{
        {"site", "<dir>"},         {"site/a.txt", "a\n"},      {"site/sub", "<dir>"},
        {"site/sub/b.txt", "b\n"}, {"site/sub/deep", "<dir>"}, {"site/sub/deep/c.txt", "c\n"},
    };
    COMPARE_TREE(treeOf(m_local->path()), expected);
    QCOMPARE(b.view->topLevelItemCount(), 0);
    QVERIFY(b.queue->failedItems().isEmpty());
    QCOMPARE(b.h.status->panelText(6), QString());
    // Still the notice of the first run: a retry that succeeds adds none, and it empties the
    // queue's panel.
    QCOMPARE(b.notices.size(), 1);
    QCOMPARE(b.serverDirectory(), QStringLiteral("/"));
}

// Download on a selected folder fetches its tree into the folder picked in a
// folder dialog that opens at the profile's local folder, as a drop onto the
// Explorer would; the selected files get their save dialogs as before.
void TestFolderTransfer::downloadCommandFetchesFolderTree()
{
    const QByteArray archive = randomBytes(90000);
    writeFile(m_server->filePath("site/index.html"), "<html>home</html>\n");
    writeFile(m_server->filePath("site/sub dir/data.zip"), archive);
    writeFile(m_server->filePath("site/sub dir/deeper/x.txt"), "x\n");
    QVERIFY(QDir().mkpath(m_server->filePath("site/empty")));
    writeFile(m_server->filePath("top.txt"), "top\n");
    writeFile(m_server->filePath("skip/y.txt"), "y\n");
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));

    FolderBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));
    const QString profile = m_local->filePath(QStringLiteral("profile"));
    const QString picked = m_local->filePath(QStringLiteral("picked"));
    QVERIFY(QDir().mkpath(profile));
    QVERIFY(QDir().mkpath(picked));
    // Set after the bench was built. The hook reads it when the download command asks.
    b.siteLocalDir = profile;
    b.select({"site", "top.txt", "skip"});
    m_server->clearReceivedCommands();
    // In list order: the folders first (the second folder dialog is
    // cancelled), then the file's save dialog.
    TransferDialogs::setNextDownloadFolder(picked);
    TransferDialogs::setNextDownloadFolder(QString());
    TransferDialogs::setNextSaveFileName(profile + QStringLiteral("/top.txt"));
    // The three answers are taken in the order they were queued: "site" gets the picked folder,
    // "skip" the cancelled dialog, and top.txt its save name.
    b.queue->mDownloadClick();
    // Shows that all the dialogs were opened. An unused answer would still be pending.
    QCOMPARE(TransferDialogs::pendingAnswers(), 0);

    const QMap<QString, QByteArray> expected{
        {"site", "<dir>"},
        {"site/index.html", "<html>home</html>\n"},
        {"site/sub dir", "<dir>"},
        {"site/sub dir/data.zip", archive},
        {"site/sub dir/deeper", "<dir>"},
        {"site/sub dir/deeper/x.txt", "x\n"},
        {"site/empty", "<dir>"},
    };
    COMPARE_TREE(treeOf(picked), expected);
    QCOMPARE(readAll(profile + QStringLiteral("/top.txt")), QByteArray("top\n"));
    // Only the saved file is in the profile folder, so the tree went to the picked folder and not
    // to the place where the dialog started.
    QCOMPARE(QDir(profile).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("top.txt")});
    // The second folder dialog opened where the first was answered.
    QCOMPARE(TransferDialogs::lastFolderStart(), picked);
    // No RETR of a folder's name, nothing of the cancelled folder.
    for (const QByteArray &c : m_server->receivedCommands()) {
        // A folder has to be walked, not fetched like a file. For the cancelled one not even a
        // directory command may go out.
        QVERIFY2(c != "RETR site" && !c.contains("skip"), c.constData());
    }
    QVERIFY(b.queue->failedItems().isEmpty());
    QVERIFY(b.notices.isEmpty());
    QCOMPARE(b.serverDirectory(), QStringLiteral("/"));
    QCOMPARE(b.h.state.busyState(), BusyState::NotBusy);

    // A folder alone: its dialog opens at the profile's local folder.
    b.select({"skip"});
    TransferDialogs::setNextDownloadFolder(picked);
    b.queue->mDownloadClick();
    // A picked folder is carried over within one command only. The earlier command ended at
    // "picked", yet this one starts at the profile's folder again.
    QCOMPARE(TransferDialogs::lastFolderStart(), profile);
    QCOMPARE(readAll(picked + QStringLiteral("/skip/y.txt")), QByteArray("y\n"));
}

// The files of a folder upload that the server refuses stay in the list with
// its reply; Retry sends them once the server takes them.
void TestFolderTransfer::folderUploadFailuresStayForRetry()
{
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    const QString site = m_local->filePath(QStringLiteral("site"));
    writeFile(site + "/a.txt", "a\n");
    writeFile(site + "/locked-1.txt", "one\n");
    writeFile(site + "/sub/b.txt", "b\n");
    writeFile(site + "/sub/locked-2.txt", "two\n");
    writeFile(site + "/sub/locked-3.txt", "three\n");
    // The server answers 553 to a store whose name contains "locked" and takes the others. Three
    // of the five files match.
    m_server->setFaults(
        QJsonObject{{"stor_reply", "553 Could not create file."}, {"stor_match", "locked"}});

    FolderBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));
    b.queue->UploadDropped({site});

    QCOMPARE(readAll(m_server->filePath("site/a.txt")), QByteArray("a\n"));
    QCOMPARE(readAll(m_server->filePath("site/sub/b.txt")), QByteArray("b\n"));
    QCOMPARE(b.view->topLevelItemCount(), 3);
    QCOMPARE(b.h.status->panelText(6), QStringLiteral("3 of 5 files failed"));
    QCOMPARE(b.notices.size(), 1);
    QVERIFY(b.notices.first().startsWith(QStringLiteral("3 of 5 files failed:\n")));
    // Looks for each path together with its reply, without fixing the order in which the notice
    // lists them.
    for (const char *name : {"/locked-1.txt", "/sub/locked-2.txt", "/sub/locked-3.txt"})
        QVERIFY2(b.notices.first().contains(site + QLatin1String(name) +
                                            QStringLiteral(" (553 Could not create file.)")),
                 qPrintable(b.notices.first()));
    for (int row = 0; row < 3; ++row)
        QCOMPARE(b.view->topLevelItem(row)->text(TTransferQueueView::StatusColumn),
                 QStringLiteral("Failed: 553 Could not create file."));

    m_server->clearFaults();
    // The failed files belong in two different folders, one in "site" and two in "site/sub", so
    // Retry has to find the right one for each.
    b.queue->mRetry->trigger();
    const QMap<QString, QByteArray> expected{
        {"site", "<dir>"},
        {"site/a.txt", "a\n"},
        {"site/locked-1.txt", "one\n"},
        {"site/sub", "<dir>"},
        {"site/sub/b.txt", "b\n"},
        {"site/sub/locked-2.txt", "two\n"},
        {"site/sub/locked-3.txt", "three\n"},
    };
    COMPARE_TREE(treeOf(m_server->rootPath()), expected);
    QCOMPARE(b.view->topLevelItemCount(), 0);
    QCOMPARE(b.h.status->panelText(6), QString());
    // The retry went through, so no second notice is added and the panel is cleared.
    QCOMPARE(b.notices.size(), 1);
    QCOMPARE(b.serverDirectory(), QStringLiteral("/"));
}

void TestFolderTransfer::dropOntoFolderRowMoves()
{
    writeFile(m_server->filePath("a.txt"), "a\n");
    writeFile(m_server->filePath("b.txt"), "b\n");
    writeFile(m_server->filePath("c.txt"), "c\n");
    QVERIFY(QDir().mkpath(m_server->filePath("dest")));
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    FolderBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));

    // The drag and drop events below keep just a pointer to this data, so it has to live until the
    // drop has been handled.
    std::unique_ptr<QMimeData> mime(b.dragOf({"a.txt", "b.txt"}));
    // Over a file row the drop is refused, so no question is asked.
    QDragMoveEvent overFile(b.rowCentre("c.txt"), Qt::CopyAction, mime.get(), Qt::LeftButton,
                            Qt::NoModifier);
    // Starts as true, so that the check proves the handler refused. For the folder row it is still
    // false from this call, and the handler has to set it to true.
    bool accept = true;
    b.remote->ListViewDragOver(&overFile, &accept);
    QVERIFY(!accept);
    QDragMoveEvent overFolder(b.rowCentre("dest"), Qt::CopyAction, mime.get(), Qt::LeftButton,
                              Qt::NoModifier);
    b.remote->ListViewDragOver(&overFolder, &accept);
    QVERIFY(accept);
    QCOMPARE(b.h.status->panelText(2), QStringLiteral("Move selected file(s) to /dest"));

    // Queued before the drop. The handler must not use it up, which is what the check for one
    // pending answer right after the drop shows.
    MessageBox::setNextAnswer(QMessageBox::Yes);
    QDropEvent drop(QPointF(b.rowCentre("dest")), Qt::CopyAction, mime.get(), Qt::LeftButton,
                    Qt::NoModifier);
    b.remote->ListViewDragDrop(&drop);
    // Asked once the drop has returned, never inside it.
    QCOMPARE(MessageBox::pendingAnswers(), 1);
    // Runs the event loop until the postponed work is done, question and move included. A box
    // opened inside the drop would hold up a source that keeps the pointer grabbed until the drop
    // is finished, as ForeignDragSource does.
    QTRY_COMPARE(AfterDrop::pending(), 0);
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Move selected file(s) to \"/dest\" ?"));
    // The whole tree is compared because this is a move: a.txt and b.txt must be gone from the
    // root as well as present in "dest".
    QCOMPARE(
        treeOf(m_server->rootPath()),
        (QMap<QString, QByteArray>{
            {"c.txt", "c\n"}, {"dest", "<dir>"}, {"dest/a.txt", "a\n"}, {"dest/b.txt", "b\n"}}));
    QCOMPARE(b.remote->model()->findRawName("a.txt"), -1); // the list was read again
}

void TestFolderTransfer::dropOfLocalFileOntoFolderRow()
{
    QVERIFY(QDir().mkpath(m_server->filePath("dest")));
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    // The space tests the renaming on this path too: the file has to arrive as new_page.html.
    const QString file = m_local->filePath(QStringLiteral("new page.html"));
    writeFile(file, "<p>new</p>\n");
    FolderBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(file)});
    // A URL from outside gets the upload text, where names from the remote list got the move text
    // in the test before.
    QDragMoveEvent over(b.rowCentre("dest"), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    bool accept = false;
    b.remote->ListViewDragOver(&over, &accept);
    QVERIFY(accept);
    QCOMPARE(b.h.status->panelText(2), QStringLiteral("Upload selected items to /dest"));
    QDropEvent drop(QPointF(b.rowCentre("dest")), Qt::CopyAction, &mime, Qt::LeftButton,
                    Qt::NoModifier);
    b.remote->ListViewDragDrop(&drop);
    // Uploaded once the drop has returned.
    QVERIFY(!QFileInfo::exists(m_server->filePath("dest/new_page.html")));
    // The upload starts from the event loop after the drop, so the file is checked once nothing is
    // pending any more.
    QTRY_COMPARE(AfterDrop::pending(), 0);
    QCOMPARE(readAll(m_server->filePath("dest/new_page.html")), QByteArray("<p>new</p>\n"));
    // The list shows the folder it showed before.
    QCOMPARE(b.serverDirectory(), QStringLiteral("/"));
    QVERIFY(b.remote->model()->findRawName("dest") >= 0);
}

// A second operation while one runs is refused at once: the queue does not
// wait behind a document's upload, its files stay for Retry.
void TestFolderTransfer::queueRefusedWhileDocumentUploads()
{
    QVERIFY(QDir().mkpath(m_server->filePath("listed")));
    QVERIFY(QDir().mkpath(m_server->filePath("docs")));
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    // 8 MiB, large enough for the store to be still running when the queue is started below.
    const QByteArray document = randomBytes(8 * 1024 * 1024);
    writeFile(m_local->filePath("doc.txt"), document);
    writeFile(m_local->filePath("one.txt"), "1\n");
    writeFile(m_local->filePath("two.txt"), "2\n");
    FolderBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));
    b.remote->ChangeRemoteDirectory(QStringLiteral("/listed"));
    QCOMPARE(b.h.state.currentRemoteDir(), QStringLiteral("/listed"));

    // A document of another folder is being saved, the way a save starts it:
    // into its own folder, with the listed one to come back to.
    b.h.ftp.setHostDirName("/docs");
    QVERIFY(b.h.ftp.ChangeDir());
    b.h.state.setPendingRemoteDir(QStringLiteral("/listed"));
    // Binary in spite of the name doc.txt, as the random content has to arrive unchanged.
    QVERIFY(b.h.ftp.SetTypeBinary());
    b.h.ftp.setBinary(true);
    b.h.ftp.setLocalFileName(m_local->filePath("doc.txt"));
    b.h.ftp.setHostFileName("doc.txt");
    // Set before the store begins, so there is no moment in which the session looks idle.
    b.h.state.setBusyState(BusyState::DocumentTransfer);
    // Returns while the data is still being sent, which lets the queue be tried in the meantime.
    QVERIFY(b.h.ftp.StoreFileAsync());

    b.queue->QueueUpload(m_local->filePath("one.txt"));
    b.queue->QueueUpload(m_local->filePath("two.txt"));
    // Comes back at once with the refusal. Waiting here would block behind the document.
    b.queue->RunTransferQueue();

    QVERIFY(
        b.h.logHasLine(QStringLiteral("599 The connection is busy; try again when it is ready.")));
    // The refused files move from the queue to the failed items, so they are neither lost nor sent
    // later on their own.
    QVERIFY(b.queue->items().isEmpty());
    QCOMPARE(b.queue->failedItems().size(), 2);
    QVERIFY(!QFile::exists(m_server->filePath("listed/one.txt")));
    // The document's store ends; as the documents room does, the save
    // returns to the listed folder and ends its busy state.
    QTRY_VERIFY_WITH_TIMEOUT(!b.h.ftp.isBusy(), 15000);
    // The folder is changed back before the state becomes NotBusy, so that whatever runs next
    // finds the server in the folder the pane shows.
    b.h.ftp.setHostDirName("/listed");
    QVERIFY(b.h.ftp.ChangeDir());
    b.h.state.setPendingRemoteDir(QString());
    b.h.state.setBusyState(BusyState::NotBusy);
    // The refused run must not have disturbed the document's data or its folder.
    QCOMPARE(readAll(m_server->filePath("docs/doc.txt")), document);
    QVERIFY(b.queue->mRetry->isEnabled());
    b.queue->mRetry->trigger();
    // The files were queued for the listed folder and land there, not in /docs where the document
    // went.
    QCOMPARE(readAll(m_server->filePath("listed/one.txt")), QByteArray("1\n"));
    QCOMPARE(readAll(m_server->filePath("listed/two.txt")), QByteArray("2\n"));
    QVERIFY(b.queue->items().isEmpty());
    QCOMPARE(b.h.state.busyState(), BusyState::NotBusy);
    QCOMPARE(b.serverDirectory(), QStringLiteral("/listed"));
}

void TestFolderTransfer::pasteCopiesFolderAndRenamesOnClash()
{
    const QString from = m_local->filePath(QStringLiteral("from"));
    const QString to = m_local->filePath(QStringLiteral("to"));
    const QByteArray picture = randomBytes(5000);
    writeFile(from + "/tree/a.txt", "a\n");
    writeFile(from + "/tree/.hidden", "h\n");
    writeFile(from + "/tree/sub/pic.png", picture);
    QVERIFY(QDir().mkpath(to));
    TLocalExplorer explorer;
    explorer.setCurrentFolder(from);
    auto *mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(from + "/tree")});
    // File managers use this format to tell a copy from a cut: the first line is the verb, then
    // one URL per line. The plain URL list alone does not say which it is.
    mime->setData(QStringLiteral("x-special/gnome-copied-files"),
                  "copy\n" + QUrl::fromLocalFile(from + "/tree").toEncoded());
    // The clipboard takes ownership of the data, so it is allocated with new and not deleted here.
    QApplication::clipboard()->setMimeData(mime);

    explorer.setCurrentFolder(to);
    explorer.popFilePasteClick();
    const QMap<QString, QByteArray> tree{
        {"a.txt", "a\n"}, {".hidden", "h\n"}, {"sub", "<dir>"}, {"sub/pic.png", picture}};
    COMPARE_TREE(treeOf(to + "/tree"), tree);
    // Again: the copy is never written over the first one.
    QFile::remove(to + "/tree/a.txt");
    // a.txt was removed from the first copy just now. If the paste wrote into that folder the file
    // would be back, and the next check would fail.
    explorer.popFilePasteClick();
    QVERIFY(!QFile::exists(to + "/tree/a.txt"));
    COMPARE_TREE(treeOf(to + "/tree (2)"), tree);
    // Into its own folder: a second copy beside it.
    explorer.setCurrentFolder(from);
    // Source and target are the same folder here, so the copy needs a new name, and the original
    // must stay complete.
    explorer.popFilePasteClick();
    COMPARE_TREE(treeOf(from + "/tree (2)"), tree);
    COMPARE_TREE(treeOf(from + "/tree"), tree);
    QVERIFY(QApplication::clipboard()->mimeData()->hasUrls()); // a copy stays
}

// A cut of two items of which one cannot be moved: the other still goes, and the clipboard shrinks
// to what failed.
void TestFolderTransfer::failedCutStaysOnClipboard()
{
    const QString folder = m_local->filePath(QStringLiteral("folder"));
    writeFile(folder + "/inside.txt", "i\n");
    writeFile(m_local->filePath("loose.txt"), "l\n");
    QVERIFY(QDir().mkpath(folder + "/sub"));
    TLocalExplorer explorer;
    auto cut = [](const QStringList &paths) {
        auto *mime = new QMimeData;
        QList<QUrl> urls;
        QByteArray list = "cut";
        for (const QString &p : paths) {
            urls << QUrl::fromLocalFile(p);
            list += '\n' + urls.last().toEncoded();
        }
        mime->setUrls(urls);
        mime->setData(QStringLiteral("x-special/gnome-copied-files"), list);
        QApplication::clipboard()->setMimeData(mime);
    };
    // The folder cannot go into its own subfolder; the loose file can.
    cut({folder, m_local->filePath("loose.txt")});
    explorer.setCurrentFolder(folder + "/sub");
    // The paste reports the failure in a message box, which takes this answer.
    MessageBox::setNextAnswer(QMessageBox::Ok);
    explorer.popFilePasteClick();
    QVERIFY(MessageBox::lastText().contains(folder +
                                            QStringLiteral(": a folder cannot go into itself")));
    // One failure does not stop the rest, although the folder comes first in the list.
    QCOMPARE(readAll(folder + "/sub/loose.txt"), QByteArray("l\n"));
    QVERIFY(!QFile::exists(m_local->filePath("loose.txt")));
    QCOMPARE(readAll(folder + "/inside.txt"), QByteArray("i\n"));
    // The failed part of the cut is still there to paste elsewhere.
    const QList<QUrl> kept = QApplication::clipboard()->mimeData()->urls();
    // Only the folder is left. Had loose.txt stayed in the list, the next paste would look for a
    // file that has moved.
    QCOMPARE(kept, QList<QUrl>{QUrl::fromLocalFile(folder)});

    const QString elsewhere = m_local->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    explorer.setCurrentFolder(elsewhere);
    explorer.popFilePasteClick();
    QCOMPARE(readAll(elsewhere + "/folder/inside.txt"), QByteArray("i\n"));
    // The original is gone, so the remaining entry was still a cut and did not turn into a copy.
    QVERIFY(!QFileInfo::exists(folder));
    // A cut that went through is gone from the clipboard.
    const QMimeData *after = QApplication::clipboard()->mimeData();
    // An emptied clipboard may have no data object at all, so the pointer is checked first.
    QVERIFY(!after || !after->hasUrls());
}

void TestFolderTransfer::newTextFileKeepsExistingOne()
{
    writeFile(m_local->filePath("New Textfile.txt"), "keep me\n");
    TLocalExplorer explorer;
    explorer.resize(600, 400);
    // The window has to be on screen, because the test goes on to check which widget has the
    // keyboard focus.
    explorer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&explorer));
    explorer.setCurrentFolder(m_local->path());
    explorer.popNewTextfileClick();
    QCOMPARE(readAll(m_local->filePath("New Textfile.txt")), QByteArray("keep me\n"));
    // The taken name gets a number before its extension, and the path of the new file is kept in
    // the explorer.
    QCOMPARE(explorer.NewTextFilePath, m_local->filePath("New Textfile (2).txt"));
    QVERIFY(QFileInfo(explorer.NewTextFilePath).isFile());
    QCOMPARE(QFileInfo(explorer.NewTextFilePath).size(), 0);
    // Its name is put up for editing at once.
    QTRY_VERIFY(QApplication::focusWidget() &&
                explorer.LocalExplorer->isAncestorOf(QApplication::focusWidget()) &&
                qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    // The row being edited has to be the new file and not the one that was there before.
    QCOMPARE(explorer.LocalExplorer->currentIndex().data().toString(),
             QStringLiteral("New Textfile (2).txt"));
}

void TestFolderTransfer::editorKeepsItsTextDragAndDrop()
{
    TSyntaxMemo editor;
    editor.resize(400, 300);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.setText(QStringLiteral("hello world"));
    // Counts how often the editor passes a drag to its owner. The handler refuses each one, so the
    // two cases below can be told apart.
    int asked = 0;
    QObject::connect(&editor, &TSyntaxMemo::OnDragOver, &editor,
                     [&](QDragMoveEvent *, bool *accept) {
                         ++asked;
                         *accept = false;
                     });
    // Text: the editor's own drop, whatever the remote list holds.
    QMimeData text;
    text.setText(QStringLiteral("dropped "));
    const QPoint start(5, 5);
    QDragEnterEvent enter(start, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Drag events go to the viewport, the part of a scrolling widget that receives them, and the
    // enter comes before the drop as in a real drag.
    QApplication::sendEvent(editor.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(start), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &drop);
    QVERIFY(editor.text().contains(QStringLiteral("dropped ")));
    // The text was taken without asking: had the signal been emitted, the handler would have
    // refused it.
    QCOMPARE(asked, 0);
    // Remote entries: the documents' rule decides (here: refused).
    QMimeData remote;
    RemoteDragData payload;
    payload.rawNames = {"index.html"};
    // Writes the payload in the format the remote list uses for its drags, which is what makes the
    // editor ask.
    payload.store(&remote);
    QDragEnterEvent enterRemote(start, Qt::CopyAction, &remote, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &enterRemote);
    QCOMPARE(asked, 1);
    // The handler's answer has to reach the event itself, or the source would still see a willing
    // target.
    QVERIFY(!enterRemote.isAccepted());
}

// Widgets and the clipboard need a full QApplication, unlike the sync plan test, which makes do
// with QCoreApplication.
HB_TEST_MAIN(TestFolderTransfer, QApplication)
#include "tst_foldertransfer.moc"
