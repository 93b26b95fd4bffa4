/*
 * Lets the shared session contract run against vsftpd, with one VsftpdFixture behind every call.
 * Files and folders are made directly on disk below the served root, while open returns a session
 * that goes through FTP. The server may be down between tests: cutConnections stops it and the
 * next open starts it again.
 */
#pragma once

#include "ftpcontractsession.h"
#include "sessioncontract.h"
#include "vsftpdfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

// The session contract on vsftpd (LIST only, SIZE and MDTM, no MLST).
class VsftpdContractServer : public ContractServer
{
public:
    bool start(QString *why, bool *skip) override
    {
        // Without a usable vsftpd the contract is skipped, with the reason in why; a vsftpd that
        // is there but does not start leaves skip false and counts as a failure.
        if (!VsftpdFixture::available(why)) {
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
        return OpenFtpContractSession(m_server.host(), m_server.port(), m_server.user(),
                                      m_server.password(), error);
    }

    QString rootPath() const override { return m_server.rootPath(); }

    bool writeFile(const QString &relative, const QByteArray &bytes) override
    {
        return makeFolder(QFileInfo(relative).path()) && m_server.writeFile(relative, bytes);
    }

    // Folders the server's user owns, as the files the fixture writes.
    bool makeFolder(const QString &relative) override
    {
        if (relative.isEmpty() || relative == QLatin1String("."))
            return true;
        const QString path = m_server.filePath(relative);
        if (!QDir().mkpath(path))
            return false;
        const QFileInfo home(m_server.rootPath());
        // A new folder belongs to the user running the test, so it gets the owner and group of the
        // served root.
        return ::chown(QFile::encodeName(path).constData(), home.ownerId(), home.groupId()) == 0;
    }

    // A folder of root's: the server's user may read it and change nothing.
    bool prepareLockedFolder(const QString &relative) override
    {
        m_locked = relative;
        return writeLocked();
    }

    void clear() override
    {
        // The locked folder needs its own handling when the root is emptied, and is written again
        // so that the next test finds it.
        ClearServedFolder(m_server.rootPath(), m_locked, true);
        writeLocked();
    }

    void cutConnections() override { m_server.stop(); }
    bool setsModifiedTimes() const override { return false; } // no MFMT

private:
    bool writeLocked() { return WriteLockedFolder(m_server.filePath(m_locked)); }

    VsftpdFixture m_server;
    QString m_locked;
};
