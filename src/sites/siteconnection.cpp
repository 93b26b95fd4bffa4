/*
 * Works out the protocol, port and data connection mode for a connect, from the shown profile when
 * it names the host and from the options or FTP otherwise.
 */
#include "sites/siteconnection.h"

#include "sites/currentsiteprofile.h"

namespace {

bool profileApplies(const CurrentSiteProfile *site, const QString &host)
{
    // No profile or an empty host matches nothing. The comparison is exact, so "Example.org" does
    // not match "example.org".
    return site && !host.isEmpty() && site->siteHost() == host;
}

} // namespace

quint16 SitePortFor(const CurrentSiteProfile *site, const QString &host, quint16 optionsPort)
{
    const quint16 port = profileApplies(site, host) ? site->sitePort() : 0;
    // An SFTP profile with port 0 and an options port of 2121 gives 22; the same profile set to
    // FTP gives 2121.
    return port ? port : SiteDefaultPort(SiteProtocolFor(site, host), optionsPort);
}

RemoteProtocol SiteProtocolFor(const CurrentSiteProfile *site, const QString &host)
{
    return profileApplies(site, host) ? site->siteProtocol() : RemoteProtocol::Ftp;
}

quint16 SiteDefaultPort(RemoteProtocol protocol, quint16 optionsPort)
{
    return protocol == RemoteProtocol::Sftp ? DefaultRemotePort(protocol) : optionsPort;
}

bool SitePassiveFor(const CurrentSiteProfile *site, const QString &host, bool optionsPassive)
{
    if (!profileApplies(site, host))
        return optionsPassive;
    switch (site->siteDataConnection()) {
    case SiteDataConnection::Passive:
        return true;
    case SiteDataConnection::Active:
        return false;
    case SiteDataConnection::Default:
        break;
    }
    return optionsPassive;
}
