#pragma once

#include "session/remotelink.h"

#include <QByteArray>
#include <QString>

// The toolbar's host field split into host and port. Accepted forms:
// "ftp.example.org", "ftp.example.org:2121", an IPv6 address without
// brackets ("::1", host only) and "[::1]" or "[::1]:2121". The port is empty
// when the field names none.
struct HostField
{
    QString host;
    QString port;
    bool valid = false; // false: not a host name of these forms
};

HostField SplitHostField(const QString &text);

// The field's text for host and port: "host:port", "[::1]:port" for an IPv6
// address; the host alone when port is 0.
QString JoinHostField(const QString &host, quint16 port);

// What the connect flow reads from the host field: a host as above, or a
// whole ftp://, ftps:// or sftp:// address typed or pasted into it
// ("sftp://bob@example.org:2222/var/www").
struct HostTarget
{
    bool valid = false;
    bool isAddress = false; // the field held an address; protocol and secure say which
    RemoteProtocol protocol = RemoteProtocol::Ftp;
    bool secure = false; // ftps://
    QString host;
    // An address's port, or its protocol's default when it names none; a
    // plain host's port, or 0 when the field names none.
    quint16 port = 0;
    QString user;     // empty when the field names none
    QString password; // only from an address that carries one; never shown
    bool hasPassword = false;
    // The address's path as bytes, "/" first when absolute, else relative
    // to the login folder; empty for a plain host.
    QByteArray path;
    QString error; // why the field cannot be used, when not valid
};

HostTarget ReadHostTarget(const QString &text);
