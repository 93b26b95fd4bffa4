#pragma once

#include <QByteArray>
#include <QString>

// The protocols a session speaks. FTPS is FTP with its encryption chosen.
enum class RemoteProtocol { Ftp, Sftp };

// 21 for FTP (990 with TLS from the first byte), 22 for SFTP.
quint16 DefaultRemotePort(RemoteProtocol protocol, bool implicitTls = false);
// "FTP" or "SFTP", as profiles store it.
QString RemoteProtocolName(RemoteProtocol protocol);
// "SFTP" in any case is SFTP; anything else (nothing, a typo) is FTP.
RemoteProtocol RemoteProtocolFromName(const QString &name);

// An ftp://, ftps:// or sftp:// address as a browser or a file manager hands
// it over: scheme://user[:password]@host[:port]/folder/file.html.
//
// FTP: the path is relative to the login folder; a leading %2F makes it
// absolute. SFTP: the path is absolute; "/~/" at its start makes it relative
// to the login folder. Either way rawFolder starts with "/" exactly when it
// is absolute, so a caller treats both alike.
struct RemoteLink
{
    RemoteProtocol protocol = RemoteProtocol::Ftp;
    bool secure = false; // ftps://: TLS from the first byte
    QString host;
    quint16 port = 21;
    QString user;     // empty: anonymous (FTP), the login name (SFTP)
    QString password; // only when the address carries one; never logged or shown
    bool hasPassword = false;
    QString folder;   // empty: the login folder
    QString fileName; // empty: the address names a folder
    // The path's bytes as the server gets them. FTP paths are UTF-8; an
    // SFTP path may hold any bytes but CR, LF and NUL, and then folder and
    // fileName show it with replacement characters.
    QByteArray rawFolder;
    QByteArray rawFileName;

    // The address with the password left out, for messages and the log.
    QString displayText() const;
};

// Reads an address of one of the three schemes. Percent escapes of the path
// become bytes; neither the path nor the user may hold CR, LF or NUL, which
// would end a command or a name. False with a message for the user when the
// address cannot be used; the message never repeats the address, which may
// carry a password.
bool ParseRemoteLink(const QString &text, RemoteLink &link, QString &error);
