#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QMimeData;

// What a drag out of the remote list carries: where the entries were listed
// (the server and the directory) and their names exactly as listed, as
// bytes. A drop names the entries again only by these bytes.
struct RemoteDragData
{
    QString server;       // "user@host:port" of the session that listed them
    QByteArray directory; // the listed directory, as the server reported it
    QList<QByteArray> rawNames;

    static QString mimeType(); // the program's private type

    // Adds this payload to mime under the private type.
    void store(QMimeData *mime) const;
    // True and payload filled when mime carries remote entries.
    static bool read(const QMimeData *mime, RemoteDragData *payload);
    static bool carriedBy(const QMimeData *mime);
    // The session a listing came from, as the payload names it.
    static QString serverName(const QString &user, const QString &host, const QString &port);
};
