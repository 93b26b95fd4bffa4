#pragma once

#include "session/remotesession.h"

#include <QMetaObject>
#include <QPointer>

// The window's one session, whatever the protocol of the connection behind
// it: every call goes to the target session (FTP's or SFTP's), and the
// target's signals come out here. The rooms hold this object for the whole
// run; the composition sets the target when a connection of another
// protocol is opened. Without a target nothing is open.
class SwitchedRemoteSession : public RemoteSession
{
    Q_OBJECT
public:
    explicit SwitchedRemoteSession(QObject *parent = nullptr);
    ~SwitchedRemoteSession() override;

    RemoteSession *target() const { return m_target; }
    // Not while an operation runs on the old target: that caller still waits for it.
    void setTarget(RemoteSession *target);

    QString serverName() const override;
    bool isOpen() const override;
    bool isBusy() const override;
    RemoteFeatures features() const override;
    RemoteLineEnd lineEnd() const override;
    QByteArray currentDir() const override;

    RemoteResult<QByteArray> changeDir(const QByteArray &path) override;
    RemoteResult<QList<RemoteEntry>> list(const QByteArray &dir) override;
    RemoteResult<QList<RemoteEntry>> listShowingLinks(const QByteArray &dir) override;
    RemoteResult<RemoteStat> stat(const QByteArray &path) override;
    RemoteResult<RemoteStat> statShowingLinks(const QByteArray &path) override;
    RemoteResult<RemoteStat> statFile(const QByteArray &path) override;
    RemoteResult<RemoteStat> statFileBeforePut(const QByteArray &path,
                                               const TransferHints &hints) override;
    int answerTimeout() const override;
    RemoteResult<void> makeDir(const QByteArray &path) override;
    RemoteResult<void> remove(const QByteArray &path, RemoteKind kind) override;
    RemoteResult<void> rename(const QByteArray &from, const QByteArray &to,
                              ReplaceExisting replace) override;
    RemoteResult<void> setMode(const QByteArray &path, int mode) override;
    RemoteResult<void> setModeAndRename(const QByteArray &path, int mode, const QByteArray &to,
                                        ReplaceExisting replace,
                                        RemoteResult<void> *moded) override;
    RemoteResult<void> get(const QByteArray &remote, const QString &local,
                           const TransferHints &hints = {}) override;
    RemoteResult<void> put(const QString &local, const QByteArray &remote,
                           const TransferHints &hints = {}) override;
    void abort() override;
    void close() override;
    RemoteResult<void> setModifiedTime(const QByteArray &path, const QDateTime &utc) override;
    RemoteResult<bool> makeDirIfAbsent(const QByteArray &path) override;
    RemoteResult<QDateTime> modifiedTime(const QByteArray &path) override;

private:
    static RemoteError noTarget();

    QPointer<RemoteSession> m_target;
    QList<QMetaObject::Connection> m_relays;
};
