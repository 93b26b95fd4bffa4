// FTPS speed: a large file down and up over explicit TLS with TFtpClient and
// with `curl --ssl-reqd` against the same vsftpd in the same run, and a small
// document opened and saved over explicit TLS and over plain FTP in one
// session each, against vsftpd and then the tests' pyftpdlib server. Needs
// root (the vsftpd fixture's local user).
//
//   ftp_tls_throughput [SIZE_MIB=1024] [RUNS=3] [SMALL_ROUNDS=50] [FOLDER=/dev/shm]
//
// HB_TLS_BENCH_ONLY=download (or upload) runs only the client's transfers of
// the large file, for a profiler that attaches once "downloading" shows.
// HB_TLS_BENCH_FRESH=1 runs each transfer of the large file in a process of
// its own, the client's like curl's, and counts its page faults too.

#include "ftp/ftpclient.h"
#include "measuredchild.h"
#ifdef HB_MINIMAL_FTPS
#include "minimalftps.h"
#endif
#include "ftpserverfixture.h"
#include "vsftpdfixture.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Measures file transfers as samples of wall time, CPU time and bytes, and turns them into medians
// and ratios. Large files go down and up through the client and through a curl process in turn,
// each run's results being checked and then stored at the same index for both sides. Small
// documents are read and stored again over sessions that stay open, one encrypted and one plain.
// Login is a template over the server type, so both fixtures and the settings passed to a child
// process share it. The program can start itself again to run a single transfer, and that mode
// must be recognised before its normal arguments are read.
struct Sample
{
    double seconds = 0;
    double cpuSeconds = 0;
    qint64 bytes = 0;
    // Filled where a child process is measured. A transfer inside this process leaves it at 0, and
    // the report uses that to leave out the page fault line.
    long minorFaults = 0;
    // Speed counts in millions of bytes while CPU cost counts per 2^30 bytes. A transfer of 1 GiB
    // in 2 seconds with 1 second of CPU gives 536.9 MB/s and 1.000 CPU s/GiB.
    double mbPerSecond() const { return bytes / 1e6 / seconds; }
    double cpuPerGiB() const { return cpuSeconds * (1024.0 * 1024 * 1024) / bytes; }
    // Minor page faults per 4 KiB moved.
    double faultsPerPage() const { return minorFaults * 4096.0 / bytes; }
};

// The server as a transfer in a process of its own knows it: from the
// environment, so that the password does not show on a command line.
struct ServerFromEnvironment
{
    // The accessors carry the same names as the fixtures' own, which is what lets the login
    // template take this type.
    QString host() const { return qEnvironmentVariable("HB_BENCH_HOST"); }
    quint16 port() const { return quint16(qEnvironmentVariableIntValue("HB_BENCH_PORT")); }
    QString user() const { return qEnvironmentVariable("HB_BENCH_USER"); }
    QString password() const { return qEnvironmentVariable("HB_BENCH_PASSWORD"); }
    // Turns back the hex text that the parent process put there, since raw digest bytes could hold
    // a zero and be cut short in an environment variable.
    QByteArray certificateSha256() const
    {
        return QByteArray::fromHex(qgetenv("HB_BENCH_CERT_SHA256"));
    }
};

// Covers all threads of this process since its start, so a caller takes the difference of two
// readings.
double selfCpu()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return CpuSeconds(usage);
}

// Sorts by wall time and returns a whole sample, so its speed is that of a run that took place.
// The list must not be empty, as at() would throw; an even count gives the slower of the two
// middle runs.
Sample median(std::vector<Sample> samples)
{
    std::sort(samples.begin(), samples.end(),
              [](const Sample &a, const Sample &b) { return a.seconds < b.seconds; });
    return samples.at(samples.size() / 2);
}

// Works on a copy, so the caller's values keep their order by run. An empty list makes at() throw;
// the counts of runs and rounds are held to at least 1 in main.
double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// A logged-in session; the fixture's certificate is the one accepted.
template<typename Server>
std::unique_ptr<TFtpClient> login(const Server &server, FtpEncryption encryption)
{
    auto ftp = std::make_unique<TFtpClient>();
    ftp->setHostName(server.host());
    ftp->setPort(QString::number(server.port()));
    ftp->setUserName(server.user());
    ftp->setPassWord(server.password());
    ftp->setEncryption(encryption);
    ftp->setTimeout(120);
    ftp->SetPassive(true);
    // Copied into the check below, so the callback does not depend on the server object after this
    // function returns.
    const QByteArray expected = server.certificateSha256();
    ftp->setCertificateCheck(
        [expected](const QList<QSslCertificate> &chain, const QList<QSslError> &) {
            // The digest of the first certificate alone decides, and the list of TLS errors is not
            // looked at. An empty chain is refused before first() could be called on it.
            return !chain.isEmpty() && chain.first().digest(QCryptographicHash::Sha256) == expected;
        });
    bool done = false;
    QObject::connect(ftp.get(), &TFtpClient::OnRequestDone, ftp.get(),
                     [&](int kind, int) { done = done || kind == int(FtpRequest::Connect); });
    // The connect runs in the background and reports through a signal, so events are processed
    // here until it has ended, well or badly.
    ftp->ConnectAsync();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // One more pass lets events still queued behind that signal run before the session is used.
    QCoreApplication::processEvents();
    // The end of the connect does not say that it worked, so success is judged by the open control
    // connection and by an answered TYPE command.
    if (!ftp->isControlOpen() || !ftp->SetTypeBinary()) {
        std::fprintf(stderr, "login failed: %s\n", qPrintable(ftp->ErrorMessage()));
        return nullptr;
    }
    // Without this check a session in clear text would be reported under the TLS figures.
    if (encryption != FtpEncryption::None && !ftp->isEncrypted()) {
        std::fprintf(stderr, "the session is not encrypted\n");
        return nullptr;
    }
    return ftp;
}

// Logs in first and starts the clock afterwards, so the connection and the login are outside the
// figures. This differs from the curl runs and the fresh processes, which are measured whole.
template<typename Server>
bool clientTransfer(const Server &server, bool upload, const QString &local, const QString &remote,
                    Sample &sample)
{
    auto ftp = login(server, FtpEncryption::ExplicitRequired);
    if (!ftp)
        return false;
    ftp->setBinary(true);
    ftp->setHostFileName(remote.toUtf8());
    ftp->setLocalFileName(local);
    // Read before the clock starts and again after the wall time is taken, so the CPU figure spans
    // the whole transfer.
    const double cpu = selfCpu();
    QElapsedTimer clock;
    clock.start();
    const bool ok = upload ? ftp->StoreFile() : ftp->RetrieveFile();
    sample.seconds = clock.nsecsElapsed() / 1e9;
    sample.cpuSeconds = selfCpu() - cpu;
    // The local file is the source of an upload and the result of a download, so its size is the
    // number of bytes moved either way.
    sample.bytes = QFileInfo(local).size();
    if (!ok)
        std::fprintf(stderr, "transfer failed: %s\n", qPrintable(ftp->ErrorMessage()));
    return ok;
}

// The client's transfer in a fresh process: this program again, with
// --transfer, measured from outside as curl is.
bool freshClientTransfer(const VsftpdFixture &server, bool upload, const QString &local,
                         const QString &remote, Sample &sample)
{
    // The child inherits these variables. The password is taken out again once the child has
    // ended; the others stay and are overwritten by the next call.
    qputenv("HB_BENCH_HOST", server.host().toUtf8());
    qputenv("HB_BENCH_PORT", QByteArray::number(server.port()));
    qputenv("HB_BENCH_USER", server.user().toUtf8());
    qputenv("HB_BENCH_PASSWORD", server.password().toUtf8());
    qputenv("HB_BENCH_CERT_SHA256", server.certificateSha256().toHex());
    const QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit();
    const QByteArray path = local.toLocal8Bit();
    const QByteArray name = remote.toUtf8();
    // The entries point into the byte arrays above, which must live until the call returns.
    // Without the closing null there are five, the count that main looks for together with the
    // --transfer word.
    const std::vector<const char *> argv{self.constData(), "--transfer",     upload ? "up" : "down",
                                         path.constData(), name.constData(), nullptr};
    const bool ok = RunMeasured(argv, sample.seconds, sample.cpuSeconds, &sample.minorFaults);
    qunsetenv("HB_BENCH_PASSWORD");
    sample.bytes = QFileInfo(local).size();
    return ok;
}

bool curlTransfer(const VsftpdFixture &server, const QString &config, bool upload,
                  const QString &local, const QString &remote, Sample &sample)
{
    const QByteArray url =
        QStringLiteral("ftp://%1:%2/%3").arg(server.host()).arg(server.port()).arg(remote).toUtf8();
    // The user and password reach curl through this file, so they do not appear among its
    // arguments.
    const QByteArray configPath = config.toLocal8Bit();
    // Curl checks the server against the fixture's own certificate, which it would not find in the
    // system's store.
    const QByteArray caPath = server.certificatePath().toLocal8Bit();
    const QByteArray path = local.toLocal8Bit();
    std::vector<const char *> argv{"curl",     "-s",
                                   "-S",       "--ssl-reqd",
                                   "--cacert", caPath.constData(),
                                   "-K",       configPath.constData()};
    if (upload)
        argv.insert(argv.end(), {"-T", path.constData(), url.constData()});
    else
        argv.insert(argv.end(), {"-o", path.constData(), url.constData()});
    // Appended last, after the options that depend on the direction, because the list must end
    // with a null pointer.
    argv.push_back(nullptr);
    const bool ok = RunMeasured(argv, sample.seconds, sample.cpuSeconds, &sample.minorFaults);
    sample.bytes = QFileInfo(local).size();
    return ok;
}

// vsftpd 3.0.3 sometimes fails curl's TLS 1.3 uploads with "426 Failure
// reading network stream" (its late session tickets meet curl's closed
// socket); a failed try is counted and run again.
int g_curlRetries = 0;

// Each try overwrites the sample, so the figures are those of the try that worked and hold no time
// from failed ones. The counter goes up for every failure, the fifth included, in both directions.
bool curlRetrying(const VsftpdFixture &server, const QString &config, bool upload,
                  const QString &local, const QString &remote, Sample &sample)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (curlTransfer(server, config, upload, local, remote, sample))
            return true;
        ++g_curlRetries;
    }
    return false;
}

// Throughput of the median run by wall time; CPU the median of the runs'
// CPU figures, and the ratio the median of the runs' own ratios (each run
// puts both clients under the same load).
void report(const char *what, const std::vector<Sample> &client, const std::vector<Sample> &curl)
{
    std::vector<double> clientCpu, curlCpu, ratios;
    for (std::size_t i = 0; i < client.size(); ++i) {
        clientCpu.push_back(client[i].cpuPerGiB());
        curlCpu.push_back(curl[i].cpuPerGiB());
        // Index i must be the same run in both lists. If a busy machine doubles both costs in one
        // run, say from 0.5 and 0.4 to 1.0 and 0.8, that run's ratio stays 1.25.
        ratios.push_back(client[i].cpuPerGiB() / curl[i].cpuPerGiB());
    }
    // The two median runs are picked separately, so the throughput ratio may compare different
    // runs, unlike the CPU ratio.
    const Sample a = median(client);
    const Sample b = median(curl);
    std::printf("%-9s TFtpClient %7.1f MB/s %6.3f CPU s/GiB | curl --ssl-reqd %7.1f MB/s %6.3f "
                "CPU s/GiB | throughput ratio %.2f, CPU ratio %.2f\n",
                what, a.mbPerSecond(), medianOf(clientCpu), b.mbPerSecond(), medianOf(curlCpu),
                a.mbPerSecond() / b.mbPerSecond(), medianOf(ratios));
    if (a.minorFaults > 0) {
        std::vector<double> clientFaults, curlFaults;
        for (std::size_t i = 0; i < client.size(); ++i) {
            clientFaults.push_back(client[i].faultsPerPage());
            curlFaults.push_back(curl[i].faultsPerPage());
        }
        std::printf("%-9s minor page faults per 4 KiB: TFtpClient %.3f | curl %.3f\n", what,
                    medianOf(clientFaults), medianOf(curlFaults));
    }
}

// Milliseconds of one open (RETR) plus save (STOR) of the document, in
// ASCII mode as documents travel.
double openAndSave(TFtpClient &ftp, const QString &local)
{
    // Reads the document and stores it again under the same name, so each round leaves a file for
    // the next. The store is skipped if the read fails, and a negative result tells the caller so,
    // as a measured time cannot be below zero.
    ftp.setBinary(false);
    ftp.setHostFileName("doc.html");
    ftp.setLocalFileName(local);
    QElapsedTimer clock;
    clock.start();
    if (!ftp.RetrieveFile() || !ftp.StoreFile()) {
        std::fprintf(stderr, "document round trip failed: %s\n", qPrintable(ftp.ErrorMessage()));
        return -1;
    }
    return clock.nsecsElapsed() / 1e6;
}

bool writeRandomFile(const QString &path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    // A fixed seed gives the same content on each start of the program, and random bytes make a
    // lost or shifted block show in the comparison.
    QRandomGenerator generator(7);
    for (qint64 left = bytes; left > 0; left -= block.size()) {
        // The range is counted in 32-bit numbers, hence the division by 4.
        generator.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
        // The last block may be cut. For 1.5 MiB the first pass writes 1048576 bytes and the
        // second 524288; then the rest goes below zero and the loop ends.
        if (file.write(block.constData(), qMin<qint64>(left, block.size())) < 0)
            return false;
    }
    return true;
}

// The download must be the served file, byte for byte.
bool sameContent(const QString &a, const QString &b)
{
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) ||
        first.size() != second.size())
        return false;
    while (!first.atEnd()) {
        if (first.read(1 << 20) != second.read(1 << 20))
            return false;
    }
    return true;
}

bool bigTransfers(const VsftpdFixture &server, const QTemporaryDir &local, const QString &config,
                  qint64 sizeMib, int runs)
{
    std::printf("creating a %lld MiB file ...\n", static_cast<long long>(sizeMib));
    // Output to a pipe is buffered, so it is flushed for a reader that waits for these lines.
    std::fflush(stdout);
    const QString big = server.filePath(QStringLiteral("big.bin"));
    // The shift by 20 turns MiB into bytes: 1024 becomes 1073741824.
    if (!writeRandomFile(big, sizeMib << 20)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(big));
        return false;
    }
    const QString downClient = local.filePath(QStringLiteral("down-client.bin"));
    const QString downCurl = local.filePath(QStringLiteral("down-curl.bin"));
    // Download by the client, download by curl, upload by the client and upload by curl, in this
    // order.
    std::vector<Sample> dc, dl, uc, ul;
    if (qEnvironmentVariable("HB_TLS_BENCH_ONLY") == QLatin1String("upload")) {
        // For a profiler: the client's uploads alone.
        std::printf("uploading\n");
        std::fflush(stdout);
        for (int run = 0; run < runs; ++run) {
            Sample a;
            if (!clientTransfer(server, true, big, QStringLiteral("up-client.bin"), a)) {
                std::fprintf(stderr, "run %d failed\n", run + 1);
                return false;
            }
            std::printf("run %d: upload client %.1f MB/s, %.3f CPU s/GiB\n", run + 1,
                        a.mbPerSecond(), a.cpuPerGiB());
            std::fflush(stdout);
            // Removed so that the next upload creates its file anew, as in the full comparison.
            QFile::remove(server.filePath(QStringLiteral("up-client.bin")));
        }
        return true;
    }
    if (qEnvironmentVariable("HB_TLS_BENCH_ONLY") == QLatin1String("download")) {
        // For a profiler: the client's downloads alone, one after the other.
        std::printf("downloading\n");
        std::fflush(stdout);
        for (int run = 0; run < runs; ++run) {
            Sample a;
            // The comparison reads both files after the sample is complete, so it adds nothing to
            // the figures.
            if (!clientTransfer(server, false, downClient, QStringLiteral("big.bin"), a) ||
                !sameContent(downClient, big)) {
                std::fprintf(stderr, "run %d failed\n", run + 1);
                return false;
            }
            std::printf("run %d: download client %.1f MB/s, %.3f CPU s/GiB\n", run + 1,
                        a.mbPerSecond(), a.cpuPerGiB());
            std::fflush(stdout);
            QFile::remove(downClient);
        }
        return true;
    }
    // Being set is enough, whatever the value; even 0 turns it on.
    const bool fresh = qEnvironmentVariableIsSet("HB_TLS_BENCH_FRESH");
    // Both functions must keep the same parameter list, as one pointer type stands for either.
    const auto client = fresh ? freshClientTransfer : clientTransfer<VsftpdFixture>;
    if (fresh)
        std::printf("each transfer in a fresh process\n");
    for (int run = 0; run < runs; ++run) {
        Sample a, b, c, d;
        // The order matters: each side uploads the file it has just downloaded, so the downloads
        // come first. The first failure skips the rest of the run.
        if (!client(server, false, downClient, QStringLiteral("big.bin"), a) ||
            !curlRetrying(server, config, false, downCurl, QStringLiteral("big.bin"), b) ||
            !client(server, true, downClient, QStringLiteral("up-client.bin"), c) ||
            !curlRetrying(server, config, true, downCurl, QStringLiteral("up-curl.bin"), d)) {
            std::fprintf(stderr, "run %d failed\n", run + 1);
            return false;
        }
        // The upload is read straight from the server's folder and compared with the original.
        // Just the client's files are compared; for curl its exit result counts.
        if (!sameContent(downClient, big) ||
            !sameContent(server.filePath(QStringLiteral("up-client.bin")), big)) {
            std::fprintf(stderr, "run %d: a transfer of the client is not the served file\n",
                         run + 1);
            return false;
        }
        std::printf("run %d: download client %.1f / curl %.1f MB/s (CPU %.2f / %.2f s/GiB), "
                    "upload client %.1f / curl %.1f MB/s (CPU %.2f / %.2f s/GiB)\n",
                    run + 1, a.mbPerSecond(), b.mbPerSecond(), a.cpuPerGiB(), b.cpuPerGiB(),
                    c.mbPerSecond(), d.mbPerSecond(), c.cpuPerGiB(), d.cpuPerGiB());
        if (fresh)
            std::printf("       minor page faults per 4 KiB: download %.3f / %.3f, upload %.3f / "
                        "%.3f\n",
                        a.faultsPerPage(), b.faultsPerPage(), c.faultsPerPage(), d.faultsPerPage());
        std::fflush(stdout);
        // Stored after all four transfers and the checks have passed, which keeps the lists
        // equally long and their indexes matched for the report.
        dc.push_back(a);
        dl.push_back(b);
        uc.push_back(c);
        ul.push_back(d);
        // Every download writes a new file: replacing last run's would add
        // the freeing of its pages to one side's figures only.
        QFile::remove(downClient);
        QFile::remove(downCurl);
        QFile::remove(server.filePath(QStringLiteral("up-client.bin")));
        QFile::remove(server.filePath(QStringLiteral("up-curl.bin")));
    }
    // The first element exists because main asks for at least one run.
    std::printf("median of %d runs, %lld bytes each way:\n", runs,
                static_cast<long long>(dc.front().bytes));
    report("download", dc, dl);
    report("upload", uc, ul);
    std::printf("curl transfers that failed and were run again: %d\n", g_curlRetries);
    return true;
}

#ifdef HB_MINIMAL_FTPS
// The same round trips with the minimal OpenSSL client, beside ours.
struct MinimalRuns
{
    // Three sessions that stay open over all rounds, so no round pays for a login.
    MinimalFtps plain, tls13, tls12;
    std::vector<double> plainMs, tls13Ms, tls12Ms;

    template<typename Server> bool open(const Server &server)
    {
        // Pairs each client with its security level; the first that cannot connect ends the
        // attempt and its error is printed.
        for (auto [client, security] : {std::pair{&plain, MinimalFtps::Security::Plain},
                                        std::pair{&tls13, MinimalFtps::Security::Tls13},
                                        std::pair{&tls12, MinimalFtps::Security::Tls12}}) {
            if (!client->open(server.port(), server.user(), server.password(), security)) {
                std::fprintf(stderr, "minimal client: %s\n", qPrintable(client->errorString()));
                return false;
            }
        }
        return true;
    }
    bool round()
    {
        // Adds one time to each list per round. A failure may leave the lists unequal, so the
        // caller stops then and does not report.
        for (auto [client, times] : {std::pair{&plain, &plainMs}, std::pair{&tls13, &tls13Ms},
                                     std::pair{&tls12, &tls12Ms}}) {
            const double ms = client->openAndSave("doc.html");
            if (ms < 0) {
                std::fprintf(stderr, "minimal client: %s\n", qPrintable(client->errorString()));
                return false;
            }
            times->push_back(ms);
        }
        return true;
    }
    void report() const
    {
        // Both TLS ratios are taken against this client's own plain median, so they show the cost
        // of TLS without mixing in the other client's speed.
        const double p = medianOf(plainMs);
        std::printf("  minimal OpenSSL client, same server and rounds: TLS 1.3 %.2f ms (ratio "
                    "%.2f), TLS 1.2 %.2f ms (ratio %.2f), plain FTP %.2f ms\n",
                    medianOf(tls13Ms), medianOf(tls13Ms) / p, medianOf(tls12Ms),
                    medianOf(tls12Ms) / p, p);
    }
};
#endif

// The tests' pyftpdlib server over explicit TLS, seen as the benchmark sees
// vsftpd: a second server for the small documents.
struct PyftpdlibServer
{
    // Public because main turns on TLS and starts the server through it.
    FtpServerFixture fixture;

    QString host() const { return fixture.host(); }
    quint16 port() const { return fixture.port(); }
    QString user() const { return QStringLiteral("bob"); } // the fixture's own user
    QString password() const { return QStringLiteral("secret"); }
    QByteArray certificateSha256() const { return fixture.certificateSha256(); }
    // Reports success when the file opened and the whole content was accepted, so a short write
    // counts as a failure.
    bool writeFile(const QString &relative, const QByteArray &bytes)
    {
        QFile file(fixture.filePath(relative));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
};

// The minimal client runs beside ours where asked (it is made for vsftpd).
template<typename Server>
int smallDocuments(Server &server, const QTemporaryDir &local, int rounds, bool withMinimal)
{
    // The small document: one session each, taking turns.
    QByteArray document;
    // A line has 53 bytes, so the loop stops after 78 lines with 4134 bytes, and the cut below
    // brings it to exactly 4096.
    while (document.size() < 4096)
        document += "<p>A line of the document, as people write them.</p>\n";
    document.truncate(4096);
    server.writeFile(QStringLiteral("doc.html"), document);
    // Both logins are done before the first round, which keeps them out of the times.
    auto tls = login(server, FtpEncryption::ExplicitRequired);
    auto plain = login(server, FtpEncryption::None);
    if (!tls || !plain)
        return 1;
#ifdef HB_MINIMAL_FTPS
    MinimalRuns minimal;
    if (withMinimal && !minimal.open(server))
        return 1;
#endif
    std::vector<double> tlsMs, plainMs;
    const QString doc = local.filePath(QStringLiteral("doc.html"));
    // Plain and encrypted rounds alternate, so a change in the machine's load falls on both sides
    // alike.
    for (int round = 0; round < rounds; ++round) {
        const double p = openAndSave(*plain, doc);
        const double t = openAndSave(*tls, doc);
        if (p < 0 || t < 0)
            return 1;
        plainMs.push_back(p);
        tlsMs.push_back(t);
#ifdef HB_MINIMAL_FTPS
        if (withMinimal && !minimal.round())
            return 1;
#endif
    }
    const double tlsMedian = medianOf(tlsMs);
    const double plainMedian = medianOf(plainMs);
    std::printf("4 KiB document open + save, median of %d: explicit TLS %.2f ms, plain FTP %.2f "
                "ms, ratio %.2f\n",
                rounds, tlsMedian, plainMedian, tlsMedian / plainMedian);
#ifdef HB_MINIMAL_FTPS
    if (withMinimal)
        minimal.report();
#endif
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A normal start with all four arguments also has five entries, so the word itself must be
    // checked too.
    if (args.size() == 5 && args.at(1) == QLatin1String("--transfer")) {
        // One transfer of freshClientTransfer, and nothing else.
        Sample sample;
        // The sample is dropped, because the parent measures this process from outside and needs
        // just the exit code.
        return clientTransfer(ServerFromEnvironment(), args.at(2) == QLatin1String("up"),
                              args.at(3), args.at(4), sample)
                   ? 0
                   : 1;
    }
    // Text that is not a number becomes 0, and a size of 0 skips the large transfers below.
    const qint64 sizeMib = args.size() > 1 ? args.at(1).toLongLong() : 1024;
    const int runs = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 3;
    const int rounds = args.size() > 3 ? std::max(1, args.at(3).toInt()) : 50;
    // /dev/shm is kept in memory on Linux, so by default a disk does not limit the transfers.
    const QString folder = args.size() > 4 ? args.at(4) : QStringLiteral("/dev/shm");

    QString why;
    if (!VsftpdFixture::available(&why)) {
        std::fprintf(stderr, "cannot run: %s\n", qPrintable(why));
        // A separate code tells a machine that cannot run this from a run that failed.
        return 2;
    }
    VsftpdFixture server(folder);
    server.setTls(VsftpdFixture::Tls::Explicit);
    if (!server.start()) {
        std::fprintf(stderr, "vsftpd: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    std::printf("server: vsftpd, explicit TLS, require_ssl_reuse=YES, on 127.0.0.1:%u\n",
                server.port());
    QTemporaryDir local(folder + QStringLiteral("/hb-tlsbench-XXXXXX"));
    const QString config = local.filePath(QStringLiteral("curl.conf"));
    {
        // The inner block closes the file, and so writes out its buffer, before curl reads it. The
        // permissions are narrowed to the owner before the password is written.
        QFile file(config);
        file.open(QIODevice::WriteOnly);
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        file.write("user = \"" + server.user().toUtf8() + ':' + server.password().toUtf8() +
                   "\"\n");
    }
    if (sizeMib > 0 && !bigTransfers(server, local, config, sizeMib, runs))
        return 1;
    // The profiling modes end here, so a profile holds no small documents.
    if (qEnvironmentVariableIsSet("HB_TLS_BENCH_ONLY"))
        return 0;
    // The nonzero code of a failed round trip becomes the exit code, and the second server is then
    // not started.
    if (const int failed = smallDocuments(server, local, rounds, true))
        return failed;

    if (!qEnvironmentVariableIsSet("HARBELUNE_TEST_SUPPORT"))
        qputenv("HARBELUNE_TEST_SUPPORT", HB_TEST_SUPPORT_DIR);
    PyftpdlibServer pyftpdlib;
    // Set before the start, as the server is launched with this choice.
    pyftpdlib.fixture.setTls(true);
    if (!pyftpdlib.fixture.start()) {
        std::fprintf(stderr, "pyftpdlib: %s\n", qPrintable(pyftpdlib.fixture.errorString()));
        return 1;
    }
    std::printf("server: pyftpdlib, explicit TLS, on 127.0.0.1:%u\n", pyftpdlib.port());
    // The same template runs here without the minimal client, and its result is the exit code.
    return smallDocuments(pyftpdlib, local, rounds, false);
}
