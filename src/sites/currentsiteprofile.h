#pragma once

#include "base/ftpencryption.h"
#include "session/remotelink.h"
#include "sites/siteconnection.h"

#include <QString>

// The site profile last shown in the Site Manager, as the connect logic and
// the document code read it, and the profile lookup by host name.
class CurrentSiteProfile
{
public:
    virtual ~CurrentSiteProfile() = default;

    virtual QString siteHost() const = 0;
    virtual QString siteUser() const = 0;
    virtual QString sitePassword() const = 0;
    virtual QString siteRemoteDir() const = 0;
    virtual QString siteLocalDir() const = 0;
    virtual bool siteLocalBackup() const = 0;
    virtual FtpEncryption siteEncryption() const = 0;
    virtual bool siteListOnly() const = 0;
    virtual bool siteTempUpload() const = 0;
    // 0: the options' port (FTP), 22 (SFTP).
    virtual quint16 sitePort() const { return 0; }
    virtual RemoteProtocol siteProtocol() const { return RemoteProtocol::Ftp; }
    virtual SiteDataConnection siteDataConnection() const { return SiteDataConnection::Default; }

    // Profiles in list order; showSiteAt selects the line and shows its
    // profile in the fields, so that the getters above return it.
    virtual int siteCount() const = 0;
    virtual QString siteHostAt(int row) const = 0;
    virtual void showSiteAt(int row) = 0;

    // A line for the log of each connect about where the site passwords are
    // kept (no keyring answered); empty when there is nothing to say.
    virtual QString siteNotice() const { return QString(); }
};
