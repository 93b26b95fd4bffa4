#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

// Which multi-step operation is running.
enum class BusyState : quint8 {
    NotBusy,
    DocumentTransfer,
    QueueRunning,
    Connecting,
    Aborting,
};

// The window-wide session state that every room reads and some rooms set.
// One instance, owned by the main window and handed to each controller;
// every change of what the window shows is signalled.
class SessionState : public QObject
{
    Q_OBJECT
public:
    explicit SessionState(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // A logged-in session exists.
    bool connected() const { return m_connected; }
    void setConnected(bool on) { change(m_connected, on, &SessionState::connectedChanged); }
    // The server ended the session (421, closed connection, no answer); it
    // stays connected and logs in again at the next command that needs it.
    bool sessionDropped() const { return m_dropped; }
    void setSessionDropped(bool on) { change(m_dropped, on, &SessionState::sessionDroppedChanged); }
    // An operation runs (hourglass, Abort enabled).
    bool isBusy() const { return m_busy; }
    void setBusy(bool on) { change(m_busy, on, &SessionState::busyChanged); }
    BusyState busyState() const { return m_busyState; }
    void setBusyState(BusyState state)
    {
        if (state == m_busyState)
            return;
        m_busyState = state;
        Q_EMIT busyStateChanged(state);
    }
    QString currentRemoteDir() const { return m_currentDir; }
    void setCurrentRemoteDir(const QString &dir)
    {
        if (dir == m_currentDir)
            return;
        m_currentDir = dir;
        Q_EMIT currentRemoteDirChanged(dir);
    }

    // The last listing had the shape of a Windows server's.
    bool serverIsWindows() const { return m_serverIsWindows; }
    void setServerIsWindows(bool on) { m_serverIsWindows = on; }
    // Where to return after the next login or upload.
    QString pendingRemoteDir() const { return m_pendingDir; }
    void setPendingRemoteDir(const QString &dir) { m_pendingDir = dir; }
    // Expected size of the file in transfer.
    qint64 transferSize() const { return m_transferSize; }
    void setTransferSize(qint64 size) { m_transferSize = size; }
    bool abortRequested() const { return m_abortRequested; }
    void setAbortRequested(bool on) { m_abortRequested = on; }
    quint32 lastActivityTick() const { return m_lastActivity; }
    void setLastActivityTick(quint32 tick) { m_lastActivity = tick; }

Q_SIGNALS:
    void connectedChanged(bool connected);
    void sessionDroppedChanged(bool dropped);
    void busyChanged(bool busy);
    void busyStateChanged(BusyState state);
    void currentRemoteDirChanged(const QString &dir);

private:
    void change(bool &field, bool on, void (SessionState::*signal)(bool))
    {
        if (field == on)
            return;
        field = on;
        Q_EMIT(this->*signal)(on);
    }

    bool m_connected = false;
    bool m_dropped = false;
    bool m_busy = false;
    BusyState m_busyState = BusyState::NotBusy;
    bool m_serverIsWindows = false;
    QString m_currentDir;
    QString m_pendingDir;
    qint64 m_transferSize = 0;
    bool m_abortRequested = false;
    quint32 m_lastActivity = 0;
};
