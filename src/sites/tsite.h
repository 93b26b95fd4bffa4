#pragma once

#include "base/ftpencryption.h"
#include "session/remotelink.h"
#include "sites/siteconnection.h"

#include <QString>

// One stored site profile (connection data and start folders).
struct TSite
{
    QString Name; // profile name; also names its group in the settings file
    QString Host; // server host name
    RemoteProtocol Protocol = RemoteProtocol::Ftp; // stored as "FTP" or "SFTP"
    QString User;                                  // user name
    QString Password;  // clear text; empty when the profile does not store it
    QString LocalDir;  // local folder, with a trailing "/" when not empty
    QString RemoteDir; // remote start directory as typed
    bool SavePw = false;
    bool Anonymous = false; // kept in memory only
    bool LocalBackup = false;
    bool OldAccount = false; // found under a group named after its host
    FtpEncryption Encryption = DefaultFtpEncryption;
    bool ListOnly = false;  // LIST even where the server offers MLSD
    bool TempUpload = true; // saves go to a temporary name, then are renamed over the file
    quint16 Port = 0;       // 0: the options' port (FTP), 22 (SFTP)
    SiteDataConnection DataConnection = SiteDataConnection::Default;
    // The system keyring holds the password; the settings file keeps none.
    bool PasswordInKeyring = false;
    bool PasswordFetched = false; // asked the keyring for it this run (memory only)
};
