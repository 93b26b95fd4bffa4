#pragma once

#include "ftp/ftpclient.h"
#include "ftp/ftpremotesession.h"
#include "ftpserverfixture.h"
#include "remote/remotedirectory.h"
#include "session/sessionstate.h"
#include "settings/runtimesettings.h"

#include <QList>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// A logged-in client, the remote pane in a shown window and a real server.
// The server's 257 replies set CurrentRemoteDir, as the session does (but
// not the one to MKD, which names the new folder).
struct RemoteTestBench
{
    FtpServerFixture server;
    TFtpClient ftp;
    FtpRemoteSession session{&ftp};
    SessionState state;
    RuntimeSettings settings;
    QWidget window;
    std::unique_ptr<RemoteDirectory> remote;
    QStringList statusLines;
    QStringList errorLines;
    QList<QPair<QString, QString>> opened; // folder, name
    int downloads = 0;
    int busyDepth = 0;

    bool start(const QString &user = QStringLiteral("bob"),
               const QString &password = QStringLiteral("secret"));
    bool login(const QString &host, quint16 port, const QString &user, const QString &password);
    void makeRemote(RemoteDirectoryHooks hooks = {});
    // Names of the list's rows, in order.
    QStringList rowNames() const;
    // Selects the rows with these names (only them).
    void select(const QStringList &names);
    // Server commands since the last clear, without the listing chatter
    // (PASV, EPSV, PORT, EPRT, TYPE, LIST).
    QList<QByteArray> commands() const;
    void writeFile(const QString &relative, const QByteArray &data = "x");
    void makeDir(const QString &relative);
};

// Starts the server of the test's bench `b` and builds its remote pane.
#define START_BENCH()                                                                              \
    do {                                                                                           \
        QVERIFY2(b->start(), qPrintable(b->server.errorString()));                                 \
        b->makeRemote();                                                                           \
    } while (false)
