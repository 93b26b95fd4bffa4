#pragma once

#include <QString>

class CurrentSiteProfile;

// How a profile's data connections go: as the options say, or always
// passive or active. The values are the ones stored.
enum class SiteDataConnection { Default = 0, Passive = 1, Active = 2 };

// A profile's port and data connection apply only to a connect to the host
// the profile names (the toolbar's own host keeps the options); a port of 0
// and Default mean "as the options say", which is what profiles older than
// these fields get.
quint16 SitePortFor(const CurrentSiteProfile *site, const QString &host, quint16 optionsPort);
bool SitePassiveFor(const CurrentSiteProfile *site, const QString &host, bool optionsPassive);
