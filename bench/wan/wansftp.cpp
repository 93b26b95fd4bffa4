// SFTP folder and file transfers through SftpRemoteSession, pointed at any
// port (the relay in front of sshd), and the throwaway sshd itself.
//
//   wan_sftp serve PARENT INFO_FILE      sshd on a free port until stdin closes;
//                                        INFO_FILE: port, user, served folder,
//                                        client key folder, host key line
//   wan_sftp up INFO_FILE PORT LOCAL REMOTE
//   wan_sftp down INFO_FILE PORT REMOTE LOCAL
//
// up and down print "harbelune-sftp FILES BYTES CONNECT_S TRANSFER_S": the
// session's connect and login apart from the walk and its transfers. Every
// folder is made (or listed) and every file sent (or fetched) one after the
// other, as the program's session offers them: one request at a time.
#include "sftp/sftpremotesession.h"
#include "sshdfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

struct Info
{
    QString user;
    QString root;
    QString sshDir;
    QByteArray hostKey; // "TYPE BASE64"
};

bool readInfo(const QString &path, Info *info)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = f.readAll().split('\n');
    if (lines.size() < 5)
        return false;
    info->user = QString::fromUtf8(lines.at(1));
    info->root = QString::fromUtf8(lines.at(2));
    info->sshDir = QString::fromUtf8(lines.at(3));
    info->hostKey = lines.at(4).mid(lines.at(4).indexOf(' ') + 1);
    return true;
}

int serve(const QString &parent, const QString &infoFile)
{
    QString why;
    if (!SshdFixture::available(&why)) {
        std::fprintf(stderr, "cannot run sshd: %s\n", qPrintable(why));
        return 2;
    }
    SshdFixture server(parent);
    if (!server.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.errorString()));
        return 1;
    }
    QFile f(infoFile);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(QByteArray::number(server.port()) + '\n' + server.user().toUtf8() + '\n' +
                server.rootPath().toUtf8() + '\n' + server.clientSshDir().toUtf8() + '\n' +
                server.knownHostsLine() + '\n') < 0)
        return 1;
    f.close();
    std::printf("sshd %d\n", server.port());
    std::fflush(stdout);
    // The fixture (and its user) lives until the caller closes our stdin.
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qunsetenv("SSH_AUTH_SOCK");
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("serve"))
        return serve(args.at(2), args.at(3));
    if (args.size() != 6 ||
        (args.at(1) != QLatin1String("up") && args.at(1) != QLatin1String("down"))) {
        std::fprintf(stderr,
                     "usage: %s serve PARENT INFO | up INFO PORT LOCAL REMOTE | down INFO "
                     "PORT REMOTE LOCAL\n",
                     argv[0]);
        return 2;
    }
    const bool up = args.at(1) == QLatin1String("up");
    Info info;
    if (!readInfo(args.at(2), &info)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(2)));
        return 1;
    }
    const quint16 port = quint16(args.at(3).toUInt());
    QTemporaryDir known;
    SftpConnectConfig config;
    config.host = QStringLiteral("127.0.0.1");
    config.port = port;
    config.user = info.user;
    config.sshDir = info.sshDir;
    config.sshConfigFile = known.filePath(QStringLiteral("config"));
    config.userKnownHostsFile = QStringLiteral("/dev/null");
    config.ownKnownHostsFile = known.filePath(QStringLiteral("known_hosts"));
    config.useAgent = false;
    config.timeoutSeconds = 60;
    {
        // The relay's port is the one the session sees.
        QFile f(config.ownKnownHostsFile);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write("[127.0.0.1]:" + QByteArray::number(port) + ' ' + info.hostKey + '\n') < 0)
            return 1;
    }
    SftpRemoteSession session;
    QElapsedTimer clock;
    clock.start();
    const RemoteResult<void> opened = session.open(config, nullptr);
    if (!opened.ok()) {
        std::fprintf(stderr, "open: %s\n", qPrintable(opened.error().message));
        return 1;
    }
    const double connectS = clock.nsecsElapsed() / 1e9;
    clock.restart();
    qint64 files = 0, bytes = 0;
    auto fail = [](const char *what, const QString &path, const RemoteError &e) {
        std::fprintf(stderr, "%s %s: %s\n", what, qPrintable(path), qPrintable(e.message));
        return 1;
    };
    if (up) {
        const QString local = QDir(args.at(4)).absolutePath();
        const QByteArray remote = args.at(5).toUtf8();
        if (auto r = session.makeDir(remote); !r.ok())
            return fail("mkdir", args.at(5), r.error());
        // Folders before the files in them, as a walk meets them.
        QStringList dirs, paths;
        QDirIterator it(local, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            (it.fileInfo().isDir() ? dirs : paths) << it.filePath().mid(local.size() + 1);
        }
        dirs.sort();
        paths.sort();
        for (const QString &d : dirs) {
            if (auto r = session.makeDir(remote + '/' + d.toUtf8()); !r.ok())
                return fail("mkdir", d, r.error());
        }
        for (const QString &p : paths) {
            if (auto r = session.put(local + QLatin1Char('/') + p, remote + '/' + p.toUtf8());
                !r.ok())
                return fail("put", p, r.error());
            ++files;
            bytes += QFileInfo(local + QLatin1Char('/') + p).size();
        }
    } else {
        const QByteArray remote = args.at(4).toUtf8();
        const QString local = args.at(5);
        QList<QPair<QByteArray, QString>> pending{{remote, local}};
        while (!pending.isEmpty()) {
            const auto [dir, into] = pending.takeFirst();
            QDir().mkpath(into);
            const RemoteResult<QList<RemoteEntry>> listed = session.list(dir);
            if (!listed.ok())
                return fail("list", QString::fromUtf8(dir), listed.error());
            for (const RemoteEntry &e : listed.value()) {
                if (e.Name == QLatin1String(".") || e.Name == QLatin1String(".."))
                    continue;
                const QByteArray path = dir + '/' + e.Name.toUtf8();
                const QString target = into + QLatin1Char('/') + e.Name;
                if (e.Kind == RemoteKind::folder) {
                    pending << qMakePair(path, target);
                } else {
                    if (auto r = session.get(path, target); !r.ok())
                        return fail("get", e.Name, r.error());
                    ++files;
                    bytes += QFileInfo(target).size();
                }
            }
        }
    }
    const double transferS = clock.nsecsElapsed() / 1e9;
    session.close();
    std::printf("harbelune-sftp %lld %lld %.3f %.3f\n", static_cast<long long>(files),
                static_cast<long long>(bytes), connectS, transferS);
    return 0;
}
