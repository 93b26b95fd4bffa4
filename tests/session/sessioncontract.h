#pragma once

#include "session/remotesession.h"
#include "testenvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The served folder emptied for the next row, except `keep` and, where the
// server keeps its account's own files there, the names starting with a dot.
inline void ClearServedFolder(const QString &root, const QString &keep, bool keepDotNames)
{
    for (const QFileInfo &info :
         QDir(root).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (info.fileName() == keep ||
            (keepDotNames && info.fileName().startsWith(QLatin1Char('.'))))
            continue;
        if (info.isDir() && !info.isSymLink())
            QDir(info.filePath()).removeRecursively();
        else
            QFile::remove(info.filePath());
    }
}

// A folder holding "kept.txt" that the session's user may read but not write.
inline bool WriteLockedFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    QFile f(folder + QStringLiteral("/kept.txt"));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("kept\n") == 5 &&
           f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                            QFile::ReadOther);
}

// A real server for the session contract, and the way to reach it through
// one implementation of RemoteSession. Each protocol's test supplies one;
// the table in SessionContractTest stays the same for all of them.
class ContractServer
{
public:
    virtual ~ContractServer() = default;

    // Starts the server. False with *why when it cannot run here; *skip
    // true when that is the machine's lack (the test is skipped, not failed).
    virtual bool start(QString *why, bool *skip) = 0;
    // A new open session, logged in, in the served folder; null with *error.
    // Starts the server again when cutConnections() stopped it.
    virtual std::unique_ptr<RemoteSession> open(QString *error) = 0;

    // The served folder on this machine's disk.
    virtual QString rootPath() const = 0;
    // A file or folder in the served folder that the session's user owns.
    virtual bool writeFile(const QString &relative, const QByteArray &bytes) = 0;
    virtual bool makeFolder(const QString &relative) = 0;
    // Before start(): a folder holding "kept.txt" that the session may enter
    // and read but where it may not store, remove, rename, make or chmod.
    virtual bool prepareLockedFolder(const QString &relative) = 0;
    // Empties the served folder, the locked folder's content excepted.
    virtual void clear() = 0;
    // Ends every connection at once, as a network failure does.
    virtual void cutConnections() = 0;
    // The server lets a client set a file's modification time.
    virtual bool setsModifiedTimes() const { return true; }
};

// The contract every RemoteSession implementation passes, as one table of
// operations and their outcomes, plus the transfers that are cut or aborted.
class SessionContractTest : public QObject
{
    Q_OBJECT
public:
    explicit SessionContractTest(std::unique_ptr<ContractServer> server);
    ~SessionContractTest() override;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void operations_data();
    void operations();
    void makeDirKeepsCurrentFolder();
    void timesAndFoldersForTransfers();
    void listShowingLinksKeepsLinks();
    void signalsOfAnOperation();
    void secondCallWhileBusy();
    void abortOutsideAnOperation();
    void cutTransfer_data();
    void cutTransfer();

private:
    QString served(const QString &relative) const;
    QString local(const QString &name) const { return m_local.filePath(name); }

    std::unique_ptr<ContractServer> m_server;
    std::unique_ptr<RemoteSession> m_session;
    QTemporaryDir m_local;
    QString m_skip;
};

// main() of one implementation's contract test.
#define HB_SESSION_CONTRACT_MAIN(ServerType)                                                       \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        TestEnvironment env;                                                                       \
        QCoreApplication app(argc, argv);                                                          \
        SessionContractTest tc(std::make_unique<ServerType>());                                    \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
