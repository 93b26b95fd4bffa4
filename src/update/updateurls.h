#pragma once

#include <QString>

// Addresses used by the update check: the newest-version file and the
// product page. A non-empty "Misc/UpdateURL" or "Misc/ProductPage" in the
// settings file replaces the built-in address, provided it is an http or
// https address; anything else (a local file, another scheme) is ignored.
QString UpdateUrl();
QString ProductPage();

// True for a well-formed http:// or https:// address with a host.
bool IsWebUrl(const QString &url);
