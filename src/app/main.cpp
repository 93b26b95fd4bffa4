#include "app/commandline.h"
#include "app/fileversion.h"
#include "app/mainform.h"
#include "app/programresources.h"
#include "app/splashform.h"
#include "app/translationloader.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

namespace {

QStringList rawArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

int main(int argc, char **argv)
{
    // --version and --help answer before the window system is asked for.
    const CommandLine early = ParseCommandLine(rawArguments(argc, argv), false);
    if (early.action == CommandLine::Action::ShowVersion ||
        early.action == CommandLine::Action::ShowHelp) {
        print(stdout, early.output);
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Harbelune"));
    QApplication::setOrganizationName(QStringLiteral("Harbelune"));
    // No display name: Qt would append it to every title, which already
    // starts with the program's name ("Harbelune 2.5 - page.html").
    QApplication::setApplicationVersion(TrsFileVersion().versionText());
    // Matches the installed desktop entry, so the desktop groups the window
    // under its launcher and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.harbelune.Harbelune"));
    InitProgramResources();
    // Before any window or message exists: the language holds for this start.
    InstallTranslations(ChosenLanguage(StoredLanguageSetting()));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/harbelune/harbelune.svg")));
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));

    // Qt has taken its own options out of the arguments by now.
    const CommandLine line = ParseCommandLine(QApplication::arguments(), true);
    if (line.action == CommandLine::Action::Fail) {
        print(stderr, line.output);
        return 2;
    }

    const TrsFileVersion version;
    TSplashForm splash(version.versionText());
    splash.show();
    splash.repaint();
    QApplication::processEvents();

    TMainForm mainForm(line.files, &splash);
    mainForm.setAddresses(line.links, line.problems);
    mainForm.setSftpAddresses(line.sftpLinks);
    splash.hide();
    mainForm.show();
    return QApplication::exec();
}
