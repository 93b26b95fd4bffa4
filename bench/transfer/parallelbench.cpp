// A folder tree up or down over N sessions of their own (ParallelTransfers),
// as a folder transfer of the program runs it: the walk over the window's
// session (local folders read with QDir on the way up, remote ones listed
// on the way down), then every folder and file as a job.
//
//   parallel_transfer_bench HOST PORT USER PASSWORD TREE REMOTE_NAME LOCAL_DOWN SESSIONS up|down
//
// up: TREE goes to REMOTE_NAME in the login folder; down: REMOTE_NAME comes
// back into LOCAL_DOWN. Prints one line: files, seconds, files per second.
#include "ftp/ftpclient.h"
#include "ftp/ftpremotesession.h"
#include "ftp/ftpsessionfactory.h"
#include "transfer/paralleltransfers.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>

#include <cstdio>

namespace {

// Shared by both walks and all their recursion levels, so ids are unique within a run. It starts
// at 1 because main passes 0 as the predecessor of the top folder, meaning that it has none.
int g_nextId = 1;

// Adds a MakeDir job for the folder, then its contents, each naming that job in "after" so that
// nothing is sent into a folder that does not exist yet. For a tree with a subfolder a holding x,
// the top folder gets id 1 after 0, a gets id 2 after 1 and x gets id 3 after 2.
void walkLocal(const QString &dir, const QByteArray &remote, int after, QList<TransferJob> &jobs,
               int &files)
{
    TransferJob mk;
    mk.kind = TransferJob::Kind::MakeDir;
    mk.id = g_nextId++;
    mk.remote = remote;
    mk.after = after;
    jobs << mk;
    // The filter has no QDir::Hidden, so hidden entries are neither queued nor counted.
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &e : entries) {
        const QByteArray name = QFile::encodeName(e.fileName());
        if (e.isDir()) {
            walkLocal(e.filePath(), remote + '/' + name, mk.id, jobs, files);
            continue;
        }
        TransferJob put;
        put.kind = TransferJob::Kind::Put;
        put.id = g_nextId++;
        put.local = e.filePath();
        put.remote = remote + '/' + name;
        put.hints.size = e.size();
        put.after = mk.id;
        jobs << put;
        ++files;
    }
}

// Local folders are made during the walk itself, so the Get jobs need no predecessor and no
// MakeDir jobs arise. A listing that fails ends the whole walk, as false is passed up through
// every level.
bool walkRemote(RemoteSession &session, const QByteArray &remote, const QString &local,
                QList<TransferJob> &jobs, int &files)
{
    QDir().mkpath(local);
    const RemoteResult<QList<RemoteEntry>> listed = session.list(remote);
    if (!listed.ok()) {
        std::fprintf(stderr, "list %s: %s\n", remote.constData(),
                     qPrintable(listed.error().message));
        return false;
    }
    for (const RemoteEntry &e : listed.value()) {
        // The local path uses the decoded name, while remote paths keep the raw bytes, so a name
        // that does not decode cleanly is still requested exactly as the server listed it.
        const QString path = local + QLatin1Char('/') + QFile::decodeName(e.RawName);
        if (e.Kind == RemoteKind::folder) {
            if (!walkRemote(session, remote + '/' + e.RawName, path, jobs, files))
                return false;
            continue;
        }
        TransferJob get;
        get.kind = TransferJob::Kind::Get;
        get.id = g_nextId++;
        get.remote = remote + '/' + e.RawName;
        get.local = path;
        // A size that is missing or not a number becomes -1, which keeps it apart from a real size
        // of 0: "1024" gives 1024, an empty text gives -1.
        bool known = false;
        const qint64 size = e.RawSize.toLongLong(&known);
        get.hints.size = known ? size : -1;
        jobs << get;
        ++files;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 10) {
        std::fprintf(stderr,
                     "usage: %s HOST PORT USER PASSWORD TREE REMOTE_NAME LOCAL_DOWN "
                     "SESSIONS up|down\n",
                     argv[0]);
        return 2;
    }
    const int sessions = args.at(8).toInt();
    const bool up = args.at(9) == QLatin1String("up");
    TFtpClient client;
    client.setHostName(args.at(1));
    client.setPort(args.at(2));
    client.setUserName(args.at(3));
    client.setPassWord(args.at(4));
    client.setTimeout(60);
    FtpRemoteSession session(&client);

    QElapsedTimer clock;
    // Started before the login, so the printed time covers the login of this session, the walk and
    // the transfers.
    clock.start();
    if (const RemoteResult<void> opened = session.open(); !opened.ok()) {
        std::fprintf(stderr, "login: %s\n", qPrintable(opened.error().message));
        return 1;
    }
    // Avoids a double slash when the login folder is the root: "/" stays "/", while "/home/u"
    // becomes "/home/u/".
    const QByteArray base =
        session.currentDir().endsWith('/') ? session.currentDir() : session.currentDir() + '/';
    const QByteArray remote = base + args.at(6).toUtf8();
    QList<TransferJob> jobs;
    int files = 0;
    if (up)
        walkLocal(args.at(5), remote, 0, jobs, files);
    else if (!walkRemote(session, remote, args.at(7), jobs, files))
        return 1;

    // The factory takes its settings from client, so the client has to be fully set up by this
    // point.
    ParallelTransfers run(
        std::make_shared<FtpSessionFactory>(FtpSessionFactory::settingsOf(client)));
    run.setSessions(sessions);
    int failed = 0;
    QObject::connect(
        &run, &ParallelTransfers::jobFinished, &run, [&](int, const RemoteResult<void> &result) {
            // The counter rises only for failed jobs, and for all of them, but just the first five
            // are printed: the sixth makes it 6 without a message.
            if (!result.ok() && failed++ < 5)
                std::fprintf(stderr, "failed: %s\n", qPrintable(result.error().message));
        });
    QObject::connect(&run, &ParallelTransfers::note, &run, [](const QString &text) {
        std::fprintf(stderr, "note: %s\n", qPrintable(text));
    });
    QEventLoop loop;
    // Connected before the jobs are added, so the signal cannot be missed.
    QObject::connect(&run, &ParallelTransfers::allDone, &loop, &QEventLoop::quit);
    run.add(jobs);
    // If nothing is running after add(), allDone may already have been emitted or may never come.
    // A quit() before exec() has no effect, so entering the loop then could wait forever.
    if (run.isRunning())
        loop.exec();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    session.close();
    // The file count and the rate come from the walk, so failed files are included in both; the
    // suffix tells how many jobs failed, folders among them.
    std::printf(
        "%-24s %5d files %7.2f s %8.1f files/s%s\n",
        qPrintable(QStringLiteral("harbelune %1 x%2").arg(up ? "up" : "down").arg(sessions)), files,
        seconds, files / seconds,
        failed ? qPrintable(QStringLiteral(" (%1 failed)").arg(failed)) : "");
    return failed ? 1 : 0;
}
