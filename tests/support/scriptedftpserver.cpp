#include "scriptedftpserver.h"

#include "testenvironment.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>

ScriptedFtpServer::~ScriptedFtpServer()
{
    stop();
}

bool ScriptedFtpServer::start(const QJsonArray &steps)
{
    const QString scenario = m_dir.filePath(QStringLiteral("scenario.json"));
    const QString log = m_dir.filePath(QStringLiteral("commands.log"));
    QFile file(scenario);
    if (!m_dir.isValid() || !file.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write the scenario");
        return false;
    }
    file.write(QJsonDocument(steps).toJson());
    file.close();
    QFile::remove(log);

    m_process.setProgram(QStringLiteral("/usr/bin/python3"));
    m_process.setArguments(
        {TestEnvironment::supportDir() + QStringLiteral("/scriptedftpserver.py"), scenario, log});
    m_process.start();
    if (!m_process.waitForStarted(5000)) {
        m_error = m_process.errorString();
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
        m_error = QStringLiteral("scripted server did not start: ") +
                  QString::fromLocal8Bit(out + serverOutput());
        stop();
        return false;
    }
    return true;
}

void ScriptedFtpServer::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    m_stderr += m_process.readAllStandardError();
    m_port = 0;
}

QList<QByteArray> ScriptedFtpServer::receivedCommands() const
{
    QFile log(m_dir.filePath(QStringLiteral("commands.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = log.readAll().split('\n');
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray ScriptedFtpServer::serverOutput()
{
    m_stderr += m_process.readAllStandardError();
    return m_stderr;
}
