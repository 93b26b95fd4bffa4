#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A scripted FTP server (tests/support/scriptedftpserver.py) on 127.0.0.1:
// it serves one control connection and plays the given steps in order (see
// the script for the step forms: "send", "expect", "sleep", "pasv",
// "accept", "data", "datarecv", "dataclose", "close").
//
//     ScriptedFtpServer server;
//     QVERIFY(server.start(QJsonArray{QJsonObject{{"send", "220 hi\r\n"}},
//                                     QJsonObject{{"expect", "USER"}}, ...}));
//
// receivedCommands() lists the command lines received so far, plus
// "DATA-FROM <ip>" and "DATA-RECEIVED <n>" entries for data connections, and
// after a "markearly" step "EARLY <line>" for a command sent before the reply
// to the one in front of it.
class ScriptedFtpServer
{
public:
    ScriptedFtpServer() = default;
    ~ScriptedFtpServer();

    bool start(const QJsonArray &steps);
    void stop();
    QString errorString() const { return m_error; }

    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return m_port; }
    QList<QByteArray> receivedCommands() const;
    QByteArray serverOutput(); // stderr: mismatched "expect" steps show here

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
    QByteArray m_stderr;
};
