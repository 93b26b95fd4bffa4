#pragma once

#include "sessioncontract.h"
#include "sync/foldercompare.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>

// The compare, the run and the second compare against one real server,
// reached through a ContractServer of the session contract. The trees are
// real folders: the served one on the server's disk, the local one here.
class FolderSyncTest : public QObject
{
    Q_OBJECT
public:
    // minuteListing: the server's listing gives times to the minute only.
    FolderSyncTest(std::unique_ptr<ContractServer> server, bool minuteListing);
    ~FolderSyncTest() override;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void compareMarks_data();
    void compareMarks();
    void caseOnAServerThatIgnoresCase();
    void runThenAllSame_data();
    void runThenAllSame();
    void abortRun();

private:
    // The trees every row of compareMarks reads.
    void buildMarkedTrees();
    // Trees without conflicts and links, that a run can bring into line.
    void buildPlainTrees();
    bool compare(FolderCompare &c, RemoteSession *through = nullptr);
    QString localPath(const QString &relative) const;
    QString servedPath(const QString &relative) const;
    void writeLocal(const QString &relative, const QByteArray &bytes, const QDateTime &utc);
    void writeServed(const QString &relative, const QByteArray &bytes, const QDateTime &utc);

    std::unique_ptr<ContractServer> m_server;
    std::unique_ptr<RemoteSession> m_session;
    std::unique_ptr<QTemporaryDir> m_local;
    bool m_minute;
    QByteArray m_remoteRoot;
    QList<SyncRow> m_marked; // compareMarks' compare, made once
    bool m_markedApproximate = false;
};

#define HB_FOLDER_SYNC_MAIN(ServerType, minuteListing)                                             \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        TestEnvironment env;                                                                       \
        QCoreApplication app(argc, argv);                                                          \
        FolderSyncTest tc(std::make_unique<ServerType>(), minuteListing);                          \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
