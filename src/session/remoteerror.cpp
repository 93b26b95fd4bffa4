#include "session/remoteerror.h"

QString RemoteErrorKindText(RemoteError::Kind kind)
{
    switch (kind) {
    case RemoteError::Kind::NotFound:
        return QStringLiteral("not found");
    case RemoteError::Kind::Denied:
        return QStringLiteral("denied");
    case RemoteError::Kind::Exists:
        return QStringLiteral("exists");
    case RemoteError::Kind::Lost:
        return QStringLiteral("lost");
    case RemoteError::Kind::TimedOut:
        return QStringLiteral("timed out");
    case RemoteError::Kind::Aborted:
        return QStringLiteral("aborted");
    case RemoteError::Kind::Other:
        break;
    }
    return QStringLiteral("other");
}
