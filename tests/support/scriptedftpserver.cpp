/*
 * Writes the steps as JSON into a temporary folder, hands that file and a log path to the Python
 * script, and keeps the port it reports. The log stays in the folder, so receivedCommands() still
 * works after stop().
 */
#include "scriptedftpserver.h"

#include "pythonserver.h"

#include "testenvironment.h"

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
    // Without this, a second start() could still show the commands of the previous run.
    QFile::remove(log);

    m_port = PythonServer::start(
        m_process, TestEnvironment::supportDir() + QStringLiteral("/scriptedftpserver.py"),
        {scenario, log}, &m_error);
    if (m_port == 0)
        m_error += QString::fromLocal8Bit(serverOutput());
    return m_port != 0;
}

void ScriptedFtpServer::stop()
{
    PythonServer::stop(m_process);
    // Reading drains the process's buffer, so the text is gathered in m_stderr for serverOutput().
    m_stderr += m_process.readAllStandardError();
    m_port = 0;
}

QList<QByteArray> ScriptedFtpServer::receivedCommands() const
{
    return PythonServer::readLines(m_dir.filePath(QStringLiteral("commands.log")));
}

QByteArray ScriptedFtpServer::serverOutput()
{
    m_stderr += m_process.readAllStandardError();
    return m_stderr;
}
