#pragma once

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
