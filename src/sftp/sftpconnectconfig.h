#pragma once

#include <QDir>
#include <QString>

// Where and as whom an SFTP session connects, and which files it reads.
struct SftpConnectConfig
{
    // A host name, an address or a Host alias of the ssh configuration.
    QString host;
    quint16 port = 0; // 0: the configuration's Port, else 22
    QString user;     // empty: the configuration's User, else the login name
    // Tried after the agent, the keys and keyboard-interactive; never logged.
    // Empty: the prompts are asked.
    QString password;

    // The user's OpenSSH folder: its keys (id_ed25519, id_ecdsa, id_rsa) are tried.
    QString sshDir = QDir::homePath() + QStringLiteral("/.ssh");
    // Empty: sshDir + "/config". A file that does not exist is no configuration.
    QString sshConfigFile;
    // Empty: sshDir + "/known_hosts". Read only.
    QString userKnownHostsFile;
    // The program's own known hosts: read, and written on "Always trust".
    QString ownKnownHostsFile;
    // Try the agent at SSH_AUTH_SOCK first.
    bool useAgent = true;
    int timeoutSeconds = 15;
};
