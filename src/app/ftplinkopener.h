#pragma once

#include "base/ftpencryption.h"
#include "ftp/ftplink.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>

// What opening an address needs of the session, the remote list and the
// documents. The main window fills them.
struct FtpLinkHooks
{
    // Host, user, port and (when the address carries one) password into the
    // session, as if typed.
    std::function<void(const FtpLink &)> prepareSession = [](const FtpLink &) {};
    std::function<void()> connect = [] {};
    std::function<bool()> connected = [] { return false; };
    std::function<bool()> connecting = [] { return false; }; // the login still runs
    std::function<bool()> busy = [] { return false; };       // a request runs
    // The shown remote folder.
    std::function<QString()> currentFolder = [] { return QString(); };
    std::function<void(const QString &)> changeFolder = [](const QString &) {};
    std::function<void(const QString &folder, const QString &name, const QByteArray &rawName)>
        openDocument = [](const QString &, const QString &, const QByteArray &) {};
    std::function<void(const QString &)> logStatus = [](const QString &) {};
    // A red log line and a message: the address was not opened.
    std::function<void(const QString &)> reportError = [](const QString &) {};
};

// Opens ftp:// addresses from the command line: connects to the first
// address's server (asking for the password unless it is given), changes to
// its folder and opens its file in a tab; the other addresses on the same
// server follow. The steps wait for the session between them.
class FtpLinkOpener : public QObject
{
    Q_OBJECT
public:
    explicit FtpLinkOpener(FtpLinkHooks hooks, QObject *parent = nullptr);

    // problems: arguments that could not be read, reported first. Starts
    // from the event loop.
    void open(const QList<FtpLink> &links, const QStringList &problems = {});
    bool running() const { return m_step != Step::Idle; }
    // The port an opened address named for host; 0 for any other host.
    quint16 portFor(const QString &host) const;
    // ftps:// addresses demand TLS from the first byte of a connect to
    // their host; empty for any other host and for ftp:// addresses.
    std::optional<FtpEncryption> encryptionFor(const QString &host) const;

Q_SIGNALS:
    void finished();

private:
    enum class Step { Idle, Connecting, Changing };
    void begin(const QList<FtpLink> &links, const QStringList &problems);
    void tick();
    void startNext();
    void finish();
    QString targetFolder(const FtpLink &link) const;
    static bool sameServer(const FtpLink &a, const FtpLink &b);

    FtpLinkHooks m_hooks;
    QList<FtpLink> m_pending;
    QString m_serverHost; // the server of the opened addresses
    quint16 m_serverPort = 0;
    bool m_serverSecure = false;
    QString m_loginFolder;
    QString m_target;
    QString m_folderBefore;
    Step m_step = Step::Idle;
    QTimer m_poll;
};
