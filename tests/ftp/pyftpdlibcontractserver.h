/*
 * Puts a local FTP server behind the session contract: files are placed straight on disk under the
 * served root, while sessions opened here reach the same root over FTP as bob. The path given to
 * prepareLockedFolder() is kept in m_locked, and clear() uses it to write that folder's file
 * again.
 */
#pragma once

#include "ftpcontractsession.h"
#include "ftpserverfixture.h"
#include "sessioncontract.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The session contract on pyftpdlib (MLSD, MLST, SITE CHMOD).
class PyftpdlibContractServer : public ContractServer
{
public:
    bool start(QString *why, bool *skip) override
    {
        *skip = false;
        if (m_server.start())
            return true;
        *why = m_server.errorString();
        return false;
    }

    std::unique_ptr<RemoteSession> open(QString *error) override
    {
        // cutConnections() stops the whole server, so the next open() has to start it again before
        // it can log in.
        if (!m_server.isRunning() && !m_server.start()) {
            *error = m_server.errorString();
            return nullptr;
        }
        return OpenFtpContractSession(m_server.host(), m_server.port(), QStringLiteral("bob"),
                                      QStringLiteral("secret"), error);
    }

    QString rootPath() const override { return m_server.rootPath(); }

    bool writeFile(const QString &relative, const QByteArray &bytes) override
    {
        const QString path = m_server.filePath(relative);
        // QFile::open() creates no folders, so the parents are made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }

    bool makeFolder(const QString &relative) override
    {
        return QDir().mkpath(m_server.filePath(relative));
    }

    bool prepareLockedFolder(const QString &relative) override
    {
        // One path is held: a second locked folder replaces the first for clear().
        m_locked = relative;
        m_server.makeReadOnly(relative);
        return writeFile(relative + QStringLiteral("/kept.txt"), "kept\n");
    }

    void clear() override
    {
        ClearServedFolder(m_server.rootPath(), m_locked, false);
        writeFile(m_locked + QStringLiteral("/kept.txt"), "kept\n");
    }

    void cutConnections() override { m_server.stop(); }

private:
    FtpServerFixture m_server;
    QString m_locked;
};
