#pragma once

#include "base/ftpencryption.h"
#include "ftp/transfermode.h"
#include "ftp/transferprogress.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <functional>
#include <optional>

class ConnectPanel;
class CurrentSiteProfile;
class QAction;
class QActionGroup;
class QComboBox;
class QEventLoop;
class QLineEdit;
class QMenu;
class QTimer;
class QWidget;
class TFtpClient;
class TServerLog;
class StatusPanels;
struct RuntimeSettings;
struct SessionState;

// What the session needs of the rest of the main window. Every member
// defaults to doing nothing.
struct FtpSessionHooks
{
    std::function<void()> readListing = [] {};
    std::function<void(const QString &)> changeRemoteDirectory = [](const QString &) {};
    std::function<void(const QString &)> showLocalFolder = [](const QString &) {};
    // Closes documents while the tab control has more than one page; false
    // when the user cancelled a save question.
    std::function<bool()> closeDocuments = [] { return true; };
    std::function<void()> clearRemoteList = [] {};
    // Empties the directory history and, when dir is not empty, adds it selected.
    std::function<void(const QString &)> resetDirectoryHistory = [](const QString &) {};
    // Selects dir in the directory history, adding it when absent and not empty.
    std::function<void(const QString &)> syncDirectoryHistory = [](const QString &) {};
    std::function<void()> updateCommandState = [] {};
    std::function<void()> showRemotePane = [] {};
    std::function<bool()> passiveMode = [] { return false; };
    // Idle seconds before a keep-alive; unset: half the timer interval's seconds times two.
    std::function<int()> idleSeconds;
    // Port of a connect to host (an address opened from the command line
    // names its own); unset or 0: the settings' port.
    std::function<quint16(const QString &host)> portFor;
    // Encryption a connect to host must use (an ftps:// address demands TLS
    // from the first byte); unset or empty: the profile's or the default.
    std::function<std::optional<FtpEncryption>(const QString &host)> encryptionFor;
    // The folder the login landed in, as the server's PWD answer names it.
    std::function<void(const QByteArray &dir)> loggedInAt = [](const QByteArray &) {};

    // A session of another protocol (SFTP) that Connect opens instead when
    // the host field or its profile asks for it; while it is the open one,
    // Disconnect, Abort, the login again after a drop and the end at exit go
    // to it. Unset: every connect is FTP's.
    struct OtherProtocol
    {
        std::function<bool(const QString &hostText)> wants;
        std::function<void(const QString &hostText, const QString &user, const QString &password)>
            open;
        std::function<bool()> isOpen;
        std::function<void()> close;
        std::function<void()> abort;
        std::function<bool()> reopen;
    };
    std::optional<OtherProtocol> other;
    // Transfers that run over sessions of their own: Abort stops them (true)
    // while the window's session has nothing under way. Unset: none.
    std::function<bool()> abortTransfers;
};

// The FTP session of the main window: connecting, logging in, disconnecting,
// aborting, reconnecting after a dropped session, the keep-alive, the
// transfer-mode and system-type menus, the dialogue log and the dispatch of
// the client's finished requests.
class FtpSession : public QObject
{
    Q_OBJECT
public:
    FtpSession(TFtpClient *ftp, SessionState *state, RuntimeSettings *settings, TServerLog *log,
               ConnectPanel *panel, StatusPanels *status, CurrentSiteProfile *site, QWidget *window,
               FtpSessionHooks hooks = {}, QObject *parent = nullptr);
    ~FtpSession() override;

    // Toolbar and menu items; the main window places them.
    QComboBox *dxHost = nullptr;
    QLineEdit *dxUser = nullptr;
    QAction *mConnect = nullptr;
    QAction *mDisconnect = nullptr;
    QAction *mAbort = nullptr;
    QMenu *mTransferMode = nullptr;
    QAction *mTransferAuto = nullptr;
    QAction *mTransferASCII = nullptr;
    QAction *mTransferBinary = nullptr;
    QMenu *mSystemType = nullptr;
    QAction *mSysAuto = nullptr;
    QAction *mSysUNIX = nullptr;
    QAction *mSysWindows = nullptr;
    QTimer *Timer = nullptr;

    // Host history of the host field, in list order; adding keeps it sorted.
    QStringList hostHistory() const;
    void setHostHistory(const QStringList &hosts);
    void addHostToHistory(const QString &host);

    // Connects to host use this encryption instead of the profile's or the
    // default (an ftps:// address asks for implicit TLS), for as long as the
    // host field names that host.
    void requireEncryption(const QString &host, FtpEncryption encryption);

    QString password() const { return m_password; }
    void setPassword(const QString &password) { m_password = password; }
    QString anonymousPassword() const;

    // Logs in again with the credentials of the session (kept in memory
    // only), returns to the directory shown and sends the transfer type last
    // used; writes one log line and keeps the log. Never loops: it does
    // nothing while it runs or while a request runs, and a failure closes
    // the session. False when it failed.
    bool Reconnect();

    // Client time-out and keep-alive interval from the settings.
    void applySettings();
    // Ends the session when the main window closes.
    void EndSession();

    // On the "BinaryFiles" list.
    bool IsBinaryExtension(const QString &ext) const;
    // The transfer type of a queued file, by the menus, the server's system
    // and the binary and text lists (IsBinaryTransferFor).
    bool IsBinaryTransfer(const QString &name) const;
    TransferModeChoice transferModeChoice() const;
    SystemTypeChoice systemTypeChoice() const;

    void SetBusy(bool busy);
    void LogStatus(const QString &text);
    void LogError(const QString &text); // a red line of the program's own
    void StartProgress();
    void StopProgress();
    void ClearProgressPanels();
    void SaveStatusText();
    void RestoreStatusText();

public Q_SLOTS:
    void mConnectClick();
    void ConnectFromSite();
    void HostChange();
    void mDisconnectClick();
    void mAbortClick();
    void TimerTimer();
    void mSysAutoClick();
    void mSysUNIXClick();
    void mSysWindowsClick();
    void mTransferAutoClick();
    void mTransferASCIIClick();
    void mTransferBinaryClick();

    void FTPDisplay(const QString &msg);
    void FTPRequestDone(int rqType, int error);
    void FTPProgress(qint64 count);
    void FTPCommand(const QString &cmd);
    void FTPReadyToTransmit();
    void FTPCertificateCheck(const QList<QSslCertificate> &chain, const QList<QSslError> &errors,
                             bool &accept);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The other protocol's session is the open one.
    bool otherOpen() const { return m_hooks.other && m_hooks.other->isOpen(); }
    void createFields();
    void createActions();
    void connectClient();
    bool startQuit();
    void waitForQuit();
    void loginDone();
    void printDir();
    void markDropped(const QString &why);
    void writeErrorLine(int error);
    void forgetRefusedPassword();
    QString offeredPassword() const;
    void resetProgressPanels(const QString &percent);
    void sessionClosed(const QString &statusText = QString()); // default "Disconnected !"
    int idleSecondsNow() const;
    void startConnectRequest();
    // TLS (sessiontls.cpp)
    FtpEncryption connectEncryption(const QString &fieldText, const QString &host) const;
    void applyEncryption(const QString &fieldText, const QString &host, quint16 port,
                         bool portGiven);
    void reportEncryption();
    quint16 connectedPort() const;
    void askPlainLogin();

    TFtpClient *m_ftp;
    SessionState *m_state;
    RuntimeSettings *m_settings;
    TServerLog *m_log;
    ConnectPanel *m_panel;
    StatusPanels *m_status;
    CurrentSiteProfile *m_site;
    QPointer<QWidget> m_window;
    FtpSessionHooks m_hooks;
    bool m_ownsWidgets;

    QString m_password;
    QString m_requiredEncryptionHost;
    FtpEncryption m_requiredEncryption = DefaultFtpEncryption;
    bool SuppressHostChange = false;
    bool m_inConnect = false;
    // Login fields of the last connect, and of the last one refused with 530:
    // connecting with those again asks for the password first.
    QString m_connectHost;
    QString m_connectUser;
    QString m_refusedHost;
    QString m_refusedUser;
    bool m_loginRefused = false;
    // The connect stops at a refused AUTH TLS so that the plain-FTP question
    // comes before the password: the server it asks about.
    bool m_plainCheck = false;
    QString m_plainCheckHost;
    quint16 m_plainCheckPort = 0;
    // Transparent reconnect: running, its connect's outcome (-1: none yet),
    // connect completions of a cut reconnect still to come.
    bool m_reconnecting = false;
    int m_reconnectError = -1;
    QEventLoop *m_reconnectLoop = nullptr;
    int m_staleConnectDone = 0;
    char m_lastType = 0; // 'A' or 'I': the last TYPE sent
    // The SYST reply named Windows: machine listings (MLSD) do not show it.
    bool m_systemIsWindows = false;
    // The last command sent was MKD or RMD: a 257 reply names that folder,
    // not where the session stands.
    bool m_quitPending = false; // a QUIT of ours awaits its completion
    QEventLoop *m_quitLoop = nullptr;
    TransferProgress m_progress;
    QString SavedStatusText;
    QActionGroup *m_transferGroup = nullptr;
    QActionGroup *m_systemGroup = nullptr;
};
