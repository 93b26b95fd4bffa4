// The main window's session as a new user meets it: the real toolbar fields,
// prompts and status bar against real servers.
#include "app/mainform.h"
#include "app/statusbar.h"
#include "documents/documentmanager.h"
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "ftp/ftpclient.h"
#include "ftp/ftpsession.h"
#include "ftp/serverlog.h"
#include "ftpserverfixture.h"
#include "remote/remotedirectory.h"
#include "remote/remotelistmodel.h"
#include "remote/remotelistview.h"
#include "settings/runtimesettings.h"
#include "settings/settingsfile.h"
#include "settings/settingsstore.h"
#include "testenvironment.h"
#include "ui/messagebox.h"
#include "ui/tmydialog.h"
#include "vsftpdfixture.h"
#include "windowlogin.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {
// Reads the file through a settings object and store of its own, so the result is what has really
// been written and not what the window holds in memory.
QStringList storedHosts()
{
    const auto settings = OpenSettingsFile();
    SettingsValues values;
    SettingsStore().load(*settings, values);
    return values.Hosts;
}
} // namespace

// The tests work the window's own controls and then compare what it shows with what the server
// received or logged. Prompts are answered from static queues: TmyDialog::setNextResult() and
// MessageBox::setNextAnswer() must be filled before the action that raises the prompt. The queues
// outlive a single test, so every test has to use up exactly what it queued.
class TestSessionFaults : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QFile::remove(SettingsFilePath()); }
    // Runs after each test. An answer still queued means an expected prompt never came, and it
    // would otherwise answer some prompt of the next test.
    void cleanup()
    {
        QCOMPARE(TmyDialog::pendingResults(), 0);
        QCOMPARE(MessageBox::pendingAnswers(), 0);
    }

    // A new user's first hour: vsftpd refuses a typed password; the next
    // Connect with the same host and user asks, and a Cancel there sends
    // nothing, so vsftpd logs one failed login only.
    void refusedToolbarLoginAsksAgain()
    {
        // Without a usable vsftpd the test is skipped with the reason, not failed.
        QString why;
        if (!VsftpdFixture::available(&why))
            QSKIP(qPrintable(why));
        VsftpdFixture server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        AllowPlainTestLogin(server.host(), server.port());
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The host is typed without a port below, so the port has to be supplied here.
        form.runtime().FtpPort = server.port();
        QTest::keyClicks(form.Session->dxHost, server.host());
        QTest::keyClicks(form.Session->dxUser, server.user());
        TmyDialog::setNextResult(true, QStringLiteral("wrong"));
        form.Session->mConnect->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(form.log->toPlainText().contains("Please try again."), 10000);
        // The baseline: exactly one refusal is logged before the cancelled attempts begin.
        QCOMPARE(server.serverLog().count("FAIL LOGIN"), 1);

        // Two ways to connect are tried, first the action and then Return in the user field. Each
        // is answered with Cancel, so neither may fall back on the refused password.
        for (int i = 0; i < 2; ++i) {
            TmyDialog::setNextResult(false);
            if (i == 0)
                form.Session->mConnect->trigger();
            else
                QTest::keyClick(form.Session->dxUser, Qt::Key_Return);
            QCOMPARE(TmyDialog::pendingResults(), 0); // it asked
            QVERIFY(TmyDialog::lastText().isEmpty()); // nothing of the refused one offered
        }
        // A login sent by mistake would reach the log only after that delay, so counting at once
        // could pass wrongly. The wait also keeps the event loop running.
        QTest::qWait(1500); // vsftpd holds a failed login back for a second
        QCOMPARE(server.serverLog().count("FAIL LOGIN"), 1);
        QVERIFY(!form.state().connected());

        // The refusal must not block the same host and user: the right password now gets through
        // without retyping either field.
        TmyDialog::setNextResult(true, server.password());
        form.Session->mConnect->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(
            form.state().connected() && form.state().busyState() == BusyState::NotBusy, 10000);
        QCOMPARE(server.serverLog().count("OK LOGIN"), 1);
        // The host history is in the file at once, not only at exit.
        QCOMPARE(storedHosts(), QStringList{server.host()});
    }

    // Connecting explains itself: placeholders beside the accessible names,
    // the password prompt names its login, Connect and Disconnect keys.
    void fieldsAndKeysExplainThemselves()
    {
        FtpServerFixture server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        AllowPlainTestLogin(server.host(), server.port());
        TMainForm form({});
        form.show();
        // Being exposed is not enough here: keyboard focus and window shortcuts need the window to
        // be active.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(form.Session->dxHost->lineEdit()->placeholderText(),
                 QStringLiteral("Host or host:port"));
        QCOMPARE(form.Session->dxUser->placeholderText(), QStringLiteral("User"));
        QCOMPARE(form.Session->dxHost->accessibleName(), QStringLiteral("Host"));
        QCOMPARE(form.Session->dxUser->accessibleName(), QStringLiteral("User"));
        QCOMPARE(form.Session->mConnect->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
        QCOMPARE(form.Session->mDisconnect->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+Shift+K")));

        // This login gives the port in the host field and leaves runtime().FtpPort alone.
        form.Session->dxHost->setEditText(
            QStringLiteral("%1:%2").arg(server.host()).arg(server.port()));
        form.Session->dxUser->setText(QStringLiteral("bob"));
        // The keys work from the editor too, which has keys of its own.
        QVERIFY(form.Documents->activeTab() && form.Documents->activeTab()->Editor);
        form.Documents->activeTab()->Editor->setFocus();
        QVERIFY(form.Documents->activeTab()->Editor->hasFocus());
        TmyDialog::setNextResult(true, QStringLiteral("secret"));
        // Qt offers a shortcut key to the focused widget first, as a ShortcutOverride event.
        // Sending it to the editor proves that the editor does not claim Ctrl+K for itself.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(TmyDialog::pendingResults(), 0);
        QCOMPARE(TmyDialog::lastCaption(), QStringLiteral("Connect to server"));
        // The prompt names user and host but leaves out the port, although the field holds
        // host:port.
        QCOMPARE(TmyDialog::lastPrompt(), QStringLiteral("Password for bob@127.0.0.1"));
        QTRY_VERIFY_WITH_TIMEOUT(
            form.state().connected() && form.state().busyState() == BusyState::NotBusy, 8000);
        // The focus widget is looked up again, since focus may have moved during the connect.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_K,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!form.state().connected(), 5000);
        QVERIFY(server.receivedCommands().contains("QUIT"));
    }

    // The prompt that names a long login wraps; a short one keeps 320 x 100.
    void passwordPromptFitsItsText()
    {
        // One dialog is prepared twice, so the second call also shows that the size is worked out
        // anew and not kept from the short text.
        TmyDialog dialog;
        dialog.Prepare(QStringLiteral("Connect to server"),
                       QStringLiteral("Password for uxweb@example.org"));
        QCOMPARE(dialog.size(), QSize(320, 100));
        dialog.Prepare(QStringLiteral("Connect to server"),
                       QStringLiteral("Password for a-rather-long-deployment-user@"
                                      "ftp.customer-site.example.org"));
        // Only the height may grow; the width stays at 320 and the header wraps within it.
        QCOMPARE(dialog.width(), 320);
        QVERIFY(dialog.height() > 100);
        QVERIFY(dialog.Header->wordWrap());
        // A screen reader announces the edit field by this name, so the whole question has to be
        // in it.
        QCOMPARE(dialog.Edit->accessibleName(), dialog.Header->text());
    }

    // Tab walks the window as the screen reads, from the top left.
    void tabOrderFollowsTheScreen()
    {
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // These are object names, so renaming a widget breaks this test even when the order stays
        // right.
        const QStringList expected{"dxHost",      "dxUser",  "dxFindHistory", "History", "ListView",
                                   "PageControl", "DirTree", "LocalExplorer", "log"};
        // Starts at dxHost, presses Tab the given number of times and returns the owners met, in
        // order. Only consecutive repeats are merged: a widget with several inner stops appears
        // once, while one reached again later is listed again.
        const auto walk = [&form](int steps) {
            QStringList seen;
            form.Session->dxHost->setFocus();
            for (int i = 0; i < steps; ++i) {
                // Qt's inner widgets have empty names or names starting with "qt_". For example, a
                // tab widget's bar is qt_tabwidget_tabbar, and one step up to the parent gives
                // PageControl.
                QWidget *w = QApplication::focusWidget();
                // A combo box's line edit and a tab widget's tab bar stand for their owner.
                while (w && (w->objectName().isEmpty() || w->objectName().startsWith("qt_")))
                    w = w->parentWidget();
                const QString name = w ? w->objectName() : QString();
                if (!name.isEmpty() && (seen.isEmpty() || seen.constLast() != name))
                    seen << name;
                // The key goes to the widget that really has the focus, not to w, which may be an
                // owner without it.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            return seen;
        };
        form.PageControl->setCurrentIndex(0); // the Explorer
        QApplication::processEvents();
        QStringList seen = walk(16);
        seen.removeAll(QStringLiteral("TransferQueue")); // collapsed to height 0
        // Sixteen steps can run past the log and round to the start again, so only the first nine
        // names are compared.
        QCOMPARE(seen.mid(0, expected.size()), expected);

        // A document page: its editor between the tabs and the log.
        form.PageControl->setCurrentIndex(1);
        QApplication::processEvents();
        // The walk ends in the editor, which takes Tab as input. The remaining steps find Editor
        // each time and merge into one entry, so seven names are left to compare.
        seen = walk(16);
        seen.removeAll(QStringLiteral("TransferQueue"));
        QCOMPARE(seen.mid(0, 7), (QStringList{"dxHost", "dxUser", "dxFindHistory", "History",
                                              "ListView", "PageControl", "Editor"}));
        // Tab is the editor's own key; in the chain the log comes next.
        QWidget *next = form.Documents->activeTab()->Editor->nextInFocusChain();
        // Skips what Tab would not stop at: widgets without tab focus, hidden ones and the
        // editor's own children. The chain is a ring, and isAncestorOf() is false for the editor
        // itself, so a search that finds nothing else comes back to Editor and fails the name
        // check.
        while (next && (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() ||
                        form.Documents->activeTab()->Editor->isAncestorOf(next)))
            next = next->nextInFocusChain();
        QCOMPARE(next ? next->objectName() : QString(), QStringLiteral("log"));
    }

    // After a folder opens, its first entry below ".." is the current row:
    // Down and Enter go on into the folder, never back up.
    void openedFolderStartsBelowParent()
    {
        FtpServerFixture server;
        // With a.html below, this gives /www three rows: ".." at 0, inner at 1 and a.html at 2.
        // Two entries below the parent are needed for the Down and Up steps.
        QVERIFY(QDir().mkpath(server.filePath(QStringLiteral("www/inner"))));
        {
            // Opening for writing creates the file; it can stay empty because only its row is
            // used.
            QFile file(server.filePath(QStringLiteral("www/a.html")));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        AllowPlainTestLogin(server.host(), server.port());
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.runtime().FtpPort = server.port();
        form.Session->dxHost->setEditText(server.host());
        form.Session->dxUser->setText(QStringLiteral("bob"));
        // With the password set beforehand no prompt is expected, so nothing is queued for
        // TmyDialog.
        form.Session->setPassword(QStringLiteral("secret"));
        form.Session->mConnect->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(
            form.state().connected() && form.state().busyState() == BusyState::NotBusy, 8000);
        QTRY_VERIFY_WITH_TIMEOUT(form.Remote->model()->findRawName("www") >= 0, 3000);
        RemoteListView *list = form.Remote->ListView;
        // The current row is already on www after the connect, so Return below needs no selection
        // first.
        QCOMPARE(form.Remote->model()->entry(list->currentIndex().row()).RawName,
                 QByteArray("www"));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(form.state().currentRemoteDir(), QStringLiteral("/www"), 5000);
        // The folder name alone does not show that the listing is finished. The rows are read only
        // once the window is idle.
        QTRY_VERIFY_WITH_TIMEOUT(
            form.state().busyState() == BusyState::NotBusy && !form.state().isBusy(), 5000);
        QVERIFY(form.Remote->model()->entry(0).isParent());
        QCOMPARE(list->currentIndex().row(), 1);
        const QByteArray first = form.Remote->model()->entry(1).RawName;
        // Down must lead from row 1 to row 2 and Up back to the same entry, which shows that the
        // keyboard really starts from the current row.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), 2);
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(form.Remote->model()->entry(list->currentIndex().row()).RawName, first);
        QCOMPARE(first, QByteArray("inner")); // folders first
        // From row 0 this key would lead back to the root; from row 1 it must reach /www/inner.
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(form.state().currentRemoteDir(), QStringLiteral("/www/inner"),
                                  5000);
        form.FTP->AbortSession();
    }

    // An idle session the server ends with 421 shows as lost at once.
    void droppedSessionShowsAtOnce()
    {
        FtpServerFixture server;
        // The server ends the session after one idle second, well within the five seconds allowed
        // for "Connection lost".
        server.setIdleTimeout(1);
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        AllowPlainTestLogin(server.host(), server.port());
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.runtime().FtpPort = server.port();
        form.Session->dxHost->setEditText(server.host());
        form.Session->dxUser->setText(QStringLiteral("bob"));
        form.Session->setPassword(QStringLiteral("secret"));
        form.Session->mConnect->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(
            form.state().connected() && form.state().busyState() == BusyState::NotBusy, 8000);
        QTRY_COMPARE_WITH_TIMEOUT(form.StatusBar->panelText(0), QStringLiteral("Connected"), 3000);
        // Taken while the session still shows as connected. An equal count after the drop proves
        // that the loss was noticed without sending a probing command.
        const int commands = int(server.receivedCommands().size());
        QTRY_COMPARE_WITH_TIMEOUT(form.StatusBar->panelText(0), QStringLiteral("Connection lost"),
                                  5000);
        QCOMPARE(int(server.receivedCommands().size()), commands); // nothing asked of the server
        // The next command logs in again, transparently.
        form.Remote->mFTPRefreshClick();
        // No password answer is queued, so this login has to manage with the one set at the start.
        QTRY_COMPARE_WITH_TIMEOUT(form.StatusBar->panelText(0), QStringLiteral("Connected"), 5000);
        form.FTP->AbortSession();
    }

    // Cancel in Disconnect's save question: nothing more is closed, no QUIT.
    void cancelledSaveQuestionKeepsSession()
    {
        FtpServerFixture server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        AllowPlainTestLogin(server.host(), server.port());
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.runtime().FtpPort = server.port();
        form.Session->dxHost->setEditText(server.host());
        form.Session->dxUser->setText(QStringLiteral("bob"));
        form.Session->setPassword(QStringLiteral("secret"));
        form.Session->mConnect->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(
            form.state().connected() && form.state().busyState() == BusyState::NotBusy, 8000);

        // An unmodified document would raise no question, so a new one is created and typed into.
        TMyTab *second = form.Documents->NewDocument();
        QVERIFY(second && second->Editor);
        second->Editor->ReplaceSelection(QStringLiteral("typed"));
        QVERIFY(second->IsModified());
        const int pages = form.PageControl->count();
        MessageBox::setNextAnswer(QMessageBox::Cancel);
        form.Session->mDisconnect->trigger();
        QVERIFY(MessageBox::lastText().startsWith(QStringLiteral("Save changes to ")));
        // Gives a QUIT sent by mistake time to reach the server; checking its absence at once
        // would prove little.
        QTest::qWait(300);
        QVERIFY(!server.receivedCommands().contains("QUIT"));
        QVERIFY(form.state().connected());
        QCOMPARE(form.PageControl->count(), pages);
        // The user must be able to try again, so Cancel may neither disable the action nor clear
        // the login fields.
        QVERIFY(form.Session->mDisconnect->isEnabled());
        QCOMPARE(form.Session->dxUser->text(), QStringLiteral("bob"));

        // Answered No, Disconnect goes on to its end.
        MessageBox::setNextAnswer(QMessageBox::No);
        // Two answers are queued, enough for a second modified document. One that is not used is
        // taken out below.
        MessageBox::setNextAnswer(QMessageBox::No);
        form.Session->mDisconnect->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!form.state().connected(), 5000);
        QVERIFY(server.receivedCommands().contains("QUIT"));
        // Each show() uses up one queued answer, so with one question asked this runs once.
        // Leaving the answer queued would fail the check in cleanup().
        while (MessageBox::pendingAnswers() > 0)
            MessageBox::show(nullptr, QMessageBox::NoIcon, QString(), QString()); // drain
    }
};

HB_TEST_MAIN(TestSessionFaults, QApplication)
#include "tst_sessionfaults.moc"
