#pragma once

#include "base/ftpencryption.h"
#include "settings/settingsfile.h"
#include "sites/sitestore.h"
#include "sites/tsitemanager.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QString>
#include <QVariant>

// What the Site Manager tests do with the real dialog: type a new profile,
// read what the settings file stores of one, and find a profile's line.
namespace SiteManagerTestKit {

inline void fill(TSiteManager &dlg, const QString &name, const QString &host, const QString &user,
                 const QString &password)
{
    dlg.NewBtnClick();
    dlg.Name->setText(name);
    dlg.Host->setText(host);
    dlg.User->setText(user);
    dlg.Password->setText(password);
    dlg.Encryption->setCurrentIndex(int(FtpEncryption::None));
}

inline QVariant storedValue(const QString &site, const QString &key)
{
    const auto settings = OpenSettingsFile();
    return settings->value(QStringLiteral("Sites/") + SiteStore::EncodeSiteKey(site) +
                           QLatin1Char('/') + key);
}

inline int rowOf(const TSiteManager &dlg, const QString &name)
{
    for (int row = 0; row < dlg.SiteListBox->count(); ++row) {
        if (dlg.SiteListBox->item(row)->text() == name)
            return row;
    }
    return -1;
}

} // namespace SiteManagerTestKit
