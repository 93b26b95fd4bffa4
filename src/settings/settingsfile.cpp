/*
 * Finds the per-user INI path through Qt and opens it, creating folder and file beforehand if
 * needed.
 */
#include "settings/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString SettingsFilePath()
{
    // This temporary object serves only to work out the path.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Harbelune"),
                     QStringLiteral("Harbelune"))
        .fileName();
}

std::unique_ptr<QSettings> OpenSettingsFile()
{
    const QString path = SettingsFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Create the file owner-only before QSettings writes anything into it.
    if (!QFile::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.close();
    }
    // Applied on every opening, so an existing file with wider permissions is narrowed too.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}
