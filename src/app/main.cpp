#include "app/fileversion.h"
#include "app/mainform.h"
#include "app/splashform.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Harbelune"));
    QApplication::setOrganizationName(QStringLiteral("Harbelune"));
    QApplication::setApplicationDisplayName(QStringLiteral("Harbelune"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/harbelune/harbelune.svg")));
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));

    const TrsFileVersion version;
    TSplashForm splash(version.versionText());
    splash.show();
    splash.repaint();
    QApplication::processEvents();

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    TMainForm mainForm(arguments, &splash);
    splash.hide();
    mainForm.show();
    return QApplication::exec();
}
