// Downloads and uploads one file over a local FTP server, once with
// TFtpClient and once with curl, and prints throughput and CPU time of each.
// Driven by run.sh, which sets up the server and the file.

#include "ftp/ftpclient.h"
#include "measuredchild.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Speed uses decimal megabytes and CPU cost binary gigabytes. For 500,000,000 bytes in 2 s with 1
// CPU second, that gives 250 MB/s and about 2.15 CPU s/GiB. Both need a finished transfer of a
// non-empty file, as they divide by the time and by the size.
struct Sample
{
    double seconds = 0;
    double cpuSeconds = 0;
    qint64 bytes = 0;
    double mbPerSecond() const { return bytes / 1e6 / seconds; }
    double cpuPerGiB() const { return cpuSeconds * (1024.0 * 1024 * 1024) / bytes; }
};

struct Options
{
    // Not read from the command line: main() leaves this default in place.
    QString host = QStringLiteral("127.0.0.1");
    QString port;
    QString user;
    QString password;
    QString remoteFile; // the file to download, relative to the login folder
    QString workDir;    // local folder for downloads and the upload source
    // Must name the same account as user and password, which go only to TFtpClient; curl reads its
    // login from this file.
    QString curlConfig; // curl -K file holding "user = name:password"
    int runs = 3;
};

// Makes a new client and session for each transfer. Connecting and logging in happen before the
// clock starts, so the sample covers the transfer call alone.
bool clientTransfer(const Options &o, bool upload, const QString &local, const QString &remote,
                    Sample &sample)
{
    TFtpClient ftp;
    ftp.setHostName(o.host);
    ftp.setPort(o.port);
    ftp.setUserName(o.user);
    ftp.setPassWord(o.password);
    ftp.setTimeout(60);
    ftp.SetPassive(true);
    bool done = false;
    QObject::connect(&ftp, &TFtpClient::OnRequestDone, &ftp,
                     [&](int kind, int) { done = kind == int(FtpRequest::Connect); });
    ftp.ConnectAsync();
    // WaitForMoreEvents sleeps until something happens, so waiting for the login does not burn CPU
    // in a loop.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The signal says only that the connect request has ended; whether it worked is read from the
    // control connection here.
    if (!ftp.isControlOpen() || !ftp.SetTypeBinary()) {
        std::fprintf(stderr, "login failed: %s\n", qPrintable(ftp.ErrorMessage()));
        return false;
    }
    ftp.setBinary(true);
    ftp.setHostFileName(remote.toUtf8());
    ftp.setLocalFileName(local);

    // RUSAGE_SELF covers all threads of this process, so work done by threads of the client is
    // counted too. The difference of two readings leaves out the login and earlier runs.
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    QElapsedTimer clock;
    clock.start();
    const bool ok = upload ? ftp.StoreFile() : ftp.RetrieveFile();
    sample.seconds = clock.nsecsElapsed() / 1e9;
    getrusage(RUSAGE_SELF, &after);
    sample.cpuSeconds = CpuSeconds(after) - CpuSeconds(before);
    // The local file is the one just written for a download and the source for an upload, so one
    // line serves both.
    sample.bytes = QFileInfo(local).size();
    if (!ok)
        std::fprintf(stderr, "transfer failed: %s\n", qPrintable(ftp.ErrorMessage()));
    return ok;
}

// Connecting and logging in are part of the curl command, so its figures include them, unlike
// those of clientTransfer. The larger the file, the less this weighs.
bool curlTransfer(const Options &o, bool upload, const QString &local, const QString &remote,
                  Sample &sample)
{
    // These byte arrays must live until RunMeasured() returns, because argv holds bare pointers
    // into them.
    const QByteArray url = QStringLiteral("ftp://%1:%2/%3").arg(o.host, o.port, remote).toUtf8();
    const QByteArray config = o.curlConfig.toLocal8Bit();
    const QByteArray path = local.toLocal8Bit();
    std::vector<const char *> argv{"curl", "-s", "-S", "-K", config.constData()};
    if (upload) {
        argv.insert(argv.end(), {"-T", path.constData(), url.constData()});
    } else {
        argv.insert(argv.end(), {"-o", path.constData(), url.constData()});
    }
    // The argument list of a program ends with a null pointer, as the exec functions require.
    argv.push_back(nullptr);

    const bool ok = RunMeasured(argv, sample.seconds, sample.cpuSeconds);
    sample.bytes = QFileInfo(local).size();
    return ok;
}

// dd copying the server's file (in the page cache) into a new file beside the
// downloads: what writing the bytes costs on this disk, with no network.
bool ddCopy(const QString &source, const QString &target, Sample &sample)
{
    const QByteArray in = "if=" + source.toLocal8Bit();
    const QByteArray out = "of=" + target.toLocal8Bit();
    std::vector<const char *> argv{"dd",    in.constData(), out.constData(),
                                   "bs=1M", "status=none",  nullptr};
    // With the old target gone, dd creates a file and does not overwrite one. The second removal
    // comes after the size is read, and frees the space before the network transfers.
    QFile::remove(target);
    const bool ok = RunMeasured(argv, sample.seconds, sample.cpuSeconds);
    sample.bytes = QFileInfo(target).size();
    QFile::remove(target);
    return ok;
}

// The median run by wall time.
Sample median(std::vector<Sample> samples)
{
    std::sort(samples.begin(), samples.end(),
              [](const Sample &a, const Sample &b) { return a.seconds < b.seconds; });
    // For an even count this is the upper of the two middle runs, such as index 2 of 4. An empty
    // list makes at() throw, so callers need at least one run.
    return samples.at(samples.size() / 2);
}

// Both ratios are the client's figure over curl's: a throughput ratio above 1 means the client was
// faster, a CPU ratio below 1 that it used less CPU.
void report(const char *what, const Sample &client, const Sample &curl)
{
    std::printf("%-9s TFtpClient %8.1f MB/s %6.3f CPU s/GiB | curl %8.1f MB/s %6.3f CPU s/GiB | "
                "throughput ratio %.2f, CPU ratio %.2f\n",
                what, client.mbPerSecond(), client.cpuPerGiB(), curl.mbPerSecond(),
                curl.cpuPerGiB(), client.mbPerSecond() / curl.mbPerSecond(),
                client.cpuPerGiB() / curl.cpuPerGiB());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Seven counts the program name and the six required arguments.
    if (args.size() < 7) {
        std::fprintf(stderr, "usage: ftp_throughput PORT USER PASSWORD REMOTE_FILE WORK_DIR "
                             "CURL_CONFIG [RUNS [DD_SOURCE]]\n");
        return 2;
    }
    Options o;
    o.port = args.at(1);
    o.user = args.at(2);
    o.password = args.at(3);
    o.remoteFile = args.at(4);
    o.workDir = args.at(5);
    o.curlConfig = args.at(6);
    if (args.size() > 7)
        o.runs = std::max(1, args.at(7).toInt());
    const QString ddSource = args.size() > 8 ? args.at(8) : QString();

    const QString downClient = o.workDir + QStringLiteral("/down-client.bin");
    const QString downCurl = o.workDir + QStringLiteral("/down-curl.bin");
    std::vector<Sample> dc, dl, uc, ul, dd;
    for (int run = 0; run < o.runs; ++run) {
        Sample a, b, c, d, e;
        QFile::remove(downClient); // a download into a new file, as dd's
        if (!ddSource.isEmpty()) {
            if (!ddCopy(ddSource, o.workDir + QStringLiteral("/down-dd.bin"), e)) {
                std::fprintf(stderr, "dd failed\n");
                return 1;
            }
            std::printf("run %d: dd %.1f MB/s\n", run + 1, e.mbPerSecond());
            dd.push_back(e);
        }
        // The order matters: each upload sends the file that the same tool's download has just
        // created. The || chain stops at the first failure, so no later transfer runs on a missing
        // source.
        if (!clientTransfer(o, false, downClient, o.remoteFile, a) ||
            !curlTransfer(o, false, downCurl, o.remoteFile, b) ||
            !clientTransfer(o, true, downClient, QStringLiteral("up-client.bin"), c) ||
            !curlTransfer(o, true, downCurl, QStringLiteral("up-curl.bin"), d)) {
            std::fprintf(stderr, "run %d failed\n", run + 1);
            return 1;
        }
        std::printf("run %d: download client %.1f / curl %.1f MB/s, upload client %.1f / curl "
                    "%.1f MB/s\n",
                    run + 1, a.mbPerSecond(), b.mbPerSecond(), c.mbPerSecond(), d.mbPerSecond());
        // Output to a pipe or file is buffered in blocks; the flush shows each run as it ends.
        std::fflush(stdout);
        dc.push_back(a);
        dl.push_back(b);
        uc.push_back(c);
        ul.push_back(d);
        // Gives curl a new file to write in the next run as well, as the client gets from the
        // removal at the top of the loop.
        QFile::remove(downCurl);
    }
    std::printf("median of %d runs, %lld bytes each way:\n", o.runs,
                static_cast<long long>(dc.front().bytes));
    report("download", median(dc), median(dl));
    report("upload", median(uc), median(ul));
    if (!dd.empty()) {
        // Compared by median wall time, like the curl figures; a ratio near 1 means the download
        // went about as fast as the plain local copy.
        const Sample client = median(dc);
        const Sample copy = median(dd);
        std::printf("download into a new file: TFtpClient %.1f MB/s, dd %.1f MB/s, ratio %.2f; "
                    "curl %.1f MB/s, ratio %.2f\n",
                    client.mbPerSecond(), copy.mbPerSecond(),
                    client.mbPerSecond() / copy.mbPerSecond(), median(dl).mbPerSecond(),
                    median(dl).mbPerSecond() / copy.mbPerSecond());
    }
    return 0;
}
