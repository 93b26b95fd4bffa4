/*
 * Runs a Python script as a child server for one test and reads back the commands it logged into a
 * temporary directory owned by the same object.
 */
#pragma once

#include "pythonserver.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

// tests/ftp/session_scriptedserver.py on a free port: a server that drops an
// idle session with 421 or sends a download slowly.
class ScriptedServer
{
public:
    // Stops the process while its log directory still exists, since members are destroyed only
    // after this body.
    ~ScriptedServer() { PythonServer::stop(m_process); }

    bool start(const QStringList &options)
    {
        const QString script = QStringLiteral(HB_SESSION_TEST_DIR "/session_scriptedserver.py");
        // The log option goes first, then the caller's options.
        m_port = PythonServer::start(
            m_process, script, QStringList{QStringLiteral("--log"), logPath()} + options, nullptr);
        // Port 0 means the start failed.
        return m_port != 0;
    }

    quint16 port() const { return m_port; }
    QList<QByteArray> receivedCommands() const { return PythonServer::readLines(logPath()); }
    QString logPath() const { return m_dir.filePath(QStringLiteral("commands.log")); }
    QString tempPath() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};
