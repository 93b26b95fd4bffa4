#include "app/commandstate.h"
#include "app/fileversion.h"
#include "app/mainactions.h"
#include "app/mainform.h"
#include "app/panetoggles.h"
#include "app/statusbar.h"
#include "app/trayhandler.h"
#include "documents/documentmanager.h"
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "ftp/serverlog.h"
#include "remote/remotedirectory.h"
#include "remote/remotelistmodel.h"
#include "remote/remotelistview.h"
#include "settings/settingsfile.h"
#include "settings/toptiondlg.h"
#include "sites/tsitemanager.h"
#include "testenvironment.h"
#include "transfer/localexplorer.h"
#include "transfer/transferqueueview.h"
#include "ui/afterdrop.h"
#include "ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

// Drives the real main window offscreen.
class TestMainForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QFile::remove(SettingsFilePath()); }

    void startupShowsWindowWithTitleAndPanes()
    {
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QString title = "Harbelune " + TrsFileVersion().versionText();
        QCOMPARE(form.applicationTitle(), title);
        // Start-up without arguments opens exactly one untitled document.
        QCOMPARE(form.PageControl->count(), 2);
        QCOMPARE(form.windowTitle(), title + " - " + form.PageControl->tabText(1));
        form.PageControl->setCurrentIndex(0);
        QCOMPARE(form.windowTitle(), title);
        for (const char *name :
             {"panelFTP", "panelHistory", "panelEdit", "PageControl", "tabExplorer", "DirTree",
              "LocalExplorer", "PTSplitter", "log", "StatusBar", "TransferQueue"}) {
            QVERIFY2(form.findChild<QWidget *>(QLatin1String(name)), name);
        }
        QVERIFY(form.panelFTP->isVisible());
        QVERIFY(form.log->isVisible());
        QVERIFY(form.PageControl->isTabVisible(0));
        QCOMPARE(form.PageControl->tabText(0), QStringLiteral("Explorer"));
        QVERIFY(form.log->toPlainText().startsWith("Harbelune log file - "));
        // The three bars, FTP alone on the first row.
        for (const char *bar : {"Default", "FTP", "Search"})
            QVERIFY2(form.findChild<QToolBar *>(QLatin1String(bar)), bar);
        QCOMPARE(form.toolBarBreak(form.findChild<QToolBar *>("Default")), true);
        QVERIFY(form.minimumSize() == QSize(600, 400));
    }

    void menusHoldEveryCommand_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("new") << "mNew"
                             << "&New"
                             << "Ctrl+N";
        QTest::newRow("save as") << "mSaveAs"
                                 << "Save &As..."
                                 << "F12";
        QTest::newRow("close all") << "mCloseAll"
                                   << "C&lose All"
                                   << "Ctrl+Alt+W";
        QTest::newRow("download") << "mDownload"
                                  << "&Download"
                                  << "Ctrl+D";
        QTest::newRow("retry") << "mRetry"
                               << "&Retry Failed Transfers"
                               << "";
        QTest::newRow("delete") << "mDelete"
                                << "&Delete"
                                << "Ctrl+Del";
        QTest::newRow("search again") << "mSearchAgain"
                                      << "Search &Again"
                                      << "F3";
        QTest::newRow("ftp dir") << "mFTPDir"
                                 << "FTP &Directory"
                                 << "F7";
        QTest::newRow("queue") << "mTransferQueue"
                               << "&Transfer Queue"
                               << "F10";
        QTest::newRow("line numbers") << "mLineNumbers"
                                      << "Line &Numbers"
                                      << "";
        QTest::newRow("connect") << "mConnect"
                                 << "&Connect"
                                 << "Ctrl+K";
        QTest::newRow("disconnect") << "mDisconnect"
                                    << "&Disconnect"
                                    << "Ctrl+Shift+K";
        QTest::newRow("options") << "mOptions"
                                 << "&Options..."
                                 << "F11";
        QTest::newRow("documentation") << "mDocumentation"
                                       << "&Documentation"
                                       << "F1";
        QTest::newRow("updates") << "mCheckforupdates"
                                 << "Check for &updates"
                                 << "";
    }
    void menusHoldEveryCommand()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, shortcut);
        TMainForm form({});
        QAction *action = form.Actions->action(name);
        QVERIFY(action);
        QCOMPARE(action->text(), text);
        QCOMPARE(action->shortcut().toString(), shortcut);
        QVERIFY(!action->associatedObjects().isEmpty()); // placed in a menu or bar
    }

    void saveAsAlsoAnswersCtrlShiftS()
    {
        TMainForm form({});
        QVERIFY(form.Actions->action("mSaveAs")->shortcuts().contains(
            QKeySequence(QStringLiteral("Ctrl+Shift+S"))));
    }

    void startStateOfViewChecksAndCommands()
    {
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.Actions->action("mFTPDir")->isChecked());
        QVERIFY(form.Actions->action("mFTPLog")->isChecked());
        QVERIFY(form.Actions->action("mShowExplorer")->isChecked());
        QVERIFY(!form.Actions->action("mTransferQueue")->isChecked());
        for (const char *name : {"mDisconnect", "mAbort", "mDownload", "mUpload", "mSearchAgain"})
            QVERIFY2(!form.Actions->action(QLatin1String(name))->isEnabled(), name);
        // Explorer page active, no document: Paste is always on, Copy and Cut too.
        form.PageControl->setCurrentIndex(0);
        QVERIFY(form.Actions->action("mPaste")->isEnabled());
        QVERIFY(form.Actions->action("mCopy")->isEnabled());
        QVERIFY(form.Actions->action("mCut")->isEnabled());
        QVERIFY(!form.Actions->action("mSave")->isEnabled());
    }

    void paneToggles()
    {
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Log: unchecked hides it, checked gives it 60 pixels.
        form.Actions->action("mFTPLog")->trigger();
        QCOMPARE(form.Panes->logHeight(), 0);
        form.Actions->action("mFTPLog")->trigger();
        QCOMPARE(form.Panes->logHeight(), 60);
        // Transfer queue: the first time tall enough for its header and six
        // lines, and never less than 69 pixels.
        form.Actions->action("mTransferQueue")->trigger();
        QCOMPARE(form.Panes->transferQueueHeight(), qMax(69, form.TransferQueue->heightForRows(6)));
        QVERIFY(form.TransferQueue->viewport()->height() >=
                6 * form.TransferQueue->fontMetrics().height());
        form.Actions->action("mTransferQueue")->trigger();
        QCOMPARE(form.Panes->transferQueueHeight(), 0);
        // Explorer tab hidden and shown again, then active.
        form.Actions->action("mShowExplorer")->trigger();
        QVERIFY(!form.PageControl->isTabVisible(0));
        form.Actions->action("mShowExplorer")->trigger();
        QVERIFY(form.PageControl->isTabVisible(0));
        QCOMPARE(form.PageControl->currentIndex(), 0);
        // Remote pane hidden and shown; the explorer's division stays put.
        const int division = form.tabExplorer->splitterPosition();
        form.Actions->action("mFTPDir")->trigger();
        QVERIFY(form.panelFTP->isHidden());
        form.Actions->action("mFTPDir")->trigger();
        QVERIFY(!form.panelFTP->isHidden());
        QCOMPARE(form.tabExplorer->splitterPosition(), division);
    }

    void remotePaneHiddenAtWidthZeroComesBackAt210()
    {
        {
            auto settings = OpenSettingsFile();
            settings->setValue("GUI/panelFTP.Width", 0);
            settings->setValue("GUI/panelFTP.Visible", 0);
        }
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.panelFTP->isHidden());
        form.Actions->action("mFTPDir")->trigger();
        QCOMPARE(form.Panes->remotePaneWidth(), 210);
    }

    void closingFloatingSearchBarUnchecksItsItem()
    {
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *bar = form.findChild<QToolBar *>("Search");
        bar->hide();
        QVERIFY(!form.Actions->action("mToolbarSearch")->isChecked());
        form.Actions->action("mToolbarSearch")->trigger();
        QVERIFY(!bar->isHidden());
    }

    void ctrlTabOnFirstPageMovesToLastPage()
    {
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.PageControl->addTab(new QWidget, "one");
        form.PageControl->addTab(new QWidget, "two");
        form.PageControl->setCurrentIndex(0);
        QTest::keyClick(form.PageControl, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(form.PageControl->currentIndex(), form.PageControl->count() - 1);
        QTest::keyClick(form.PageControl, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(form.PageControl->currentIndex(), 0);
    }

    void statusPanelProgressAndWidths()
    {
        TMainForm form({});
        form.resize(1000, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TStatusBar *bar = form.StatusBar;
        QCOMPARE(bar->panelWidth(3), 100);
        QCOMPARE(bar->panelWidth(2), form.width() - bar->panelWidth(0) - bar->panelWidth(1) - 410 -
                                         bar->documentFormatWidth());
        bar->setPanelTextGrowing(0, "Connected and a lot more text than fits");
        QVERIFY(bar->panelWidth(0) > 60);
        const int grown = bar->panelWidth(0);
        bar->setPanelTextGrowing(0, "");
        QCOMPARE(bar->panelWidth(0), grown); // never shrinks

        // Panel 3 draws a navy bar one pixel per percent.
        bar->setPanelText(3, "45");
        auto *panel = bar->findChild<QWidget *>("StatusPanel3");
        QVERIFY(panel);
        const QImage image = panel->grab().toImage();
        const QColor navy(0, 0, 128);
        QCOMPARE(image.pixelColor(1 + 44, image.height() / 2), navy);
        QVERIFY(image.pixelColor(1 + 46, image.height() / 2) != navy);
        bar->setPanelText(3, "0");
        const QImage blank = panel->grab().toImage();
        QVERIFY(blank.pixelColor(5, blank.height() / 2) != navy);
    }

    void closingWritesTheSettingsFile()
    {
        {
            TMainForm form({});
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            form.OptionDlg->TrayBox->setChecked(true);
            form.Actions->action("mFTPLog")->trigger(); // log hidden
            QVERIFY(form.close());
        }
        QVERIFY(QFile::exists(SettingsFilePath()));
        QCOMPARE(QFile::permissions(SettingsFilePath()) & 0x0077, QFileDevice::Permissions());
        QSettings ini(SettingsFilePath(), QSettings::IniFormat);
        QCOMPARE(ini.value("TrayIcon").toInt(), 1);
        QCOMPARE(ini.value("FTPPort").toInt(), 21);
        QCOMPARE(ini.value("Misc/BatchDownload").toInt(), 1);
        QVERIFY(ini.contains("GUI/Geometry"));
        QCOMPARE(ini.value("GUI/log.Height").toInt(), 0);

        // The next start restores the layout and the settings.
        TMainForm again({});
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QVERIFY(again.OptionDlg->TrayBox->isChecked());
        QCOMPARE(again.Panes->logHeight(), 0);
        QVERIFY(!again.Actions->action("mFTPLog")->isChecked());
    }

    void lineNumbersToggleIsKeptWithTheLayout()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("style.css");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("a { color: red; }\n");
        }
        {
            TMainForm form({});
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QAction *toggle = form.Actions->action("mLineNumbers");
            QVERIFY(toggle->isCheckable() && toggle->isChecked() && toggle->isEnabled());
            QMenu *view = form.menuBar()->findChild<QMenu *>("menuView");
            QVERIFY(view && view->actions().contains(toggle));
            TMyTab *tab = form.Documents->OpenLocalFile(path);
            QVERIFY(tab && tab->Editor->marginWidth(0) > 0);
            toggle->trigger();
            QCOMPARE(tab->Editor->marginWidth(0), 0);
            QVERIFY(form.close());
        }
        QSettings ini(SettingsFilePath(), QSettings::IniFormat);
        QCOMPARE(ini.value("GUI/LineNumbers.Visible").toInt(), 0);

        TMainForm again({});
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QVERIFY(!again.Actions->action("mLineNumbers")->isChecked());
        TMyTab *tab = again.Documents->OpenLocalFile(path);
        QVERIFY(tab);
        QCOMPARE(tab->Editor->marginWidth(0), 0);
        again.Actions->action("mLineNumbers")->trigger();
        QVERIFY(tab->Editor->marginWidth(0) > 0);
    }

    void startupWithTwoFilesOpensBothInOrder()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath("first.txt");
        const QString second = dir.filePath("second.html");
        for (const QString &path : {first, second}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("hello\n");
        }
        TMainForm form({first, second});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.PageControl->count(), 3); // no untitled document
        QCOMPARE(form.PageControl->tabText(1), QStringLiteral("first.txt"));
        QCOMPARE(form.PageControl->tabText(2), QStringLiteral("second.html"));
        // Not connected: the remote pane makes room for the documents.
        QVERIFY(form.panelFTP->isHidden());
    }

    void siteManagerAutostartOpensItAfterLoading()
    {
        {
            auto settings = OpenSettingsFile();
            settings->setValue("Misc/SiteManagerAutostart", 1);
        }
        TMainForm form({});
        // The Site Manager runs modally: answer it from inside its own loop.
        bool shown = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, &form, [&] {
            if (form.SiteManager->isVisible()) {
                shown = true;
                form.SiteManager->reject();
            }
        });
        poll.start(10);
        form.show();
        QTRY_VERIFY(shown);
        QVERIFY(form.OptionDlg->SiteManagerAutostart->isChecked());
    }

    void selectionSummaryInStatusBar()
    {
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QList<RemoteEntry> rows;
        for (const char *size : {"1024", "2048", "9216", "5"}) {
            RemoteEntry entry;
            entry.Name = QStringLiteral("file%1.txt").arg(rows.size());
            entry.RawName = entry.Name.toUtf8();
            entry.RawSize = QLatin1String(size);
            rows.append(entry);
        }
        form.Remote->model()->setEntries(rows);
        QTreeView *list = form.Remote->ListView;
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        auto *selection = list->selectionModel();
        for (int row = 0; row < 3; ++row)
            selection->select(list->model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        form.UpdateCommandState();
        QCOMPARE(form.StatusBar->panelText(2), QStringLiteral("3 object(s) selected (12 KB)"));
        QVERIFY(form.Actions->isStandIn("mDownload") ||
                form.Actions->action("mDownload")->isEnabled());

        // While a blocking transfer runs the document's location shows instead.
        form.state().setBusyState(BusyState::DocumentTransfer);
        form.UpdateCommandState();
        QVERIFY(!form.StatusBar->panelText(2).contains("selected"));
        form.state().setBusyState(BusyState::NotBusy);
    }

    void droppedFiles()
    {
        QTemporaryDir dir;
        const QString zip = dir.filePath("archive.zip");
        const QString text = dir.filePath("notes.txt");
        for (const QString &path : {zip, text}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QStringList queued;
        int queueRuns = 0;
        form.seams().queueUpload = [&](const QString &local, const QString &remote) {
            queued << local + " -> " + remote;
        };
        form.seams().runTransferQueue = [&] { ++queueRuns; };
        QStringList dropped;
        form.seams().uploadDropped = [&](const QStringList &paths) { dropped << paths; };
        const int pages = form.PageControl->count();
        const QPoint onRemote = form.panelFTP->mapTo(&form, form.panelFTP->rect().center());
        const QPoint onEditor = form.PageControl->mapTo(&form, form.PageControl->rect().center());

        // Binary files are not opened as documents.
        form.WMDropFiles({zip}, onEditor);
        QCOMPARE(form.PageControl->count(), pages);
        // Not connected: a drop on the remote pane opens the file.
        form.WMDropFiles({text}, onRemote);
        QCOMPARE(form.PageControl->count(), pages + 1);
        QVERIFY(queued.isEmpty());
        // Connected: the drop uploads everything into the shown directory,
        // binary files too (they are sent as they are).
        form.state().setConnected(true);
        form.state().setCurrentRemoteDir("/htdocs");
        form.WMDropFiles({text, zip}, onRemote);
        QCOMPARE(dropped, (QStringList{text, zip}));
        QVERIFY(queued.isEmpty());
        QCOMPARE(queueRuns, 2);
        // A drop event hands its files over once it has returned: the
        // program they come from lets the pointer go first.
        dropped.clear();
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(text)});
        QDropEvent drop(QPointF(onRemote), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        // Straight to the window's handler, as the window system's drop
        // reaches it.
        static_cast<QObject *>(&form)->event(&drop);
        QVERIFY(drop.isAccepted());
        QVERIFY(dropped.isEmpty());
        QTRY_COMPARE(AfterDrop::pending(), 0);
        QCOMPARE(dropped, QStringList{text});
        form.state().setConnected(false);

        // Files dropped onto an editor open once the drop has returned.
        const QString page = dir.filePath("page.html");
        {
            QFile file(page);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<p>page</p>\n");
        }
        QWidget *editor = form.Documents->activeTab()->Editor->viewport();
        const int before = form.PageControl->count();
        files.setUrls({QUrl::fromLocalFile(page)});
        const QPoint inside = editor->rect().center();
        QDragEnterEvent enterEditor(inside, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor, &enterEditor);
        QDragMoveEvent overEditor(inside, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor, &overEditor);
        QDropEvent ontoEditor(QPointF(inside), Qt::CopyAction, &files, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(editor, &ontoEditor);
        QVERIFY(ontoEditor.isAccepted());
        QCOMPARE(form.PageControl->count(), before);
        QTRY_COMPARE(AfterDrop::pending(), 0);
        QCOMPARE(form.PageControl->count(), before + 1);
    }

    void closingAsksForEachModifiedDocument()
    {
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TMyTab *second = form.Documents->NewDocument();
        QVERIFY(second);
        for (TMyTab *tab : form.Documents->tabs())
            tab->Editor->setText("changed");
        const int pages = form.PageControl->count();
        const int before = MessageBox::shownCount();
        MessageBox::setNextAnswer(QMessageBox::No);
        MessageBox::setNextAnswer(QMessageBox::Cancel);
        QVERIFY(!form.close());
        QCOMPARE(MessageBox::shownCount() - before, 2);
        QVERIFY(MessageBox::lastText().startsWith("Save changes to "));
        QCOMPARE(form.PageControl->count(), pages);
        QVERIFY(form.isVisible());
        // The settings were written before the questions.
        QVERIFY(QSettings(SettingsFilePath(), QSettings::IniFormat).contains("FileListWidth"));
        MessageBox::setNextAnswer(QMessageBox::No);
        MessageBox::setNextAnswer(QMessageBox::No);
        QVERIFY(form.close());
    }

    void privateFolderForDownloadsGoesWhenEmpty()
    {
        QString folder;
        {
            TMainForm form({});
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            folder = form.Documents->TempDir;
            QVERIFY(folder.endsWith('/'));
            folder.chop(1);
            QVERIFY(folder.startsWith(QDir::tempPath() + "/harbelune-"));
            QCOMPARE(QFile::permissions(folder) & 0x0077, QFileDevice::Permissions());
        }
        QVERIFY(!QFileInfo::exists(folder));
    }

    void trayOffMinimisesNormally()
    {
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.OptionDlg->TrayBox->setChecked(false);
        form.showMinimized();
        QTRY_VERIFY(form.isMinimized());
        QTest::qWait(20); // the minimise handler runs queued
        QVERIFY(!form.Tray->isActive());
        QVERIFY(!form.isHidden()); // the taskbar button stays
    }

    void reloadCheckRunsWhenComingBackFromAnotherProgramOnly()
    {
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QApplication::setActiveWindow(&form);
        QTRY_VERIFY(form.isActiveWindow());
        int checks = 0;
        form.seams().checkReload = [&] { ++checks; };
        // A window of our own (a dialog, the reload question itself) comes and goes.
        QDialog dialog(&form);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QTRY_VERIFY(dialog.isActiveWindow());
        dialog.hide();
        QApplication::setActiveWindow(&form);
        QTRY_VERIFY(form.isActiveWindow());
        QCOMPARE(checks, 0);
        // Another program had the focus: the check runs once.
        QApplication::setActiveWindow(nullptr);
        QTRY_VERIFY(!form.isActiveWindow());
        QApplication::setActiveWindow(&form);
        QTRY_VERIFY(form.isActiveWindow());
        QCOMPARE(checks, 1);
    }
};

HB_TEST_MAIN(TestMainForm, QApplication)
#include "tst_mainform.moc"
