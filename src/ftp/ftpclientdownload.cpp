#include "ftp/ftpclient.h"

#include "ftp/ftpdatachannel.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

// The download side of TFtpClient: the size and time asked before a RETR,
// whether a part file may be resumed, the checks a finished download must
// pass before it replaces the local file, and what stays after a failure.

void TFtpClient::readProbe(const Command &c, const FtpReply &reply)
{
    if (c.line.startsWith("SIZE ") && !FtpReplyValues::size(reply, m_request.probedSize))
        m_request.probedSize = -1;
    if (c.line.startsWith("MDTM ") &&
        !FtpReplyValues::modificationTime(reply, m_request.probedTime))
        m_request.probedTime = QDateTime();
}

// The part file of an earlier, cut download of the same server file, which
// has the same size and time now as when that download began.
bool TFtpClient::resumeAllowed() const
{
    const auto it = m_resume.constFind(m_localFileName);
    if (it == m_resume.constEnd() || m_request.probedSize < 0 || !m_request.probedTime.isValid())
        return false;
    const ResumeRecord &r = it.value();
    if (r.host != m_hostName || r.port != m_port || r.user != m_userName ||
        r.remoteName != m_hostFileName || r.size != m_request.probedSize ||
        r.time != m_request.probedTime)
        return false;
    const QFileInfo part(m_request.partPath);
    return part.isFile() && part.size() > 0 && part.size() < r.size;
}

void TFtpClient::prepareDownload()
{
    m_data->setDownloadFile(m_request.partPath, !m_binary, m_request.resumeFrom > 0);
    if (m_binary && m_request.probedSize >= m_request.resumeFrom)
        m_data->setExpectedBytes(m_request.probedSize - m_request.resumeFrom);
}

// Asked when the request starts, not between the server's passive reply and
// the transfer command, where the server would wait for it.
void TFtpClient::limitDownloadToFreeDisk()
{
    // One statvfs call: QStorageInfo would read the whole mount table for
    // every file of a folder download. The folder as given, relative or not:
    // making it absolute would ask for the working folder each time.
    struct statvfs disk = {};
    const QByteArray folder = QFile::encodeName(QFileInfo(m_request.partPath).path());
    const qint64 free = ::statvfs(folder.constData(), &disk) == 0
                            ? qint64(disk.f_bavail) * qint64(disk.f_frsize)
                            : -1;
    if (free > 0)
        m_data->setDownloadLimit(free, tr("552 The local disk is full; the download stopped."));
}

// A complete download replaces the local file. In binary mode its size must
// be the one the server gave (SIZE, else the 150 reply's "(N bytes)").
bool TFtpClient::checkAndKeepDownload()
{
    const qint64 received = m_data->count();
    const qint64 total = m_request.resumeFrom + received;
    qint64 expected = -1;
    if (m_binary) {
        if (m_request.probedSize >= 0)
            expected = m_request.probedSize;
        else if (m_request.announcedSize >= 0)
            // After REST a server may announce the whole file or what is left.
            expected = m_request.resumeFrom > 0 && m_request.announcedSize == received
                           ? total
                           : m_request.announcedSize;
    }
    if (expected >= 0 && total != expected) {
        m_request.transferError = 426;
        m_request.transferMessage =
            tr("426 The download has %1 bytes, the server's file %2; the local "
               "file was not replaced.")
                .arg(total)
                .arg(expected);
        m_request.partUnusable = total > expected;
        return false;
    }
    applyServerTime();
    const QByteArray from = QFile::encodeName(m_request.partPath);
    const QByteArray to = QFile::encodeName(m_localFileName);
    // rename() replaces the old file in one step: it is never missing.
    if (std::rename(from.constData(), to.constData()) != 0) {
        m_request.transferError = 550;
        m_request.transferMessage =
            tr("550 Cannot replace local file %1: %2")
                .arg(m_localFileName, QString::fromLocal8Bit(std::strerror(errno)));
        m_request.partUnusable = true;
        return false;
    }
    m_resume.remove(m_localFileName);
    return true;
}

// On the part file, before it takes the local file's place: the copy never
// shows the time of its arrival.
void TFtpClient::applyServerTime()
{
    if (!m_request.keepServerTime)
        return;
    const QDateTime utc =
        m_request.serverTime.isValid() ? m_request.serverTime : m_request.probedTime;
    if (!utc.isValid())
        return;
    struct timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT; // the access time stays
    times[1].tv_sec = time_t(utc.toSecsSinceEpoch());
    const QByteArray path = QFile::encodeName(m_request.partPath);
    if (::utimensat(AT_FDCWD, path.constData(), times, 0) != 0)
        display(tr("! Cannot set the time of %1: %2")
                    .arg(m_localFileName, QString::fromLocal8Bit(std::strerror(errno))));
}

// A failed download keeps its part file only where it can be resumed.
void TFtpClient::endRetrieve(int error)
{
    if (error == 0 || m_request.partPath.isEmpty())
        return;
    if (m_data)
        m_data->abort(); // the writer has stopped: the part file holds what was written
    const auto it = m_resume.constFind(m_localFileName);
    const bool keep = m_binary && !m_request.partUnusable && it != m_resume.constEnd() &&
                      it.value().remoteName == m_hostFileName &&
                      QFileInfo(m_request.partPath).size() > 0;
    if (!keep) {
        QFile::remove(m_request.partPath);
        m_resume.remove(m_localFileName);
    }
}
