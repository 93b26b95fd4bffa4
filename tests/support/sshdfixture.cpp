/*
 * Runs a real sshd for tests, with its own local account, keys, configuration and log in one
 * temporary folder. start() drives the order: account, client key, host key, port, configuration,
 * process, then a wait until the port listens. The account, keys and port are made only when
 * missing, while the configuration is written anew, so a later start() applies changed options to
 * the same server. writeFile() and makeFolder() also work before start() and then create the
 * account themselves. stop() ends the processes only; the destructor removes the account too.
 */
#include "sshdfixture.h"

#include "systemtools.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

using namespace SystemTools;

namespace {

// Absolute because sshd executes itself again for its connections and refuses to start by a bare
// name. available() tests the same path that start() runs.
const char *const SshdPath = "/usr/sbin/sshd";

// PATH may lack /usr/sbin, where useradd usually lives, so the two system folders are looked at as
// well.
bool hasProgram(const QString &name)
{
    return !QStandardPaths::findExecutable(name).isEmpty() ||
           QFile::exists(QStringLiteral("/usr/sbin/") + name) ||
           QFile::exists(QStringLiteral("/usr/bin/") + name);
}

} // namespace

// QTemporaryDir fills in the XXXXXX and creates the folder for its owner only, so the mode is
// widened to 0755. A folder that could not be made is reported later, by the isValid() test in
// start().
SshdFixture::SshdFixture(const QString &parentFolder)
    : m_dir(parentFolder + QStringLiteral("/hb-sshd-XXXXXX"))
{
    // The session runs as the throwaway user: it must reach its home.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                            QFile::ExeOther);
    // Must exist before createUser(), which hands it over with chown: useradd runs with -M and
    // makes no home itself.
    QDir().mkpath(rootPath());
    QDir().mkpath(clientSshDir());
}

SshdFixture::~SshdFixture()
{
    // The server goes first, because userdel refuses an account that still has processes. m_dir
    // deletes the tree after this body has run.
    stop();
    removeUser();
}

bool SshdFixture::available(QString *why)
{
    QString reason;
    // The first missing item ends the chain, so the reason names one thing at a time.
    if (geteuid() != 0)
        reason = QStringLiteral("sshd needs root for its local user");
    else if (!QFile::exists(QLatin1String(SshdPath)))
        reason = QStringLiteral("sshd is not installed (openssh-server)");
    else if (!hasProgram(QStringLiteral("ssh-keygen")))
        reason = QStringLiteral("ssh-keygen is missing (openssh-client)");
    else if (!hasProgram(QStringLiteral("useradd")))
        reason = QStringLiteral("useradd is missing");
    else if (!hasProgram(QStringLiteral("openssl")))
        reason = QStringLiteral("openssl is missing");
    // Written on success too, as an empty string, so a caller's old text does not survive a good
    // result.
    if (why)
        *why = reason;
    return reason.isEmpty();
}

QString SshdFixture::rootPath() const
{
    return m_dir.filePath(QStringLiteral("root"));
}

QString SshdFixture::filePath(const QString &relative) const
{
    return rootPath() + QLatin1Char('/') + relative;
}

QString SshdFixture::clientSshDir() const
{
    return m_dir.filePath(QStringLiteral("client"));
}

// An m_uid of 0 means that no account was created; the file then keeps its owner and the call
// counts as a success.
bool SshdFixture::chownToUser(const QString &path) const
{
    return m_uid == 0 || ::chown(QFile::encodeName(path).constData(), m_uid, m_gid) == 0;
}

bool SshdFixture::createUser()
{
    // start(), makeFolder() and writeFile() all come through here, so the first caller creates the
    // account and the others reuse it.
    if (!m_user.isEmpty())
        return true;
    removeStaleUsers(QStringLiteral("hbssh"));
    // The pid in the name lets a later run tell whether the owner still lives: pid 4242 and the
    // draw 731 give hbssh4242x731. removeStaleUsers() parses this exact shape, so change both
    // together.
    const QString name = QStringLiteral("hbssh%1x%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::system()->bounded(100000));
    // 18 bytes become exactly 24 Base64 characters without padding, and the URL alphabet has no
    // blank or line break that could cut the line sent to openssl.
    QByteArray secret(18, Qt::Uninitialized);
    for (char &c : secret)
        c = char(QRandomGenerator::system()->bounded(256));
    const QString password = QString::fromLatin1(secret.toBase64(QByteArray::Base64UrlEncoding));
    QByteArray hash;
    // The password goes in through stdin, which keeps it out of the process list. useradd -p wants
    // a finished crypt hash, not the plain text, hence this step.
    if (!run(QStringLiteral("openssl"),
             {QStringLiteral("passwd"), QStringLiteral("-6"), QStringLiteral("-stdin")}, &m_error,
             password.toLatin1() + '\n', &hash))
        return false;
    if (!runRetrying(QStringLiteral("useradd"),
                     {QStringLiteral("-M"), QStringLiteral("-N"), QStringLiteral("-d"), rootPath(),
                      QStringLiteral("-s"), QStringLiteral("/bin/sh"), QStringLiteral("-p"),
                      QString::fromLatin1(hash.trimmed()), name},
                     &m_error))
        return false;
    // getpwnam() returns static storage that the next lookup may overwrite, so the ids are copied
    // out below at once.
    const passwd *entry = getpwnam(name.toLatin1().constData());
    if (!entry) {
        m_error = QStringLiteral("useradd made no user ") + name;
        return false;
    }
    // Set before the chown: removeUser() acts only on a known name, so the account is removed even
    // if that step fails. chownToUser() also needs m_uid, since it does nothing while that is 0.
    m_user = name;
    m_password = password;
    m_uid = entry->pw_uid;
    m_gid = entry->pw_gid;
    if (!chownToUser(rootPath())) {
        m_error = QStringLiteral("cannot give the served folder to ") + name;
        return false;
    }
    return true;
}

void SshdFixture::removeUser()
{
    if (m_user.isEmpty())
        return;
    QString error;
    // The plain userdel is retried for about 20 seconds, as another test may hold the account
    // lock. Only then does -f force the removal, which works even if the user still has a process.
    if (!runRetrying(QStringLiteral("userdel"), {m_user}, &error))
        run(QStringLiteral("userdel"), {QStringLiteral("-f"), m_user}, &error);
    // An empty name makes a second call do nothing.
    m_user.clear();
}

bool SshdFixture::renewHostKey(const QString &type)
{
    const QString key = m_dir.filePath(QStringLiteral("ssh_host_key"));
    // ssh-keygen asks before it overwrites a key, and run() gives it no answer, so the old pair
    // has to go first. knownHostsLine() and hostKeyFingerprint() read these files and report the
    // new key at once.
    QFile::remove(key);
    QFile::remove(key + QStringLiteral(".pub"));
    // The empty argument after -N is an empty passphrase; without it ssh-keygen would prompt.
    return run(QStringLiteral("ssh-keygen"),
               {QStringLiteral("-q"), QStringLiteral("-t"), type, QStringLiteral("-N"), QString(),
                QStringLiteral("-C"), QStringLiteral("harbelune-test-host"), QStringLiteral("-f"),
                key},
               &m_error);
}

bool SshdFixture::makeClientKey()
{
    const QString key = clientSshDir() + QStringLiteral("/id_ed25519");
    // An existing key means that authorized_keys was dealt with on an earlier call, so restarts
    // keep the client's identity.
    if (QFile::exists(key))
        return true;
    if (!run(QStringLiteral("ssh-keygen"),
             {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
              QStringLiteral("-N"), QString(), QStringLiteral("-C"),
              QStringLiteral("harbelune-test-user"), QStringLiteral("-f"), key},
             &m_error))
        return false;
    QFile pub(key + QStringLiteral(".pub"));
    // Kept beside the served folder, not in a .ssh below it, so tests see no extra entries in the
    // user's home.
    QFile authorized(m_dir.filePath(QStringLiteral("authorized_keys")));
    if (!pub.open(QIODevice::ReadOnly) || !authorized.open(QIODevice::WriteOnly) ||
        authorized.write(pub.readAll()) < 0) {
        m_error = QStringLiteral("cannot write authorized_keys");
        return false;
    }
    return true;
}

bool SshdFixture::writeConfig()
{
    // Keyboard-interactive wins over the password method: with both options on, the result is
    // UsePAM yes, PasswordAuthentication no and KbdInteractiveAuthentication yes. StrictModes is
    // off because sshd would otherwise reject a key file that lies below a world-writable folder
    // such as /tmp. MaxStartups is high so that many connections still logging in at once are not
    // dropped.
    const QStringList lines{
        QStringLiteral("Port %1").arg(m_port),
        QStringLiteral("ListenAddress 127.0.0.1"),
        QStringLiteral("HostKey ") + m_dir.filePath(QStringLiteral("ssh_host_key")),
        QStringLiteral("PidFile ") + m_dir.filePath(QStringLiteral("sshd.pid")),
        QStringLiteral("AuthorizedKeysFile ") + m_dir.filePath(QStringLiteral("authorized_keys")),
        QStringLiteral("UsePAM ") +
            (m_keyboardInteractive ? QStringLiteral("yes") : QStringLiteral("no")),
        QStringLiteral("StrictModes no"),
        QStringLiteral("PubkeyAuthentication yes"),
        QStringLiteral("PasswordAuthentication ") +
            (m_passwordAuthentication && !m_keyboardInteractive ? QStringLiteral("yes")
                                                                : QStringLiteral("no")),
        QStringLiteral("KbdInteractiveAuthentication ") +
            (m_keyboardInteractive ? QStringLiteral("yes") : QStringLiteral("no")),
        QStringLiteral("PermitRootLogin no"),
        QStringLiteral("AllowUsers ") + m_user,
        QStringLiteral("UseDNS no"),
        QStringLiteral("MaxStartups 100"),
        QStringLiteral("MaxAuthTries 10"),
        QStringLiteral("MaxSessions %1").arg(m_maxSessions),
        QStringLiteral("LogLevel VERBOSE"),
        QStringLiteral("Subsystem sftp internal-sftp"),
        QStringLiteral("ClientAliveInterval %1").arg(m_clientAliveSeconds),
        QStringLiteral("ClientAliveCountMax %1").arg(m_clientAliveCount),
    };
    QFile config(m_dir.filePath(QStringLiteral("sshd_config")));
    // Truncate drops the options of the previous start. The local QFile closes on return, so the
    // text is on disk before start() launches sshd.
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        config.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n') < 0) {
        m_error = QStringLiteral("cannot write sshd_config: ") + config.errorString();
        return false;
    }
    return true;
}

bool SshdFixture::start()
{
    // Options changed while the server runs have no effect here; call stop() first.
    if (isRunning())
        return true;
    m_error.clear();
    if (!available(&m_error))
        return false;
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    if (!createUser() || !makeClientKey())
        return false;
    // A key from an earlier start or from renewHostKey() is kept: renewHostKey("rsa") before the
    // first start() gives an RSA server, and no call at all gives ed25519.
    if (!QFile::exists(m_dir.filePath(QStringLiteral("ssh_host_key"))) && !renewHostKey())
        return false;
    // sshd's privilege separation folder.
    if (!QDir().mkpath(QStringLiteral("/run/sshd"))) {
        m_error = QStringLiteral("cannot make /run/sshd");
        return false;
    }
    // Chosen once and then kept. freePort() has already released the port when it returns, so it
    // is asked late, shortly before sshd binds it.
    if (m_port == 0)
        m_port = freePort();
    if (m_port == 0) {
        m_error = QStringLiteral("no free port");
        return false;
    }
    if (!writeConfig())
        return false;
    m_process.setProgram(QLatin1String(SshdPath));
    // -D keeps sshd in the foreground, so m_process stays the real server that stop() can kill. -e
    // sends its log to stderr, which the merged channel and Append collect in sshd.log across
    // restarts.
    m_process.setArguments({QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"),
                            m_dir.filePath(QStringLiteral("sshd_config"))});
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_dir.filePath(QStringLiteral("sshd.log")), QIODevice::Append);
    // The server ends with the test process, even one that is killed.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // The modifier above runs in the child before exec. Linux ties the death signal to the thread
    // that started the child, so call start() from a thread that outlives the server.
    m_process.start();
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("cannot start sshd: ") + m_process.errorString();
        return false;
    }
    return waitUntilListening();
}

// Looks at the kernel's socket table every 20 ms for up to 10 seconds. Not connecting keeps a
// probe out of sshd's log and out of its count of pending logins.
bool SshdFixture::waitUntilListening()
{
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (m_process.state() != QProcess::Running) {
            m_error =
                QStringLiteral("sshd ended: ") + QString::fromLocal8Bit(serverLog()).trimmed();
            return false;
        }
        if (isListening(m_port))
            return true;
        QThread::msleep(20);
    }
    m_error = QStringLiteral("sshd does not listen on port %1: ").arg(m_port) +
              QString::fromLocal8Bit(serverLog()).trimmed();
    // A server that never listened is not left behind, so the next start() does not return early
    // at isRunning().
    stop();
    return false;
}

void SshdFixture::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The connections' processes first, so that every session ends at once.
    for (qint64 pid : descendantsOf(m_process.processId()))
        ::kill(pid_t(pid), SIGKILL);
    // Killed after its descendants: once the parent is gone they are handed to another process,
    // and descendantsOf() could no longer find them.
    m_process.kill();
    // Waits until the process is reaped, so that a start() right after this sees it as ended and
    // finds the port released.
    m_process.waitForFinished(5000);
}

bool SshdFixture::isRunning() const
{
    return m_process.state() == QProcess::Running;
}

bool SshdFixture::makeFolder(const QString &relative)
{
    // Both spellings mean the served folder itself; writeFile("a.txt") arrives here as ".".
    if (relative.isEmpty() || relative == QLatin1String("."))
        return true;
    // The account must exist before anything is made, or there is no owner to give it to. Where
    // sshd cannot run, the folders are still made and stay with the caller.
    if (available() && !createUser())
        return false;
    // Each new level belongs to the user, as the server would make it.
    QString path = rootPath();
    // Taken level by level, since mkpath() would not tell which levels are new. For "a//b/" the
    // parts are a and b; if a exists, only b is made and handed over.
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        path += QLatin1Char('/') + part;
        if (!QFileInfo(path).isDir()) {
            if (!QDir().mkdir(path) || !chownToUser(path))
                return false;
        }
    }
    return true;
}

bool SshdFixture::writeFile(const QString &relative, const QByteArray &bytes)
{
    if (available() && !createUser())
        return false;
    // path() works on the text alone: "docs/x/a.txt" gives "docs/x".
    const QString folder = QFileInfo(relative).path();
    if (!makeFolder(folder))
        return false;
    const QString path = filePath(relative);
    QFile file(path);
    // Replaces an existing file; a short write counts as a failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return chownToUser(path);
}

// A missing file and an empty one both give an empty array.
QByteArray SshdFixture::readFile(const QString &relative) const
{
    QFile file(filePath(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray SshdFixture::knownHostsLine() const
{
    QFile pub(m_dir.filePath(QStringLiteral("ssh_host_key.pub")));
    if (!pub.open(QIODevice::ReadOnly))
        return QByteArray();
    const QList<QByteArray> fields = pub.readAll().simplified().split(' ');
    if (fields.size() < 2)
        return QByteArray();
    return "[127.0.0.1]:" + QByteArray::number(m_port) + ' ' + fields.at(0) + ' ' + fields.at(1);
}

QString SshdFixture::hostKeyType() const
{
    const QList<QByteArray> fields = knownHostsLine().split(' ');
    // An empty line splits into one empty field, so a missing host key gives an empty string.
    return fields.size() > 1 ? QString::fromLatin1(fields.at(1)) : QString();
}

QString SshdFixture::hostKeyFingerprint() const
{
    // The method is const, so a failure stays in this local and shows only as an empty result.
    QString error;
    QByteArray out;
    if (!run(QStringLiteral("ssh-keygen"),
             {QStringLiteral("-l"), QStringLiteral("-E"), QStringLiteral("sha256"),
              QStringLiteral("-f"), m_dir.filePath(QStringLiteral("ssh_host_key.pub"))},
             &error, QByteArray(), &out))
        return QString();
    // "256 SHA256:... comment (ED25519)"
    const QList<QByteArray> fields = out.simplified().split(' ');
    return fields.size() > 1 ? QString::fromLatin1(fields.at(1)) : QString();
}

// Holds the output of all starts of this fixture, not just the last.
QByteArray SshdFixture::serverLog() const
{
    QFile log(m_dir.filePath(QStringLiteral("sshd.log")));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}
