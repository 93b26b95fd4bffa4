#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Settings the main window holds as plain values (the rest live in the
// options dialog's controls). Applied values take effect at once; they reach
// the settings file only at shutdown.
struct RuntimeSettings
{
    quint16 FtpPort = 21;
    bool UseProxy = false;
    QString ProxyHost;
    quint16 ProxyPort = 0;
    int TimeoutSeconds = 15;         // the FTP client's time-out
    int KeepAliveIntervalMs = 60000; // the keep-alive timer's interval
    QStringList ImageExtensions;     // ".gif", ".jpg"
    QStringList BinaryExtensions;    // ".exe", ".zip", ...
    QStringList TextExtensions;      // ".txt", ".html", ...: ASCII toward Windows servers
};
