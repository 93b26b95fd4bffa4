#include "testenvironment.h"

#include <QDir>

TestEnvironment::TestEnvironment()
{
    QDir root(m_dir.path());
    root.mkpath(QStringLiteral("config"));
    root.mkpath(QStringLiteral("data"));
    root.mkpath(QStringLiteral("tmp"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath(QStringLiteral("data"))));
    qputenv("TMPDIR", QFile::encodeName(root.filePath(QStringLiteral("tmp"))));
    // No desktop session either: a session bus address that leads nowhere
    // keeps the user's own keyring out of reach (KeyringFixture starts one).
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            "unix:path=" + QFile::encodeName(root.filePath(QStringLiteral("no-session-bus"))));
}

QString TestEnvironment::configHome() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("config"));
}

QString TestEnvironment::supportDir()
{
    const QString fromEnv = qEnvironmentVariable("HARBELUNE_TEST_SUPPORT");
    return fromEnv.isEmpty() ? QStringLiteral(".") : QDir::cleanPath(fromEnv);
}
