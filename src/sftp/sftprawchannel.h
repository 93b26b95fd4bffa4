#pragma once

#include "session/remoteerror.h"

#include <libssh/libssh.h>

#include <QByteArray>
#include <QHash>
#include <QString>

#include <atomic>
#include <functional>

// A second SFTP conversation over the same SSH connection, on a channel of
// its own, for what libssh 0.10 does not offer: writes with many requests in
// flight, reads that keep more in flight than libssh's, and extended
// requests (posix-rename@openssh.com). SFTP version 3
// packets, written and read here; blocking, on the worker thread.
class SftpRawChannel
{
public:
    explicit SftpRawChannel(ssh_session session);
    ~SftpRawChannel();
    SftpRawChannel(const SftpRawChannel &) = delete;
    SftpRawChannel &operator=(const SftpRawChannel &) = delete;

    // Opens the channel and the sftp subsystem; false when the server refuses.
    bool open();
    bool isOpen() const { return m_channel != nullptr; }
    bool hasExtension(const QByteArray &name) const { return m_extensions.contains(name); }

    // posix-rename@openssh.com: replaces an existing target in one step.
    RemoteError posixRename(const QByteArray &from, const QByteArray &to);

    // Writes the file from `read` (which fills a buffer and returns its
    // length, 0 at the end, -1 on a local error) with requests in flight.
    // An empty message is success. `progress` is called after each answer.
    RemoteError write(const QByteArray &path, int mode,
                      const std::function<qint64(char *, qint64)> &read,
                      const std::function<void(qint64)> &progress,
                      const std::atomic_bool *abortFlag);

    // Reads the file into `write` (false: a local error) with requests in
    // flight; `expected` is its size where known (-1: read to the end).
    RemoteError read(const QByteArray &path, qint64 expected,
                     const std::function<bool(const char *, qint64)> &write,
                     const std::function<void(qint64)> &progress,
                     const std::atomic_bool *abortFlag);

private:
    struct Reply
    {
        quint8 type = 0;
        quint32 id = 0;
        QByteArray body; // after the id
    };

    bool send(quint8 type, const QByteArray &payload);
    bool receive(Reply *reply);
    bool readExactly(char *data, qint64 size);
    quint32 nextId() { return ++m_lastId; }
    RemoteError statusError(const Reply &reply) const; // empty message: SSH_FX_OK
    RemoteError lost();

    ssh_session m_session;
    ssh_channel m_channel = nullptr;
    // What arrived ahead of the reader: see receiveChunk in the .cpp.
    QByteArray m_in;
    qsizetype m_inPos = 0;
    qsizetype m_inEnd = 0;
    QHash<QByteArray, QByteArray> m_extensions;
    quint32 m_lastId = 0;
};
