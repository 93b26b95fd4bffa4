/*
 * Packs a drag out of the remote list into one binary block of a QMimeData and unpacks it again at
 * the drop. store() and read() share one field order (tag, server, directory, count, names), so a
 * change to either must be made in both. The caller's payload is filled only after the whole block
 * has parsed, and stays untouched on failure.
 */
#include "remote/remotedragdata.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

namespace {
constexpr quint32 Magic = 0x48424c52; // format tag, checked on read
} // namespace

QString RemoteDragData::mimeType()
{
    return QStringLiteral("application/x-harbelune-remote-entries");
}

void RemoteDragData::store(QMimeData *mime) const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Both sides pin the same stream version, so the byte layout does not follow the Qt default.
    out.setVersion(QDataStream::Qt_6_0);
    out << Magic << server << directory << quint32(rawNames.size());
    for (const QByteArray &name : rawNames)
        out << name;
    mime->setData(mimeType(), bytes);
}

bool RemoteDragData::read(const QMimeData *mime, RemoteDragData *payload)
{
    if (!mime || !mime->hasFormat(mimeType()))
        return false;
    const QByteArray bytes = mime->data(mimeType());
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint32 count = 0;
    RemoteDragData data;
    in >> magic >> data.server >> data.directory >> count;
    // The count is bounded before the loop relies on it: 1000000 passes, 1000001 is refused.
    if (in.status() != QDataStream::Ok || magic != Magic || count > 1000000)
        return false;
    for (quint32 i = 0; i < count; ++i) {
        QByteArray name;
        in >> name;
        if (in.status() != QDataStream::Ok)
            return false;
        data.rawNames.append(name);
    }
    if (payload)
        *payload = data;
    return true;
}

bool RemoteDragData::carriedBy(const QMimeData *mime)
{
    return read(mime, nullptr);
}

QString RemoteDragData::serverName(const QString &user, const QString &host, const QString &port)
{
    return user + QLatin1Char('@') + host + QLatin1Char(':') + port;
}
