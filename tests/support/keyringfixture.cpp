/*
 * Runs a private D-Bus session and, if asked, a gnome-keyring-daemon on it, and reads and writes
 * its secrets through secret-tool. Each child process gets its variables from environment(), which
 * redirects the home and data folders and carries the bus address. That fixes the order in
 * start(): folders and bus first, then the address the bus prints, then the keyring, and only
 * after all of it the test process's own variable.
 */
#include "keyringfixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace {

// A session bus that lists no service folders, so nothing on the machine
// gets activated into it.
const char BusConfig[] =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Asks the process to end and gives it three seconds, then kills it and waits again, so the call
// takes about six seconds at worst.
void stopProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

} // namespace

KeyringFixture::KeyringFixture() = default;

KeyringFixture::~KeyringFixture()
{
    stop();
}

QProcessEnvironment KeyringFixture::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QDir root(m_dir.path());
    env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("run")));
    // Still empty when the bus is first started; later calls pick up the address, which is why the
    // set is built anew each time.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    env.remove(QStringLiteral("DISPLAY"));
    return env;
}

bool KeyringFixture::start(bool withKeyring)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QDir root(m_dir.path());
    for (const char *sub : {"home", "data", "config", "run"})
        root.mkpath(QLatin1String(sub));
    const QString runDir = root.filePath(QStringLiteral("run"));
    QFile::setPermissions(runDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString configPath = root.filePath(QStringLiteral("session.conf"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(QString::fromLatin1(BusConfig).arg(runDir).toUtf8()) < 0) {
        m_error = QStringLiteral("cannot write %1").arg(configPath);
        return false;
    }
    config.close();

    m_bus.setProcessEnvironment(environment());
    // --nofork keeps the daemon a direct child that stop() can end, and --print-address=1 sends
    // the address to standard output, read below.
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--config-file=") + configPath, QStringLiteral("--nofork"),
                 QStringLiteral("--print-address=1")});
    if (!m_bus.waitForStarted(5000)) {
        m_error = QStringLiteral("dbus-daemon did not start: ") + m_bus.errorString();
        return false;
    }
    const QDeadlineTimer deadline(10000);
    // Waits in slices of 200 ms for a whole line, so that half an address does not end the wait,
    // and gives up early when the daemon exits.
    while (!m_bus.canReadLine() && !deadline.hasExpired() && m_bus.state() == QProcess::Running)
        m_bus.waitForReadyRead(200);
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    if (m_address.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon gave no address: ") +
                  QString::fromLocal8Bit(m_bus.readAllStandardError());
        stop();
        return false;
    }

    if (withKeyring) {
        m_keyring.setProcessEnvironment(environment());
        m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
                        {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                         QStringLiteral("--components=secrets")});
        if (!m_keyring.waitForStarted(5000)) {
            m_error =
                QStringLiteral("gnome-keyring-daemon did not start: ") + m_keyring.errorString();
            stop();
            return false;
        }
        // The login keyring's password, read from stdin up to its end.
        m_keyring.write("harbelune-test");
        m_keyring.waitForBytesWritten(5000);
        // The end of input is what completes the password; without it the daemon would go on
        // reading and the wait below would run out.
        m_keyring.closeWriteChannel();
        if (!waitForSecretService()) {
            stop();
            return false;
        }
    }
    // Set last, so a failed start leaves the test process on the bus it had.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    return true;
}

// Polls for up to 15 seconds, since a started daemon needs a moment before it owns the name. The
// question goes to the bus and not to the service, so a missing owner is an ordinary false reply.
bool KeyringFixture::waitForSecretService()
{
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        QProcess ask;
        ask.setProcessEnvironment(environment());
        ask.start(QStringLiteral("dbus-send"),
                  {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                   QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/"),
                   QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                   QStringLiteral("string:org.freedesktop.secrets")});
        if (ask.waitForFinished(5000) && ask.readAllStandardOutput().contains("boolean true"))
            return true;
        if (m_keyring.state() != QProcess::Running)
            break;
        QThread::msleep(100);
    }
    m_error = QStringLiteral("no Secret Service on the private bus: ") +
              QString::fromLocal8Bit(m_keyring.readAllStandardError());
    return false;
}

void KeyringFixture::stop()
{
    // The keyring goes first, while its bus is still there; a process that never ran is skipped.
    stopProcess(m_keyring);
    stopProcess(m_bus);
}

QString KeyringFixture::lookup(const QString &service, const QString &key, bool *found) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("server"),
                                               service, QStringLiteral("user"), key});
    // A tool that fails to start, crashes or takes over ten seconds counts as not found, just as a
    // missing secret does.
    const bool ok = tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit &&
                    tool.exitCode() == 0;
    if (found)
        *found = ok;
    return ok ? QString::fromUtf8(tool.readAllStandardOutput()) : QString();
}

QString KeyringFixture::secretTool(const QStringList &arguments, int *exitCode) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    // An item's attributes go to standard error, the rest of it to output.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral("secret-tool"), arguments);
    const bool ran = tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit;
    // -1 means the tool did not end normally in time; other values are its own.
    if (exitCode)
        *exitCode = ran ? tool.exitCode() : -1;
    return QString::fromUtf8(tool.readAll());
}

// The server and user attributes are the ones lookup() searches by; the label, "ftp/bob" for
// service "ftp" and key "bob", plays no part in finding the entry.
bool KeyringFixture::store(const QString &service, const QString &key, const QString &secret) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(QStringLiteral("secret-tool"),
               {QStringLiteral("store"),
                QStringLiteral("--label=") + service + QLatin1Char('/') + key,
                QStringLiteral("server"), service, QStringLiteral("user"), key,
                QStringLiteral("type"), QStringLiteral("plaintext")});
    tool.write(secret.toUtf8());
    // secret-tool reads the secret up to the end of input; pending bytes are still sent before the
    // channel closes.
    tool.closeWriteChannel();
    return tool.waitForFinished(10000) && tool.exitCode() == 0;
}
