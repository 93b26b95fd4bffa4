/*
 * Picks the two addresses of the update check, reading the settings anew on each call and falling
 * back to the built-in ones.
 */
#include "update/updateurls.h"

#include "base/buildconfig.h"
#include "settings/settingsfile.h"

#include <QUrl>

namespace {

QString SettingOrDefault(const QString &key, const QString &fallback)
{
    const QString value = OpenSettingsFile()->value(key).toString().trimmed();
    if (value.isEmpty() || !IsWebUrl(value))
        return fallback;
    return value;
}

} // namespace

bool IsWebUrl(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !parsed.host().isEmpty();
}

QString UpdateUrl()
{
    return SettingOrDefault(QStringLiteral("Misc/UpdateURL"), QStringLiteral(HARBELUNE_UPDATE_URL));
}

QString ProductPage()
{
    return SettingOrDefault(QStringLiteral("Misc/ProductPage"),
                            QStringLiteral(HARBELUNE_PRODUCT_PAGE));
}
