/*
 * Runs a real vsftpd for tests, with its own local account, configuration, log and optional TLS
 * certificate in one temporary folder. start() creates what is missing, writes the configuration
 * from the current options, launches the server in the foreground and waits until its port
 * listens. The account, port and certificate survive stop(), so a restart changes only the
 * options. killSessions() cuts the open connections but leaves the listener; stop() uses it and
 * then ends the server. The destructor removes the account last.
 */
#include "vsftpdfixture.h"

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

// available() tests the same path that start() runs.
const char *const VsftpdPath = "/usr/sbin/vsftpd";

// vsftpd's own spelling of a boolean setting.
QString yesNo(bool value)
{
    return value ? QStringLiteral("YES") : QStringLiteral("NO");
}

} // namespace

// QTemporaryDir creates the folder for its owner only, so the mode is widened to 0755. Whether it
// could be made at all is checked in start().
VsftpdFixture::VsftpdFixture(const QString &parentFolder)
    : m_dir(parentFolder + QStringLiteral("/hb-vsftpd-XXXXXX"))
{
    // The session runs as the throwaway user: it must reach its home.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                            QFile::ExeOther);
    QDir().mkpath(rootPath());
    // For secure_chroot_dir, where vsftpd locks up processes that need no files. It must stay
    // empty and is not handed to the user, who must not be able to write there.
    QDir().mkpath(m_dir.filePath(QStringLiteral("empty")));
}

VsftpdFixture::~VsftpdFixture()
{
    // Sessions run as the account, and userdel refuses one that still has processes, so the server
    // ends first.
    stop();
    removeUser();
}

bool VsftpdFixture::available(QString *why)
{
    QString reason;
    if (geteuid() != 0)
        reason = QStringLiteral("vsftpd needs root for its local user");
    else if (!QFile::exists(QLatin1String(VsftpdPath)))
        reason = QStringLiteral("vsftpd is not installed");
    else if (QStandardPaths::findExecutable(QStringLiteral("useradd")).isEmpty() &&
             !QFile::exists(QStringLiteral("/usr/sbin/useradd")))
        reason = QStringLiteral("useradd is missing");
    else if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        reason = QStringLiteral("openssl is missing");
    // Set on success too, to an empty string.
    if (why)
        *why = reason;
    return reason.isEmpty();
}

QString VsftpdFixture::rootPath() const
{
    return m_dir.filePath(QStringLiteral("root"));
}

QString VsftpdFixture::filePath(const QString &relative) const
{
    return rootPath() + QLatin1Char('/') + relative;
}

bool VsftpdFixture::createUser()
{
    // start() and writeFile() both call this; whichever comes first creates the account.
    if (!m_user.isEmpty())
        return true;
    removeStaleUsers(QStringLiteral("hbftp"));
    // Pid 4242 and the draw 731 give hbftp4242x731. removeStaleUsers() takes the pid from this
    // shape to see whether the owning test still runs, so keep the two in step.
    const QString name = QStringLiteral("hbftp%1x%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::system()->bounded(100000));
    // 18 bytes give 24 Base64 characters with no padding, blank or line break, so the password
    // fits one line of openssl's stdin and one FTP PASS command.
    QByteArray secret(18, Qt::Uninitialized);
    for (char &c : secret)
        c = char(QRandomGenerator::system()->bounded(256));
    const QString password = QString::fromLatin1(secret.toBase64(QByteArray::Base64UrlEncoding));
    QByteArray hash;
    // useradd -p expects a crypt hash. The password is sent through stdin to keep it out of the
    // process list.
    if (!run(QStringLiteral("openssl"),
             {QStringLiteral("passwd"), QStringLiteral("-6"), QStringLiteral("-stdin")}, &m_error,
             password.toLatin1() + '\n', &hash))
        return false;
    // The shell must be one of /etc/shells, or PAM refuses the login.
    if (!runRetrying(QStringLiteral("useradd"),
                     {QStringLiteral("-M"), QStringLiteral("-N"), QStringLiteral("-d"), rootPath(),
                      QStringLiteral("-s"), QStringLiteral("/bin/bash"), QStringLiteral("-p"),
                      QString::fromLatin1(hash.trimmed()), name},
                     &m_error))
        return false;
    // The entry is static storage that a later lookup may overwrite, so its ids are copied at
    // once.
    const passwd *entry = getpwnam(name.toLatin1().constData());
    if (!entry) {
        m_error = QStringLiteral("useradd made no user ") + name;
        return false;
    }
    // Recorded before the chown, so the destructor removes the account even when that step fails.
    m_user = name;
    m_password = password;
    m_uid = entry->pw_uid;
    m_gid = entry->pw_gid;
    if (chown(rootPath().toLocal8Bit().constData(), m_uid, m_gid) != 0) {
        m_error = QStringLiteral("cannot give the served folder to ") + name;
        return false;
    }
    return true;
}

void VsftpdFixture::removeUser()
{
    if (m_user.isEmpty())
        return;
    QString error;
    // Retried for about 20 seconds while other tests hold the account lock; -f is the last resort
    // and also removes a user with a live process.
    if (!runRetrying(QStringLiteral("userdel"), {m_user}, &error))
        run(QStringLiteral("userdel"), {QStringLiteral("-f"), m_user}, &error);
    m_user.clear();
}

bool VsftpdFixture::renewCertificate()
{
    // The paths stay the same from one call to the next, so the configuration needs no change for
    // a new certificate.
    return m_certificate.make(m_dir.path(), QStringLiteral("server"), &m_error);
}

bool VsftpdFixture::writeConfig()
{
    // vsftpd accepts no blanks around "=", so each entry is strictly key=value.
    // delay_failed_login=0 lets tests of a wrong password finish without a pause.
    // xferlog_std_format must be NO, or log_ftp_protocol would not put the commands and replies
    // into the log that serverLog() returns.
    QStringList lines{
        QStringLiteral("listen=YES"),
        QStringLiteral("listen_ipv6=NO"),
        QStringLiteral("listen_address=127.0.0.1"),
        QStringLiteral("listen_port=%1").arg(m_port),
        // The fixture's own process: in the foreground, no sandbox or
        // namespaces that the test machine may not allow.
        QStringLiteral("background=NO"),
        QStringLiteral("seccomp_sandbox=NO"),
        QStringLiteral("isolate=NO"),
        QStringLiteral("isolate_network=NO"),
        QStringLiteral("secure_chroot_dir=") + m_dir.filePath(QStringLiteral("empty")),
        QStringLiteral("pam_service_name=vsftpd"),
        QStringLiteral("anonymous_enable=NO"),
        QStringLiteral("local_enable=YES"),
        QStringLiteral("write_enable=") + yesNo(m_writeEnable),
        QStringLiteral("local_umask=022"),
        QStringLiteral("pasv_enable=YES"),
        QStringLiteral("pasv_address=127.0.0.1"),
        QStringLiteral("port_enable=") + yesNo(m_portEnable),
        QStringLiteral("connect_from_port_20=NO"),
        QStringLiteral("dirmessage_enable=NO"),
        QStringLiteral("delay_failed_login=0"),
        QStringLiteral("ftpd_banner=Harbelune vsftpd test server."),
        QStringLiteral("xferlog_enable=YES"),
        QStringLiteral("xferlog_std_format=NO"),
        QStringLiteral("log_ftp_protocol=YES"),
        QStringLiteral("vsftpd_log_file=") + m_dir.filePath(QStringLiteral("vsftpd.log")),
    };
    // Without TLS none of these lines is written, so no certificate is needed. Implicit mode sets
    // implicit_ssl=YES and expects TLS from the first byte; any other mode here waits for the
    // client's AUTH command. m_forceTls covers logins and data together, so when it is off a plain
    // session is still accepted. require_ssl_reuse makes the data connection resume the TLS
    // session of the control connection.
    if (m_tls != Tls::None) {
        lines << QStringLiteral("ssl_enable=YES")
              << QStringLiteral("rsa_cert_file=") + m_certificate.certificatePath()
              << QStringLiteral("rsa_private_key_file=") + m_certificate.keyPath()
              << QStringLiteral("ssl_request_cert=NO") << QStringLiteral("ssl_ciphers=HIGH")
              << QStringLiteral("ssl_tlsv1=YES") << QStringLiteral("ssl_sslv2=NO")
              << QStringLiteral("ssl_sslv3=NO")
              << QStringLiteral("require_ssl_reuse=") + yesNo(m_requireSslReuse)
              << QStringLiteral("force_local_logins_ssl=") + yesNo(m_forceTls)
              << QStringLiteral("force_local_data_ssl=") + yesNo(m_forceTls)
              << QStringLiteral("implicit_ssl=") + yesNo(m_tls == Tls::Implicit)
              << QStringLiteral("debug_ssl=YES");
    }
    // Placed last because vsftpd keeps the later of two lines for one setting, so these can
    // override everything above.
    lines << m_extraLines;
    QFile config(m_dir.filePath(QStringLiteral("vsftpd.conf")));
    // vsftpd refuses a configuration that the account starting it does not own; here the same
    // process writes the file and starts the server. The file closes on return, before the launch.
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        config.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n') < 0) {
        m_error = QStringLiteral("cannot write vsftpd.conf: ") + config.errorString();
        return false;
    }
    return true;
}

bool VsftpdFixture::start()
{
    // New options need a stop() first, as a running server is left as it is.
    if (isRunning())
        return true;
    m_error.clear();
    if (!available(&m_error))
        return false;
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    if (!createUser())
        return false;
    // An empty path means that no certificate was made yet, so switching TLS on between two starts
    // creates it at the second, while later restarts keep it.
    if (m_tls != Tls::None && m_certificate.certificatePath().isEmpty() && !renewCertificate())
        return false;
    // Kept for every later start, so clients can reconnect to the same address. The probe has let
    // go of the port by now, so little is done between here and the launch.
    if (m_port == 0)
        m_port = freePort();
    if (m_port == 0) {
        m_error = QStringLiteral("no free port");
        return false;
    }
    if (!writeConfig())
        return false;
    m_process.setProgram(QLatin1String(VsftpdPath));
    m_process.setArguments({m_dir.filePath(QStringLiteral("vsftpd.conf"))});
    // Output stays in the pipe, unlike the protocol log, and waitUntilListening() adds it to its
    // error text.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // The server ends with the test process, even one that is killed.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // The death signal set above follows the thread that starts the child, so that thread has to
    // outlive the server.
    m_process.start();
    // Only tells that the program was executed; whether it accepted its configuration shows in the
    // wait that follows.
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("cannot start vsftpd: ") + m_process.errorString();
        return false;
    }
    return waitUntilListening();
}

// Checks the kernel's socket table every 20 ms for up to 10 seconds, without opening a connection
// that would start a session and appear in the log.
bool VsftpdFixture::waitUntilListening()
{
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (m_process.state() != QProcess::Running) {
            m_error = QStringLiteral("vsftpd ended: ") +
                      QString::fromLocal8Bit(m_process.readAll()).trimmed();
            return false;
        }
        if (isListening(m_port))
            return true;
        QThread::msleep(20);
    }
    // A port taken by someone else after the probe released it.
    m_error = QStringLiteral("vsftpd does not listen on port %1: ").arg(m_port) +
              QString::fromLocal8Bit(m_process.readAll()).trimmed();
    // Comes after the message, which needs the output still held by m_process. It also leaves no
    // half-started server for the next start() to find.
    stop();
    return false;
}

void VsftpdFixture::killSessions()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // vsftpd serves each connection in child processes, so killing the descendants drops the
    // clients abruptly while the parent goes on listening.
    for (qint64 pid : descendantsOf(m_process.processId()))
        ::kill(pid_t(pid), SIGKILL);
}

void VsftpdFixture::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Before the parent's end, since orphaned sessions would get another parent and no longer be
    // found below this pid.
    killSessions();
    m_process.kill();
    // Reaps the process, so a following start() does not meet the old one or its port.
    m_process.waitForFinished(5000);
}

bool VsftpdFixture::isRunning() const
{
    return m_process.state() == QProcess::Running;
}

bool VsftpdFixture::writeFile(const QString &relative, const QByteArray &bytes)
{
    // The account has to exist before the file can be given to it. Where vsftpd cannot run, the
    // file is written all the same and keeps the caller as its owner.
    if (available() && !createUser())
        return false;
    const QString path = filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // An existing file is replaced, and fewer bytes written than given counts as a failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    // 0 stands for "no account created", where there is nothing to hand over.
    return m_uid == 0 || chown(path.toLocal8Bit().constData(), m_uid, m_gid) == 0;
}

// Reads as the test's own account, not through the server; a missing file looks the same as an
// empty one.
QByteArray VsftpdFixture::readFile(const QString &relative) const
{
    QFile file(filePath(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Can be read while the server runs, and is empty as long as vsftpd has not created the log.
QByteArray VsftpdFixture::serverLog() const
{
    QFile log(m_dir.filePath(QStringLiteral("vsftpd.log")));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}
