#include "ftp/ftpremoteerror.h"

#include <QStringList>

namespace {

bool containsAny(const QString &text, const QStringList &words)
{
    for (const QString &word : words) {
        if (text.contains(word, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

int FtpErrorCode(const QString &message)
{
    if (message.size() < 3)
        return 0;
    bool ok = false;
    const int code = message.left(3).toInt(&ok);
    const bool alone = message.size() == 3 || message.at(3) == QLatin1Char(' ') ||
                       message.at(3) == QLatin1Char('-');
    return ok && alone && code >= 100 && code < 600 ? code : 0;
}

FtpErrorReading ReadFtpError(const QString &message, bool controlOpen, bool abortRequested)
{
    using Kind = RemoteError::Kind;
    FtpErrorReading r;
    if (abortRequested) {
        r.kind = Kind::Aborted;
        return r;
    }
    // The client's own words for a request that saw no answer in time.
    if (message == QLatin1String("426 Timeout")) {
        r.kind = Kind::TimedOut;
        return r;
    }
    const int code = FtpErrorCode(message);
    if (!controlOpen || code == 421) {
        r.kind = Kind::Lost;
        return r;
    }
    static const QStringList denied = {
        QStringLiteral("denied"),        QStringLiteral("permission"),
        QStringLiteral("not permitted"), QStringLiteral("not allowed"),
        QStringLiteral("access"),        QStringLiteral("forbidden"),
        QStringLiteral("read-only"),     QStringLiteral("read only"),
        QStringLiteral("privilege"),
    };
    static const QStringList taken = {QStringLiteral("exists"), QStringLiteral("already")};
    static const QStringList notEmpty = {QStringLiteral("not empty")};
    static const QStringList missing = {
        QStringLiteral("no such"),        QStringLiteral("not found"),
        QStringLiteral("does not exist"), QStringLiteral("doesn't exist"),
        QStringLiteral("not exist"),      QStringLiteral("cannot find"),
    };
    switch (code) {
    case 530:
    case 532:
        r.kind = Kind::Denied;
        break;
    case 450:
    case 550:
    case 553:
        if (containsAny(message, denied)) {
            r.kind = Kind::Denied;
        } else if (containsAny(message, missing)) {
            r.kind = Kind::NotFound;
        } else if (containsAny(message, taken)) {
            r.kind = Kind::Exists;
        } else if (containsAny(message, notEmpty)) {
            r.kind = Kind::Other;
        } else {
            // 553 names a file name the server will not take.
            r.kind = code == 553 ? Kind::Denied : Kind::NotFound;
            r.ambiguous = true;
        }
        break;
    case 501:
        // pyftpdlib answers MLSD of a missing folder "501 No such directory."
        r.kind = containsAny(message, missing) ? Kind::NotFound : Kind::Other;
        break;
    default:
        r.kind = Kind::Other;
        break;
    }
    return r;
}
