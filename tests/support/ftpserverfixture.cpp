/*
 * Runs a Python FTP server as a child process for a test and talks to it through files in one
 * temporary folder. Settings made beforehand become the command line that start() builds, so a
 * later change waits for the next start. While the server runs, its command log is read from here
 * and the fault file is written for it. A port of 0 stands for a server that is not up.
 */
#include "ftpserverfixture.h"

#include "pythonserver.h"

#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {

QString commandLogPath(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("commands.log"));
}

QString faultFilePath(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("faults.json"));
}

} // namespace

FtpServerFixture::FtpServerFixture()
{
    QDir().mkpath(rootPath());
    addUser(QStringLiteral("bob"), QStringLiteral("secret"));
}

FtpServerFixture::~FtpServerFixture()
{
    stop();
}

void FtpServerFixture::addUser(const QString &name, const QString &password,
                               const QString &permissions, const QString &home)
{
    // absoluteFilePath() leaves an absolute home as it is, while a relative "docs" becomes the
    // docs folder under the root.
    QString homePath = home.isEmpty() ? rootPath() : QDir(rootPath()).absoluteFilePath(home);
    QDir().mkpath(homePath);
    m_userArgs << QStringLiteral("--user")
               << name + QLatin1Char(':') + password + QLatin1Char(':') + permissions +
                      QLatin1Char(':') + homePath;
}

void FtpServerFixture::denyChangeDir(const QString &relative)
{
    const QString path = QDir(rootPath()).absoluteFilePath(relative);
    QDir().mkpath(path);
    m_userArgs << QStringLiteral("--deny-cwd") << path;
}

void FtpServerFixture::makeReadOnly(const QString &relative)
{
    const QString path = QDir(rootPath()).absoluteFilePath(relative);
    QDir().mkpath(path);
    m_userArgs << QStringLiteral("--read-only") << path;
}

QString FtpServerFixture::rootPath() const
{
    return m_dir.filePath(QStringLiteral("root"));
}

QString FtpServerFixture::filePath(const QString &relative) const
{
    return rootPath() + QLatin1Char('/') + relative;
}

bool FtpServerFixture::start()
{
    if (isRunning())
        return true;
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    // An emptied log keeps commands of an earlier run out of receivedCommands().
    QFile::remove(commandLogPath(m_dir));
    QFile log(commandLogPath(m_dir));
    log.open(QIODevice::WriteOnly);
    log.close();

    const QString script = TestEnvironment::supportDir() + QStringLiteral("/ftpserver.py");
    QStringList args{QStringLiteral("--root"), rootPath(), QStringLiteral("--log"),
                     commandLogPath(m_dir)};
    args << m_userArgs;
    if (m_tls) {
        // The certificate is made once and used again after a restart, so its hash stays the same
        // for the fixture's life.
        if (m_certificate.certificatePath().isEmpty() &&
            !m_certificate.make(m_dir.path(), QStringLiteral("server"), &m_error))
            return false;
        args << QStringLiteral("--tls-cert") << m_certificate.certificatePath()
             << QStringLiteral("--tls-key") << m_certificate.keyPath();
        if (m_tlsRequired)
            args << QStringLiteral("--tls-required");
        if (!m_tlsGroup.isEmpty())
            args << QStringLiteral("--tls-group") << m_tlsGroup;
    }
    if (m_idleTimeout > 0)
        args << QStringLiteral("--idle-timeout") << QString::number(m_idleTimeout);
    if (m_maxPerAddress > 0)
        args << QStringLiteral("--max-cons-per-ip") << QString::number(m_maxPerAddress);
    // Passed even when no fault file exists yet, so that setFaults() can act on a server already
    // running.
    args << QStringLiteral("--fault-file") << faultFilePath(m_dir);
    if (m_ipv6)
        args << QStringLiteral("--ipv6");
    m_stderr.clear();
    m_port = PythonServer::start(m_process, script, args, &m_error);
    if (m_port == 0)
        m_error += QString::fromLocal8Bit(serverOutput());
    return m_port != 0;
}

void FtpServerFixture::setTls(bool enabled, bool required)
{
    m_tls = enabled;
    m_tlsRequired = required;
}

void FtpServerFixture::stop()
{
    PythonServer::stop(m_process);
    m_stderr += m_process.readAllStandardError();
    m_port = 0;
}

// A process that has died by itself leaves m_port set, so both are checked and start() can launch
// a new one.
bool FtpServerFixture::isRunning() const
{
    return m_process.state() == QProcess::Running && m_port != 0;
}

QList<QByteArray> FtpServerFixture::receivedCommands() const
{
    return PythonServer::readLines(commandLogPath(m_dir));
}

void FtpServerFixture::clearReceivedCommands()
{
    QFile log(commandLogPath(m_dir));
    log.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

QByteArray FtpServerFixture::serverOutput()
{
    // Reading takes the bytes out of the process, so they are collected here and each call returns
    // the whole output since start().
    m_stderr += m_process.readAllStandardError();
    return m_stderr;
}

void FtpServerFixture::clearRoot()
{
    QDir root(rootPath());
    for (const QFileInfo &info : root.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                    QDir::Hidden | QDir::System)) {
        // isDir() follows links, so a link to a folder is told apart and only the link is removed,
        // not what its target holds.
        if (info.isDir() && !info.isSymLink())
            QDir(info.filePath()).removeRecursively();
        else
            QFile::remove(info.filePath());
    }
}

void FtpServerFixture::setFaults(const QJsonObject &faults)
{
    QFile file(faultFilePath(m_dir));
    // An empty object is written as "{}", which replaces the earlier faults without deleting the
    // file.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(faults).toJson(QJsonDocument::Compact));
}
