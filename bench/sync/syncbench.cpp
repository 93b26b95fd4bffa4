// Compares a tree of 10,000 entries (100 folders of 99 files, both sides
// alike) in the "Compare and Synchronise" dialog against each local server
// of the tests, and measures how long the compare and the filling of the
// rows take and the longest time the event loop stayed blocked meanwhile
// (a 5 ms timer notes the largest gap between its ticks).

#include "pyftpdlibcontractserver.h"
#include "sshdcontractserver.h"
#include "sync/syncdialog.h"
#include "testenvironment.h"
#include "vsftpdcontractserver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimeZone>
#include <QTimer>

#include <cstdio>

namespace {

// The tree has 100 folders plus 100 * 99 = 9,900 files, which gives the 10,000 entries.
// FilesPerFolder must stay at 100 or less, because writeTree derives both the text and the time of
// a file from its folder and page number and relies on them not overlapping.
constexpr int Folders = 100;
constexpr int FilesPerFolder = 99;
constexpr int Runs = 3;

bool writeTree(ContractServer &server, const QString &local)
{
    const QDateTime t0 = QDateTime::currentDateTimeUtc().addDays(-2);
    for (int d = 0; d < Folders; ++d) {
        const QString folder = QStringLiteral("site/folder %1").arg(d, 3, 10, QLatin1Char('0'));
        if (!server.makeFolder(folder) || !QDir().mkpath(local + QLatin1Char('/') + folder))
            return false;
        for (int f = 0; f < FilesPerFolder; ++f) {
            const QString name = folder + QStringLiteral("/page %1.html").arg(f);
            const QByteArray bytes = "<p>" + QByteArray::number(d * 1000 + f) + "</p>\n";
            // Consecutive files lie 61 seconds apart, so no two share a time: folder 2, page 5
            // gets 205 * 61 = 12,505 seconds before t0. Both copies get the same value.
            const QDateTime when = t0.addSecs(-(d * 100 + f) * 61);
            if (!server.writeFile(name, bytes))
                return false;
            // The served copy is reopened through its path on disk only to set its time. ReadWrite
            // keeps the content that writeFile put there, whereas WriteOnly alone would truncate
            // it.
            QFile served(server.rootPath() + QLatin1Char('/') + name);
            QFile mine(local + QLatin1Char('/') + name);
            // The flush has to come before setFileTime: bytes still in the buffer would be written
            // on close and move the modification time to now, so the two sides would differ.
            if (!served.open(QIODevice::ReadWrite) || !mine.open(QIODevice::WriteOnly) ||
                mine.write(bytes) != bytes.size() || !mine.flush() ||
                !served.setFileTime(when, QFileDevice::FileModificationTime) ||
                !mine.setFileTime(when, QFileDevice::FileModificationTime))
                return false;
        }
    }
    return true;
}

void bench(const char *label, ContractServer &server)
{
    QString why;
    bool skip = false;
    if (!server.prepareLockedFolder(QStringLiteral("locked")) || !server.start(&why, &skip)) {
        std::printf("%-10s not run: %s\n", label, qPrintable(why));
        return;
    }
    server.clear();
    QTemporaryDir local;
    if (!server.makeFolder(QStringLiteral("site")) || !writeTree(server, local.path())) {
        std::printf("%-10s not run: the trees could not be written\n", label);
        return;
    }
    QString error;
    std::unique_ptr<RemoteSession> session = server.open(&error);
    if (!session) {
        std::printf("%-10s not run: %s\n", label, qPrintable(error));
        return;
    }
    qint64 best = -1;
    qint64 worstStall = 0;
    int rows = 0;
    int same = 0;
    for (int run = 0; run < Runs; ++run) {
        // Each run builds its own dialog, so no rows from an earlier run are there to be reused or
        // cleared within the measured time.
        TSyncDialog dialog(session.get(), local.path() + QStringLiteral("/site"),
                           session->currentDir() + "/site");
        dialog.show();
        // Handles the events that show() left pending before the clocks start.
        QApplication::processEvents();
        QElapsedTimer tick;
        qint64 stall = 0;
        QTimer ticker;
        ticker.setInterval(5);
        // restart() returns the time since the previous tick and begins the next gap, so an event
        // loop blocked for 40 ms shows up as one gap of about 40.
        QObject::connect(&ticker, &QTimer::timeout, [&] { stall = qMax(stall, tick.restart()); });
        QElapsedTimer clock;
        clock.start();
        tick.start();
        ticker.start();
        FolderCompare c;
        const bool coreOnly = qEnvironmentVariableIsSet("HB_BENCH_CORE_ONLY");
        // With the variable set, only FolderCompare is timed and the dialog stays open but idle;
        // the difference between the two modes is the dialog's share.
        if (coreOnly) {
            c.run(session.get(), local.path() + QStringLiteral("/site"),
                  session->currentDir() + "/site");
        } else {
            dialog.compareNow();
        }
        // Counts the gap still open after the last tick. If no tick was delivered at all, this is
        // the whole duration.
        stall = qMax(stall, tick.elapsed());
        ticker.stop();
        const qint64 ms = clock.elapsed();
        // -1 marks that no run has finished yet. The report pairs the fastest run with the worst
        // stall of all runs, while the row counts come from the last one.
        best = best < 0 ? ms : qMin(best, ms);
        worstStall = qMax(worstStall, stall);
        const QList<SyncRow> &all = coreOnly ? c.rows() : dialog.compare().rows();
        rows = int(all.size());
        same = 0;
        for (const SyncRow &row : all)
            same += row.mark == SyncMark::Same;
    }
    std::printf("%-10s %5d rows (%5d same)  compare and show: best %5lld ms  "
                "longest block: %4lld ms\n",
                label, rows, same, best, worstStall);
    session->close();
}

} // namespace

int main(int argc, char **argv)
{
    TestEnvironment env;
    qunsetenv("SSH_AUTH_SOCK");
    QApplication app(argc, argv);
    {
        // The braces destroy each server before the next one is constructed.
        PyftpdlibContractServer server;
        bench("pyftpdlib", server);
    }
    {
        VsftpdContractServer server;
        bench("vsftpd", server);
    }
    {
        SshdContractServer server;
        bench("sshd", server);
    }
    return 0;
}
