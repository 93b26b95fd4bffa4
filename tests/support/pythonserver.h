#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QProcess;

// The test servers are small Python scripts run with /usr/bin/python3 that
// bind a free port on 127.0.0.1 and print "PORT <n>" as their first line.
namespace PythonServer {

// Starts the script and waits for its port; 0 and *error on failure.
quint16 start(QProcess &process, const QString &script, const QStringList &arguments,
              QString *error);
void stop(QProcess &process);

// The lines of a command log the servers write, one received command a line.
QList<QByteArray> readLines(const QString &path);

} // namespace PythonServer
