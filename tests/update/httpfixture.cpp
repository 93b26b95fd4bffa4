/*
 * Runs a Python HTTP server as a child process and talks to it through files and one line of its
 * output. Pages go into the www subfolder of a temporary folder, and the request log beside it is
 * read back to see what was asked. start() has to succeed before url() gives a usable address,
 * because the port is learned from the child.
 */
#include "httpfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>

namespace {
QString RequestLog(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("requests.log"));
}
} // namespace

HttpFixture::~HttpFixture()
{
    // Runs before the members are destroyed, so the child is stopped before its folder is deleted.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool HttpFixture::start()
{
    if (!m_dir.isValid())
        return false;
    QDir(m_dir.path()).mkpath(QStringLiteral("www"));
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(HB_UPDATE_TEST_DIR "/httpfixture.py"),
                     m_dir.filePath(QStringLiteral("www")), RequestLog(m_dir)});
    if (!m_process.waitForStarted(5000))
        return false;
    // Output can arrive in pieces; waiting for a whole line keeps half a port number from being
    // parsed.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(10000))
            return false;
    }
    // Text that is not a number parses as 0, which is reported as a failed start.
    m_port = static_cast<quint16>(m_process.readLine().trimmed().toUInt());
    return m_port != 0;
}

QString HttpFixture::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

void HttpFixture::writeFile(const QString &path, const QByteArray &content)
{
    // The path is appended directly to "www", so it must begin with a slash.
    const QString full = m_dir.filePath(QStringLiteral("www") + path);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

void HttpFixture::removeFile(const QString &path)
{
    QFile::remove(m_dir.filePath(QStringLiteral("www") + path));
}

QStringList HttpFixture::requestLines() const
{
    QFile file(RequestLog(m_dir));
    // No log file yet, or one just cleared, reads as no requests.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void HttpFixture::clearRequests()
{
    QFile::remove(RequestLog(m_dir));
}

quint16 HttpFixture::closedPort()
{
    QTcpServer server;
    // With no port given, the system picks a free one.
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}
