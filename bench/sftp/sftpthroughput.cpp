// One large file down and up through SftpRemoteSession and through OpenSSH's
// sftp client (its defaults), against the same throwaway sshd on loopback.
//
//     sudo build/bench/sftp/sftp_throughput [MiB] [cipher]
//     (default 100 aes128-gcm@openssh.com; best of three runs each, the sftp
//     client's connect and login, measured alone, taken off its times)
#include "sftp/sftpremotesession.h"
#include "sshdfixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The fixture's sshd and a local folder get the same random bytes, and one SftpRemoteSession,
// opened once, downloads and uploads them three times. Each run checks the copies byte for byte
// and then lets openSshSftp() do the same work in a new process. Because that process also
// connects and logs in, a login measured beforehand is subtracted from its times. A second loop
// times connecting plus the first listing, with nothing subtracted. The best times become rates in
// mibPerSecond(), which returns 0 for a time of zero or for the -1 of a slot never filled.
double mibPerSecond(qint64 bytes, qint64 ms)
{
    return ms > 0 ? double(bytes) / (1024.0 * 1024.0) / (double(ms) / 1000.0) : 0.0;
}

// Runs OpenSSH's sftp with one batch command; the milliseconds it took, -1 on failure.
qint64 openSshSftp(const SshdFixture &server, const QString &cipher, const QString &command)
{
    QProcess sftp;
    sftp.setProgram(QStringLiteral("sftp"));
    // "-b -" reads the commands from standard input, and BatchMode keeps ssh from stopping at a
    // prompt that nobody would answer. The two host key options let it accept the throwaway
    // server's key without storing it.
    sftp.setArguments({QStringLiteral("-q"), QStringLiteral("-c"), cipher, QStringLiteral("-b"),
                       QStringLiteral("-"), QStringLiteral("-P"), QString::number(server.port()),
                       QStringLiteral("-i"), server.clientSshDir() + QStringLiteral("/id_ed25519"),
                       QStringLiteral("-o"), QStringLiteral("StrictHostKeyChecking=no"),
                       QStringLiteral("-o"), QStringLiteral("UserKnownHostsFile=/dev/null"),
                       QStringLiteral("-o"), QStringLiteral("BatchMode=yes"),
                       server.user() + QStringLiteral("@127.0.0.1")});
    QElapsedTimer clock;
    clock.start();
    sftp.start();
    sftp.write(command.toUtf8() + '\n');
    // The end of input is what makes sftp quit after the one command. QProcess closes the channel
    // only once the buffered command has been written.
    sftp.closeWriteChannel();
    // Waits up to ten minutes. In batch mode a failed command ends sftp with a non-zero exit code,
    // so that is caught here too.
    if (!sftp.waitForFinished(600000) || sftp.exitCode() != 0) {
        std::fprintf(stderr, "sftp: %s\n", sftp.readAllStandardError().constData());
        return -1;
    }
    // Covers the whole life of the process: start, connect, login, command and exit.
    return clock.elapsed();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Keeps keys from a running agent out of the logins; child processes inherit the change.
    qunsetenv("SSH_AUTH_SOCK");
    const qint64 mib = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    const qint64 size = mib * 1024 * 1024;
    const QString cipher =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("aes128-gcm@openssh.com");
    QString why;
    if (!SshdFixture::available(&why)) {
        std::fprintf(stderr, "cannot run: %s\n", qPrintable(why));
        return 2;
    }
    // tmpfs on both sides keeps the disks out of it.
    SshdFixture server(QStringLiteral("/dev/shm"));
    if (!server.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.errorString()));
        return 1;
    }
    // Left uninitialized because the next step overwrites all of it: a whole number of MiB divides
    // evenly into 4-byte words. Random data also gives compression nothing to gain.
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                          bytes.size() / 4);
    if (!server.writeFile(QStringLiteral("big.bin"), bytes))
        return 1;
    QTemporaryDir local(QStringLiteral("/dev/shm/hb-sftp-bench-XXXXXX"));
    const QString source = local.filePath(QStringLiteral("up.bin"));
    {
        // The inner block closes the file, and so flushes it, before the session reads it by name.
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != size)
            return 1;
    }
    QTemporaryDir known;
    SftpConnectConfig config;
    config.host = server.host();
    config.port = server.port();
    config.user = server.user();
    config.sshDir = server.clientSshDir();
    // The cipher through the configuration, as a user would choose it.
    config.sshConfigFile = known.filePath(QStringLiteral("config"));
    {
        QFile f(config.sshConfigFile);
        if (!f.open(QIODevice::WriteOnly) || f.write("Ciphers " + cipher.toUtf8() + '\n') < 0)
            return 1;
    }
    config.userKnownHostsFile = QStringLiteral("/dev/null");
    config.ownKnownHostsFile = known.filePath(QStringLiteral("known_hosts"));
    {
        // The server's own key line goes in before open(), so its host key is already known when
        // the session connects.
        QFile f(config.ownKnownHostsFile);
        if (!f.open(QIODevice::WriteOnly) || f.write(server.knownHostsLine() + '\n') < 0)
            return 1;
    }
    SftpRemoteSession session;
    QString used;
    // Connected before open() to catch lines reported while connecting. The prefix "! Cipher " is
    // 9 characters long, so mid(9) leaves the cipher's name, and the output shows what was
    // reported and not what was asked for.
    QObject::connect(&session, &RemoteSession::dialogue, &app, [&](const QString &line) {
        if (line.startsWith(QLatin1String("! Cipher ")))
            used = line.mid(9);
    });
    const RemoteResult<void> opened = session.open(config, nullptr);
    if (!opened.ok()) {
        std::fprintf(stderr, "open: %s\n", qPrintable(opened.error().message));
        return 1;
    }
    std::printf("%lld MiB on loopback, cipher %s\n", mib, qPrintable(used));

    qint64 getMs = -1, putMs = -1, sftpGet = -1, sftpPut = -1;
    auto best = [](qint64 &slot, qint64 ms) {
        // -1 stands for no time yet, and negative times are ignored. With a login of 200 ms, a
        // failed sftp run gives -1 - 200 = -201 and leaves the slot as it was.
        if (ms >= 0 && (slot < 0 || ms < slot))
            slot = ms;
    };
    // pwd moves no file data, so this time is nearly all process start, connect and login.
    const qint64 login = openSshSftp(server, cipher, QStringLiteral("pwd"));
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        const RemoteResult<void> got =
            session.get("big.bin", local.filePath(QStringLiteral("got.bin")));
        best(getMs, clock.elapsed());
        clock.restart();
        const RemoteResult<void> put = session.put(source, "up.bin");
        best(putMs, clock.elapsed());
        if (!got.ok() || !put.ok()) {
            std::fprintf(stderr, "transfer failed: %s%s\n", qPrintable(got.error().message),
                         qPrintable(put.error().message));
            return 1;
        }
        // The comparison comes after both clocks have been read, so it costs the figures nothing.
        QFile copy(local.filePath(QStringLiteral("got.bin")));
        if (!copy.open(QIODevice::ReadOnly) || copy.readAll() != bytes ||
            server.readFile(QStringLiteral("up.bin")) != bytes) {
            std::fprintf(stderr, "the copies differ\n");
            return 1;
        }
        // OpenSSH's copies are named o.bin on both sides, apart from the got.bin and up.bin of the
        // session.
        best(sftpGet,
             openSshSftp(server, cipher,
                         QStringLiteral("get big.bin ") + local.filePath(QStringLiteral("o.bin"))) -
                 login);
        best(sftpPut, openSshSftp(server, cipher,
                                  QStringLiteral("put ") + source + QStringLiteral(" o.bin")) -
                          login);
    }
    session.close();

    // From connecting to the first listing, against sftp's time to its first ls.
    qint64 firstListing = -1, sftpFirstLs = -1;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        // The session is constructed, opened and used for its first listing under the clock;
        // closing it comes after the time is taken.
        SftpRemoteSession fresh;
        if (!fresh.open(config, nullptr).ok() || !fresh.list(QByteArray()).ok())
            return 1;
        best(firstListing, clock.elapsed());
        fresh.close();
        // The login is not subtracted here, because connecting is part of what is compared.
        best(sftpFirstLs, openSshSftp(server, cipher, QStringLiteral("ls")));
    }
    std::printf("connect to first listing: Harbelune %lld ms, OpenSSH sftp (process, connect, "
                "ls) %lld ms\n",
                firstListing, sftpFirstLs);
    std::printf("sftp's connect and login alone: %lld ms\n", login);
    // All rates use the same size: 100 MiB in 500 ms gives 200 MiB/s.
    std::printf("get: Harbelune %.0f MiB/s, OpenSSH sftp %.0f MiB/s\n", mibPerSecond(size, getMs),
                mibPerSecond(size, sftpGet));
    std::printf("put: Harbelune %.0f MiB/s, OpenSSH sftp %.0f MiB/s\n", mibPerSecond(size, putMs),
                mibPerSecond(size, sftpPut));
    return 0;
}
