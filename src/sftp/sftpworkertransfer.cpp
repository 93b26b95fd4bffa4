// get() and put(): pipelined on the second channel where there is one, else
// through libssh (reads pipelined, writes in large blocks); abort between blocks.
#include "sftpworker.h"

#include "sftprawchannel.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QQueue>
#include <QSaveFile>
#include <QTimeZone>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// As OpenSSH's client: many reads in flight hide the round trips. A server
// that answers with less (its largest read) sets the block for the rest.
constexpr uint32_t ReadBlock = 128 * 1024;
constexpr int ReadsInFlight = 64;
// libssh sends one write at a time and waits for its status: blocks as large
// as OpenSSH's server takes in one message (256 KiB) keep the waits few.
constexpr qint64 WriteBlock = 240 * 1024;
constexpr qint64 ProgressEveryMs = 25;

QString bytesText(qint64 size)
{
    return size < 0 ? QString()
                    : QLatin1Char(' ') + QLocale(QLocale::English).toString(size) +
                          QStringLiteral(" bytes");
}

QString baseName(const QByteArray &path)
{
    return QString::fromUtf8(path.mid(path.lastIndexOf('/') + 1));
}

// The server's time of a file, from its attributes; invalid when they have none.
QDateTime modifiedOf(const sftp_attributes a)
{
    if (!(a->flags & SSH_FILEXFER_ATTR_ACMODTIME))
        return {};
    return QDateTime::fromSecsSinceEpoch(qint64(a->mtime), QTimeZone::utc());
}

} // namespace

// The copy carries the server file's time, not that of its arrival: a later
// comparison with the server's file must not take it for the newer one.
void SftpWorker::keepServerTime(const QString &local, const QDateTime &utc)
{
    if (!utc.isValid())
        return;
    struct timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT; // the access time stays
    times[1].tv_sec = time_t(utc.toSecsSinceEpoch());
    const QByteArray path = QFile::encodeName(local);
    if (::utimensat(AT_FDCWD, path.constData(), times, 0) != 0)
        m_hooks.dialogue(QStringLiteral("! Cannot set the time of %1: %2")
                             .arg(local, QString::fromLocal8Bit(std::strerror(errno))));
}

void SftpWorker::reportProgress(qint64 done, qint64 total, bool last)
{
    static thread_local QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    const qint64 now = clock.elapsed();
    if (!last && m_lastProgress >= 0 && now - m_lastProgress < ProgressEveryMs)
        return;
    m_lastProgress = now;
    if (m_hooks.progress)
        m_hooks.progress(done, total);
}

RemoteResult<void> SftpWorker::get(const QByteArray &remote, const QString &local,
                                   const TransferHints &hints)
{
    if (!m_sftp)
        return failure(remote);
    const QByteArray name = absolute(remote);
    if (rawChannel()) {
        // The size for the progress, and a missing name told before any local file.
        qint64 total = hints.size;
        sftp_attributes a = sftp_stat(m_sftp, name.constData());
        if (!a) {
            sent(QStringLiteral("GET ") + baseName(name));
            return failure(name);
        }
        if (a->flags & SSH_FILEXFER_ATTR_SIZE)
            total = qint64(a->size);
        const QDateTime serverTime = hints.serverTime.isValid() ? hints.serverTime : modifiedOf(a);
        sftp_attributes_free(a);
        sent(QStringLiteral("GET ") + baseName(name) + bytesText(total));
        QSaveFile out(local);
        if (!out.open(QIODevice::WriteOnly))
            return RemoteError(RemoteError::Kind::Other,
                               local + QStringLiteral(": ") + out.errorString());
        m_lastProgress = -1;
        RemoteError e = m_raw->read(
            name, total,
            [&](const char *data, qint64 size) { return out.write(data, size) == size; },
            [&](qint64 done) { reportProgress(done, total, false); }, m_abort);
        if (e.message.isEmpty() && !out.commit())
            e = RemoteError(RemoteError::Kind::Other,
                            local + QStringLiteral(": ") + out.errorString());
        if (e.message.isEmpty()) {
            if (hints.keepTime)
                keepServerTime(local, serverTime);
            reportProgress(total, total, true);
            return {};
        }
        m_hooks.dialogue(QStringLiteral("< ") + e.message);
        if (e.kind == RemoteError::Kind::Lost)
            disconnect();
        return e;
    }
    sftp_file file = sftp_open(m_sftp, name.constData(), O_RDONLY, 0);
    if (!file) {
        sent(QStringLiteral("GET ") + baseName(name));
        return failure(name);
    }
    qint64 total = hints.size;
    QDateTime serverTime = hints.serverTime;
    if (sftp_attributes a = sftp_fstat(file)) {
        if (a->flags & SSH_FILEXFER_ATTR_SIZE)
            total = qint64(a->size);
        if (!serverTime.isValid())
            serverTime = modifiedOf(a);
        sftp_attributes_free(a);
    }
    sent(QStringLiteral("GET ") + baseName(name) + bytesText(total));
    // The local file is replaced only by a complete copy.
    QSaveFile out(local);
    if (!out.open(QIODevice::WriteOnly)) {
        sftp_close(file);
        return RemoteError(RemoteError::Kind::Other,
                           local + QStringLiteral(": ") + out.errorString());
    }

    m_lastProgress = -1;
    QByteArray buffer(ReadBlock, Qt::Uninitialized);
    uint32_t block = ReadBlock;
    QQueue<int> pending;
    qint64 requested = 0; // offset of the next request
    qint64 done = 0;
    bool eof = false;
    RemoteError error;
    bool failed = false;
    while (!failed) {
        if (m_abort->load()) {
            error = abortedError();
            failed = true;
            break;
        }
        while (!eof && pending.size() < ReadsInFlight && (total < 0 || requested < total + 1)) {
            const int id = sftp_async_read_begin(file, block);
            if (id < 0) {
                error = failure(name);
                failed = true;
                break;
            }
            pending.enqueue(id);
            requested += block;
        }
        if (failed || pending.isEmpty())
            break;
        const int n = sftp_async_read(file, buffer.data(), ReadBlock, uint32_t(pending.dequeue()));
        if (n < 0) {
            error = failure(name);
            failed = true;
            break;
        }
        if (n == 0) {
            eof = true;
            break;
        }
        if (out.write(buffer.constData(), n) != n) {
            error = RemoteError(RemoteError::Kind::Other,
                                local + QStringLiteral(": ") + out.errorString());
            failed = true;
            break;
        }
        done += n;
        reportProgress(done, total, false);
        if (uint32_t(n) < block && (total < 0 || done < total)) {
            // A short read in the middle: the requests behind it read from
            // offsets past a gap. Take their answers, then read on from here
            // in blocks the server answers in full.
            while (!pending.isEmpty() && m_sftp)
                sftp_async_read(file, buffer.data(), ReadBlock, uint32_t(pending.dequeue()));
            sftp_seek64(file, uint64_t(done));
            requested = done;
            block = uint32_t(n);
        }
    }
    // Answers still on their way are taken, so that the session stays usable.
    while (!pending.isEmpty() && m_sftp && ssh_is_connected(m_ssh))
        if (sftp_async_read(file, buffer.data(), ReadBlock, uint32_t(pending.dequeue())) <= 0)
            break;
    if (m_sftp)
        sftp_close(file);
    if (failed)
        return error;
    reportProgress(done, total, true);
    if (!out.commit())
        return RemoteError(RemoteError::Kind::Other,
                           local + QStringLiteral(": ") + out.errorString());
    if (hints.keepTime)
        keepServerTime(local, serverTime);
    return {};
}

RemoteResult<void> SftpWorker::put(const QString &local, const QByteArray &remote,
                                   const TransferHints &)
{
    if (!m_sftp)
        return failure(remote);
    QFile in(local);
    if (!in.open(QIODevice::ReadOnly))
        return RemoteError(RemoteError::Kind::Other,
                           local + QStringLiteral(": ") + in.errorString());
    const qint64 total = in.size();
    const QByteArray name = absolute(remote);
    sent(QStringLiteral("PUT ") + baseName(name) + bytesText(total));
    m_lastProgress = -1;
    if (SftpRawChannel *raw = rawChannel()) {
        bool localFailed = false;
        const RemoteError e = raw->write(
            name, 0644,
            [&](char *data, qint64 size) {
                const qint64 n = in.read(data, size);
                localFailed = n < 0;
                return n;
            },
            [&](qint64 done) { reportProgress(done, total, false); }, m_abort);
        if (e.message.isEmpty()) {
            reportProgress(total, total, true);
            return {};
        }
        if (localFailed)
            return RemoteError(RemoteError::Kind::Other,
                               local + QStringLiteral(": ") + in.errorString());
        m_hooks.dialogue(QStringLiteral("< ") + e.message);
        if (e.kind == RemoteError::Kind::Lost)
            disconnect();
        return e;
    }
    sftp_file file = sftp_open(m_sftp, name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!file)
        return failure(name);

    m_lastProgress = -1;
    QByteArray buffer(WriteBlock, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        if (m_abort->load()) {
            sftp_close(file);
            return abortedError();
        }
        const qint64 n = in.read(buffer.data(), WriteBlock);
        if (n < 0) {
            sftp_close(file);
            return RemoteError(RemoteError::Kind::Other,
                               local + QStringLiteral(": ") + in.errorString());
        }
        if (n == 0)
            break;
        qint64 written = 0;
        while (written < n) {
            const ssize_t w = sftp_write(file, buffer.constData() + written, size_t(n - written));
            if (w <= 0) {
                const RemoteError e = failure(name);
                if (m_sftp)
                    sftp_close(file);
                return e;
            }
            written += w;
        }
        done += n;
        reportProgress(done, total, false);
    }
    if (sftp_close(file) != SSH_OK)
        return failure(name);
    reportProgress(done, total, true);
    return {};
}
