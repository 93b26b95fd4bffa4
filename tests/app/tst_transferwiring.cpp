// The main window's wiring of transfers, driven through its commands as a
// user drives them: Download on a folder row fetches the tree, a run with
// failures says so in the status bar and in one notice and keeps the failed
// lines for the File menu's Retry.
#include "app/mainactions.h"
#include "app/mainform.h"
#include "app/panetoggles.h"
#include "app/statusbar.h"
#include "ftp/ftpsession.h"
#include "ftp/serverlog.h"
#include "ftpserverfixture.h"
#include "remote/remotedirectory.h"
#include "remote/remotelistmodel.h"
#include "remote/remotelistview.h"
#include "session/switchedsession.h"
#include "settings/runtimesettings.h"
#include "settings/settingsfile.h"
#include "settings/settingsstore.h"
#include "settings/toptiondlg.h"
#include "sites/tdirectoryedit.h"
#include "sites/tsitemanager.h"
#include "testenvironment.h"
#include "transfer/transferdialogs.h"
#include "transfer/transferqueue.h"
#include "transfer/transferqueueview.h"
#include "ui/messagebox.h"
#include "windowlogin.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

namespace {

// Creates the missing parent folders first, because QFile does not. An existing file is
// overwritten, which the tests use to put files back on the server.
void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// A file that cannot be opened gives the marker text and not an empty array, so a comparison tells
// a missing file from an empty one and shows which it was.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestTransferWiring : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The options and profiles of an earlier test must not decide how many sessions or which
    // folder the next one uses.
    void init() { QFile::remove(SettingsFilePath()); }
    void cleanup()
    {
        // Every queued answer must have been used. One left over means that an expected dialog did
        // not come up, and it would answer a question in the next test.
        QCOMPARE(MessageBox::pendingAnswers(), 0);
        QCOMPARE(TransferDialogs::pendingAnswers(), 0);
    }

    // Download of many files goes over sessions of its own, as many as the
    // options say, while the window's session stays free: the lines say
    // which session moves them.
    void downloadOverSessionsOfItsOwn()
    {
        FtpServerFixture server;
        QHash<QByteArray, QByteArray> files;
        for (int i = 0; i < 40; ++i) {
            const QByteArray name = "f" + QByteArray::number(i) + ".bin";
            // Sizes run from 20000 to 39500 bytes. The fill letter repeats after 26 files, but f0
            // and f26 still differ with 20000 and 33000 bytes, so contents swapped between two
            // files are noticed.
            const QByteArray bytes(20000 + i * 500, char('a' + i % 26));
            files.insert(name, bytes);
            writeFile(server.filePath(QString::fromLatin1(name)), bytes);
        }
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QTemporaryDir local;
        TMainForm form({});
        form.resize(1100, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(ConnectWindow(form, server.host(), server.port()));
        QTRY_VERIFY_WITH_TIMEOUT(form.Remote->model()->findRawName("f39.bin") >= 0, 3000);
        // Both options must be set before the command is triggered. The 3 is also the number of
        // extra logins expected below.
        form.OptionDlg->seSessions->setValue(3);
        form.OptionDlg->BatchDownload->setChecked(true);
        form.Remote->ListView->selectAll();
        form.Remote->ListView->setFocus();

        // Filled while the transfer runs, because a line's status is replaced as it moves on and
        // can no longer be read afterwards.
        QSet<QString> statuses;
        bool windowBusy = false;
        // A change covers a range of rows with both ends included. At each change the handler also
        // looks whether the window's own session is busy, and once seen, windowBusy stays true.
        connect(form.TransferQueue->model(), &QAbstractItemModel::dataChanged, &form,
                [&](const QModelIndex &from, const QModelIndex &to) {
                    for (int row = from.row(); row <= to.row(); ++row)
                        statuses << form.TransferQueue->model()
                                        ->index(row, TTransferQueueView::StatusColumn)
                                        .data()
                                        .toString();
                    windowBusy = windowBusy || form.RemoteFiles->isBusy() ||
                                 form.state().busyState() != BusyState::NotBusy;
                });
        // The folder dialog takes this answer in place of a user, so it must be queued before the
        // trigger.
        TransferDialogs::setNextDownloadFolder(local.path());
        form.Actions->action(QStringLiteral("mDownload"))->trigger();
        // Compared right after the trigger without a wait, so the command must not return before
        // all 40 files are complete.
        for (auto it = files.constBegin(); it != files.constEnd(); ++it)
            QCOMPARE(readAll(local.filePath(QString::fromLatin1(it.key()))), it.value());
        // An empty queue panel means that no failure summary was left behind.
        QCOMPARE(form.StatusBar->panelText(6), QString());
        QVERIFY(!windowBusy);
        int sessions = 0;
        // Counts which of the lines "Downloading on 1" to "Downloading on 3" were seen at least
        // once. Two are enough, since how the files are shared out depends on timing.
        for (int n = 1; n <= 3; ++n)
            sessions += statuses.contains(QStringLiteral("Downloading on %1").arg(n)) ? 1 : 0;
        QVERIFY2(sessions >= 2, qPrintable(QStringList(statuses.values()).join(QLatin1Char('|'))));
        int logins = 0;
        for (const QByteArray &line : server.receivedCommands())
            logins += line.startsWith("PASS ") ? 1 : 0;
        // One login belongs to the window and three to the transfer sessions. More would mean that
        // a session was opened for each file or after a failure.
        QCOMPARE(logins, 1 + 3);
        // The window's session still answers at once.
        QVERIFY(form.RemoteFiles->list("/").ok());
    }

    void downloadCommandAndFailedFiles()
    {
        FtpServerFixture server;
        writeFile(server.filePath(QStringLiteral("site/index.html")), "<p>home</p>\n");
        writeFile(server.filePath(QStringLiteral("site/css/main.css")), "p{}\n");
        writeFile(server.filePath(QStringLiteral("one.txt")), "one\n");
        writeFile(server.filePath(QStringLiteral("two.txt")), "two\n");
        writeFile(server.filePath(QStringLiteral("three.txt")), "three\n");
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QTemporaryDir local;
        QVERIFY(local.isValid());

        TMainForm form({});
        form.resize(1100, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(ConnectWindow(form, server.host(), server.port()));
        QTRY_VERIFY_WITH_TIMEOUT(form.Remote->model()->findRawName("three.txt") >= 0, 3000);
        // The profile's local folder is where the folder dialog has to open; the test reads the
        // start folder back after the first download.
        form.SiteManager->LocalDir->setText(local.path());

        // Selects exactly the named rows. The old selection is cleared first because the Select
        // flag only adds to it, and rows are looked up on each call since their order belongs to
        // the model.
        auto select = [&](const QList<QByteArray> &names) {
            form.Remote->ListView->clearSelection();
            for (const QByteArray &name : names) {
                const int row = form.Remote->model()->findRawName(name);
                QVERIFY(row >= 0);
                form.Remote->ListView->selectionModel()->select(form.Remote->model()->index(row, 0),
                                                                QItemSelectionModel::Select |
                                                                    QItemSelectionModel::Rows);
            }
        };

        // Download on a folder row: the tree, into the folder picked in a
        // dialog that opened at the profile's local folder.
        select({"site"});
        form.Remote->ListView->setFocus();
        QAction *download = form.Actions->action(QStringLiteral("mDownload"));
        QVERIFY(download->isEnabled());
        // A folder other than the profile's, so files found in it prove that the choice in the
        // dialog decides and not the folder it opened in.
        const QString picked = local.filePath(QStringLiteral("picked"));
        QVERIFY(QDir().mkpath(picked));
        TransferDialogs::setNextDownloadFolder(picked);
        download->trigger();
        QCOMPARE(TransferDialogs::lastFolderStart(), local.path());
        QCOMPARE(readAll(picked + QStringLiteral("/site/index.html")), QByteArray("<p>home</p>\n"));
        QCOMPARE(readAll(picked + QStringLiteral("/site/css/main.css")), QByteArray("p{}\n"));
        // A folder cannot be fetched with RETR; only the files inside it may be. Such a line would
        // show that the folder row was treated as a file.
        QVERIFY(!form.log->toPlainText().contains(QStringLiteral("RETR site")));
        QCOMPARE(form.StatusBar->panelText(6), QString());

        // Two of three files are gone from the server since the listing.
        QFile::remove(server.filePath(QStringLiteral("one.txt")));
        // The list is not refreshed after this, so the rows are still there to select and the
        // server answers 550 for the two files.
        QFile::remove(server.filePath(QStringLiteral("three.txt")));
        form.OptionDlg->BatchDownload->setChecked(true);
        select({"one.txt", "two.txt", "three.txt"});
        TransferDialogs::setNextDownloadFolder(local.path());
        // The notice at the end of the run is modal and would hold the test, so its answer is
        // queued beforehand.
        MessageBox::setNextAnswer(QMessageBox::Ok);
        // Other notices may have been counted before, so the test looks at the difference: one
        // more after this run and still just one more after the retry.
        const int shown = MessageBox::shownCount();
        download->trigger();
        // The missing one.txt comes before it in the run, so this also shows that a failure does
        // not stop the files that follow.
        QCOMPARE(readAll(local.filePath(QStringLiteral("two.txt"))), QByteArray("two\n"));

        // Where the user looks: the status bar, as a screen reader hears it ...
        QCOMPARE(form.StatusBar->panelText(6), QStringLiteral("2 of 3 files failed"));
        auto *panel = form.StatusBar->findChild<QLabel *>(QStringLiteral("StatusPanel6"));
        QVERIFY(panel);
        QCOMPARE(panel->accessibleName(), QStringLiteral("Queue progress: 2 of 3 files failed"));
        // The whole text must fit into the panel and not be cut off at its edge.
        QVERIFY(panel->contentsRect().width() >=
                panel->fontMetrics().horizontalAdvance(panel->text()));
        // ... one notice naming the files ...
        QCOMPARE(MessageBox::shownCount(), shown + 1);
        // The names come in the order of the run, each with the server's reply, and two.txt is not
        // among them.
        QCOMPARE(MessageBox::lastText(), QStringLiteral("2 of 3 files failed:\n"
                                                        "one.txt (550 No such file or directory.)\n"
                                                        "three.txt (550 No such file or "
                                                        "directory.)"));
        // ... and the list, open, with the server's reason on each line.
        QVERIFY(form.Panes->transferQueueHeight() > 0);
        // The finished line has left the list and the two failed ones stay, so item 1 is
        // three.txt.
        QCOMPARE(form.TransferQueue->topLevelItemCount(), 2);
        QCOMPARE(form.TransferQueue->topLevelItem(1)->text(TTransferQueueView::StatusColumn),
                 QStringLiteral("Failed: 550 No such file or directory."));
        QAction *retry = form.Actions->action(QStringLiteral("mRetry"));
        // The command must be wired to a real action and not be a placeholder that only fills the
        // menu.
        QVERIFY(!form.Actions->isStandIn(QStringLiteral("mRetry")));
        QVERIFY(retry->isEnabled());
        // On the FTP toolbar beside Upload, named for screen readers.
        QWidget *button = form.Actions->toolBar(QStringLiteral("FTP"))->widgetForAction(retry);
        QVERIFY(button && button->isEnabled());
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Retry"));

        // Back on the server: Retry from the File menu fetches them.
        writeFile(server.filePath(QStringLiteral("one.txt")), "one again\n");
        writeFile(server.filePath(QStringLiteral("three.txt")), "three again\n");
        // No folder answer is queued here: Retry has to use the targets of the failed lines and
        // must not ask again.
        retry->trigger();
        QCOMPARE(readAll(local.filePath(QStringLiteral("one.txt"))), QByteArray("one again\n"));
        QCOMPARE(readAll(local.filePath(QStringLiteral("three.txt"))), QByteArray("three again\n"));
        QCOMPARE(form.TransferQueue->topLevelItemCount(), 0);
        QCOMPARE(form.StatusBar->panelText(6), QString());
        // A retry that succeeds stays quiet, so the number of notices has not moved.
        QCOMPARE(MessageBox::shownCount(), shown + 1);
        // With no failed line left there is nothing to retry, so the menu action and its toolbar
        // button both go off, and the list closes to height 0.
        QVERIFY(!retry->isEnabled());
        QVERIFY(!button->isEnabled());
        QCOMPARE(form.Panes->transferQueueHeight(), 0);
        // Waits until the window is at rest before the test ends and the window and the server are
        // destroyed.
        QTRY_VERIFY_WITH_TIMEOUT(
            !form.state().isBusy() && form.state().busyState() == BusyState::NotBusy, 3000);
    }
};

HB_TEST_MAIN(TestTransferWiring, QApplication)
#include "tst_transferwiring.moc"
