#pragma once

#include "session/remotelink.h"

#include <QByteArray>
#include <QString>

// An ftp:// or ftps:// address as a browser or a file manager hands it over:
// ftp://user[:password]@host[:port]/folder/file.html. The path is relative to
// the login folder; a leading %2F makes it absolute.
struct FtpLink
{
    QString host;
    quint16 port = 21;
    QString user;     // empty: anonymous
    QString password; // only when the address carries one; never logged or shown
    bool hasPassword = false;
    bool secure = false; // ftps://: TLS from the first byte
    QString folder;      // empty: the login folder
    QString fileName;    // empty: the address names a folder
    QByteArray rawFolder;
    QByteArray rawFileName;

    // The address with the password left out, for messages and the log.
    QString displayText() const;
    RemoteLink toRemoteLink() const;
};

// True when text starts with a URL scheme ("ftp://", "file://", "http://").
bool LooksLikeUrl(const QString &text);

// Reads an ftp:// or ftps:// address (ParseRemoteLink, which also reads
// sftp://, refused here). Percent escapes of the path become
// bytes; the path must be UTF-8 (the names the program sends to servers),
// and neither it nor the user may hold CR, LF or NUL, which would end a
// command. False with a message for the user when the address cannot be used.
bool ParseFtpLink(const QString &text, FtpLink &link, QString &error);
