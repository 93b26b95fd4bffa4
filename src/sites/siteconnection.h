#pragma once

#include "session/remotelink.h"

#include <QString>

class CurrentSiteProfile;

// How a profile's data connections go: as the options say, or always
// passive or active. The values are the ones stored.
enum class SiteDataConnection { Default = 0, Passive = 1, Active = 2 };

// A profile's port and data connection apply only to a connect to the host
// the profile names (the toolbar's own host keeps the options); a port of 0
// and Default mean "as the options say", which is what profiles older than
// these fields get.
// The options' port is FTP's: an SFTP profile without a port of its own
// connects to 22.
quint16 SitePortFor(const CurrentSiteProfile *site, const QString &host, quint16 optionsPort);
bool SitePassiveFor(const CurrentSiteProfile *site, const QString &host, bool optionsPassive);
// The protocol of the profile that names host; FTP for any other host (the
// toolbar's own) and for profiles older than the choice.
RemoteProtocol SiteProtocolFor(const CurrentSiteProfile *site, const QString &host);
// The port a connect of this protocol takes when nothing names one: the
// options' port for FTP, 22 for SFTP (DefaultRemotePort).
quint16 SiteDefaultPort(RemoteProtocol protocol, quint16 optionsPort);
