/*
 * Carries out the session's operations with blocking libssh calls and reports them as dialogue
 * lines. An operation checks m_sftp, makes its path absolute, logs the request and sends it;
 * failure() turns a refusal into a RemoteError and tears the connection down when it is lost.
 * Afterwards m_sftp may therefore be null. A second channel on the same connection, opened on
 * first need, serves requests the libssh SFTP calls do not cover.
 */
#include "sftpworker.h"

#include "sftpentry.h"
#include "sftperror.h"
#include "sftprawchannel.h"

#include "base/remotetext.h"

#include <QRandomGenerator>

#include <memory>

#include <sys/time.h>

namespace {

// For dialogue and error texts only. Requests carry the raw bytes, since a name that is not valid
// UTF-8 would not survive the conversion.
QString text(const QByteArray &path)
{
    return QString::fromUtf8(path);
}

// Lets the attributes libssh allocates be freed on every return path.
struct AttributesFree
{
    void operator()(sftp_attributes a) const { sftp_attributes_free(a); }
};
using Attributes = std::unique_ptr<sftp_attributes_struct, AttributesFree>;

} // namespace

SftpWorker::SftpWorker(Hooks hooks, const std::atomic_bool *abortFlag)
    : m_hooks(std::move(hooks))
    , m_abort(abortFlag)
{
}

SftpWorker::~SftpWorker()
{
    disconnect();
}

// Tried once per connection: m_rawRefused remembers a refusal until disconnect() clears it. The
// pointer stays owned by m_raw and is dead after disconnect(); null means the caller has to take
// its slower way.
SftpRawChannel *SftpWorker::rawChannel()
{
    if (!m_raw && !m_rawRefused && m_ssh) {
        auto raw = std::make_unique<SftpRawChannel>(m_ssh);
        if (raw->open())
            m_raw = std::move(raw);
        else
            m_rawRefused = true;
        note(m_raw ? QStringLiteral("A second SFTP channel for pipelined writes")
                   : QStringLiteral("No second SFTP channel: writes go one at a time"));
    }
    return m_raw.get();
}

// Goes from the inside out: the raw channel and the SFTP session both live on m_ssh and must be
// gone before it is freed. Cleared pointers make a second call, such as the destructor's, do
// nothing.
void SftpWorker::disconnect()
{
    m_raw.reset();
    m_rawRefused = false;
    if (m_sftp) {
        sftp_free(m_sftp);
        m_sftp = nullptr;
    }
    if (m_ssh) {
        ssh_disconnect(m_ssh);
        ssh_free(m_ssh);
        m_ssh = nullptr;
    }
}

RemoteError SftpWorker::keepAlive()
{
    if (!m_sftp)
        return RemoteError(RemoteError::Kind::Lost, QStringLiteral("Not connected."));
    // A closed connection shows as a failed send or as the end of the
    // socket when reading; a write alone may still succeed once.
    const bool sent = ssh_send_ignore(m_ssh, "") == SSH_OK;
    // Waits up to 100 ms. A result of 0 only means that nothing arrived and counts as alive;
    // negative values are errors or the end of the stream.
    const int polled = sent ? ssh_channel_poll_timeout(m_sftp->channel, 100, 0) : SSH_ERROR;
    if (sent && polled >= 0 && ssh_is_connected(m_ssh) && !ssh_channel_is_closed(m_sftp->channel))
        return RemoteError();
    // The text belongs to m_ssh, so it is copied before disconnect() frees that.
    QString words = QString::fromUtf8(ssh_get_error(m_ssh));
    if (words.isEmpty())
        words = QStringLiteral("The connection to the server was lost.");
    note(QStringLiteral("Keep-alive: ") + words);
    disconnect();
    return RemoteError(RemoteError::Kind::Lost, words);
}

// The prefixes tell the dialogue lines apart: "! " for remarks, "> " for requests and "< " for
// errors.
void SftpWorker::note(const QString &line) const
{
    if (m_hooks.dialogue)
        m_hooks.dialogue(QStringLiteral("! ") + line);
}

void SftpWorker::sent(const QString &line) const
{
    if (m_hooks.dialogue)
        m_hooks.dialogue(QStringLiteral("> ") + line);
}

// With "/home/u" as the current folder, "a" gives "/home/u/a" and an empty path the folder itself;
// in "/", "a" gives "/a" without a doubled slash.
QByteArray SftpWorker::absolute(const QByteArray &path) const
{
    if (path.isEmpty())
        return m_currentDir;
    if (path.startsWith('/'))
        return path;
    return m_currentDir.endsWith('/') ? QByteArray(m_currentDir + path)
                                      : QByteArray(m_currentDir + '/' + path);
}

RemoteError SftpWorker::abortedError() const
{
    return RemoteError(RemoteError::Kind::Aborted, QStringLiteral("Transfer aborted."));
}

// Unlike failure(), this leaves the connection standing even when it reports Lost; taking it down
// is up to the caller.
RemoteError SftpWorker::sshFailure(const QString &what)
{
    QString words = m_ssh ? QString::fromUtf8(ssh_get_error(m_ssh)) : QString();
    if (words.isEmpty())
        words = what;
    const bool lost = !m_ssh || !ssh_is_connected(m_ssh);
    RemoteError e(lost ? RemoteError::Kind::Lost : RemoteError::Kind::Other, words);
    if (m_hooks.dialogue)
        m_hooks.dialogue(QStringLiteral("< ") + words);
    return e;
}

// Call it right after the failed request, because the status is that of the last SFTP call. It
// also serves as the "Not connected" answer when m_sftp is null. On a lost connection it
// disconnects, so callers must check m_sftp or the returned kind before sending anything more.
RemoteError SftpWorker::failure(const QByteArray &path)
{
    if (!m_sftp)
        return RemoteError(RemoteError::Kind::Lost, QStringLiteral("Not connected."));
    const int status = sftp_get_error(m_sftp);
    QString words = QString::fromUtf8(ssh_get_error(m_ssh));
    RemoteError::Kind kind = SftpStatusKind(status);
    if (!ssh_is_connected(m_ssh) || kind == RemoteError::Kind::Lost) {
        kind = RemoteError::Kind::Lost;
        if (words.isEmpty())
            words = QStringLiteral("The connection to the server was lost.");
        disconnect();
    } else if (words.isEmpty()) {
        words = QStringLiteral("SFTP status %1: %2").arg(status).arg(text(path));
    }
    if (m_hooks.dialogue)
        m_hooks.dialogue(QStringLiteral("< ") + words);
    return RemoteError(kind, words);
}

// Uses lstat, so a link whose target is missing still counts as a name taken. Any failure reads as
// absent, and the call replaces the status that failure() would report.
bool SftpWorker::exists(const QByteArray &path)
{
    return Attributes(sftp_lstat(m_sftp, path.constData())) != nullptr;
}

// Returns an empty array when the link cannot be read. libssh allocates the target, which is
// copied and then released with libssh's own function.
QByteArray SftpWorker::readLink(const QByteArray &path)
{
    char *target = sftp_readlink(m_sftp, path.constData());
    if (!target)
        return QByteArray();
    const QByteArray result(target);
    ssh_string_free_char(target);
    return result;
}

RemoteResult<QByteArray> SftpWorker::changeDir(const QByteArray &path)
{
    if (!m_sftp)
        return failure(path);
    const QByteArray wanted = absolute(path);
    sent(QStringLiteral("CD ") + text(wanted));
    char *real = sftp_canonicalize_path(m_sftp, wanted.constData());
    if (!real)
        return failure(wanted);
    const QByteArray landed(real);
    ssh_string_free_char(real);
    // Follows links, unlike lstat, so a link to a folder is accepted.
    const Attributes a(sftp_stat(m_sftp, landed.constData()));
    if (!a)
        return failure(landed);
    if (a->type != SSH_FILEXFER_TYPE_DIRECTORY)
        return RemoteError(RemoteError::Kind::Other,
                           text(landed) + QStringLiteral(" is no folder."));
    // Changed only after the server has confirmed a folder; a failed change keeps the old one.
    m_currentDir = landed;
    return landed;
}

RemoteResult<QList<RemoteEntry>> SftpWorker::list(const QByteArray &dir)
{
    if (!m_sftp)
        return failure(dir);
    const QByteArray folder = absolute(dir);
    sent(QStringLiteral("LIST ") + text(folder));
    sftp_dir handle = sftp_opendir(m_sftp, folder.constData());
    if (!handle)
        return failure(folder);
    QList<RemoteEntry> entries;
    QList<QByteArray> links;
    for (;;) {
        const Attributes a(sftp_readdir(m_sftp, handle));
        if (!a)
            break;
        const QByteArray name(a->name);
        if (name == "." || name == "..")
            continue;
        entries.append(SftpEntryFromAttributes(a.get(), QByteArray()));
        if (entries.last().Kind == RemoteKind::link)
            links.append(name);
    }
    // sftp_readdir() returns null at the end and on an error alike. Only the EOF mark tells them
    // apart, and without this check a listing cut short would pass as complete.
    const bool complete = sftp_dir_eof(handle) == 1;
    RemoteError error;
    if (!complete)
        error = failure(folder);
    sftp_closedir(handle);
    if (!complete)
        return error;
    // The targets are asked after the read: one request each, links only.
    for (RemoteEntry &e : entries) {
        if (e.Kind == RemoteKind::link) {
            const QByteArray path = folder.endsWith('/') ? QByteArray(folder + e.RawName)
                                                         : QByteArray(folder + '/' + e.RawName);
            e.LinkTarget = DecodeRemoteName(readLink(path));
        }
    }
    return entries;
}

RemoteResult<RemoteStat> SftpWorker::stat(const QByteArray &path)
{
    if (!m_sftp)
        return failure(path);
    const QByteArray name = absolute(path);
    sent(QStringLiteral("STAT ") + text(name));
    // Describes the link itself and not what it points to; the target is then read separately.
    const Attributes a(sftp_lstat(m_sftp, name.constData()));
    if (!a)
        return failure(name);
    const bool link = a->type == SSH_FILEXFER_TYPE_SYMLINK;
    return SftpStatFromAttributes(a.get(), link ? readLink(name) : QByteArray());
}

RemoteResult<void> SftpWorker::makeDir(const QByteArray &path)
{
    if (!m_sftp)
        return failure(path);
    const QByteArray name = absolute(path);
    sent(QStringLiteral("MKDIR ") + text(name));
    if (sftp_mkdir(m_sftp, name.constData(), 0755) == 0)
        return {};
    // A lost connection makes the kind Lost, so exists() below is asked only while m_sftp is still
    // set.
    RemoteError e = failure(name);
    // Version 3 has no status for a name taken: OpenSSH says "Failure".
    if (e.kind == RemoteError::Kind::Other && exists(name))
        e.kind = RemoteError::Kind::Exists;
    return e;
}

RemoteResult<void> SftpWorker::remove(const QByteArray &path, RemoteKind kind)
{
    if (!m_sftp)
        return failure(path);
    const QByteArray name = absolute(path);
    // SFTP has separate requests for folders and for everything else. A link to a folder is of
    // kind link and goes through unlink, which leaves the folder alone.
    if (kind == RemoteKind::folder) {
        sent(QStringLiteral("RMDIR ") + text(name));
        if (sftp_rmdir(m_sftp, name.constData()) == 0)
            return {};
    } else {
        sent(QStringLiteral("DELETE ") + text(name));
        if (sftp_unlink(m_sftp, name.constData()) == 0)
            return {};
    }
    return failure(name);
}

// Without replacing, the names are checked first. With replacing there are three steps:
// posix-rename on the raw channel where offered, a plain rename, and last the detour over an aside
// name. Only the first swaps the target in one step.
RemoteResult<void> SftpWorker::rename(const QByteArray &from, const QByteArray &to,
                                      ReplaceExisting replace)
{
    if (!m_sftp)
        return failure(from);
    const QByteArray source = absolute(from);
    const QByteArray target = absolute(to);
    sent(QStringLiteral("RENAME ") + text(source) + QStringLiteral(" \u2192 ") + text(target));
    if (replace == ReplaceExisting::No) {
        // A version 3 rename may replace on some servers: ask first, and read
        // a refusal of the server (OpenSSH's "Failure") the same way.
        if (!exists(source))
            return failure(source);
        if (exists(target))
            return RemoteError(RemoteError::Kind::Exists,
                               text(target) + QStringLiteral(": the name is taken."));
        if (sftp_rename(m_sftp, source.constData(), target.constData()) == 0)
            return {};
        // Built before exists() is asked again, since that request would overwrite the status of
        // the rename.
        RemoteError e = failure(source);
        if (e.kind == RemoteError::Kind::Other && exists(target))
            e.kind = RemoteError::Kind::Exists;
        return e;
    }
    if (m_posixRename) {
        // Without a raw channel the code falls through to the plain rename.
        if (SftpRawChannel *raw = rawChannel()) {
            const RemoteError e = raw->posixRename(source, target);
            if (e.message.isEmpty())
                return {};
            m_hooks.dialogue(QStringLiteral("< ") + e.message);
            // This error did not pass through failure(), so the teardown has to happen here. It
            // destroys raw, but e is a copy.
            if (e.kind == RemoteError::Kind::Lost)
                disconnect();
            return e;
        }
    }
    if (sftp_rename(m_sftp, source.constData(), target.constData()) == 0)
        return {};
    RemoteError e = failure(source);
    // Goes on only when the refusal is unspecific and both names exist, which is how a taken
    // target looks. Other errors are returned with nothing moved.
    if (e.kind != RemoteError::Kind::Other || !exists(target) || !exists(source))
        return e;
    // A plain version 3 rename that keeps the target: set the target aside,
    // rename, then remove it; put it back when the rename still fails.
    const QByteArray aside =
        target + ".hb-aside-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    // The suffix is appended to the full target path, so the aside name lies in the same folder.
    // The random 32-bit number takes at most seven characters in base 36.
    sent(QStringLiteral("RENAME ") + text(target) + QStringLiteral(" \u2192 ") + text(aside));
    // If this fails, both files are still under their old names.
    if (sftp_rename(m_sftp, target.constData(), aside.constData()) != 0)
        return failure(target);
    sent(QStringLiteral("RENAME ") + text(source) + QStringLiteral(" \u2192 ") + text(target));
    if (sftp_rename(m_sftp, source.constData(), target.constData()) != 0) {
        // Taken before the target is put back, so the caller learns why the rename failed and not
        // how the restoring went. The call may also have disconnected, hence the check that
        // follows.
        const RemoteError second = failure(source);
        if (m_sftp)
            sftp_rename(m_sftp, aside.constData(), target.constData());
        return second;
    }
    sent(QStringLiteral("DELETE ") + text(aside));
    // The new file is already in place, so the outcome of this delete does not change the result.
    sftp_unlink(m_sftp, aside.constData());
    return {};
}

RemoteResult<void> SftpWorker::setMode(const QByteArray &path, int mode)
{
    if (!m_sftp)
        return failure(path);
    const QByteArray name = absolute(path);
    // Three octal digits, padded with zeros: 420 is shown as 644 and 5 as 005.
    sent(QStringLiteral("CHMOD %1 ").arg(mode, 3, 8, QLatin1Char('0')) + text(name));
    if (sftp_chmod(m_sftp, name.constData(), mode_t(mode)) == 0)
        return {};
    return failure(name);
}

RemoteResult<void> SftpWorker::setModifiedTime(const QByteArray &path, const QDateTime &utc)
{
    if (!m_sftp)
        return failure(path);
    const QByteArray name = absolute(path);
    sent(QStringLiteral("SETSTAT %1 mtime=%2").arg(text(name)).arg(utc.toSecsSinceEpoch()));
    // Version 3 sends access and modification time together, so the access time needs a value too
    // and gets the present. Fractions stay zero, as the protocol carries whole seconds.
    struct timeval times[2] = {};
    times[0].tv_sec = time_t(QDateTime::currentSecsSinceEpoch());
    times[1].tv_sec = time_t(utc.toSecsSinceEpoch());
    if (sftp_utimes(m_sftp, name.constData(), times) == 0)
        return {};
    return failure(name);
}
