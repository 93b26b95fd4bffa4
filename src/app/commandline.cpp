/*
 * Turns the argument list into a CommandLine value: an action, the text to print for it, and the
 * files and addresses to open. The program calls ParseCommandLine() twice. The first call takes
 * the raw arguments before QApplication exists and only looks for help and version; the second
 * takes what Qt has left and is strict. Nothing is printed or opened here, so the caller must look
 * at the action before it uses the lists.
 */
#include "app/commandline.h"

#include "app/fileversion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

namespace {

QString helpText()
{
    return QCoreApplication::translate(
        "CommandLine",
        "Usage: harbelune [options] [FILE | ftp://[user@]host[:port]/path/file ...]\n"
        "A text editor for files on FTP and SFTP servers.\n"
        "\n"
        "Options:\n"
        "  -h, --help     Shows this help and exits.\n"
        "  -v, --version  Shows the version and exits.\n"
        "\n"
        "Arguments:\n"
        "  FILE           A local file (or a file:// address) to open in a tab.\n"
        "  ftp://[user@]host[:port]/path/file\n"
        "                 Connects to host, asks for the password and opens the file\n"
        "                 in a tab. The path is relative to the login folder; %2F at\n"
        "                 its start makes it absolute.\n"
        "  ftps://...     The same with TLS from the first byte (port 990 unless given).\n"
        "  sftp://[user@]host[:port]/path/file\n"
        "                 The same over SSH (port 22 unless given). The path is\n"
        "                 absolute; /~/ at its start makes it relative to the login\n"
        "                 folder.\n");
}

} // namespace

QString VersionLine()
{
    return QStringLiteral("Harbelune ") + TrsFileVersion().versionText();
}

CommandLine ParseCommandLine(const QStringList &arguments, bool strict)
{
    CommandLine line;
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    // Qt's own options are single-dash words ("-reverse", "-style"): read as
    // one name each, never as a run of letters that might spell "-v".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The descriptions given to the two options are not what the user sees, because the help text
    // comes from helpText(). A new option has to be added in both places.
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help")},
        QCoreApplication::translate("CommandLine", "Shows this help and exits."));
    const QCommandLineOption version(
        {QStringLiteral("v"), QStringLiteral("version")},
        QCoreApplication::translate("CommandLine", "Shows the version and exits."));
    parser.addOption(help);
    parser.addOption(version);
    // A false result does not end the work yet: the parser still knows which options it
    // recognised, so "--bogus --help" shows the help.
    const bool parsed = parser.parse(arguments);
    // Help and version win over a mistake elsewhere on the line.
    if (parser.isSet(help)) {
        line.action = CommandLine::Action::ShowHelp;
        line.output = helpText();
        return line;
    }
    if (parser.isSet(version)) {
        line.action = CommandLine::Action::ShowVersion;
        line.output = VersionLine() + QLatin1Char('\n');
        return line;
    }
    // The early pass ends here with the action still Run and empty lists, even if parse() failed,
    // since Qt's own options are unknown to this parser.
    if (!strict)
        return line;
    if (!parsed) {
        line.action = CommandLine::Action::Fail;
        line.output = parser.errorText() +
                      QCoreApplication::translate(
                          "CommandLine", "\nTry \"harbelune --help\" for the command line.\n");
        return line;
    }
    for (const QString &argument : parser.positionalArguments()) {
        if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            const QUrl url(argument);
            // An address with an empty path, such as "file:" alone, ends up in problems.
            if (url.isLocalFile() && !url.toLocalFile().isEmpty())
                line.files.append(QFileInfo(url.toLocalFile()).absoluteFilePath());
            else
                line.problems.append(QCoreApplication::translate(
                                         "CommandLine", "\"%1\" is not a local file address.")
                                         .arg(argument));
            continue;
        }
        if (LooksLikeUrl(argument)) {
            RemoteLink remote;
            FtpLink link;
            QString error;
            // This first parse tells the protocol. Anything but SFTP is parsed again, because
            // links holds FtpLink values and not RemoteLink ones.
            if (!ParseRemoteLink(argument, remote, error))
                line.problems.append(error);
            else if (remote.protocol == RemoteProtocol::Sftp)
                line.sftpLinks.append(remote);
            else if (ParseFtpLink(argument, link, error))
                line.links.append(link);
            else
                line.problems.append(error);
            continue;
        }
        // A relative name is resolved against the current directory now, so "a.txt" started in
        // /tmp becomes /tmp/a.txt. Whether the file exists is not checked.
        line.files.append(QFileInfo(argument).absoluteFilePath());
    }
    return line;
}
