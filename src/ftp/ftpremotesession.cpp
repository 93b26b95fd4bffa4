#include "ftp/ftpremotesession.h"

#include "base/runaway.h"

#include "base/remotetext.h"
#include "ftp/ftpclient.h"
#include "ftp/ftpremoteerror.h"
#include "ftp/listingparser.h"

#include <QEventLoop>
#include <QThread>

#include <memory>

namespace {

// Listings from this size on are finished (the last line, a second reading
// if one is due, "." and ".." dropped) on a thread of their own, waited for
// in a nested event loop, so that the window keeps painting meanwhile.
constexpr qsizetype AwayListingBytes = 256 * 1024;

// A listing's entries without "." and "..", and what its shape told.
struct ParsedListing
{
    QList<RemoteEntry> entries;
    bool anyLine = false; // a line was read as an entry
    bool machineListing = false;
    bool serverIsWindows = false;
};

// The listing's bytes, parsed as they arrive on the thread that receives them
// (the client's download writer); every piece is taken before ListDir returns.
struct ListingReception
{
    ListingParser::Stream stream{ListingParser::Options{}};
    qsizetype bytes = 0;
};

ParsedListing finishListing(ListingReception &reception)
{
    ParsedListing out;
    auto work = [&] {
        ListingParser::Result parsed = reception.stream.finish();
        out.anyLine = !parsed.entries.isEmpty();
        out.machineListing = parsed.machineListing;
        out.serverIsWindows = parsed.serverIsWindows;
        // In place: a second list of a million rows would double the memory.
        parsed.entries.removeIf(
            [](const RemoteEntry &e) { return e.RawName == "." || e.RawName == ".."; });
        out.entries = std::move(parsed.entries);
    };
    if (reception.bytes < AwayListingBytes) {
        work();
        return out;
    }
    RunAway(work);
    return out;
}

} // namespace

FtpRemoteSession::Operation::Operation(FtpRemoteSession *session)
    : m_session(session)
{
    if (session->m_busy || !session->m_client || session->m_client->isBusy()) {
        m_refused = true;
        return;
    }
    session->m_busy = true;
    session->m_abortRequested = false;
    Q_EMIT session->busyChanged(true);
}

FtpRemoteSession::Operation::~Operation()
{
    if (m_refused)
        return;
    m_session->m_busy = false;
    m_session->m_transferring = false;
    m_session->m_dataFlowing = false;
    m_session->m_abortDeadline.stop();
    Q_EMIT m_session->busyChanged(false);
    m_session->noteLoss();
}

FtpRemoteSession::FtpRemoteSession(TFtpClient *client, QObject *parent)
    : RemoteSession(parent)
    , m_client(client)
{
    m_abortDeadline.setSingleShot(true);
    connect(&m_abortDeadline, &QTimer::timeout, this, [this] {
        if (m_busy && m_client) {
            m_wasOpen = false; // asked for: no loss to report
            m_client->AbortSession();
        }
    });
    if (!client)
        return;
    m_wasOpen = client->isControlOpen();
    // The client's handlers may set the abort flag: direct connections.
    connect(client, &TFtpClient::OnProgress, this, &FtpRemoteSession::onProgress,
            Qt::DirectConnection);
    connect(client, &TFtpClient::OnDisplay, this, &FtpRemoteSession::onDisplay,
            Qt::DirectConnection);
    // Requests of code that drives the client itself may lose the connection too.
    connect(client, &TFtpClient::OnRequestDone, this, &FtpRemoteSession::onRequestDone);
}

FtpRemoteSession::~FtpRemoteSession() = default;

RemoteResult<void> FtpRemoteSession::open()
{
    Operation op(this);
    if (op.refused())
        return refusal();
    int outcome = -1;
    {
        QEventLoop loop;
        connect(m_client, &TFtpClient::OnRequestDone, &loop, [&](int kind, int error) {
            if (kind == int(FtpRequest::Connect)) {
                outcome = error;
                loop.quit();
            }
        });
        if (!m_client->ConnectAsync())
            return failure();
        if (outcome < 0)
            loop.exec();
    }
    if (outcome != 0 || !m_client->isControlOpen())
        return failure();
    m_wasOpen = true;
    m_modesRefused = false;
    m_windowsListing = false;
    QByteArray dir;
    if (!m_client->PrintDir(dir))
        return failure();
    m_currentDir = dir;
    QByteArray system;
    // A server without SYST is simply not known to be Windows.
    m_system = m_client->SystemName(system) ? system : QByteArray();
    if (!m_client->isControlOpen())
        return failure();
    return {};
}

QString FtpRemoteSession::serverName() const
{
    if (!m_client)
        return QString();
    return m_client->userName() + QLatin1Char('@') + m_client->hostName() + QLatin1Char(':') +
           m_client->port();
}

bool FtpRemoteSession::isOpen() const
{
    return m_client && m_client->isControlOpen();
}

bool FtpRemoteSession::isBusy() const
{
    return m_busy || (m_client && m_client->isBusy());
}

RemoteFeatures FtpRemoteSession::features() const
{
    RemoteFeatures f;
    if (!m_client)
        return f;
    f.exactTimes = m_client->hasFeature("MLST") || m_client->hasFeature("MDTM");
    f.modes = !m_modesRefused;
    // POSIX servers let RNTO replace a file; Windows servers refuse.
    f.renameReplaces = lineEnd() == RemoteLineEnd::Lf;
    f.listFollowsLinks = !m_client->listOnly() && m_client->hasFeature("MLST");
    f.getAsksTime = m_client->hasFeature("MDTM");
    return f;
}

RemoteLineEnd FtpRemoteSession::lineEnd() const
{
    const bool windows = m_windowsListing || m_system.toLower().startsWith("windows");
    return windows ? RemoteLineEnd::CrLf : RemoteLineEnd::Lf;
}

RemoteError FtpRemoteSession::refusal() const
{
    return m_client ? busyError() : notOpenError();
}

RemoteError FtpRemoteSession::busyError() const
{
    return RemoteError(RemoteError::Kind::Other,
                       QStringLiteral("Another request is under way; nothing was sent."));
}

RemoteError FtpRemoteSession::notOpenError() const
{
    return RemoteError(RemoteError::Kind::Lost, QStringLiteral("Not connected."));
}

RemoteResult<QByteArray> FtpRemoteSession::changeDir(const QByteArray &path)
{
    Operation op(this);
    if (op.refused())
        return refusal();
    if (!isOpen())
        return notOpenError();
    // The parent has its own command, which every server knows.
    const bool up = path == "..";
    if (!up)
        m_client->setHostDirName(path);
    if (!(up ? m_client->ChangeDirUp() : m_client->ChangeDir()))
        return failure(path);
    QByteArray landed;
    if (!m_client->PrintDir(landed))
        return failure();
    m_currentDir = landed;
    return landed;
}

RemoteResult<QList<RemoteEntry>> FtpRemoteSession::list(const QByteArray &dir)
{
    Operation op(this);
    if (op.refused())
        return refusal();
    if (!isOpen())
        return notOpenError();
    m_client->setHostFileName(dir);
    // Shared with the sink: a failed listing may leave the writer behind it.
    const auto reception = std::make_shared<ListingReception>();
    FtpDownloadSink sink;
    sink.begin = [reception] {
        reception->stream.finish(); // a retry starts from the first byte
        reception->bytes = 0;
    };
    sink.take = [reception](QByteArrayView piece) {
        reception->bytes += piece.size();
        reception->stream.feed(piece);
    };
    if (!m_client->ListDir(sink))
        return failure(dir);
    ParsedListing parsed = finishListing(*reception);
    if (parsed.anyLine && !parsed.machineListing)
        m_windowsListing = parsed.serverIsWindows;
    QList<RemoteEntry> entries = std::move(parsed.entries);
    if (entries.isEmpty() && !dir.isEmpty()) {
        // vsftpd lists a missing folder as an empty one: ask after it.
        const RemoteResult<RemoteStat> there = statNow(dir);
        if (!there.ok())
            return there.error();
    }
    return entries;
}

RemoteResult<QList<RemoteEntry>> FtpRemoteSession::listShowingLinks(const QByteArray &dir)
{
    // MLSD follows links, so a link to a folder lists as a folder; LIST
    // shows it as the link it is.
    if (!m_client)
        return list(dir);
    const bool listOnly = m_client->listOnly();
    m_client->setListOnly(true);
    RemoteResult<QList<RemoteEntry>> entries = list(dir);
    if (m_client)
        m_client->setListOnly(listOnly);
    return entries;
}

RemoteResult<RemoteStat> FtpRemoteSession::stat(const QByteArray &path)
{
    Operation op(this);
    if (op.refused())
        return refusal();
    if (!isOpen())
        return notOpenError();
    return statNow(path);
}

RemoteResult<void> FtpRemoteSession::makeDir(const QByteArray &path)
{
    Operation op(this);
    if (op.refused())
        return refusal();
    if (!isOpen())
        return notOpenError();
    m_client->setHostFileName(path);
    if (!m_client->MakeDir())
        return creationFailure(path, true);
    return {};
}

RemoteResult<void> FtpRemoteSession::remove(const QByteArray &path, RemoteKind kind)
{
    Operation op(this);
    if (op.refused())
        return refusal();
    if (!isOpen())
        return notOpenError();
    m_client->setHostFileName(path);
    const bool removed =
        kind == RemoteKind::folder ? m_client->RemoveDir() : m_client->DeleteRemoteFile();
    if (!removed)
        return failure(path);
    return {};
}

RemoteResult<void> FtpRemoteSession::rename(const QByteArray &from, const QByteArray &to,
                                            ReplaceExisting replace)
{
    Operation op(this);
    if (op.refused())
        return refusal();
    if (!isOpen())
        return notOpenError();
    if (replace == ReplaceExisting::No) {
        // FTP has no rename that keeps an existing name: ask first. Another
        // client could still take the name in between; nothing can stop that.
        const RemoteResult<RemoteStat> there = statNow(to);
        if (there.ok())
            return RemoteError(RemoteError::Kind::Exists,
                               QStringLiteral("%1 exists already; it was not replaced.")
                                   .arg(DecodeRemoteName(to)));
        if (there.error().kind != RemoteError::Kind::NotFound)
            return there.error();
    }
    m_client->setHostFileName(from);
    m_client->setLocalFileName(QString::fromUtf8(to));
    if (!m_client->RenameFile())
        return failure(from);
    return {};
}

RemoteResult<void> FtpRemoteSession::setMode(const QByteArray &path, int mode)
{
    Operation op(this);
    if (op.refused())
        return refusal();
    if (!isOpen())
        return notOpenError();
    m_client->setLocalFileName(QString::fromUtf8(chmodLine(path, mode)));
    // 200 only: a raw command would count a 4xx answer as done.
    if (!m_client->SendCommand({200})) {
        const int code = FtpErrorCode(m_client->ErrorMessage());
        if (m_client->isControlOpen() && (code == 500 || code == 502 || code == 504)) {
            m_modesRefused = true;
            return RemoteError(RemoteError::Kind::Other, m_client->ErrorMessage());
        }
        return failure(path);
    }
    return {};
}

QByteArray FtpRemoteSession::chmodLine(const QByteArray &path, int mode)
{
    QByteArray digits = QByteArray::number(mode & 07777, 8);
    if (digits.size() < 3)
        digits = QByteArray(3 - digits.size(), '0') + digits;
    return "SITE CHMOD " + digits + ' ' + path;
}

RemoteResult<void> FtpRemoteSession::setModeAndRename(const QByteArray &path, int mode,
                                                      const QByteArray &to, ReplaceExisting replace,
                                                      RemoteResult<void> *moded)
{
    // Asking whether the name is taken would have to come in between.
    if (replace != ReplaceExisting::Yes || m_modesRefused)
        return RemoteSession::setModeAndRename(path, mode, to, replace, moded);
    Operation op(this);
    if (op.refused())
        return *moded = refusal();
    if (!isOpen())
        return *moded = notOpenError();
    QString refused;
    m_client->setHostFileName(path);
    m_client->setLocalFileName(QString::fromUtf8(to));
    const bool renamed = m_client->RenameFile(chmodLine(path, mode), refused);
    *moded = {};
    if (!refused.isEmpty()) {
        const int code = FtpErrorCode(refused);
        if (code == 500 || code == 502 || code == 504)
            m_modesRefused = true;
        *moded = RemoteError(RemoteError::Kind::Other, refused);
    }
    if (!renamed) {
        if (!m_client->isControlOpen() && moded->ok())
            *moded = notOpenError();
        return failure(path);
    }
    return {};
}

void FtpRemoteSession::close()
{
    if (!m_client || !m_client->isControlOpen())
        return;
    m_wasOpen = false;
    QEventLoop loop;
    bool done = false;
    connect(m_client, &TFtpClient::OnRequestDone, &loop, [&](int kind, int) {
        if (kind == int(FtpRequest::Quit)) {
            done = true;
            loop.quit();
        }
    });
    if (!m_client->QuitAsync()) {
        m_client->AbortSession();
        return;
    }
    if (!done)
        loop.exec();
    if (m_client && m_client->isControlOpen())
        m_client->AbortSession();
}

RemoteError FtpRemoteSession::failure(const QByteArray &path, const QString &known)
{
    m_transferring = false; // the questions below are no part of a transfer's progress
    const QString message = known.isEmpty() ? m_client->ErrorMessage() : known;
    const FtpErrorReading reading =
        ReadFtpError(message, m_client->isControlOpen(), m_abortRequested);
    if (!reading.ambiguous || path.isEmpty())
        return RemoteError(reading.kind, message);
    // Present: the server would not do it. Absent: it could not.
    const RemoteResult<RemoteStat> there = statNow(path);
    if (there.ok())
        return RemoteError(RemoteError::Kind::Denied, message);
    if (there.error().kind != RemoteError::Kind::NotFound)
        return there.error();
    return RemoteError(RemoteError::Kind::NotFound, message);
}

RemoteError FtpRemoteSession::creationFailure(const QByteArray &path, bool existingIsError)
{
    // "550 Create directory operation failed." says neither why nor what.
    m_transferring = false;
    const QString message = m_client->ErrorMessage();
    const FtpErrorReading reading =
        ReadFtpError(message, m_client->isControlOpen(), m_abortRequested);
    if (!reading.ambiguous)
        return RemoteError(reading.kind, message);
    if (existingIsError) {
        const RemoteResult<RemoteStat> there = statNow(path);
        if (there.ok())
            return RemoteError(RemoteError::Kind::Exists, message);
        if (there.error().kind != RemoteError::Kind::NotFound)
            return there.error();
    }
    const RemoteResult<RemoteStat> folder = statNow(parentOf(path));
    if (folder.ok())
        return RemoteError(RemoteError::Kind::Denied, message);
    if (folder.error().kind != RemoteError::Kind::NotFound)
        return folder.error();
    return RemoteError(RemoteError::Kind::NotFound, message);
}

void FtpRemoteSession::onDisplay(const QString &line)
{
    if (line.startsWith(QLatin1String("> PASS "))) {
        Q_EMIT dialogue(QStringLiteral("> PASS ") + QString(line.size() - 7, QLatin1Char('x')));
        return;
    }
    Q_EMIT dialogue(line);
}

void FtpRemoteSession::onRequestDone()
{
    if (!m_busy)
        noteLoss();
}

void FtpRemoteSession::noteLoss()
{
    if (!m_client || !m_wasOpen || m_client->isControlOpen()) {
        if (m_client && m_client->isControlOpen())
            m_wasOpen = true;
        return;
    }
    m_wasOpen = false;
    const QString message = m_client->ErrorMessage();
    const bool timedOut = message == QLatin1String("426 Timeout");
    Q_EMIT connectionLost(
        RemoteError(timedOut ? RemoteError::Kind::TimedOut : RemoteError::Kind::Lost,
                    message.isEmpty() ? QStringLiteral("The connection was closed.") : message));
}
