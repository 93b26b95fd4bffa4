/*
 * Assembles the main window, wires its parts to one another and turns window events into calls on
 * them. Construction creates the panes first, then the session, document and transfer parts that
 * use them, then the menus and the objects that depend on finished menus. Loading settings and
 * opening the files or links from the start wait until the window is first shown. After that, key,
 * drop, activation and close events arrive through Qt handlers, which mostly forward to the
 * callbacks in m_seams, to Session or to Panes. The connection state in m_state drives which
 * commands are enabled. Teardown runs by hand in the destructor because the parts must go before
 * the widgets they use.
 */
#include "app/mainform.h"

#include "app/commandstate.h"
#include "app/fileversion.h"
#include "app/ftplinkopener.h"
#include "app/helpcommands.h"
#include "app/mainactions.h"
#include "app/panetoggles.h"
#include "app/sftpconnect.h"
#include "app/splashform.h"
#include "app/statusbar.h"
#include "app/taborder.h"
#include "app/trayhandler.h"
#include "documents/documentmanager.h"
#include "ftp/connectpanel.h"
#include "ftp/ftpclient.h"
#include "ftp/ftpremotesession.h"
#include "ftp/ftpsession.h"
#include "ftp/serverlog.h"
#include "remote/remotedirectory.h"
#include "remote/remotelistview.h"
#include "session/switchedsession.h"
#include "settings/settingsbinder.h"
#include "settings/settingsfile.h"
#include "settings/toptiondlg.h"
#include "sites/tsitemanager.h"
#include "transfer/localexplorer.h"
#include "transfer/transferqueue.h"
#include "transfer/transferqueueview.h"
#include "ui/afterdrop.h"
#include "ui/messagebox.h"
#include "update/updatecheck.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMimeData>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

// The arguments are just stored here; the files they name are opened on the first show, once
// settings are loaded. The splash may be null, and then no progress text is shown.
TMainForm::TMainForm(const QStringList &arguments, TSplashForm *splash)
    : m_arguments(arguments)
{
    FormCreate(splash);
}

TMainForm::~TMainForm()
{
    // FormDestroy: the code templates outlive the run in their file.
    if (m_seams.saveTemplates)
        m_seams.saveTemplates();
    // The filter reads PageControl and m_seams, so it must stop before teardown begins rather than
    // when the QObject base is destroyed, after the members are gone.
    qApp->removeEventFilter(this);
    // Commands is a child of the window and is deleted late, by the base destructor. Cutting its
    // application signals first keeps it from reacting while the widgets around it disappear.
    disconnect(qApp, nullptr, Commands, nullptr);
    // Controllers go before the widgets they placed in the window; an open
    // SFTP session ends first, while the rooms that hear its last signals live.
    delete Sftp;
    Sftp = nullptr;
    delete Transfers;
    delete Documents;
    delete Remote;
    delete Session;
    // A copy the user chose to keep (its upload failed) stays: the folder goes
    // only when it is empty.
    QDir().rmdir(m_tempDir.path());
}

// The order is a chain of dependencies: the panes exist before the parts that use them, the
// dialogs before the settings binder that reads them, and the parts before the menus that show
// their actions. Move a step only after checking what it dereferences.
void TMainForm::FormCreate(TSplashForm *splash)
{
    setObjectName(QStringLiteral("MainForm"));
    setMinimumSize(600, 400);
    setAcceptDrops(true);
    setWindowIcon(QIcon(QStringLiteral(":/harbelune/harbelune.svg")));

    // QTemporaryDir would otherwise delete the folder with its contents on destruction. The
    // destructor's rmdir, which fails on a folder that is not empty, takes its place and so spares
    // kept copies.
    m_tempDir.setAutoRemove(false);
    m_version = TrsFileVersion().versionText();
    m_title = QStringLiteral("Harbelune ") + m_version;
    MessageBox::setApplicationTitle(m_title);
    setWindowTitle(m_title);

    FTP = new TFtpClient(this);
    FtpFiles = new FtpRemoteSession(FTP, this);
    RemoteFiles = new SwitchedRemoteSession(this);
    // The switched session starts out on plain FTP, so it has a valid target before the parts that
    // use the remote files are created.
    RemoteFiles->setTarget(FtpFiles);
    StatusBar = new TStatusBar(this);
    setStatusBar(StatusBar);
    Actions = new MainActions(this);

    createPanes();

    if (splash)
        splash->setAction(tr("Loading Options dialog..."));
    OptionDlg = new TOptionDlg(this);
    if (splash)
        splash->setAction(tr("Loading SiteManager..."));
    SiteManager = new TSiteManager(this);

    createSession();
    createSftp();
    createRemote();
    createDocuments();
    createTransfers();
    createLinkOpener();
    Documents->LoadTemplates(); // a missing or unreadable file leaves the list empty
    OptionDlg->setHostHistoryBox(Session->dxHost);
    m_settings =
        std::make_unique<SettingsBinder>(OptionDlg, &m_runtime, Session->dxHost, settingsHooks());
    m_help = new HelpCommands(this, m_version, this);

    Actions->build();
    Panes = new PaneToggles({m_mainSplitter, panelFTP, m_remoteSplitter, TransferQueue,
                             m_editSplitter, log, PageControl, tabExplorer},
                            Actions, this);
    Commands = new CommandState(this, Actions, StatusBar, Panes, this);
    Commands->setApplicationTitle(m_title);
    Tray = new TrayHandler(this, Actions->action(QStringLiteral("mAbout")),
                           Actions->action(QStringLiteral("mExit")), this);
    Tray->setToolTip(m_title);
    // The box is read when the query runs, not here, so a change in the options dialog counts
    // without rewiring. At this point the stored settings have not been loaded yet.
    Tray->setEnabledQuery([this] { return OptionDlg->TrayBox->isChecked(); });
    wireCommands();
    // Commands is the context object of the connections below, so they end with it and the lambdas
    // cannot run after it is deleted.
    wireRoomQueries();
    // What the commands may do follows the session's state wherever it changes.
    for (auto signal : {&SessionState::connectedChanged, &SessionState::sessionDroppedChanged})
        connect(&m_state, signal, Commands, [this] { UpdateCommandState(); });
    connect(&m_state, &SessionState::busyStateChanged, Commands, [this] { UpdateCommandState(); });
    new MainTabOrder(QList<QWidget *>{Session->dxHost, Session->dxUser, Documents->findHistoryBox(),
                                      Remote->History, Remote->ListView, TransferQueue},
                     PageControl, log, this);

    // Without this check Qt would silently substitute another family. Changing a copy of the
    // label's own font keeps its size and weight.
    if (QFontDatabase::families().contains(QStringLiteral("Arial"))) {
        QFont font = connectPanel->labelConnecting->font();
        font.setFamily(QStringLiteral("Arial"));
        connectPanel->labelConnecting->setFont(font);
    }

    // The default size comes before restoreLayout so that a stored geometry overrides it.
    // restoreLayout in turn needs the toolbars from build() and the Panes object.
    resize(1024, 720);
    restoreLayout();
    qApp->installEventFilter(this);
}

// Builds nested splitters: a horizontal one holding the remote side and the editing side, and a
// vertical one inside each. The object names give the widgets stable identities independent of
// their position.
void TMainForm::createPanes()
{
    m_mainSplitter = new QSplitter(Qt::Horizontal, this);
    m_mainSplitter->setObjectName(QStringLiteral("MainSplitter"));
    setCentralWidget(m_mainSplitter);

    panelFTP = new QWidget(m_mainSplitter);
    panelFTP->setObjectName(QStringLiteral("panelFTP"));
    panelFTP->setAccessibleName(tr("FTP directory"));
    auto *ftpLayout = new QVBoxLayout(panelFTP);
    ftpLayout->setContentsMargins(0, 0, 0, 0);
    ftpLayout->setSpacing(2);
    m_remoteSplitter = new QSplitter(Qt::Vertical, panelFTP);
    m_remoteSplitter->setObjectName(QStringLiteral("RemoteSplitter"));
    ftpLayout->addWidget(m_remoteSplitter, 1);
    // A QSplitter adopts a widget created with it as parent, so no addWidget call is needed for
    // the queue view.
    TransferQueue = new TTransferQueueView(m_remoteSplitter);

    panelEdit = new QWidget(m_mainSplitter);
    panelEdit->setObjectName(QStringLiteral("panelEdit"));
    auto *editLayout = new QVBoxLayout(panelEdit);
    editLayout->setContentsMargins(0, 0, 0, 0);
    m_editSplitter = new QSplitter(Qt::Vertical, panelEdit);
    m_editSplitter->setObjectName(QStringLiteral("EditSplitter"));
    editLayout->addWidget(m_editSplitter);
    PageControl = new QTabWidget(m_editSplitter);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setAccessibleName(tr("Documents"));
    PageControl->setDocumentMode(true);
    PageControl->setMovable(false);
    tabExplorer = new TLocalExplorer(PageControl);
    tabExplorer->setObjectName(QStringLiteral("tabExplorer"));
    PageControl->addTab(tabExplorer,
                        QIcon::fromTheme(QStringLiteral("system-file-manager"),
                                         style()->standardIcon(QStyle::SP_DirIcon)),
                        tr("Explorer"));
    log = new TServerLog(m_editSplitter);
    // Adding the two again fixes their order, pages at index 0 and log at index 1, on which the
    // stretch factor and the sizes below rely.
    m_editSplitter->addWidget(PageControl);
    m_editSplitter->addWidget(log);
    m_editSplitter->setStretchFactor(0, 1);

    m_mainSplitter->addWidget(panelFTP);
    m_mainSplitter->addWidget(panelEdit);
    // Index 1 is the editing side: it takes the extra width when the window grows, while the
    // remote side keeps its own. The starting sizes 280 and 744 add up to the default window width
    // of 1024.
    m_mainSplitter->setStretchFactor(1, 1);
    m_mainSplitter->setSizes({280, 744});
    m_editSplitter->setSizes({560, 120});

    // The panel belongs to no layout; it floats over the window as a direct child, and FormResize
    // keeps it centred and on top.
    connectPanel = new ConnectPanel(m_mainSplitter->parentWidget());
    connectPanel->setParent(this);
    connectPanel->hide();
}

void TMainForm::UpdateCommandState()
{
    Commands->UpdateCommandState();
}

// Qt sends a show event again when a hidden window returns, so the flag limits the startup work to
// the first one. FirstActivation goes before FormShow because the latter reads an option that the
// settings load fills in.
void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (FirstActivation_) {
        FirstActivation();
        FormShow();
    }
}

void TMainForm::FirstActivation()
{
    // Cleared before the work starts, so a show event arriving during it, for instance while a
    // question is open, does not start it again. The flag also holds back the reload check in
    // changeEvent until now.
    FirstActivation_ = false;
    m_settings->LoadSettings();
    Session->applySettings();
    if (m_seams.resetRemoteSort)
        m_seams.resetRemoteSort();
    UpdateCommandState();
    if (!m_arguments.isEmpty()) {
        // Started with files to edit and no connection or link, the window gives its space to the
        // documents. Links keep the pane open because they are about to fill it.
        if (!m_state.connected() && Panes->remotePaneVisible() && m_links.isEmpty())
            Panes->hideRemotePane();
        for (const QString &path : std::as_const(m_arguments)) {
            if (m_seams.openLocalFile)
                m_seams.openLocalFile(QFileInfo(path).absoluteFilePath());
        }
    }
    // Problems alone are enough to call the opener, so a bad address is passed on even when no
    // good one was given. An SFTP link gets its turn when both lists are empty, and then the first
    // one is used. It is queued so that connecting starts after the show event has finished.
    if (!m_links.isEmpty() || !m_problems.isEmpty())
        m_linkOpener->open(m_links, m_problems);
    else if (!m_sftpLinks.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, link = m_sftpLinks.first()] { openSftpLink(link); }, Qt::QueuedConnection);
}

void TMainForm::openSftpLink(const RemoteLink &link)
{
    // The field shows the folder's address without the password, which the
    // session keeps; the file is opened once the folder is listed.
    RemoteLink folder = link;
    // Both forms of the name are cleared on the copy, leaving the folder's address to display,
    // while link still holds the file name for the last step.
    folder.fileName.clear();
    folder.rawFileName.clear();
    Session->dxHost->setEditText(folder.displayText());
    Session->dxUser->setText(link.user);
    Session->setPassword(link.password);
    Session->mConnectClick();
    // Relies on the session being open by the time mConnectClick returns. A failed connection, or
    // a link naming just a folder, ends here.
    if (!Sftp->isOpen() || link.rawFileName.isEmpty())
        return;
    Documents->OpenDocument(m_state.currentRemoteDir(), link.fileName, true, link.rawFileName);
}

// Just stores the lists; FirstActivation reads them, so this has to be called before the window is
// first shown.
void TMainForm::setAddresses(const QList<FtpLink> &links, const QStringList &problems)
{
    m_links = links;
    m_problems = problems;
}

void TMainForm::FormShow()
{
    // Queued so that the offer appears over a visible window. It is posted before the site manager
    // call below and therefore starts first.
    if (m_seams.offerUnsentDocuments)
        QMetaObject::invokeMethod(this, m_seams.offerUnsentDocuments, Qt::QueuedConnection);
    if (m_arguments.isEmpty() && m_links.isEmpty() && m_sftpLinks.isEmpty() && m_seams.newDocument)
        m_seams.newDocument();
    // The dialog runs its own event loop, which would hold up the show event if it were called
    // directly.
    if (m_arguments.isEmpty() && m_links.isEmpty() && m_sftpLinks.isEmpty() &&
        OptionDlg->SiteManagerAutostart->isChecked())
        QMetaObject::invokeMethod(this, &TMainForm::dxSitesClick, Qt::QueuedConnection);
}

void TMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        if (!isActiveWindow()) {
            // Left for one of our own windows (a dialog, a question) or for
            // another program: only coming back from another program counts,
            // or closing the reload question would ask it again at once.
            m_leftForOwnWindow = QApplication::activeWindow() != nullptr;
            return;
        }
        // The note is used once: it is copied and reset, so the next return is judged by its own
        // departure. Closing one of the program's dialogs skips the reload check; coming back from
        // another program runs it.
        const bool fromOwnWindow = m_leftForOwnWindow;
        m_leftForOwnWindow = false;
        if (!fromOwnWindow && !FirstActivation_ && m_seams.checkReload)
            m_seams.checkReload();
    } else if (event->type() == QEvent::WindowStateChange) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        // Minimising is queued so that the current state change completes before the tray handler
        // acts. The old state is tested for the return, so going from maximised to normal does not
        // count as a restore.
        if (isMinimized())
            QMetaObject::invokeMethod(Tray, &TrayHandler::AppMinimize, Qt::QueuedConnection);
        else if (change->oldState() & Qt::WindowMinimized)
            Tray->AppRestore();
    }
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

// Returns false when the user cancels, and closeEvent then keeps the window open. With no question
// callback set, closing goes ahead.
bool TMainForm::FormClose()
{
    Tray->deactivate();
    // Settings first, so that a cancelled close still leaves them written.
    m_settings->SaveSettings(Panes->remotePaneWidth());
    saveLayout();
    if (m_seams.askSaveChangesForClose && !m_seams.askSaveChangesForClose())
        return false;
    // Comes after the question, so that a cancelled close leaves the connection up.
    Session->EndSession();
    return true;
}

void TMainForm::mExitClick()
{
    // Goes through closeEvent, so leaving by the menu saves settings and asks about changes just
    // as closing the window does.
    close();
}

void TMainForm::mOptionsClick()
{
    const bool complete = OptionDlg->Run(m_runtime);
    Session->applySettings(); // steps applied before a bad number stay in force
    if (!complete)
        return;
    tabExplorer->setShowHidden(false);
    tabExplorer->refresh();
}

void TMainForm::dxSitesClick()
{
    SiteManager->setFont(font());
    if (SiteManager->exec() == QDialog::Accepted)
        Session->ConnectFromSite();
}

void TMainForm::mCheckforupdatesClick()
{
    QString reason;
    // A server that cannot be reached is the one outcome logged here, with the reason the check
    // wrote into the string.
    if (UpdateCheck::CheckForUpdates(this, m_version, &reason) ==
        UpdateCheck::Outcome::ServerUnavailable)
        Session->LogStatus(tr("Update check failed: %1").arg(reason));
}

void TMainForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TMainForm::FormResize()
{
    // Qt calls this on the first show too, so the panel gets its place before anyone sees it.
    connectPanel->centreIn(rect());
    connectPanel->raise();
    StatusBar->updateMessageWidth(width());
}

// Installed on the application, so it sees events for other windows and for objects that are not
// widgets. The type test makes the cast valid, and the window test leaves keys in dialogs alone.
// Ctrl+F4 in an editor passes twice: first as a shortcut override, accepted here, then as a key
// press for FormKeyDown.
bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // Window-wide keys are seen before the focused control gets them.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == this) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (event->type() == QEvent::ShortcutOverride) {
            if (key->modifiers() & Qt::ControlModifier &&
                (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
                 key->key() == Qt::Key_F4)) {
                event->accept(); // deliver it as a key press, handled below
                return true;
            }
        } else if (FormKeyDown(key)) {
            // Consuming the press keeps the focused editor or the tab widget from acting on the
            // same key as well.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TMainForm::FormKeyDown(QKeyEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_F4:
        if (m_seams.closeCurrentDocument)
            m_seams.closeCurrentDocument();
        // The key counts as handled even when no callback is set, so it does not reach the focused
        // control.
        return true;
    case Qt::Key_Tab:
        selectNeighbourPage(-1);
        return true;
    case Qt::Key_Backtab: // Ctrl+Shift+Tab
        selectNeighbourPage(+1);
        return true;
    default:
        return false;
    }
}

void TMainForm::selectNeighbourPage(int step)
{
    const int count = PageControl->count();
    int index = PageControl->currentIndex();
    for (int tries = 0; tries < count; ++tries) {
        // Adding count keeps the left side from going negative, as % in C++ keeps the sign: with 4
        // pages, index 0 and step -1 give (0 - 1 + 4) % 4 = 3. Hidden tabs are passed over, and
        // after count tries the search is back at the start, so it ends even if no other tab is
        // visible.
        index = (index + step + count) % count;
        if (PageControl->isTabVisible(index)) {
            PageControl->setCurrentIndex(index);
            return;
        }
    }
}

// Takes a drag with URLs of whatever kind, since the drop handler sorts out the local ones later.
void TMainForm::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent *event)
{
    QStringList paths;
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // The program the files come from holds the pointer until this returns.
    const QPoint pos = event->position().toPoint();
    // The paths and position are captured by value because the event is gone when the lambda runs.
    AfterDrop::later(this, [this, paths, pos] { WMDropFiles(paths, pos); });
}

void TMainForm::WMDropFiles(const QStringList &paths, const QPoint &pos)
{
    QWidget *child = childAt(pos);
    // childAt gives the innermost widget under the pointer, usually a list or its viewport, hence
    // the ancestor test. It gives null where there is no child, which counts as outside the remote
    // pane.
    const bool onRemotePane = child && (child == panelFTP || panelFTP->isAncestorOf(child));
    QStringList uploads;
    for (const QString &path : paths) {
        if (onRemotePane && m_state.connected()) {
            uploads << path; // binary files and folders too: they are sent as they are
            continue;
        }
        const QString suffix = QFileInfo(path).suffix().toLower();
        // The list is searched with a lower-case extension including its dot: "Photo.PNG" is
        // looked up as ".png", and "a.tar.gz" as ".gz". A file without an extension is opened as a
        // document.
        const QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
        if (QFileInfo(path).isDir() ||
            (!extension.isEmpty() && m_runtime.BinaryExtensions.contains(extension))) {
            if (Session)
                Session->LogStatus(tr("Not opened as a document: ") + path);
            continue;
        }
        if (m_seams.openLocalFile)
            m_seams.openLocalFile(path);
    }
    if (!uploads.isEmpty() && m_seams.uploadDropped)
        m_seams.uploadDropped(uploads);
    else if (m_seams.runTransferQueue)
        m_seams.runTransferQueue();
}

// Keys and group must match saveLayout. Absent values leave the defaults from FormCreate in force,
// as on a first run. Panes reads from the same settings object while the GUI group is open.
void TMainForm::restoreLayout()
{
    auto settings = OpenSettingsFile();
    settings->beginGroup(QStringLiteral("GUI"));
    const QByteArray geometry = settings->value(QStringLiteral("Geometry")).toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    Panes->restoreLayout(*settings);
    const QByteArray bars = settings->value(QStringLiteral("Toolbars/State")).toByteArray();
    if (!bars.isEmpty())
        restoreState(bars);
    settings->endGroup();
}

void TMainForm::saveLayout()
{
    auto settings = OpenSettingsFile();
    settings->beginGroup(QStringLiteral("GUI"));
    settings->setValue(QStringLiteral("Geometry"), saveGeometry());
    Panes->saveLayout(*settings);
    // saveState identifies toolbars by object name, so renaming one loses its stored place.
    settings->setValue(QStringLiteral("Toolbars/State"), saveState());
    settings->endGroup();
}
