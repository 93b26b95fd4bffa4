#pragma once

#include "ftp/ftplink.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the command line asks for: the version, the help, or a run that
// opens local files and ftp://, ftps:// and sftp:// addresses in tabs.
struct CommandLine
{
    enum class Action { Run, ShowVersion, ShowHelp, Fail };
    Action action = Action::Run;
    QStringList files;           // absolute local paths, file:// addresses among them
    QList<FtpLink> links;        // ftp:// and ftps:// addresses
    QList<RemoteLink> sftpLinks; // sftp:// addresses
    QStringList problems;        // one message per argument that cannot be opened
    QString output;              // the version or help text, or why the line failed
};

// arguments: as QCoreApplication::arguments(), the program first. Before the
// application object exists (so that --version needs no display) strict is
// false: options Qt itself would take are let through and only --version and
// --help are decided. Strict: an unknown option fails the line.
CommandLine ParseCommandLine(const QStringList &arguments, bool strict);

// "Harbelune 2.5a"
QString VersionLine();
