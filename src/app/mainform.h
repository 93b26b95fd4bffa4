#pragma once

#include "ftp/ftplink.h"
#include "session/sessionstate.h"
#include "settings/runtimesettings.h"
#include "settings/settingsbinder.h"

#include <QDir>
#include <QMainWindow>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class CommandState;
class DocumentManager;
class FtpLinkOpener;
class RemoteDirectory;
class ConnectPanel;
class FtpRemoteSession;
class FtpSession;
class SftpConnect;
class SwitchedRemoteSession;
class HelpCommands;
class MainActions;
class PaneToggles;
class QComboBox;
class QSplitter;
class QTabWidget;
class SettingsBinder;
class SessionFactory;
class TFtpClient;
class TLocalExplorer;
class TOptionDlg;
class TServerLog;
class TSiteManager;
class TSplashForm;
class TStatusBar;
class TTransferQueueView;
class TransferQueue;
class TrayHandler;

// What the window asks of rooms that may not be present: documents and the
// transfer queue. Each member may stay empty.
struct MainFormSeams
{
    std::function<void()> newDocument;
    std::function<void(const QString &path)> openLocalFile;
    std::function<bool()> askSaveChangesForClose; // false: the user cancelled
    std::function<void()> closeCurrentDocument;
    std::function<void()> checkReload;
    std::function<void()> offerUnsentDocuments; // at start: documents an earlier run kept
    std::function<void()> saveTemplates;
    std::function<void(const QString &localPath, const QString &remoteDir)> queueUpload;
    std::function<void()> runTransferQueue;
    // Files and folders dropped onto the remote pane: uploaded into the
    // shown directory, folders with everything inside them.
    std::function<void(const QStringList &paths)> uploadDropped;
    std::function<void()> resetRemoteSort;
};

// The main window: the composition root that owns every room's controller
// and widget and wires their signals. Behaviour lives in the rooms.
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(const QStringList &arguments, TSplashForm *splash = nullptr);
    ~TMainForm() override;

    QString applicationTitle() const { return m_title; }
    SessionState &state() { return m_state; }
    RuntimeSettings &runtime() { return m_runtime; }

    TFtpClient *FTP = nullptr;
    // The remote-file session over FTP, on the client above.
    FtpRemoteSession *FtpFiles = nullptr;
    // The session every room works through: FTP's, or an open SFTP session.
    SwitchedRemoteSession *RemoteFiles = nullptr;
    FtpSession *Session = nullptr;
    SftpConnect *Sftp = nullptr;
    RemoteDirectory *Remote = nullptr;
    DocumentManager *Documents = nullptr;
    ::TransferQueue *Transfers = nullptr; // the controller; TransferQueue is its list
    TOptionDlg *OptionDlg = nullptr;
    TSiteManager *SiteManager = nullptr;
    MainActions *Actions = nullptr;
    CommandState *Commands = nullptr;
    PaneToggles *Panes = nullptr;
    TStatusBar *StatusBar = nullptr;
    TServerLog *log = nullptr;
    ConnectPanel *connectPanel = nullptr;
    QWidget *panelFTP = nullptr;
    QWidget *panelHistory = nullptr;
    QWidget *panelEdit = nullptr;
    QTabWidget *PageControl = nullptr;
    TLocalExplorer *tabExplorer = nullptr;
    TTransferQueueView *TransferQueue = nullptr;
    TrayHandler *Tray = nullptr;

    MainFormSeams &seams() { return m_seams; }
    // ftp:// addresses of the command line, opened at the first activation;
    // problems: arguments that could not be read, shown then.
    void setAddresses(const QList<FtpLink> &links, const QStringList &problems);
    // sftp:// addresses of the command line: the first is opened at the
    // first activation when no ftp:// address is given.
    void setSftpAddresses(const QList<RemoteLink> &links) { m_sftpLinks = links; }
    // Connects to an sftp:// address and opens the file it names, if any.
    void openSftpLink(const RemoteLink &link);
    FtpLinkOpener *linkOpener() const { return m_linkOpener; }

    void UpdateCommandState();
    void mExitClick();
    void mOptionsClick();
    void dxSitesClick();
    void mCheckforupdatesClick();
    // Compares the Explorer's folder with the remote list's and synchronises them.
    void mSynchroniseClick();
    // Dropped files: local paths and the drop point in window coordinates.
    void WMDropFiles(const QStringList &paths, const QPoint &pos);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void FormCreate(TSplashForm *splash);
    void createPanes();
    void createSession();
    void createSftp();
    void createRemote();
    void createDocuments();
    void createTransfers();
    std::shared_ptr<SessionFactory> transferFactory();
    void createLinkOpener();
    std::function<void(const QString &)> logStatusHook();
    std::function<void(const QString &)> logErrorHook();
    std::function<void(bool)> setBusyHook();
    void wireRoomQueries();
    void mSelectAllClick();
    void wireCommands();
    void FirstActivation();
    void FormShow();
    bool FormClose();
    void FormResize();
    bool FormKeyDown(QKeyEvent *event);
    void selectNeighbourPage(int step);
    SettingsBinder::Hooks settingsHooks();
    void restoreLayout();
    void saveLayout();

    QStringList m_arguments;
    QList<FtpLink> m_links;
    QList<RemoteLink> m_sftpLinks;
    QStringList m_problems;
    FtpLinkOpener *m_linkOpener = nullptr;
    // Downloaded documents and the listing file live in a folder of this run
    // that only the user can enter, not loose in the shared temporary folder.
    QTemporaryDir m_tempDir{QDir::tempPath() + QStringLiteral("/harbelune-XXXXXX")};
    QString m_version; // compiled-in version text, read once
    QString m_title;
    bool FirstActivation_ = true;
    bool m_leftForOwnWindow = false;
    SessionState m_state;
    RuntimeSettings m_runtime;
    MainFormSeams m_seams;
    std::unique_ptr<SettingsBinder> m_settings;
    std::shared_ptr<SessionFactory> m_transferFactory; // of the connection open now
    QString m_transferFactoryKey;                      // what it was made of
    HelpCommands *m_help = nullptr;
    QSplitter *m_mainSplitter = nullptr;
    QSplitter *m_remoteSplitter = nullptr;
    QSplitter *m_editSplitter = nullptr;
    QWidget *m_remoteListPlace = nullptr;
};
