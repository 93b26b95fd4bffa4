/*
 * Sets up an FTP client, wraps it in an FtpRemoteSession and opens that, so the caller deals with
 * a RemoteSession alone. On failure the result is null and the message is in *error, which must
 * therefore point to a string.
 */
#pragma once

#include "ftp/ftpclient.h"
#include "ftp/ftpremotesession.h"

#include <memory>

// An FtpRemoteSession that owns its client, logged in as user on host:port.
inline std::unique_ptr<RemoteSession> OpenFtpContractSession(const QString &host, quint16 port,
                                                             const QString &user,
                                                             const QString &password,
                                                             QString *error)
{
    auto *client = new TFtpClient;
    client->setHostName(host);
    client->setPort(QString::number(port));
    client->setUserName(user);
    client->setPassWord(password);
    client->setTimeout(10);
    client->SetPassive(true);
    auto session = std::make_unique<FtpRemoteSession>(client);
    // From here on the session owns the client, so the early return below deletes both.
    client->setParent(session.get());
    const RemoteResult<void> opened = session->open();
    if (!opened.ok()) {
        *error = opened.error().message;
        return nullptr;
    }
    return session;
}
