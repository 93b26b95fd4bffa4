#pragma once

#include "sessioncontract.h"
#include "sftpcontractsession.h"
#include "sshdfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The session contract on OpenSSH's internal-sftp, logged in with a key.
class SshdContractServer : public ContractServer
{
public:
    SshdContractServer()
    {
        // Only the fixture's key: an agent of the machine's user stays out.
        qunsetenv("SSH_AUTH_SOCK");
    }

    bool start(QString *why, bool *skip) override
    {
        if (!SshdFixture::available(why)) {
            *skip = true;
            return false;
        }
        *skip = false;
        if (m_server.start())
            return true;
        *why = m_server.errorString();
        return false;
    }

    std::unique_ptr<RemoteSession> open(QString *error) override
    {
        if (!m_server.isRunning() && !m_server.start()) {
            *error = m_server.errorString();
            return nullptr;
        }
        return OpenSftpContractSession(m_server, m_known.filePath(QStringLiteral("known_hosts")),
                                       error);
    }

    QString rootPath() const override { return m_server.rootPath(); }

    bool writeFile(const QString &relative, const QByteArray &bytes) override
    {
        return m_server.writeFile(relative, bytes);
    }

    bool makeFolder(const QString &relative) override { return m_server.makeFolder(relative); }

    // A folder of root's: the server's user may read it and change nothing.
    bool prepareLockedFolder(const QString &relative) override
    {
        m_locked = relative;
        return writeLocked();
    }

    void clear() override
    {
        ClearServedFolder(m_server.rootPath(), m_locked, false);
        writeLocked();
    }

    void cutConnections() override { m_server.stop(); }

private:
    bool writeLocked() { return WriteLockedFolder(m_server.filePath(m_locked)); }

    SshdFixture m_server;
    QTemporaryDir m_known;
    QString m_locked;
};
