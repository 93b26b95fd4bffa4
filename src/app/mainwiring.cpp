// How the main window connects its rooms: the session, the remote list and
// the documents, and the commands they offer. Kept apart from the window's
// own events.
#include "app/commandstate.h"
#include "app/ftplinkopener.h"
#include "app/helpcommands.h"
#include "app/mainactions.h"
#include "app/mainform.h"
#include "app/panetoggles.h"
#include "app/sftpconnect.h"
#include "app/statusbar.h"
#include "documents/documentmanager.h"
#include "documents/tmytab.h"
#include "documents/tsyntaxmemoparser.h"
#include "ftp/connectpanel.h"
#include "ftp/ftpclient.h"
#include "ftp/ftpremotesession.h"
#include "ftp/ftpsession.h"
#include "ftp/ftpsessionfactory.h"
#include "ftp/hostfield.h"
#include "ftp/serverlog.h"
#include "ftp/transferprogress.h"
#include "remote/remotedirectory.h"
#include "remote/remotelistmodel.h"
#include "remote/remotelistview.h"
#include "remote/texthelpers.h"
#include "session/switchedsession.h"
#include "settings/toptiondlg.h"
#include "sftp/sftpremotesession.h"
#include "sftp/sftpsessionfactory.h"
#include "sites/siteconnection.h"
#include "sites/tsitemanager.h"
#include "sync/syncdialog.h"
#include "transfer/localexplorer.h"
#include "transfer/transferqueue.h"
#include "transfer/transferqueueview.h"
#include "ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <memory>
#include <utility>

// Hands FtpSession its way back into the other rooms. The hooks capture only this and read the
// room pointers when they are called, so Remote, Documents, Transfers and m_linkOpener may still
// be null here. FTP, log, connectPanel, StatusBar and SiteManager are passed as pointers right
// away and must already exist.
void TMainForm::createSession()
{
    FtpSessionHooks hooks;
    hooks.updateCommandState = [this] { UpdateCommandState(); };
    hooks.showRemotePane = [this] { Panes->showRemotePane(); };
    hooks.passiveMode = [this] { return OptionDlg->PassiveMode->isChecked(); };
    hooks.idleSeconds = [this] { return OptionDlg->Idle->text().toInt(); };
    // Answers 0 while there is no link opener, which is the case until createLinkOpener has run.
    hooks.portFor = [this](const QString &host) {
        return m_linkOpener ? m_linkOpener->portFor(host) : quint16(0);
    };
    // The empty optional means that no address has fixed an encryption for this host; it is also
    // the answer while the link opener does not exist.
    hooks.encryptionFor = [this](const QString &host) {
        return m_linkOpener ? m_linkOpener->encryptionFor(host) : std::optional<FtpEncryption>();
    };
    hooks.showLocalFolder = [this](const QString &folder) {
        tabExplorer->setCurrentFolder(folder);
    };
    hooks.readListing = [this] { Remote->ReadRemoteDirectory(); };
    hooks.changeRemoteDirectory = [this](const QString &dir) {
        Remote->ChangeRemoteDirectory(dir);
    };
    hooks.clearRemoteList = [this] { Remote->Clear(); };
    hooks.resetDirectoryHistory = [this](const QString &dir) {
        Remote->ResetDirectoryHistory(dir);
    };
    hooks.syncDirectoryHistory = [this](const QString &dir) { Remote->SyncDirectoryHistory(dir); };
    // Disconnect closes every document, each with its own save prompt.
    hooks.closeDocuments = [this] { return Documents->CloseAll(); };
    hooks.loggedInAt = [this](const QByteArray &dir) { FtpFiles->setLoggedInDir(dir); };
    // The FTP session asks this group about hosts and sessions that belong to SFTP. wants and
    // isOpen answer false while Sftp is null; the other members use the pointer directly, so they
    // may be called only once Sftp exists.
    FtpSessionHooks::OtherProtocol sftp;
    sftp.wants = [this](const QString &host) { return Sftp && Sftp->wants(host); };
    sftp.open = [this](const QString &host, const QString &user, const QString &password) {
        // The defaults are read, changed and written back, so that the known-hosts file set in
        // createSftp stays in them and only the timeout follows the current settings.
        SftpConnectConfig defaults = Sftp->defaults();
        // A timeout of 0 or less becomes 1 second.
        defaults.timeoutSeconds = qMax(1, m_runtime.TimeoutSeconds);
        Sftp->setDefaults(defaults);
        // The options' idle time before a keep-alive, as for FTP.
        const int idle = OptionDlg->Idle->text().toInt();
        // Text that is empty or not a number gives 0 from toInt, and 0 or less falls back to 60
        // seconds. The interval is in milliseconds: 30 in the field gives 30000, an empty field
        // 60000.
        Sftp->setKeepAliveInterval((idle > 0 ? idle : 60) * 1000);
        Sftp->open(host, user, password);
    };
    sftp.isOpen = [this] { return Sftp && Sftp->isOpen(); };
    sftp.close = [this] { Sftp->close(); };
    sftp.abort = [this] { Sftp->abort(); };
    sftp.reopen = [this] { return Sftp->reopen(); };
    hooks.other = sftp;
    // False while the queue's controller is not there yet, so an abort can be asked for before
    // createTransfers.
    hooks.abortTransfers = [this] { return Transfers && Transfers->abortParallelRun(); };
    Session = new FtpSession(FTP, &m_state, &m_runtime, log, connectPanel, StatusBar, SiteManager,
                             this, hooks, this);
    // The one line about a missing keyring goes to the log.
    SiteManager->setLogStatus(logStatusHook());
    Actions->provide(Session->mConnect);
    Actions->provide(Session->mDisconnect);
    Actions->provide(Session->mAbort);
    Actions->provideMenu(QStringLiteral("TransferMode"), Session->mTransferMode);
    Actions->provideMenu(QStringLiteral("SystemType"), Session->mSystemType);
    Actions->provideWidget(QStringLiteral("dxHost"), Session->dxHost);
    Actions->provideWidget(QStringLiteral("dxUser"), Session->dxUser);
    Session->dxUser->setMaximumWidth(140);
}

// Builds the SFTP side on the same RemoteFiles switch that the other rooms use. RemoteFiles,
// FtpFiles and SiteManager are needed at once; Session, Remote, Panes and tabExplorer are used
// only when a hook runs.
void TMainForm::createSftp()
{
    SftpConnectHooks hooks;
    hooks.logStatus = logStatusHook();
    hooks.logError = logErrorHook();
    hooks.logLine = [this](const QString &line) { log->FTPDisplay(line); };
    hooks.setBusy = setBusyHook();
    // Showing and hiding go with starting and stopping the animation, so each call with true needs
    // a later one with false, or the panel stays up.
    hooks.showConnecting = [this](bool shown) {
        connectPanel->setVisible(shown);
        if (shown) {
            connectPanel->raise();
            connectPanel->startAnimation();
        } else {
            connectPanel->stopAnimation();
        }
    };
    // Runs after an SFTP login: it brings up the remote pane, marks the session as encrypted, then
    // fills the remote list and, for a profile, moves the Explorer too.
    hooks.loggedIn = [this](const QByteArray &dir) {
        Panes->showRemotePane();
        connectPanel->setEncrypted(true);
        StatusBar->setSessionSecurity(SessionSecurity::Encrypted);
        const QString host = Session->dxHost->currentText().trimmed();
        // The profile in the site manager counts only if its host equals the trimmed text of the
        // host field; its folders would be wrong for another server.
        const bool profile = SiteManager->siteHost() == host;
        // Starts as the folder the login reported, decoded from UTF-8. The profile's folder
        // replaces it only when that folder equals the session's current one, and loses every
        // dollar sign: "/www$/a" becomes "/www/a".
        QString folder = QString::fromUtf8(dir);
        // The profile's folder, unless the address named one of its own.
        if (profile && !SiteManager->siteRemoteDir().isEmpty() && dir == RemoteFiles->currentDir())
            folder = SiteManager->siteRemoteDir().remove(QLatin1Char('$'));
        // The history restarts at the folder the session is in before any change of directory, so
        // that entries of an earlier connection are gone when the new folder is opened.
        Remote->ResetDirectoryHistory(m_state.currentRemoteDir());
        // One of the two branches runs in each case, so the list is read even when the session
        // already stands in the wanted folder.
        if (folder != m_state.currentRemoteDir())
            Remote->ChangeRemoteDirectory(folder);
        else
            Remote->ReadRemoteDirectory();
        // A profile without a local folder leaves the Explorer where it is.
        if (profile && !SiteManager->siteLocalDir().isEmpty())
            tabExplorer->setCurrentFolder(SiteManager->siteLocalDir());
    };
    // Takes back what loggedIn showed: the list is emptied and both encryption marks are reset, so
    // that nothing of the ended session stays on screen.
    hooks.closed = [this] {
        Remote->Clear();
        connectPanel->setEncrypted(false);
        StatusBar->setSessionSecurity(SessionSecurity::None);
    };
    hooks.updateCommandState = [this] { UpdateCommandState(); };
    // The status bar shows an SFTP transfer as it shows an FTP one.
    auto started = std::make_shared<bool>(false);
    // The flag lives on the heap because both lambdas share it and outlive this method. The total,
    // the second argument, is not used.
    hooks.transferProgress = [this, started](qint64 done, qint64) {
        // exchange returns the old value and sets the flag: the first report of a transfer finds
        // false and starts the progress display, the later ones find true and only update it.
        if (!std::exchange(*started, true))
            Session->StartProgress();
        Session->FTPProgress(done);
    };
    // Clearing the flag lets the first report of the next transfer start the display afresh.
    hooks.transferEnded = [this, started] {
        *started = false;
        Session->StopProgress();
    };
    hooks.profileWantsSftp = [this](const QString &host) {
        return SiteProtocolFor(SiteManager, host) == RemoteProtocol::Sftp;
    };
    hooks.profilePort = [this](const QString &host) { return SitePortFor(SiteManager, host, 0); };
    hooks.isProfile = [this](const QString &host) { return SiteManager->siteHost() == host; };
    hooks.window = [this] { return static_cast<QWidget *>(this); };
    // This is the address of the site manager's own object, not a copy, so that object has to live
    // as long as the SFTP side uses the pointer.
    hooks.passwords = &SiteManager->passwords();
    Sftp = new SftpConnect(RemoteFiles, FtpFiles, &m_state, hooks, this);
    // Only the known-hosts path is fixed here, in the user's data folder; on a usual Linux desktop
    // that lies below ~/.local/share. The timeout is filled in at each open, from the settings
    // valid then.
    SftpConnectConfig defaults;
    defaults.ownKnownHostsFile =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/Harbelune/known_hosts");
    Sftp->setDefaults(defaults);
}

// Compares the two folders shown in a dialog of its own. It goes ahead only with a connection that
// is idle and open, logging in again if need be.
void TMainForm::mSynchroniseClick()
{
    // Both conditions are needed: a connection in the middle of a login or another operation is
    // turned away with the same message as no connection at all.
    if (!m_state.connected() || m_state.busyState() != BusyState::NotBusy) {
        MessageBox::error(this, tr("Connect to a server first; then the folder shown in the "
                                   "remote list can be compared with a local one."));
        return;
    }
    // A dropped session logs in again first.
    if ((m_state.sessionDropped() || !RemoteFiles->isOpen()) && !Session->Reconnect())
        return;
    // The folders are read only now, after a possible new login, so the dialog gets the remote
    // folder as it stands after it. The remote path goes over as UTF-8 bytes.
    TSyncDialog dialog(RemoteFiles, tabExplorer->currentFolder(),
                       m_state.currentRemoteDir().toUtf8(), this);
    // exec returns when the dialog is closed. Its result is ignored: both lists are read again
    // even after a cancel, since files may have been copied before it.
    dialog.exec();
    // Both sides may have changed.
    Remote->ReadRemoteDirectory();
    tabExplorer->refresh();
}

// Claims the commands no room has taken and joins the rooms' signals. Panes, Documents, Commands,
// Session and connectPanel are handed to connect here, so they must have been created before this
// runs.
void TMainForm::wireCommands()
{
    // The handler is a template parameter, so a member function of the window and a lambda both
    // fit. The order of work is to skip what a room has already provided, then provide, enable and
    // connect; without the check a command could run twice per click.
    auto bind = [this](const char *name, auto handler) {
        QAction *action = Actions->action(QString::fromLatin1(name));
        if (!Actions->isStandIn(action->objectName()))
            return; // its room wired it
        Actions->provide(action);
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, handler);
    };
    bind("mExit", &TMainForm::mExitClick);
    bind("mOptions", &TMainForm::mOptionsClick);
    bind("mSynchronise", &TMainForm::mSynchroniseClick);
    bind("dxSites", &TMainForm::dxSitesClick);
    bind("mCheckforupdates", &TMainForm::mCheckforupdatesClick);
    bind("mDocumentation", [this] { m_help->mDocumentationClick(); });
    bind("mForum", [this] { m_help->mForumClick(); });
    bind("mAbout", [this] { m_help->mAboutClick(); });
    // View toggles are wired by PaneToggles.
    for (const char *name : {"mFTPDir", "mFTPLog", "mShowExplorer", "mTransferQueue",
                             "mToolbarGeneral", "mToolbarFTP", "mToolbarSearch", "mLineNumbers"})
        Actions->provide(Actions->action(QString::fromLatin1(name)));
    connect(Panes, &PaneToggles::lineNumbersChanged, Documents,
            &DocumentManager::setLineNumbersVisible);

    connect(Actions, &MainActions::fileMenuAboutToShow, Commands, &CommandState::mFileClick);
    connect(Actions, &MainActions::ftpMenuAboutToShow, Commands, &CommandState::mFTPClick);
    // Listens to the whole application, because what is enabled depends on where the focus is, for
    // example in the remote list or in an editor.
    connect(qApp, &QApplication::focusChanged, Commands, &CommandState::UpdateCommandEnabling);
    connect(connectPanel, &ConnectPanel::abortClicked, Session, &FtpSession::mAbortClick);

    // A reference, so the assignments go into the context that Commands itself reads. The session
    // and page queries are set here, those about the remote list and the documents in
    // wireRoomQueries.
    CommandContext &context = Commands->context();
    context.connected = [this] { return m_state.connected(); };
    context.sessionDropped = [this] { return m_state.sessionDropped(); };
    context.busyState = [this] { return int(m_state.busyState()); };
    context.explorerActive = [this] { return PageControl->currentWidget() == tabExplorer; };
    context.pageCount = [this] { return PageControl->count(); };
}

// What every room reports through the session: grey status lines, red error
// lines and the busy marker.
std::function<void(const QString &)> TMainForm::logStatusHook()
{
    // Session is looked up at each call, not when the hook is made. A hook may therefore be handed
    // out before the session exists, but must not be called until then.
    return [this](const QString &text) { Session->LogStatus(text); };
}

std::function<void(const QString &)> TMainForm::logErrorHook()
{
    return [this](const QString &text) { Session->LogError(text); };
}

std::function<void(bool)> TMainForm::setBusyHook()
{
    return [this](bool busy) { Session->SetBusy(busy); };
}

void TMainForm::createRemote()
{
    // The remote list works on RemoteFiles, so the same hooks serve FTP and SFTP.
    RemoteDirectoryHooks hooks;
    hooks.logStatus = logStatusHook();
    hooks.logError = logErrorHook();
    hooks.setBusy = setBusyHook();
    hooks.clearProgressPanels = [this] { Session->ClearProgressPanels(); };
    hooks.updateCommandState = [this] { UpdateCommandState(); };
    hooks.isBinaryExtension = [this](const QString &ext) {
        return Session->IsBinaryExtension(ext);
    };
    // The shown name and the raw bytes of the server's name both go along. The pointer to the
    // entry refers to the caller's object and is good only while this call lasts.
    hooks.openDocument = [this](const QString &folder, const RemoteEntry &entry) {
        Documents->OpenDocument(folder, entry.Name, true, entry.RawName, &entry);
    };
    hooks.insertImageLink = [this](const RemoteEntry &entry) {
        Documents->InsertImageLink(entry.Name, entry.RawName);
    };
    hooks.download = [this] { Transfers->mDownloadClick(); };
    hooks.reconnect = [this] { return Session->Reconnect(); };
    // An image link needs a text to go into: besides the option, the active tab must exist, must
    // not be a picture and must be HTML or PHP. With no tab open the answer is false.
    hooks.imageLinksEnabled = [this] {
        const TMyTab *tab = Documents->activeTab();
        return OptionDlg->ImageBox->isChecked() && tab && !tab->IsPicture &&
               (tab->HighlighterKind == TSyntaxMemoParser::Html ||
                tab->HighlighterKind == TSyntaxMemoParser::Php);
    };
    hooks.saveStatusText = [this] { Session->SaveStatusText(); };
    hooks.restoreStatusText = [this] { Session->RestoreStatusText(); };
    // Panel 2 is also written by the queue, the Explorer and the documents, so a text set here
    // stays only until the next of them writes.
    hooks.setStatusText = [this](const QString &text) { StatusBar->setPanelText(2, text); };
    hooks.uploadDropped = [this](const QStringList &paths, const QByteArray &folder) {
        Transfers->UploadDropped(paths, folder);
    };
    Remote = new RemoteDirectory(RemoteFiles, &m_state, &m_runtime, this, hooks, this);

    // The cast is not checked: panelFTP must already have a layout, and it must be a QVBoxLayout.
    // Index 0 puts the history panel above what is there.
    auto *ftpLayout = static_cast<QVBoxLayout *>(panelFTP->layout());
    panelHistory = Remote->panelHistory;
    ftpLayout->insertWidget(0, panelHistory);
    // The list goes in at index 0, and the stretch factor below is set for that same index; the
    // two must change together.
    m_remoteSplitter->insertWidget(0, Remote->ListView);
    m_remoteSplitter->setStretchFactor(0, 1);
    for (QAction *action : {Remote->mDeleteFile, Remote->mFTPMove, Remote->mRename,
                            Remote->mPopChangeDir, Remote->mPopCreateDir, Remote->mProperties})
        Actions->provide(action);
    m_seams.resetRemoteSort = [this] { Remote->InitSortColumn(); };
}

// A factory for the connection open now: kept while the connection's
// login stays the same, so that the sessions of one run wait for the next.
std::shared_ptr<SessionFactory> TMainForm::transferFactory()
{
    // Names the connection that the factory was made for. As long as the key is unchanged the same
    // factory is returned, and any change in it makes a new one. It stays empty when nothing is
    // open.
    QString key;
    if (Sftp && Sftp->isOpen() && Sftp->session()) {
        // The address of the session object is part of the key, so a new session object to the
        // same server gives a different key and with it a new factory.
        key = QStringLiteral("sftp %1 %2")
                  .arg(quintptr(Sftp->session()))
                  .arg(Sftp->session()->serverName());
        // Replacing the pointer drops only this window's share; a run that still holds the old
        // factory keeps it alive until it lets go.
        if (key != m_transferFactoryKey || !m_transferFactory)
            m_transferFactory =
                std::make_shared<SftpSessionFactory>(Sftp->openConfig(), Sftp->openAnswers());
    } else if (m_state.connected() && FTP->isControlOpen()) {
        const FtpLoginSettings s = FtpSessionFactory::settingsOf(*FTP);
        // Every value a further login depends on goes in, so switching passive mode alone, for
        // example, leads to a new factory. The password enters as its SHA-256 digest in 64 hex
        // digits, so the stored key does not hold its text.
        key = QStringList{QStringLiteral("ftp"),
                          s.host,
                          s.port,
                          s.user,
                          QString::fromLatin1(QCryptographicHash::hash(s.password.toUtf8(),
                                                                       QCryptographicHash::Sha256)
                                                  .toHex()),
                          QString::number(int(s.encryption)),
                          QString::number(s.passive),
                          QString::number(s.listOnly),
                          QString::number(s.timeoutSeconds),
                          QString::fromLatin1(s.acceptedCertificate.toHex())}
                  .join(QLatin1Char('|'));
        if (key != m_transferFactoryKey || !m_transferFactory)
            m_transferFactory = std::make_shared<FtpSessionFactory>(s);
    } else {
        // Without an open connection the result is null, and the caller has to expect that. The
        // key is emptied below, so the next connection builds its own factory.
        m_transferFactory.reset();
    }
    // Set on every path, so that key and factory always describe the same connection.
    m_transferFactoryKey = key;
    return m_transferFactory;
}

void TMainForm::createTransfers()
{
    TransferQueueHooks hooks;
    hooks.logStatus = logStatusHook();
    hooks.logError = logErrorHook();
    hooks.setBusy = setBusyHook();
    hooks.saveStatusText = [this] { Session->SaveStatusText(); };
    hooks.restoreStatusText = [this] { Session->RestoreStatusText(); };
    hooks.setStatusText = [this](const QString &text) { StatusBar->setPanelText(2, text); };
    hooks.setQueueText = [this](const QString &text) { StatusBar->setPanelText(6, text); };
    hooks.isBinaryTransfer = [this](const QString &name) {
        return Session->IsBinaryTransfer(name);
    };
    hooks.readListing = [this] { Remote->ReadRemoteDirectory(); };
    hooks.reconnect = [this] { return Session->Reconnect(); };
    hooks.selectedRemoteEntries = [this] { return Remote->selectedEntries(); };
    hooks.remoteEntries = [this] { return Remote->model()->entries(); };
    hooks.batchDownload = [this] { return OptionDlg->BatchDownload->isChecked(); };
    hooks.siteLocalDir = [this] { return SiteManager->siteLocalDir(); };
    hooks.refreshLocalFiles = [this] { tabExplorer->refresh(); };
    hooks.showQueuePane = [this] { Panes->openTransferQueueForRun(); };
    hooks.closeQueuePane = [this] { Panes->closeTransferQueueAfterRun(); };
    hooks.holdLog = [this](bool hold) { log->holdFollow(hold); };
    hooks.reportFailures = [this](const QString &text) {
        MessageBox::show(this, QMessageBox::Warning, MessageBox::applicationTitle(), text);
    };
    // The queue's runs go over sessions of their own, "Parallel transfers" of them.
    hooks.sessionFactory = [this] { return transferFactory(); };
    hooks.sessionCount = [this] { return OptionDlg->seSessions->value(); };
    // When a run ends, Abort stays enabled if the session is still busy with something else: on
    // false with a busy session gives true. The progress panels are cleared only at the end.
    hooks.parallelRunActive = [this](bool on) {
        Session->mAbort->setEnabled(on || m_state.isBusy());
        if (!on)
            Session->ClearProgressPanels();
    };
    // The hold brackets the three panel writes so that they appear together. The two calls are a
    // pair; a return between them would leave the bar on hold.
    hooks.showRunProgress = [this](qint64 done, qint64 total, qint64 rate) {
        StatusBar->holdRepaint(true);
        StatusBar->setPanelText(3, TransferProgress::percentText(done, total));
        StatusBar->setPanelText(4, TransferProgress::amountText(done, total));
        StatusBar->setPanelText(5, TransferProgress::rateText(rate, 1000));
        StatusBar->holdRepaint(false);
    };
    // Inside this class the plain name means the list widget, a member, so the controller's type
    // needs the leading colons. The widget is passed in and must exist by now.
    Transfers = new ::TransferQueue(RemoteFiles, &m_state, TransferQueue, this, hooks, this);
    // Their sessions end with the window's.
    connect(&m_state, &SessionState::connectedChanged, Transfers, [this](bool connected) {
        // Only the change to disconnected matters. Transfers is the context object of the
        // connection, so Qt drops the connection when it is destroyed.
        if (!connected)
            Transfers->closeParallelSessions();
    });
    Actions->provide(Transfers->mDownload);
    Actions->provide(Transfers->mUpload);
    Actions->provide(Transfers->mRetry);

    m_seams.queueUpload = [this](const QString &localPath, const QString &) {
        Transfers->QueueUpload(localPath); // into the shown remote directory
    };
    m_seams.runTransferQueue = [this] { Transfers->RunTransferQueue(); };
    // Passes no folder, unlike the hook of the remote list, which names the folder the files were
    // dropped on.
    m_seams.uploadDropped = [this](const QStringList &paths) { Transfers->UploadDropped(paths); };

    LocalExplorerHooks explorer;
    explorer.saveStatusText = [this] { Session->SaveStatusText(); };
    explorer.restoreStatusText = [this] { Session->RestoreStatusText(); };
    explorer.setStatusText = [this](const QString &text) { StatusBar->setPanelText(2, text); };
    tabExplorer->setHooks(explorer);
    // Connected directly to the controller, so this has to come after its creation above.
    connect(tabExplorer, &TLocalExplorer::remoteEntriesDropped, Transfers,
            &::TransferQueue::DownloadDropped);
}

void TMainForm::createDocuments()
{
    DocumentHooks hooks;
    hooks.logStatus = logStatusHook();
    hooks.logError = logErrorHook();
    hooks.setBusy = setBusyHook();
    hooks.saveStatusText = [this] { Session->SaveStatusText(); };
    hooks.restoreStatusText = [this] { Session->RestoreStatusText(); };
    hooks.isBinaryExtension = [this](const QString &ext) {
        return Session->IsBinaryExtension(ext);
    };
    hooks.readListing = [this] { Remote->ReadRemoteDirectory(); };
    hooks.reconnect = [this] { return Session->Reconnect(); };
    // As if typed into the toolbar: the password is asked for.
    hooks.connectToServer = [this](const QString &host, const QString &port, const QString &user) {
        // A host that contains a colon is put in brackets, or its end could not be told from the
        // port: a:b with port 21 becomes [a:b]:21. With no port given, the host stands alone.
        const QString name = host.contains(QLatin1Char(':')) ? u'[' + host + u']' : host;
        Session->dxHost->setEditText(port.isEmpty() ? name : name + u':' + port);
        Session->dxUser->setText(user);
        // Emptied so that the password of an earlier connection is not tried on this server. Host,
        // user and password must be set before the connect below starts.
        Session->setPassword(QString());
        Session->mConnectClick();
    };
    hooks.changeRemoteDirectory = [this](const QString &dir) {
        Remote->ChangeRemoteDirectory(dir);
    };
    hooks.syntaxOn = [this] { return OptionDlg->SyntaxBox->isChecked(); };
    hooks.watchServerFiles = [this] { return OptionDlg->WatchServerFiles->isChecked(); };
    hooks.htmlExtensions = [this] { return OptionDlg->HTML->text(); };
    hooks.phpExtensions = [this] { return OptionDlg->PHP->text(); };
    // Looks at the option alone; the hook of the same name in createRemote also checks the kind of
    // the active tab.
    hooks.imageLinksEnabled = [this] { return OptionDlg->ImageBox->isChecked(); };
    hooks.imageExtensions = [this] { return m_runtime.ImageExtensions; };
    hooks.updateCommandState = [this] { UpdateCommandState(); };
    hooks.updateCommandEnabling = [this] { Commands->UpdateCommandEnabling(); };
    hooks.showStatusText = [this](const QString &text) { StatusBar->setPanelText(2, text); };
    hooks.showCaretText = [this](const QString &text) { StatusBar->setPanelTextGrowing(1, text); };
    hooks.showDocumentFormat = [this](const QString &text) { StatusBar->setDocumentFormat(text); };
    hooks.remoteSelectionCount = [this] { return Remote->selectedCount(); };
    // The empty check comes first because first() must not be called on an empty list; no
    // selection counts as no file.
    hooks.remoteFirstSelectedIsFile = [this] {
        const QList<RemoteEntry> rows = Remote->selectedEntries();
        return !rows.isEmpty() && rows.first().Kind == RemoteKind::file;
    };
    hooks.remoteListWidget = [this]() -> QWidget * { return Remote->ListView; };
    hooks.openRemoteSelection = [this] { Remote->ListViewDblClick(); };
    hooks.localListHasFocus = [this] { return tabExplorer->LocalExplorer->hasFocus(); };
    hooks.localListVerb = [this](const QString &verb) { tabExplorer->invokeVerb(verb); };
    Documents =
        new DocumentManager(PageControl, RemoteFiles, &m_state, SiteManager, this, hooks, this);
    // If the folder of this run could not be created, TempDir keeps the value the document manager
    // gave it. The closing slash lets a file name be appended as it is.
    if (m_tempDir.isValid())
        Documents->TempDir = m_tempDir.path() + QLatin1Char('/');

    for (QAction *action : Documents->actions())
        Actions->provide(action);
    Actions->provideWidget(QStringLiteral("FindHistory"), Documents->findHistoryBox());
    Actions->provideMenu(QStringLiteral("ReopenEncoding"), Documents->encodingMenu());

    // One action serves all panes, as a shortcut claimed by several of them would be ambiguous;
    // its handler picks the pane by focus.
    auto *selectAll = new QAction(tr("Select All"), this);
    selectAll->setObjectName(QStringLiteral("mSelectAll"));
    selectAll->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    connect(selectAll, &QAction::triggered, this, &TMainForm::mSelectAllClick);
    Actions->provide(selectAll);

    connect(Documents, &DocumentManager::documentsChanged, this, [this] { UpdateCommandState(); });
    connect(Documents, &DocumentManager::editorChanged, this,
            [this] { Commands->UpdateCommandEnabling(); });

    // From here on the window's own events reach the documents through these seams, which stay
    // empty until this method has run.
    m_seams.newDocument = [this] { Documents->NewDocument(); };
    m_seams.openLocalFile = [this](const QString &path) { Documents->OpenLocalFile(path); };
    m_seams.askSaveChangesForClose = [this] { return Documents->AskSaveChangesForClose(); };
    m_seams.closeCurrentDocument = [this] { Documents->CloseCurrentDocument(); };
    m_seams.checkReload = [this] { Documents->CheckReload(); };
    m_seams.offerUnsentDocuments = [this] { Documents->OfferUnsentDocuments(); };
    m_seams.saveTemplates = [this] { Documents->SaveTemplates(); };
}

// The pane with the focus is selected: first the log is asked, then the remote list. Everything
// else, even a focus in a toolbar field, goes to the documents.
void TMainForm::mSelectAllClick()
{
    if (log->hasFocus())
        log->selectAll();
    else if (Remote->ListView->hasFocus())
        Remote->mSelectAllClick();
    else
        Documents->mSelectAllClick();
}

// The document manager loads and saves its editor settings itself, so the QSettings object passed
// in is not used. The hooks need Documents and must not run before createDocuments.
SettingsBinder::Hooks TMainForm::settingsHooks()
{
    SettingsBinder::Hooks hooks;
    hooks.editorLoad = [this](QSettings &) { Documents->LoadEditorSettings(); };
    hooks.editorSave = [this](QSettings &) { Documents->SaveEditorSettings(); };
    hooks.templateHotKey = [this] { return QKeySequence(Documents->CodeTemplates.HotKey); };
    hooks.setTemplateHotKey = [this](const QKeySequence &key) {
        // The portable form writes key names such as Ctrl+J the same way whatever the language of
        // the interface.
        Documents->CodeTemplates.HotKey = key.toString(QKeySequence::PortableText);
    };
    return hooks;
}

// Adds the questions about the remote list and the documents to those set in wireCommands. Remote
// and Documents are used unchecked, so both must exist when the first of these is asked.
void TMainForm::wireRoomQueries()
{
    CommandContext &context = Commands->context();
    context.remoteListFocused = [this] { return Remote->ListView->hasFocus(); };
    context.remoteSelectedCount = [this] { return Remote->selectedCount(); };
    context.listingFailure = [this] { return Remote->listingFailure(); };
    context.remoteSelectionSizeText = [this] {
        return SizeToText(Remote->selectedRawSizeSum(), true);
    };
    context.hasDocument = [this] { return Documents->hasDocument(); };
    // No open tab gives false, just as the file name below is then empty, so callers need not ask
    // hasDocument first.
    context.documentIsPicture = [this] {
        const TMyTab *tab = Documents->activeTab();
        return tab && tab->IsPicture;
    };
    context.documentLocation = [this] { return Documents->locationText(); };
    context.documentFileName = [this] {
        const TMyTab *tab = Documents->activeTab();
        return tab ? tab->FileName : QString();
    };
    context.caretText = [this] { return Documents->caretText(); };
    context.pictureSizeText = [this] { return Documents->pictureSizeText(); };
    context.pictureZoomText = [this] { return Documents->pictureZoomText(); };
    context.canUndo = [this] { return Documents->canUndo(); };
    context.canRedo = [this] { return Documents->canRedo(); };
    context.canSearchAgain = [this] { return Documents->canSearchAgain(); };
    context.editorHasSelection = [this] { return Documents->hasTextSelection(); };
}

void TMainForm::createLinkOpener()
{
    FtpLinkHooks hooks;
    hooks.prepareSession = [this](const FtpLink &link) {
        // The field shows where the connect goes: a port the address names
        // stays with the host.
        const quint16 schemePort = link.secure ? 990 : 21;
        Session->dxHost->setEditText(
            JoinHostField(link.host, link.port != schemePort ? link.port : quint16(0)));
        // User and password are both replaced, and a link without a password clears the old one,
        // so nothing typed for another server is carried over.
        Session->dxUser->setText(link.user);
        // A password in the address counts as typed: kept in memory only and
        // masked in the log like any other.
        Session->setPassword(link.hasPassword ? link.password : QString());
    };
    hooks.connect = [this] { Session->mConnectClick(); };
    hooks.connected = [this] { return m_state.connected(); };
    hooks.connecting = [this] { return m_state.busyState() == BusyState::Connecting; };
    // Wider than connecting: a login in progress makes both true, since its state is not NotBusy,
    // while a transfer or a command still running on the FTP client makes only this one true.
    hooks.busy = [this] {
        return m_state.isBusy() || m_state.busyState() != BusyState::NotBusy || FTP->isBusy();
    };
    hooks.currentFolder = [this] { return m_state.currentRemoteDir(); };
    hooks.changeFolder = [this](const QString &folder) { Remote->ChangeRemoteDirectory(folder); };
    // No listing entry goes along here, as a link yields just a folder and a name.
    hooks.openDocument = [this](const QString &folder, const QString &name,
                                const QByteArray &rawName) {
        Documents->OpenDocument(folder, name, true, rawName);
    };
    hooks.logStatus = logStatusHook();
    hooks.reportError = [this](const QString &text) {
        Session->LogError(text);
        MessageBox::error(this, text);
    };
    // Once this is set, the portFor and encryptionFor hooks of createSession pass their questions
    // on to the opener.
    m_linkOpener = new FtpLinkOpener(hooks, this);
}
