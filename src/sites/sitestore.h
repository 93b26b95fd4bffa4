#pragma once

#include "sites/tsite.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Reads and writes the site profiles in the "Sites" group of the settings
// file: one subgroup per profile, named after the profile's encoded name.
namespace SiteStore {

// All profiles in the order the settings file lists their groups.
QList<TSite> LoadSites();

// Writes one profile into "Sites/<encoded Name>"; false when nothing could be
// stored (empty name, settings file not writable). A saved password goes in
// scrambled, unless PasswordInKeyring says the keyring holds it: then the
// file keeps an empty "Password" and the mark "PasswordInKeyring" = 1.
bool StoreSite(const TSite &site);

// Removes the profile's group: named after Host for an old-layout profile,
// else after Name.
bool DeleteSite(const TSite &site);

// Group names are user input: "%", "/" and "\" are written as %25, %2F and %5C
// so that a name can neither split into nested groups nor collide with
// another after decoding. Everything else is left to QSettings, which escapes
// the rest of a key reversibly.
QString EncodeSiteKey(const QString &name);
QString DecodeSiteKey(const QString &key);

// The scrambling key: "Misc/PasswordKey" when set and non-empty, else the
// built-in one.
QByteArray PasswordKey();

// The stored form of a password: its UTF-8 bytes scrambled, as hex digits so
// that the INI file keeps every byte intact. Text that is not hex decodes to
// an empty password.
QString EncodeStoredPassword(const QString &password, const QByteArray &key);
QString DecodeStoredPassword(const QString &stored, const QByteArray &key);

} // namespace SiteStore
