#include "ftpserverfixture.h"

#include "testenvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

namespace {

QString commandLogPath(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("commands.log"));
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
    QString homePath = home.isEmpty() ? rootPath() : QDir(rootPath()).absoluteFilePath(home);
    QDir().mkpath(homePath);
    m_userArgs << QStringLiteral("--user")
               << name + QLatin1Char(':') + password + QLatin1Char(':') + permissions +
                      QLatin1Char(':') + homePath;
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
    QFile::remove(commandLogPath(m_dir));
    QFile log(commandLogPath(m_dir));
    log.open(QIODevice::WriteOnly);
    log.close();

    const QString script = TestEnvironment::supportDir() + QStringLiteral("/ftpserver.py");
    QStringList args{script, QStringLiteral("--root"), rootPath(), QStringLiteral("--log"),
                     commandLogPath(m_dir)};
    args << m_userArgs;
    m_stderr.clear();
    m_process.setProgram(QStringLiteral("/usr/bin/python3"));
    m_process.setArguments(args);
    m_process.start();
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("cannot start /usr/bin/python3: ") + m_process.errorString();
        return false;
    }

    QByteArray out;
    const QDeadlineTimer deadline(10000);
    while (!out.contains('\n') && !deadline.hasExpired()) {
        if (!m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        out += m_process.readAllStandardOutput();
    }
    const QList<QByteArray> words = out.trimmed().split(' ');
    if (words.size() == 2 && words.at(0) == "PORT")
        m_port = quint16(words.at(1).toUInt());
    if (m_port == 0) {
        m_error = QStringLiteral("FTP server did not start: ") +
                  QString::fromLocal8Bit(out + serverOutput());
        stop();
        return false;
    }
    return true;
}

void FtpServerFixture::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    m_stderr += m_process.readAllStandardError();
    m_port = 0;
}

bool FtpServerFixture::isRunning() const
{
    return m_process.state() == QProcess::Running && m_port != 0;
}

QList<QByteArray> FtpServerFixture::receivedCommands() const
{
    QFile log(commandLogPath(m_dir));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = log.readAll().split('\n');
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

void FtpServerFixture::clearReceivedCommands()
{
    QFile log(commandLogPath(m_dir));
    log.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

QByteArray FtpServerFixture::serverOutput()
{
    m_stderr += m_process.readAllStandardError();
    return m_stderr;
}
