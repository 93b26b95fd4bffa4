#pragma once

#include "testenvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

// tests/ftp/session_scriptedserver.py on a free port: a server that drops an
// idle session with 421 or sends a download slowly.
class ScriptedServer
{
public:
    ~ScriptedServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    bool start(const QStringList &options)
    {
        const QString script = QStringLiteral(HB_SESSION_TEST_DIR "/session_scriptedserver.py");
        m_process.setProgram(QStringLiteral("/usr/bin/python3"));
        m_process.setArguments(QStringList{script, QStringLiteral("--log"), logPath()} + options);
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return false;
        QByteArray out;
        const QDeadlineTimer deadline(10000);
        while (!out.contains('\n') && !deadline.hasExpired()) {
            if (!m_process.waitForReadyRead(500))
                continue;
            out += m_process.readAllStandardOutput();
        }
        const QList<QByteArray> words = out.trimmed().split(' ');
        if (words.size() == 2 && words.at(0) == "PORT")
            m_port = quint16(words.at(1).toUInt());
        return m_port != 0;
    }

    quint16 port() const { return m_port; }
    QList<QByteArray> receivedCommands() const
    {
        QFile log(logPath());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> lines = log.readAll().split('\n');
        if (!lines.isEmpty() && lines.constLast().isEmpty())
            lines.removeLast();
        return lines;
    }
    QString logPath() const { return m_dir.filePath(QStringLiteral("commands.log")); }
    QString tempPath() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};
