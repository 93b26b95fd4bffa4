#include "session/remoteentry.h"

QString RemoteKindText(RemoteKind kind)
{
    switch (kind) {
    case RemoteKind::folder:
        return QStringLiteral("folder");
    case RemoteKind::link:
        return QStringLiteral("link");
    case RemoteKind::file:
        break;
    }
    return QStringLiteral("file");
}

RemoteEntry ParentRemoteEntry()
{
    RemoteEntry e;
    e.Name = QStringLiteral("..");
    e.RawName = QByteArrayLiteral("..");
    e.Kind = RemoteKind::folder;
    e.Icon = RemoteIcon::Parent;
    return e;
}
