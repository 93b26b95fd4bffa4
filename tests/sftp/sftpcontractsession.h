#pragma once

#include "sftp/sftpremotesession.h"
#include "sshdfixture.h"

#include <QFile>

#include <memory>

// A connect configuration for the fixture's server that reads nothing of
// this machine's own ssh files: the user's key from the fixture, the host key
// from knownHosts (written with the server's line when trusted is true).
inline SftpConnectConfig SftpTestConfig(const SshdFixture &server, const QString &knownHosts,
                                        bool trusted)
{
    SftpConnectConfig config;
    config.host = server.host();
    config.port = server.port();
    config.user = server.user();
    config.sshDir = server.clientSshDir();
    config.sshConfigFile = QStringLiteral("/dev/null");
    config.userKnownHostsFile = QStringLiteral("/dev/null");
    config.ownKnownHostsFile = knownHosts;
    if (trusted) {
        QFile file(knownHosts);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(server.knownHostsLine() + '\n');
    }
    return config;
}

// An open SftpRemoteSession on the fixture's server, logged in with the key.
inline std::unique_ptr<RemoteSession>
OpenSftpContractSession(const SshdFixture &server, const QString &knownHosts, QString *error)
{
    auto session = std::make_unique<SftpRemoteSession>();
    const RemoteResult<void> opened =
        session->open(SftpTestConfig(server, knownHosts, true), nullptr);
    if (!opened.ok()) {
        *error = opened.error().message;
        return nullptr;
    }
    return session;
}
