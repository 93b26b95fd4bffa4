/*
 * Helpers over the account tools and Linux's /proc for fixtures that run a server. run() carries
 * out one command, and runRetrying() and removeStaleUsers() build on it. freePort() picks a port
 * before a server starts, isListening() tells when it is in use, and descendantsOf() finds the
 * processes to kill at the end.
 */
#include "systemtools.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QThread>

#include <functional>

namespace SystemTools {

// error must not be null, as failures are written through it unchecked; output may be. The message
// repeats the arguments, so a plain password belongs in input.
bool run(const QString &program, const QStringList &arguments, QString *error,
         const QByteArray &input, QByteArray *output)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        *error = program + QStringLiteral(": ") + process.errorString();
        return false;
    }
    if (!input.isEmpty())
        process.write(input);
    // Gives the program its end of file once the input is written; a tool that reads stdin would
    // otherwise wait on.
    process.closeWriteChannel();
    process.waitForFinished(30000);
    const QByteArray out = process.readAllStandardOutput();
    if (output)
        *output = out;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) +
                 QStringLiteral(" failed: ") +
                 QString::fromLocal8Bit(out + process.readAllStandardError()).trimmed();
        return false;
    }
    return true;
}

bool runRetrying(const QString &program, const QStringList &arguments, QString *error)
{
    const QDeadlineTimer deadline(20000);
    for (;;) {
        if (run(program, arguments, error))
            return true;
        // Tested after the attempt, so the command runs at least once, and *error holds the last
        // failure.
        if (deadline.hasExpired())
            return false;
        // A random 100 to 299 ms keeps parallel tests from retrying in step.
        QThread::msleep(100 + QRandomGenerator::global()->bounded(200));
    }
}

quint16 freePort()
{
    QTcpServer probe;
    // A window made earlier in the test may have set a proxy for the whole program.
    probe.setProxy(QNetworkProxy::NoProxy);
    // Port 0 lets the kernel choose. The probe closes on return, so the caller should bind the
    // port soon; a result of 0 means failure.
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

bool isListening(quint16 port)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    // The table shows the address as little-endian hex and the port as four upper-case digits:
    // port 2121 gives 0100007F:0849.
    const QByteArray local =
        "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    const QList<QByteArray> lines = table.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // State 0A is a listening socket, which leaves out connections on the same port.
        if (fields.size() > 3 && fields.at(1) == local && fields.at(3) == "0A")
            return true;
    }
    return false;
}

QList<qint64> descendantsOf(qint64 pid)
{
    QHash<qint64, QList<qint64>> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 child = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        // A process may end between the listing and this open; it is skipped.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        const int close = text.lastIndexOf(')');
        // Skips ") ", so "12 (a b) S 7" leaves S and 7, and the second field is the parent.
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        if (fields.size() > 1)
            children[fields.at(1).toLongLong()] << child;
    }
    QList<qint64> result;
    const std::function<void(qint64)> collect = [&](qint64 parent) {
        for (qint64 child : children.value(parent)) {
            // Recursing before the append puts children first: for 10 > 11 > 12 the result is 12,
            // 11, without 10.
            collect(child);
            result << child;
        }
    };
    collect(pid);
    return result;
}

void removeStaleUsers(const QString &prefix)
{
    static QSet<QString> done;
    if (done.contains(prefix))
        return;
    done.insert(prefix);
    QFile accounts(QStringLiteral("/etc/passwd"));
    if (!accounts.open(QIODevice::ReadOnly))
        return;
    const QRegularExpression name(QStringLiteral("^") + QRegularExpression::escape(prefix) +
                                  QStringLiteral("(\\d+)x\\d+$"));
    const QList<QByteArray> lines = accounts.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QString user = QString::fromLatin1(line.left(line.indexOf(':')));
        const QRegularExpressionMatch m = name.match(user);
        // hbssh4242x731 stays while /proc/4242 exists, even if another process now has that pid.
        if (!m.hasMatch() || QFile::exists(QStringLiteral("/proc/") + m.captured(1)))
            continue;
        QString ignored;
        run(QStringLiteral("userdel"), {user}, &ignored);
    }
}

} // namespace SystemTools
