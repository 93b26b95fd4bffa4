#include "ftp/ftpremotesession.h"

#include "ftp/ftpclient.h"
#include "ftp/listingparser.h"

#include <QTimeZone>

// stat() over FTP: one MLST where the server has it; otherwise the line of
// the name in its folder's LIST (kind, mode, size, link target) and, for a
// file, MDTM for the exact time the listing's date text does not give.

namespace {

// "-rwxr-xr-x" -> 0755, with s/S and t/T; -1 when the text has not that shape.
int modeFromAttributes(const QString &text)
{
    if (text.size() != 10)
        return -1;
    int mode = 0;
    const int bits[9] = {0400, 0200, 0100, 040, 020, 010, 04, 02, 01};
    for (int i = 0; i < 9; ++i) {
        const QChar c = text.at(i + 1);
        const bool execSlot = i % 3 == 2;
        if (c == QLatin1Char('-'))
            continue;
        if (!execSlot && c != QLatin1Char(i % 3 == 0 ? 'r' : 'w'))
            return -1;
        if (execSlot) {
            const int special = i == 2 ? 04000 : i == 5 ? 02000 : 01000;
            const char lower = i == 8 ? 't' : 's';
            const char upper = i == 8 ? 'T' : 'S';
            if (c == QLatin1Char('x')) {
                mode |= bits[i];
            } else if (c == QLatin1Char(lower)) {
                mode |= bits[i] | special;
            } else if (c == QLatin1Char(upper)) {
                mode |= special;
            } else {
                return -1;
            }
            continue;
        }
        mode |= bits[i];
    }
    return mode;
}

// "20261221101010" or "20261221101010.123", a UTC time.
QDateTime factTime(const QByteArray &value)
{
    const QByteArray whole = value.left(14);
    if (whole.size() != 14)
        return QDateTime();
    // Date and time apart: a local reading could fall into a daylight-saving gap.
    const QDate date =
        QDate::fromString(QString::fromLatin1(whole.left(8)), QStringLiteral("yyyyMMdd"));
    const QTime time =
        QTime::fromString(QString::fromLatin1(whole.mid(8)), QStringLiteral("HHmmss"));
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, QTimeZone::utc());
}

// The facts of an MLST line ("type=file;size=12;modify=...;UNIX.mode=0644; name").
bool readFacts(const QByteArray &line, RemoteStat &stat)
{
    const qsizetype blank = line.indexOf(' ');
    const QByteArray facts = blank < 0 ? line : line.left(blank);
    bool typed = false;
    for (const QByteArray &fact : facts.split(';')) {
        const qsizetype eq = fact.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray name = fact.left(eq).toLower();
        const QByteArray value = fact.mid(eq + 1);
        if (name == "type") {
            const QByteArray type = value.toLower();
            typed = true;
            if (type == "file") {
                stat.kind = RemoteKind::file;
            } else if (type == "dir" || type == "cdir" || type == "pdir") {
                stat.kind = RemoteKind::folder;
            } else if (type == "os.unix=symlink" || type.startsWith("os.unix=slink")) {
                stat.kind = RemoteKind::link;
                const qsizetype colon = value.indexOf(':');
                if (colon > 0)
                    stat.linkTarget = value.mid(colon + 1);
            } else {
                stat.kind = RemoteKind::file; // devices and the like: not a folder
            }
        } else if (name == "size") {
            bool ok = false;
            const qint64 size = value.toLongLong(&ok);
            stat.size = ok && size >= 0 ? size : -1;
        } else if (name == "modify") {
            stat.modifiedUtc = factTime(value);
        } else if (name == "unix.mode") {
            // Octal digits; pyftpdlib writes them in Python's form, "0o644".
            const QByteArray digits = value.toLower().startsWith("0o") ? value.mid(2) : value;
            bool ok = false;
            const int mode = digits.toInt(&ok, 8);
            stat.mode = ok ? mode & 07777 : -1;
        }
    }
    return typed;
}

QByteArray trimmedPath(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

} // namespace

QByteArray FtpRemoteSession::parentOf(const QByteArray &path)
{
    const QByteArray p = trimmedPath(path);
    const qsizetype slash = p.lastIndexOf('/');
    if (slash < 0)
        return QByteArray();
    return slash == 0 ? QByteArray("/") : p.left(slash);
}

RemoteResult<RemoteStat> FtpRemoteSession::statNow(const QByteArray &path)
{
    const QByteArray p = trimmedPath(path);
    if (p.isEmpty() || p == "/" || p == ".") {
        // The current folder and the root are there while the session is.
        RemoteStat folder;
        folder.kind = RemoteKind::folder;
        return folder;
    }
    if (m_client->hasFeature("MLST"))
        return statFromFacts(p);
    return statFromListing(p);
}

RemoteResult<RemoteStat> FtpRemoteSession::statFromFacts(const QByteArray &path)
{
    QByteArray line;
    m_client->setHostFileName(path);
    if (!m_client->FileFacts(line))
        return failure();
    RemoteStat stat;
    if (!readFacts(line, stat))
        return RemoteError(RemoteError::Kind::Other,
                           QStringLiteral("The server's MLST answer has no type: ") +
                               QString::fromUtf8(line));
    return stat;
}

RemoteResult<RemoteStat> FtpRemoteSession::statFromListing(const QByteArray &path)
{
    const QByteArray folder = parentOf(path);
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray name = slash < 0 ? path : path.mid(slash + 1);
    QByteArray data;
    m_client->setHostFileName(folder);
    if (!m_client->ListDir(data))
        return failure();
    const ListingParser::Result parsed = ListingParser::Parse(data, {});
    for (const RemoteEntry &e : parsed.entries) {
        if (e.RawName != name)
            continue;
        RemoteStat stat;
        stat.kind = e.Kind;
        stat.mode = modeFromAttributes(e.Attributes);
        stat.linkTarget = e.LinkTarget.toUtf8();
        if (e.Kind == RemoteKind::file) {
            stat.listedTime = e.Modified;
            bool ok = false;
            const qint64 size = e.RawSize.toLongLong(&ok);
            stat.size = ok ? size : -1;
            if (m_client->hasFeature("MDTM")) {
                QDateTime utc;
                m_client->setHostFileName(path);
                if (m_client->FileTime(utc))
                    stat.modifiedUtc = utc.toUTC();
                else if (!m_client->isControlOpen() || m_abortRequested)
                    return failure();
            }
        }
        return stat;
    }
    return RemoteError(RemoteError::Kind::NotFound,
                       QStringLiteral("No such file or folder: ") + QString::fromUtf8(path));
}

RemoteResult<RemoteStat> FtpRemoteSession::statShowingLinks(const QByteArray &path)
{
    // MLST may answer for a link with the facts of the file it points at;
    // the name's LIST line says what the name itself is.
    if (!m_client || !m_client->hasFeature("MLST"))
        return stat(path);
    Operation op(this);
    if (op.refused())
        return refusal();
    if (!isOpen())
        return notOpenError();
    const QByteArray p = trimmedPath(path);
    if (p.isEmpty() || p == "/" || p == ".")
        return statNow(p);
    const bool listOnly = m_client->listOnly();
    m_client->setListOnly(true);
    RemoteResult<RemoteStat> listed = statFromListing(p);
    if (m_client)
        m_client->setListOnly(listOnly);
    if (!listed.ok() || listed.value().kind == RemoteKind::link)
        return listed;
    // A file or folder: MLST has the exact facts.
    RemoteResult<RemoteStat> facts = statFromFacts(p);
    if (!facts.ok())
        return listed;
    if (facts.value().mode < 0)
        facts.value().mode = listed.value().mode;
    return facts;
}

RemoteResult<RemoteStat> FtpRemoteSession::statFile(const QByteArray &path)
{
    // MLST is one short question already; without SIZE and MDTM only the
    // listing tells.
    bool sized = m_client && m_client->hasFeature("SIZE");
    const bool timed = m_client && m_client->hasFeature("MDTM");
    if (!m_client || m_client->hasFeature("MLST") || (!sized && !timed))
        return stat(path);
    Operation op(this);
    if (op.refused())
        return refusal();
    if (!isOpen())
        return notOpenError();
    RemoteStat stat;
    stat.kind = RemoteKind::file;
    bool askTime = timed;
    if (sized && timed) {
        // Both in one flight; a refusal of either is read as when asked alone.
        qint64 size = -1;
        QDateTime utc;
        m_client->setHostFileName(path);
        if (m_client->FileSizeAndTime(size, utc)) {
            stat.size = size;
            stat.modifiedUtc = utc.toUTC();
            return stat;
        }
        const RemoteError why = failure(path);
        if (why.kind != RemoteError::Kind::Denied && why.kind != RemoteError::Kind::Other)
            return why;
        if (size >= 0) {
            stat.size = size; // MDTM was the one refused
            return stat;
        }
        sized = false; // SIZE refused: MDTM alone, as on a server without SIZE
    }
    if (sized) {
        qint64 size = -1;
        m_client->setHostFileName(path);
        if (m_client->FileSize(size)) {
            stat.size = size;
        } else {
            const RemoteError why = failure(path);
            if (why.kind != RemoteError::Kind::Denied && why.kind != RemoteError::Kind::Other)
                return why;
        }
    }
    if (askTime) {
        QDateTime utc;
        m_client->setHostFileName(path);
        if (m_client->FileTime(utc)) {
            stat.modifiedUtc = utc.toUTC();
        } else {
            const RemoteError why = failure(path);
            if (why.kind != RemoteError::Kind::Denied && why.kind != RemoteError::Kind::Other)
                return why;
        }
    }
    return stat;
}

RemoteResult<RemoteStat> FtpRemoteSession::statFileBeforePut(const QByteArray &path,
                                                             const TransferHints &hints)
{
    if (!m_client)
        return statFile(path);
    m_client->setTransferAhead(hints.content == TransferHints::Content::Text ? 'A' : 'I');
    RemoteResult<RemoteStat> result = statFile(path);
    if (m_client)
        m_client->setTransferAhead(0);
    return result;
}

int FtpRemoteSession::answerTimeout() const
{
    return m_client ? m_client->timeout() : 0;
}
