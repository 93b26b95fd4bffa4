/*
 * Launches a Python script as a child process and learns its port from the "PORT <n>" line on its
 * standard output. start() leaves the process running on success and stops it itself when no
 * usable port arrives, so a caller that gets 0 has nothing to clean up. readLines() only reads a
 * file and works whether or not a server runs.
 */
#include "pythonserver.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>

namespace PythonServer {

quint16 start(QProcess &process, const QString &script, const QStringList &arguments,
              QString *error)
{
    process.setProgram(QStringLiteral("/usr/bin/python3"));
    process.setArguments(QStringList{script} + arguments);
    process.start();
    if (!process.waitForStarted(5000)) {
        if (error)
            *error = QStringLiteral("cannot start /usr/bin/python3: ") + process.errorString();
        return 0;
    }
    QByteArray out;
    const QDeadlineTimer deadline(10000);
    // The line may arrive in pieces, so output is gathered until a newline or the deadline.
    while (!out.contains('\n') && !deadline.hasExpired()) {
        if (!process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        out += process.readAllStandardOutput();
    }
    // "PORT 2121\n" gives two words and port 2121; any other shape leaves 0.
    const QList<QByteArray> words = out.trimmed().split(' ');
    quint16 port = 0;
    if (words.size() == 2 && words.at(0) == "PORT")
        port = quint16(words.at(1).toUInt());
    if (port == 0) {
        if (error)
            *error = QStringLiteral("%1 did not start: %2")
                         .arg(script, QString::fromLocal8Bit(out + process.readAllStandardError()));
        stop(process);
    }
    return port;
}

void stop(QProcess &process)
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
}

QList<QByteArray> readLines(const QString &path)
{
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = log.readAll().split('\n');
    // A log ending in a newline splits into one empty element too many.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace PythonServer
