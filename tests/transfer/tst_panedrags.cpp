#include "../ftp/sessionharness.h"
#include "localtrees.h"
#include "transferbench.h"

#include "ftpserverfixture.h"
#include "remote/remotedirectory.h"
#include "remote/remotedragdata.h"
#include "remote/remotelistmodel.h"
#include "remote/remotelistview.h"
#include "testenvironment.h"
#include "transfer/localexplorer.h"
#include "transfer/transferqueue.h"
#include "transfer/transferqueueview.h"
#include "ui/afterdrop.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileSystemModel>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

// Drags between the remote list, the Explorer's folder tree and its file
// list, delivered to the panes' viewports the way Qt delivers them during a
// real drag, with the data the panes themselves put into the drag.

using namespace LocalTrees;

namespace {

// What a view puts into the drag it starts: its model's data for the
// selected, draggable items.
QMimeData *dragDataOf(QAbstractItemView *view)
{
    QModelIndexList indexes;
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    for (const QModelIndex &index : selected) {
        if (view->model()->flags(index) & Qt::ItemIsDragEnabled)
            indexes << index;
    }
    return view->model()->mimeData(indexes);
}

constexpr Qt::DropActions AnyAction = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// One drag over one view, event by event.
class Drag
{
public:
    Drag(QAbstractItemView *view, const QMimeData *mime)
        : m_view(view)
        , m_mime(mime)
    {
    }
    // Qt's drag manager keeps the view that took the drag: it must hear the
    // end of every drag.
    ~Drag()
    {
        if (m_inside)
            leave();
    }
    // Enters the view at pos (Qt follows an enter with a move at once).
    bool enter(const QPoint &pos)
    {
        QCursor::setPos(m_view->viewport()->mapToGlobal(pos));
        QDragEnterEvent enter(pos, AnyAction, m_mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &enter);
        m_inside = true;
        return move(pos);
    }
    bool move(const QPoint &pos)
    {
        // The views scroll by where the pointer is, as during a real drag.
        QCursor::setPos(m_view->viewport()->mapToGlobal(pos));
        QDragMoveEvent move(pos, AnyAction, m_mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &move);
        m_action = move.dropAction();
        return move.isAccepted();
    }
    void leave()
    {
        QDragLeaveEvent leave;
        QApplication::sendEvent(m_view->viewport(), &leave);
        m_inside = false;
    }
    void drop(const QPoint &pos)
    {
        QCursor::setPos(m_view->viewport()->mapToGlobal(pos));
        QDropEvent drop(QPointF(pos), AnyAction, m_mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &drop);
        m_inside = false;
        // What the drop starts runs once it has returned.
        QTRY_COMPARE(AfterDrop::pending(), 0);
    }
    Qt::DropAction lastAction() const { return m_action; }

private:
    QAbstractItemView *m_view;
    const QMimeData *m_mime;
    Qt::DropAction m_action = Qt::IgnoreAction;
    bool m_inside = false;
};

} // namespace

// The three panes of the window, wired the way the main window wires them,
// over a real session.
struct PaneBench : TransferBench
{
    explicit PaneBench(quint16 port)
        : TransferBench(port)
    {
        explorer = new TLocalExplorer(&h.window);
        h.window.layout()->addWidget(explorer);
        localFilesChanged = [this] { explorer->refresh(); };

        LocalExplorerHooks explorerHooks;
        explorerHooks.saveStatusText = [this] { h.session->SaveStatusText(); };
        explorerHooks.restoreStatusText = [this] { h.session->RestoreStatusText(); };
        explorerHooks.setStatusText = [this](const QString &t) { h.status->setPanelText(2, t); };
        explorer->setHooks(explorerHooks);
        QObject::connect(explorer, &TLocalExplorer::remoteEntriesDropped, queue.get(),
                         &TransferQueue::DownloadDropped);
        h.window.resize(900, 900);
        QTest::qWait(50); // the new panes are laid out and shown
    }

    // Selects these listed names in the remote list and returns what a drag
    // of them carries.
    QMimeData *remoteDrag(const QStringList &names)
    {
        remote->ListView->clearSelection();
        for (const QString &name : names) {
            const int row = remote->model()->findRawName(name.toUtf8());
            if (row >= 0)
                remote->ListView->selectionModel()->select(remote->model()->index(row, 0),
                                                           QItemSelectionModel::Select |
                                                               QItemSelectionModel::Rows);
        }
        Q_EMIT remote->ListView->dragStarting();
        return dragDataOf(remote->ListView);
    }

    QPoint remoteRow(const QString &name) const
    {
        const int row = remote->model()->findRawName(name.toUtf8());
        return remote->ListView->visualRect(remote->model()->index(row, 0)).center();
    }

    // A point of the remote list below its last row.
    QPoint remoteBackground() const
    {
        const QAbstractItemModel *m = remote->model();
        const QRect last = remote->ListView->visualRect(m->index(m->rowCount() - 1, 0));
        return QPoint(last.center().x(), last.bottom() + 20);
    }

    QFileSystemModel *treeModel() const
    {
        return static_cast<QFileSystemModel *>(explorer->DirTree->model());
    }
    QFileSystemModel *listModel() const
    {
        return static_cast<QFileSystemModel *>(explorer->LocalExplorer->model());
    }

    // Centre of the tree node of path once the tree shows it (null when it
    // does not within the time limit).
    QPoint treeNode(const QString &path)
    {
        const QModelIndex index = treeModel()->index(path);
        explorer->DirTree->scrollTo(index);
        QDeadlineTimer deadline(5000);
        QRect rect;
        while (!deadline.hasExpired()) {
            rect = explorer->DirTree->visualRect(treeModel()->index(path));
            if (rect.isValid() && explorer->DirTree->viewport()->rect().contains(rect.center()))
                return rect.center();
            QTest::qWait(20);
        }
        return QPoint();
    }

    // Centre of the item of path in the file list once it is listed.
    QPoint listItem(const QString &path)
    {
        QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired()) {
            const QModelIndex index = listModel()->index(path);
            const QRect rect = explorer->LocalExplorer->visualRect(index);
            if (index.isValid() && rect.isValid() &&
                index.parent() == explorer->LocalExplorer->rootIndex())
                return rect.center();
            QTest::qWait(20);
        }
        return QPoint();
    }

    // Shows folder in the file list and waits until it holds count items.
    bool showLocal(const QString &folder, int count)
    {
        explorer->setCurrentFolder(folder);
        QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired()) {
            if (listModel()->rowCount(explorer->LocalExplorer->rootIndex()) == count)
                return true;
            QTest::qWait(20);
        }
        return false;
    }

    void selectLocal(const QStringList &paths)
    {
        explorer->LocalExplorer->clearSelection();
        for (const QString &path : paths)
            explorer->LocalExplorer->selectionModel()->select(
                listModel()->index(path), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QString statusText() const { return h.status->panelText(2); }

    TLocalExplorer *explorer = nullptr;
};

class TestPaneDrags : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void treeFolderUploads_data();
    void treeFolderUploads();
    void remoteEntriesDownloadIntoExplorer_data();
    void remoteEntriesDownloadIntoExplorer();
    void remoteMoveHintThroughTheList();
    void listItemsMoveOntoFolders();
    void moveIntoItselfIsRefused();
    void foreignDragsAreLeftToTheWindow();
    void rootFolderIsNotUploaded();
    void autoScrollWhileDragging_data();
    void autoScrollWhileDragging();

private:
    std::unique_ptr<FtpServerFixture> m_server;
    std::unique_ptr<QTemporaryDir> m_local;
};

void TestPaneDrags::init()
{
    m_server = std::make_unique<FtpServerFixture>();
    m_local = std::make_unique<QTemporaryDir>();
    QVERIFY(m_local->isValid());
}

void TestPaneDrags::cleanup()
{
    m_server.reset();
    m_local.reset();
    QCOMPARE(MessageBox::pendingAnswers(), 0);
}

void TestPaneDrags::treeFolderUploads_data()
{
    QTest::addColumn<QString>("target"); // remote folder row; empty: below the rows
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("into"); // where the folder lands on the server
    QTest::newRow("shown folder") << QString() << QStringLiteral("Upload selected items to /")
                                  << QString();
    QTest::newRow("folder row") << QStringLiteral("dest")
                                << QStringLiteral("Upload selected items to /dest")
                                << QStringLiteral("dest/");
}

void TestPaneDrags::treeFolderUploads()
{
    QFETCH(QString, target);
    QFETCH(QString, hint);
    QFETCH(QString, into);
    writeFile(m_server->filePath("keep.txt"), "kept\n");
    QVERIFY(QDir().mkpath(m_server->filePath("dest")));
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    const QString site = m_local->filePath(QStringLiteral("site"));
    const QByteArray logo = randomBytes(70000);
    writeFile(site + "/index.html", "<html>home</html>\n");
    writeFile(site + "/.htaccess", "Options -Indexes\n");
    writeFile(site + "/sub dir/my notes.txt", "a\nb\n");
    writeFile(site + "/sub dir/img/logo.png", logo);
    writeFile(site + "/.git/HEAD", "ref: refs/heads/main\n");

    PaneBench b(m_server->port());
    b.h.settings.BinaryExtensions << QStringLiteral(".png");
    QVERIFY(b.connect(m_server->host()));
    b.explorer->setCurrentFolder(site);
    std::unique_ptr<QMimeData> mime(dragDataOf(b.explorer->DirTree));
    QCOMPARE(mime->urls(), QList<QUrl>{QUrl::fromLocalFile(site)});

    b.h.status->setPanelText(2, QStringLiteral("Before the drag"));
    Drag drag(b.remote->ListView, mime.get());
    const QPoint at = target.isEmpty() ? b.remoteBackground() : b.remoteRow(target);
    QVERIFY(drag.enter(b.remoteRow(QStringLiteral("keep.txt"))));
    QCOMPARE(b.statusText(), QStringLiteral("Upload selected items to /"));
    QVERIFY(drag.move(at));
    QCOMPARE(b.statusText(), hint);
    drag.drop(at);

    QMap<QString, QByteArray> expected{{"keep.txt", "kept\n"}, {"dest", "<dir>"}};
    const QMap<QString, QByteArray> uploaded{
        {"site", "<dir>"},
        {"site/index.html", "<html>home</html>\n"},
        {"site/.htaccess", "Options -Indexes\n"},
        {"site/sub dir", "<dir>"},
        {"site/sub dir/my_notes.txt", "a\nb\n"},
        {"site/sub dir/img", "<dir>"},
        {"site/sub dir/img/logo.png", logo},
    };
    for (auto it = uploaded.cbegin(); it != uploaded.cend(); ++it)
        expected.insert(into + it.key(), it.value());
    COMPARE_TREE(treeOf(m_server->rootPath()), expected);
    // Back in the shown directory, its listing and the status text as before.
    QCOMPARE(b.serverDirectory(), QStringLiteral("/"));
    QCOMPARE(b.h.state.busyState(), BusyState::NotBusy);
    QVERIFY(b.queue->items().isEmpty());
    QVERIFY(b.remote->model()->findRawName("keep.txt") >= 0);
    QCOMPARE(b.statusText(), QStringLiteral("Before the drag"));
}

void TestPaneDrags::remoteEntriesDownloadIntoExplorer_data()
{
    // Where in the Explorer the drop lands: a tree node, a folder item of
    // the file list, or the list's background.
    QTest::addColumn<QString>("pane");
    QTest::addColumn<bool>("trailingSlash"); // of the folder in the hint
    QTest::newRow("tree node") << QStringLiteral("tree") << false;
    QTest::newRow("list folder item") << QStringLiteral("item") << true;
    QTest::newRow("list background") << QStringLiteral("background") << true;
}

void TestPaneDrags::remoteEntriesDownloadIntoExplorer()
{
    QFETCH(QString, pane);
    QFETCH(bool, trailingSlash);
    const QByteArray archive = randomBytes(90000);
    writeFile(m_server->filePath("site/index.html"), "<html>home</html>\n");
    writeFile(m_server->filePath("site/.htaccess"), "Deny from all\n");
    writeFile(m_server->filePath("site/sub dir/data.zip"), archive);
    writeFile(m_server->filePath("site/sub dir/deeper/x.txt"), "x\n");
    writeFile(m_server->filePath("a.txt"), "small a\n");
    writeFile(m_server->filePath("A.TXT"), "capital A\n");
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    const QString inbox = m_local->filePath(QStringLiteral("inbox"));
    writeFile(inbox + "/mine.txt", "mine\n");
    writeFile(m_local->filePath("loose.txt"), "loose\n");

    PaneBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));
    std::unique_ptr<QMimeData> mime(b.remoteDrag({"site", "a.txt"}));

    QTreeView *view =
        pane == QLatin1String("tree") ? b.explorer->DirTree : b.explorer->LocalExplorer;
    QPoint at;
    if (pane == QLatin1String("tree")) {
        QVERIFY(b.showLocal(m_local->path(), 2));
        at = b.treeNode(inbox);
    } else if (pane == QLatin1String("item")) {
        QVERIFY(b.showLocal(m_local->path(), 2));
        at = b.listItem(inbox);
    } else {
        QVERIFY(b.showLocal(inbox, 1));
        at = QPoint(20, view->viewport()->height() / 2);
    }
    QVERIFY(!at.isNull());

    b.h.status->setPanelText(2, QStringLiteral("Before the drag"));
    Drag drag(view, mime.get());
    const QString hint =
        QStringLiteral("Download selected item(s) to ") + inbox + (trailingSlash ? "/" : "");
    QVERIFY(drag.enter(at));
    QCOMPARE(drag.lastAction(), Qt::CopyAction);
    QCOMPARE(b.statusText(), hint);
    // Leaving gives the text back; coming again shows the hint again.
    drag.leave();
    QCOMPARE(b.statusText(), QStringLiteral("Before the drag"));
    QVERIFY(drag.enter(at));
    QCOMPARE(b.statusText(), hint);
    drag.drop(at);

    // Only what was selected: a.txt and not A.TXT; the folder in full.
    COMPARE_TREE(treeOf(inbox), (QMap<QString, QByteArray>{
                                    {"mine.txt", "mine\n"},
                                    {"a.txt", "small a\n"},
                                    {"site", "<dir>"},
                                    {"site/index.html", "<html>home</html>\n"},
                                    {"site/.htaccess", "Deny from all\n"},
                                    {"site/sub dir", "<dir>"},
                                    {"site/sub dir/data.zip", archive},
                                    {"site/sub dir/deeper", "<dir>"},
                                    {"site/sub dir/deeper/x.txt", "x\n"},
                                }));
    QCOMPARE(readAll(m_local->filePath("loose.txt")), QByteArray("loose\n"));
    QVERIFY(!QFileInfo::exists(m_local->filePath("site")));
    QCOMPARE(b.serverDirectory(), QStringLiteral("/"));
    QCOMPARE(b.h.state.busyState(), BusyState::NotBusy);
    QCOMPARE(b.statusText(), QStringLiteral("Before the drag"));
}

void TestPaneDrags::remoteMoveHintThroughTheList()
{
    writeFile(m_server->filePath("a.txt"), "a\n");
    writeFile(m_server->filePath("b.txt"), "b\n");
    QVERIFY(QDir().mkpath(m_server->filePath("dest")));
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    PaneBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));
    std::unique_ptr<QMimeData> mime(b.remoteDrag({"a.txt"}));

    b.h.status->setPanelText(2, QStringLiteral("Before the drag"));
    Drag drag(b.remote->ListView, mime.get());
    QVERIFY(!drag.enter(b.remoteRow("b.txt"))); // a file row takes nothing
    QVERIFY(drag.move(b.remoteRow("dest")));
    QCOMPARE(b.statusText(), QStringLiteral("Move selected file(s) to /dest"));
    QVERIFY(!drag.move(b.remoteRow("a.txt")));
    drag.leave();
    QCOMPARE(b.statusText(), QStringLiteral("Before the drag"));

    QVERIFY(drag.enter(b.remoteRow("dest")));
    MessageBox::setNextAnswer(QMessageBox::Yes);
    drag.drop(b.remoteRow("dest"));
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Move selected file(s) to \"/dest\" ?"));
    COMPARE_TREE(
        treeOf(m_server->rootPath()),
        (QMap<QString, QByteArray>{{"b.txt", "b\n"}, {"dest", "<dir>"}, {"dest/a.txt", "a\n"}}));
    QCOMPARE(b.statusText(), QStringLiteral("Before the drag"));
}

void TestPaneDrags::listItemsMoveOntoFolders()
{
    const QString work = m_local->filePath(QStringLiteral("work"));
    const QByteArray picture = randomBytes(20000);
    writeFile(work + "/a.txt", "new a\n");
    writeFile(work + "/b.png", picture);
    writeFile(work + "/c.txt", "c\n");
    writeFile(work + "/sub/a.txt", "old a\n");
    writeFile(work + "/other/c.txt", "old c\n");
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    PaneBench b(m_server->port());
    QVERIFY(b.showLocal(work, 5));
    const int boxes = MessageBox::shownCount();
    b.h.status->setPanelText(2, QStringLiteral("Before the drag"));

    // Two files onto the folder item "sub": a.txt is taken there, so the
    // one moved in becomes "a (2).txt".
    b.selectLocal({work + "/a.txt", work + "/b.png"});
    std::unique_ptr<QMimeData> mime(dragDataOf(b.explorer->LocalExplorer));
    Drag drag(b.explorer->LocalExplorer, mime.get());
    QVERIFY(!drag.enter(b.listItem(work + "/c.txt"))); // a file is no target
    QVERIFY(drag.move(b.listItem(work + "/sub")));
    QCOMPARE(drag.lastAction(), Qt::MoveAction);
    QCOMPARE(b.statusText(), QStringLiteral("Before the drag"));
    drag.drop(b.listItem(work + "/sub"));
    COMPARE_TREE(treeOf(work + "/sub"),
                 (QMap<QString, QByteArray>{
                     {"a.txt", "old a\n"}, {"a (2).txt", "new a\n"}, {"b.png", picture}}));
    QVERIFY(!QFileInfo::exists(work + "/a.txt"));
    QVERIFY(!QFileInfo::exists(work + "/b.png"));

    // A file onto a tree node, with the same rule for the taken name.
    QVERIFY(b.showLocal(work, 3));
    b.selectLocal({work + "/c.txt"});
    mime.reset(dragDataOf(b.explorer->LocalExplorer));
    Drag toTree(b.explorer->DirTree, mime.get());
    const QPoint other = b.treeNode(work + "/other");
    QVERIFY(!other.isNull());
    QVERIFY(toTree.enter(other));
    QCOMPARE(b.statusText(), QStringLiteral("Before the drag"));
    toTree.drop(other);
    COMPARE_TREE(treeOf(work + "/other"),
                 (QMap<QString, QByteArray>{{"c.txt", "old c\n"}, {"c (2).txt", "c\n"}}));
    QVERIFY(!QFileInfo::exists(work + "/c.txt"));

    // A whole folder onto a tree node moves with what is in it.
    QVERIFY(b.showLocal(work, 2));
    b.selectLocal({work + "/sub"});
    mime.reset(dragDataOf(b.explorer->LocalExplorer));
    Drag folderToTree(b.explorer->DirTree, mime.get());
    const QPoint again = b.treeNode(work + "/other");
    QVERIFY(folderToTree.enter(again));
    folderToTree.drop(again);
    COMPARE_TREE(treeOf(work), (QMap<QString, QByteArray>{{"other", "<dir>"},
                                                          {"other/c.txt", "old c\n"},
                                                          {"other/c (2).txt", "c\n"},
                                                          {"other/sub", "<dir>"},
                                                          {"other/sub/a.txt", "old a\n"},
                                                          {"other/sub/a (2).txt", "new a\n"},
                                                          {"other/sub/b.png", picture}}));
    QCOMPARE(b.statusText(), QStringLiteral("Before the drag"));
    QCOMPARE(MessageBox::shownCount(), boxes); // nothing asked, nothing failed
}

void TestPaneDrags::moveIntoItselfIsRefused()
{
    const QString work = m_local->filePath(QStringLiteral("work"));
    writeFile(work + "/box/inner/deep.txt", "deep\n");
    writeFile(work + "/box/top.txt", "top\n");
    writeFile(work + "/file.txt", "f\n");
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    PaneBench b(m_server->port());
    QVERIFY(b.showLocal(work, 2));
    const QMap<QString, QByteArray> before = treeOf(work);
    const int boxes = MessageBox::shownCount();

    b.selectLocal({work + "/box"});
    std::unique_ptr<QMimeData> mime(dragDataOf(b.explorer->LocalExplorer));
    // Onto its own item in the list.
    Drag onItself(b.explorer->LocalExplorer, mime.get());
    const QPoint box = b.listItem(work + "/box");
    QVERIFY(!onItself.enter(box));
    onItself.drop(box);
    // Onto its own node and its own subfolder in the tree.
    Drag intoTree(b.explorer->DirTree, mime.get());
    const QPoint boxNode = b.treeNode(work + "/box");
    QVERIFY(!boxNode.isNull());
    QVERIFY(!intoTree.enter(boxNode));
    intoTree.drop(boxNode);
    b.explorer->DirTree->expand(b.treeModel()->index(work + "/box"));
    const QPoint inner = b.treeNode(work + "/box/inner");
    QVERIFY(!inner.isNull());
    QVERIFY(!intoTree.enter(inner));
    intoTree.drop(inner);
    // The folder and a file, onto the subfolder: refused as a whole.
    b.selectLocal({work + "/box", work + "/file.txt"});
    mime.reset(dragDataOf(b.explorer->LocalExplorer));
    Drag both(b.explorer->DirTree, mime.get());
    QVERIFY(!both.enter(b.treeNode(work + "/box/inner")));

    COMPARE_TREE(treeOf(work), before);
    QCOMPARE(MessageBox::shownCount(), boxes);
}

void TestPaneDrags::foreignDragsAreLeftToTheWindow()
{
    // Files from another program, and the tree's own folder, are not moved
    // by the Explorer: a drop from elsewhere belongs to the window.
    const QString work = m_local->filePath(QStringLiteral("work"));
    writeFile(work + "/target/keep.txt", "keep\n");
    writeFile(m_local->filePath("outside.txt"), "outside\n");
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    PaneBench b(m_server->port());
    QVERIFY(b.showLocal(work, 1));
    const QMap<QString, QByteArray> before = treeOf(m_local->path());
    b.h.status->setPanelText(2, QStringLiteral("Before the drag"));

    QMimeData desktop;
    desktop.setUrls({QUrl::fromLocalFile(m_local->filePath("outside.txt"))});
    Drag fromDesktop(b.explorer->LocalExplorer, &desktop);
    const QPoint target = b.listItem(work + "/target");
    QVERIFY(!fromDesktop.enter(target));
    fromDesktop.drop(target);

    b.explorer->setCurrentFolder(work + "/target");
    std::unique_ptr<QMimeData> tree(dragDataOf(b.explorer->DirTree));
    QCOMPARE(tree->urls(), QList<QUrl>{QUrl::fromLocalFile(work + "/target")});
    QVERIFY(b.showLocal(work, 1));
    Drag fromTree(b.explorer->LocalExplorer, tree.get());
    QVERIFY(!fromTree.enter(b.listItem(m_local->filePath("work/target"))));

    COMPARE_TREE(treeOf(m_local->path()), before);
    QCOMPARE(b.statusText(), QStringLiteral("Before the drag"));
}

void TestPaneDrags::rootFolderIsNotUploaded()
{
    writeFile(m_server->filePath("keep.txt"), "kept\n");
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    PaneBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));
    b.h.status->setPanelText(2, QStringLiteral("Before the drag"));
    QMimeData disk;
    disk.setUrls({QUrl::fromLocalFile(QStringLiteral("/"))});
    Drag drag(b.remote->ListView, &disk);
    QVERIFY(!drag.enter(b.remoteBackground()));
    drag.drop(b.remoteBackground());
    QVERIFY(b.h.logText().contains(
        QStringLiteral("The root folder \"/\" cannot be uploaded; nothing was uploaded.")));
    COMPARE_TREE(treeOf(m_server->rootPath()), (QMap<QString, QByteArray>{{"keep.txt", "kept\n"}}));
    QVERIFY(b.queue->items().isEmpty());
    QCOMPARE(b.statusText(), QStringLiteral("Before the drag"));
}

void TestPaneDrags::autoScrollWhileDragging_data()
{
    QTest::addColumn<QString>("pane");
    QTest::newRow("remote list") << QStringLiteral("remote");
    QTest::newRow("file list") << QStringLiteral("list");
    QTest::newRow("folder tree") << QStringLiteral("tree");
}

void TestPaneDrags::autoScrollWhileDragging()
{
    QFETCH(QString, pane);
    const int count = 300;
    const QString many = m_local->filePath(QStringLiteral("many"));
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("entry%1").arg(i, 3, 10, QLatin1Char('0'));
        // Folders: each row is a drop target of its own.
        QVERIFY(QDir().mkpath(pane == QLatin1String("remote") ? m_server->filePath(name)
                                                              : many + "/" + name));
    }
    writeFile(m_server->filePath("dragged.txt"), "d\n");
    writeFile(m_local->filePath("dragged.txt"), "d\n");
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    PaneBench b(m_server->port());
    QVERIFY(b.connect(m_server->host()));

    QTreeView *view = nullptr;
    std::unique_ptr<QMimeData> mime;
    if (pane == QLatin1String("remote")) {
        view = b.remote->ListView;
        QVERIFY(b.showLocal(m_local->path(), 1));
        b.selectLocal({m_local->filePath("dragged.txt")});
        mime.reset(dragDataOf(b.explorer->LocalExplorer));
    } else {
        view = pane == QLatin1String("list") ? b.explorer->LocalExplorer : b.explorer->DirTree;
        mime.reset(b.remoteDrag({"dragged.txt"}));
        QVERIFY(b.showLocal(many, count));
        if (pane == QLatin1String("tree")) {
            const QModelIndex parent = b.treeModel()->index(many);
            b.explorer->DirTree->expand(parent);
            QTRY_COMPARE_WITH_TIMEOUT(b.treeModel()->rowCount(parent), count, 10000);
        }
    }
    QScrollBar *bar = view->verticalScrollBar();
    // Laid out in full: the rows are there before the drag starts.
    QTRY_VERIFY(bar->maximum() > count - 50);
    bar->setValue(0);
    const QRect area = view->viewport()->rect();

    // The hint names the folder under the pointer, also when it came there
    // by scrolling while the pointer stood still.
    auto hintAt = [&](const QPoint &pos) -> QString {
        const QModelIndex index = view->indexAt(pos);
        if (pane == QLatin1String("remote"))
            return QStringLiteral("Upload selected items to /") + index.data().toString();
        if (pane == QLatin1String("list"))
            return QStringLiteral("Download selected item(s) to ") +
                   b.listModel()->filePath(index) + QLatin1Char('/');
        return QStringLiteral("Download selected item(s) to ") + b.treeModel()->filePath(index);
    };

    Drag drag(view, mime.get());
    // Inside the edge margin, on the name column, and on a row also when the
    // last one ends just above the edge.
    const QPoint bottom(20, area.bottom() - 10);
    drag.enter(bottom);
    const QString first = b.statusText();
    QCOMPARE(first, hintAt(bottom));
    if (pane != QLatin1String("remote")) {
        // A folder that changes under the drag does not stop the scrolling.
        QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 3, 5000);
        QVERIFY(QDir(many + "/entry299").removeRecursively());
    }
    // The folder tree shows the temporary folders of other programs too,
    // which come and go while it scrolls.
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 20, 15000);
    QCOMPARE(b.statusText(), hintAt(bottom));
    QVERIFY(b.statusText() != first);
    // Near the top edge it goes back up.
    const int lowest = bar->value();
    drag.move(QPoint(area.center().x(), area.top() + 3));
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() < lowest, 5000);
    // In the middle, and after the drag has left, it stays where it is.
    drag.move(area.center());
    QTest::qWait(100);
    const int kept = bar->value();
    QTest::qWait(400);
    QCOMPARE(bar->value(), kept);
    drag.move(QPoint(area.center().x(), area.bottom() - 3));
    drag.leave();
    const int left = bar->value();
    QTest::qWait(400);
    QCOMPARE(bar->value(), left);
}

HB_TEST_MAIN(TestPaneDrags, QApplication)
#include "tst_panedrags.moc"
