#pragma once

#include "session/remotesession.h"

#include <QPointer>
#include <QTimer>

class TFtpClient;

// The remote-file session over FTP and FTPS: every operation is one or a
// few requests of a TFtpClient, waited for in the client's nested event
// loop. What is FTP's alone stays here: the listing's format (MLSD or LIST),
// the MLST probe or the LIST line and MDTM behind stat(), SITE CHMOD behind
// setMode(), the transfer type, the passive request sent ahead of a
// following transfer, and reply codes read as error kinds.
//
// The client is the caller's: configured (host, port, user, encryption,
// passive) before open(), and shared with code that still drives it
// directly; the session only adds its own handlers.
class FtpRemoteSession : public RemoteSession
{
    Q_OBJECT
public:
    explicit FtpRemoteSession(TFtpClient *client, QObject *parent = nullptr);
    ~FtpRemoteSession() override;

    // Logs in with the client's settings and waits until the server has
    // answered the login, its folder (PWD) and its system (SYST).
    RemoteResult<void> open();

    QString serverName() const override;
    bool isOpen() const override;
    bool isBusy() const override;
    RemoteFeatures features() const override;
    RemoteLineEnd lineEnd() const override;
    QByteArray currentDir() const override { return m_currentDir; }

    RemoteResult<QByteArray> changeDir(const QByteArray &path) override;
    RemoteResult<QList<RemoteEntry>> list(const QByteArray &dir) override;
    RemoteResult<QList<RemoteEntry>> listShowingLinks(const QByteArray &dir) override;
    RemoteResult<RemoteStat> stat(const QByteArray &path) override;
    RemoteResult<void> makeDir(const QByteArray &path) override;
    RemoteResult<void> remove(const QByteArray &path, RemoteKind kind) override;
    RemoteResult<void> rename(const QByteArray &from, const QByteArray &to,
                              ReplaceExisting replace) override;
    RemoteResult<void> setMode(const QByteArray &path, int mode) override;
    // SITE CHMOD, RNFR and RNTO in one flight where the rename may replace.
    RemoteResult<void> setModeAndRename(const QByteArray &path, int mode, const QByteArray &to,
                                        ReplaceExisting replace,
                                        RemoteResult<void> *moded) override;
    RemoteResult<void> get(const QByteArray &remote, const QString &local,
                           const TransferHints &hints = {}) override;
    RemoteResult<void> put(const QString &local, const QByteArray &remote,
                           const TransferHints &hints = {}) override;
    // MFMT where FEAT lists it (ftpremotetime.cpp).
    RemoteResult<void> setModifiedTime(const QByteArray &path, const QDateTime &utc) override;
    void abort() override;
    void close() override;
    RemoteResult<RemoteStat> statShowingLinks(const QByteArray &path) override;
    RemoteResult<RemoteStat> statFile(const QByteArray &path) override;
    // The question goes in one flight with the put's TYPE and passive command.
    RemoteResult<RemoteStat> statFileBeforePut(const QByteArray &path,
                                               const TransferHints &hints) override;
    int answerTimeout() const override;

    QByteArray systemName() const { return m_system; } // SYST's answer, for the log
    // A login made by driving the client directly landed in dir (PWD's answer).
    void setLoggedInDir(const QByteArray &dir) { m_currentDir = dir; }

    // MKD whose refusal is not logged as an error: the folder may be there.
    RemoteResult<bool> makeDirIfAbsent(const QByteArray &path) override;
    // MDTM alone where the server has it.
    RemoteResult<QDateTime> modifiedTime(const QByteArray &path) override;

private:
    // Marks one operation: busy while it lives, the abort flag cleared at its start.
    class Operation
    {
    public:
        explicit Operation(FtpRemoteSession *session);
        ~Operation();
        Operation(const Operation &) = delete;
        Operation &operator=(const Operation &) = delete;
        bool refused() const { return m_refused; }

    private:
        FtpRemoteSession *m_session;
        bool m_refused = false;
    };

    RemoteError refusal() const; // why an Operation was refused
    RemoteError busyError() const;
    RemoteError notOpenError() const;
    // The client's last failure as an error; a refusal whose words do not
    // tell is settled by asking after `path` (NotFound when it is not there).
    RemoteError failure(const QByteArray &path = QByteArray(), const QString &known = QString());
    // A refused MKD or STOR: the name taken (where existingIsError), the
    // folder above missing, or a refusal.
    RemoteError creationFailure(const QByteArray &path, bool existingIsError);
    RemoteResult<RemoteStat> statNow(const QByteArray &path);
    RemoteResult<RemoteStat> statFromFacts(const QByteArray &path);
    RemoteResult<RemoteStat> statFromListing(const QByteArray &path);
    static QByteArray parentOf(const QByteArray &path); // "/a/b" -> "/a", "b" -> ""
    static QByteArray chmodLine(const QByteArray &path, int mode);
    RemoteResult<void> useType(TransferHints::Content content);
    RemoteResult<void> prepareTransfer(const QByteArray &remote, const QString &local,
                                       const TransferHints &hints);
    void onProgress(qint64 count);
    void onDisplay(const QString &line);
    void onRequestDone();
    void noteLoss();

    QPointer<TFtpClient> m_client;
    QByteArray m_currentDir;
    QByteArray m_system;
    bool m_windowsListing = false; // the last listing had the shape of a Windows server's
    bool m_busy = false;
    bool m_wasOpen = false;
    bool m_abortRequested = false;
    bool m_transferring = false; // get() or put() runs
    bool m_dataFlowing = false;  // its data connection has moved bytes
    qint64 m_total = -1;
    bool m_modesRefused = false; // SITE CHMOD is not understood here
    QTimer m_abortDeadline;      // a transfer that does not stop by itself is cut
};
