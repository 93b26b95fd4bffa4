#include "foreigndragsource.h"
#include "localtrees.h"
#include "realpointer.h"
#include "transferbench.h"

#include "ftpserverfixture.h"
#include "testenvironment.h"
#include "transfer/localexplorer.h"
#include "ui/messagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

// Drags made with the real pointer of an X display (XTest) under a window
// manager, from press to release, so that Qt runs its own drag loop. What a
// drop starts (a question, transfers) must wait until that loop has ended:
// while it runs, the pointer stays grabbed by the drag and the user's clicks
// never reach the question.

using namespace LocalTrees;

namespace {

// What was seen of the pointer around one gesture.
struct PointerWatch
{
    bool grabbedWhileDragging = false; // the probe sees a drag's grab
    bool grabbedDuringWork = false;    // the fault: held while the drop's work ran
    bool iconDuringWork = false;       // the drag's image still shown then
    bool workSeen = false;
    bool finishedBeforeWork = false; // a foreign source heard the drop was done first
    QString question;
};

// Whether a window other than the bench's and the question's is shown: the
// image a drag moves with the pointer is one.
bool otherWindowShown(const QWidget *bench)
{
    const QWidget *modal = QApplication::activeModalWidget();
    const QWindow *allowed[] = {bench->windowHandle(), modal ? modal->windowHandle() : nullptr};
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window != allowed[0] && window != allowed[1])
            return true;
    }
    return false;
}

} // namespace

// The remote list, the Explorer and the queue, wired as the window wires
// them, in a window the window manager shows.
struct DragBench : TransferBench
{
    explicit DragBench(quint16 port)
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
        h.window.setWindowTitle(QStringLiteral("Real drags"));
        h.window.resize(1000, 760);
        h.window.move(0, 0);
    }

    QPoint remoteRow(const QString &name) const
    {
        const int row = remote->model()->findRawName(name.toUtf8());
        if (row < 0)
            return QPoint();
        const QRect rect = remote->ListView->visualRect(remote->model()->index(row, 0));
        return remote->ListView->viewport()->mapToGlobal(rect.center());
    }

    QFileSystemModel *listModel() const
    {
        return static_cast<QFileSystemModel *>(explorer->LocalExplorer->model());
    }

    // Shows folder in the Explorer's list and gives the global centre of
    // name's item there, once it is listed; null when it is not.
    QPoint localItem(const QString &folder, const QString &name)
    {
        explorer->setCurrentFolder(folder);
        QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired()) {
            const QModelIndex index = listModel()->index(folder + QLatin1Char('/') + name);
            const QRect rect = explorer->LocalExplorer->visualRect(index);
            if (index.isValid() && rect.isValid() &&
                index.parent() == explorer->LocalExplorer->rootIndex())
                return explorer->LocalExplorer->viewport()->mapToGlobal(rect.center());
            QTest::qWait(20);
        }
        return QPoint();
    }

    // A point of the Explorer's list below its items.
    QPoint localBackground() const
    {
        QWidget *viewport = explorer->LocalExplorer->viewport();
        return viewport->mapToGlobal(QPoint(30, viewport->height() - 15));
    }

    TLocalExplorer *explorer = nullptr;
};

class TestRealDrags : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void dropWorkRunsAfterTheDrag_data();
    void dropWorkRunsAfterTheDrag();

private:
    std::unique_ptr<RealPointer> m_pointer;
    std::unique_ptr<FtpServerFixture> m_server;
    std::unique_ptr<QTemporaryDir> m_local;
};

void TestRealDrags::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_pointer = std::make_unique<RealPointer>();
    QVERIFY2(m_pointer->isOpen(), "the X display or its XTest extension cannot be opened");
    QTRY_VERIFY2_WITH_TIMEOUT(m_pointer->windowManagerRunning(), "no window manager", 10000);
}

void TestRealDrags::init()
{
    m_server = std::make_unique<FtpServerFixture>();
    m_local = std::make_unique<QTemporaryDir>();
    QVERIFY(m_local->isValid());
}

void TestRealDrags::cleanup()
{
    m_server.reset();
    m_local.reset();
    QCOMPARE(MessageBox::pendingAnswers(), 0);
}

void TestRealDrags::dropWorkRunsAfterTheDrag_data()
{
    // "remote:<name>", "local:<name>" (the Explorer's list) or "foreign:<name>"
    // (a file of the Explorer's folder, offered by another program's window).
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("onto"); // "remote:<folder row>" or "explorer"
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("arrives"); // "server:<path>" or "local:<path>"
    QTest::newRow("remote file onto a remote folder")
        << QStringLiteral("remote:a.txt") << QStringLiteral("remote:dest")
        << QStringLiteral("Move selected file(s) to \"/dest\" ?")
        << QStringLiteral("server:dest/a.txt");
    QTest::newRow("local file onto a remote folder")
        << QStringLiteral("local:up.txt") << QStringLiteral("remote:dest") << QString()
        << QStringLiteral("server:dest/up.txt");
    QTest::newRow("another program's file onto a remote folder")
        << QStringLiteral("foreign:up.txt") << QStringLiteral("remote:dest") << QString()
        << QStringLiteral("server:dest/up.txt");
    QTest::newRow("remote file onto the Explorer")
        << QStringLiteral("remote:a.txt") << QStringLiteral("explorer") << QString()
        << QStringLiteral("local:a.txt");
}

void TestRealDrags::dropWorkRunsAfterTheDrag()
{
    QFETCH(QString, from);
    QFETCH(QString, onto);
    QFETCH(QString, question);
    QFETCH(QString, arrives);
    writeFile(m_server->filePath("a.txt"), "remote a\n");
    writeFile(m_server->filePath("keep.txt"), "kept\n");
    QVERIFY(QDir().mkpath(m_server->filePath("dest")));
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    const QString inbox = m_local->filePath(QStringLiteral("inbox"));
    writeFile(inbox + "/up.txt", "local up\n");

    DragBench b(m_server->port());
    b.h.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.h.window));
    QVERIFY(b.connect(m_server->host()));
    QTRY_VERIFY(b.remote->model()->findRawName("dest") >= 0);

    const QString source = from.section(QLatin1Char(':'), 1);
    const bool foreign = from.startsWith(QLatin1String("foreign:"));
    std::unique_ptr<ForeignDragSource> other;
    if (foreign) {
        // Above the bench's window, in the screen's lower right corner.
        const QRect screen = b.h.window.screen()->geometry();
        const QRect rect(screen.right() - 220, screen.bottom() - 220, 200, 200);
        other = std::make_unique<ForeignDragSource>(
            rect, QUrl::fromLocalFile(inbox + QLatin1Char('/') + source).toEncoded() + "\r\n");
        QVERIFY(other->start());
    }
    QPoint start;
    if (foreign)
        start = other->centre();
    else if (from.startsWith(QLatin1String("local:")))
        start = b.localItem(inbox, source);
    else
        start = b.remoteRow(source);
    if (!from.startsWith(QLatin1String("local:")))
        QVERIFY(!b.localItem(inbox, QStringLiteral("up.txt")).isNull());
    const QPoint end = onto == QLatin1String("explorer")
                           ? b.localBackground()
                           : b.remoteRow(onto.section(QLatin1Char(':'), 1));
    QVERIFY(!start.isNull() && !end.isNull());
    QTest::qWait(300); // the window manager has placed and painted the window

    PointerWatch watch;
    std::atomic<bool> released{false};
    RealPointer probe; // a connection of its own, apart from the gesture's
    QVERIFY(probe.isOpen());
    // The drop's work begins with its first command to the server.
    const QMetaObject::Connection onCommand =
        QObject::connect(&b.h.ftp, &TFtpClient::OnCommand, &b.h.window, [&](const QString &) {
            if (!released || watch.workSeen)
                return;
            watch.workSeen = true;
            if (other) {
                // The program the files came from must have heard that the
                // drop is done (and let the pointer go) before any work
                // begins; while the work runs, nothing more reaches it.
                QDeadlineTimer wait(2000);
                while (!other->finished() && !wait.hasExpired())
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                watch.finishedBeforeWork = other->finished();
            }
            watch.grabbedDuringWork = watch.grabbedDuringWork || probe.grabbedElsewhere();
            watch.iconDuringWork = watch.iconDuringWork || otherWindowShown(&b.h.window);
        });
    // Timers run in Qt's drag loop and in the question's loop alike.
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, &b.h.window, [&] {
        if (!released) {
            watch.grabbedWhileDragging = watch.grabbedWhileDragging || probe.grabbedElsewhere();
            return;
        }
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !watch.question.isEmpty())
            return;
        watch.question = box->text();
        watch.workSeen = true;
        watch.grabbedDuringWork = watch.grabbedDuringWork || probe.grabbedElsewhere();
        watch.iconDuringWork = watch.iconDuringWork || otherWindowShown(&b.h.window);
        QAbstractButton *yes = box->button(QMessageBox::Yes);
        if (!yes)
            return;
        // Answered as a user would: a click on the button.
        const QPoint at = yes->mapToGlobal(yes->rect().center());
        QTimer::singleShot(100, box, [&probe, at] { probe.click(at); });
        // If the click never arrives, the box is closed after a while so
        // that the test can report it.
        QTimer::singleShot(5000, box, [box] { box->done(QMessageBox::No); });
    });
    watcher.start();

    RealPointer hand;
    QVERIFY(hand.isOpen());
    std::thread gesture([&] {
        hand.drag(start, end);
        released = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(released, 15000);
    gesture.join();

    const QString target = arrives.section(QLatin1Char(':'), 1);
    const QString path = arrives.startsWith(QLatin1String("server:"))
                             ? m_server->filePath(target)
                             : inbox + QLatin1Char('/') + target;
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path), 10000);
    QTRY_COMPARE(b.h.state.busyState(), BusyState::NotBusy);
    watcher.stop();
    QObject::disconnect(onCommand);

    QVERIFY(watch.grabbedWhileDragging); // the probe does see a drag's grab
    QVERIFY(watch.workSeen);
    QVERIFY2(!watch.grabbedDuringWork, "the drop's work ran while the drag held the pointer");
    QVERIFY2(!watch.iconDuringWork, "the drop's work ran while the drag's image was shown");
    QCOMPARE(watch.question, question);
    if (other) {
        QVERIFY2(watch.finishedBeforeWork, "the drop's work began before the drop was finished");
        QVERIFY(other->dataRequests() > 0);
    }
    QCOMPARE(readAll(path), from.startsWith(QLatin1String("remote:")) ? QByteArray("remote a\n")
                                                                      : QByteArray("local up\n"));
    QCOMPARE(b.serverDirectory(), QStringLiteral("/"));

    // The pointer is free: a click selects a row of the remote list.
    QTRY_VERIFY(b.remote->model()->findRawName("keep.txt") >= 0);
    const QPoint keep = b.remoteRow(QStringLiteral("keep.txt"));
    hand.click(keep);
    QTRY_COMPARE(b.remote->ListView->currentIndex().row(),
                 b.remote->model()->findRawName("keep.txt"));
    QVERIFY(!probe.grabbedElsewhere());
}

HB_TEST_MAIN(TestRealDrags, QApplication)
#include "tst_realdrags.moc"
