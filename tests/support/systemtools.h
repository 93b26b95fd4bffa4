#pragma once

// What the fixtures that run a real system server as root share: running
// the account tools, free ports, the kernel's socket and process tables,
// and the throwaway users that killed test runs left behind.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace SystemTools {

// Runs a program to its end; false with its output in *error when it fails.
bool run(const QString &program, const QStringList &arguments, QString *error,
         const QByteArray &input = QByteArray(), QByteArray *output = nullptr);

// useradd and userdel lock the account files; parallel tests take turns.
bool runRetrying(const QString &program, const QStringList &arguments, QString *error);

quint16 freePort();

// A listening socket on 127.0.0.1:port, as the kernel lists it.
bool isListening(quint16 port);

// Every process below pid, deepest first.
QList<qint64> descendantsOf(qint64 pid);

// Users named "<prefix><pid>x<n>" whose test process is gone (killed before
// its destructor ran) are removed, once per process and prefix.
void removeStaleUsers(const QString &prefix);

} // namespace SystemTools
