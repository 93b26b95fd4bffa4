/*
 * Carries out the Help menu's commands: two open a web page, one shows the about box. Each page
 * address is looked up in the settings on every click, with a compiled-in address to fall back on,
 * and then goes through openUrl(), which picks the replaced opener or the desktop's.
 */
#include "app/helpcommands.h"

#include "base/buildconfig.h"
#include "settings/settingsfile.h"
#include "ui/messagebox.h"

#include <QDesktopServices>

namespace {
// Shared by all HelpCommands objects. Passing an empty function to setUrlOpener() brings the
// desktop's opener back.
std::function<bool(const QUrl &)> s_opener;

// A settings value may point the pages elsewhere; only web addresses count.
QUrl configuredUrl(const char *key, const char *builtIn)
{
    const QString stored = OpenSettingsFile()->value(QLatin1String(key)).toString().trimmed();
    const QUrl url(stored, QUrl::StrictMode);
    // An empty, malformed or non-web value, such as one with the scheme "file", gives the built-in
    // address. QUrl lower-cases the scheme, so "HTTPS" passes too.
    if (!stored.isEmpty() && url.isValid() &&
        (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
        return url;
    return QUrl(QString::fromLatin1(builtIn));
}
} // namespace

HelpCommands::HelpCommands(QWidget *window, const QString &versionText, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_version(versionText)
{
}

QUrl HelpCommands::documentationUrl()
{
    return configuredUrl("Misc/DocumentationURL", HARBELUNE_DOCUMENTATION_URL);
}

QUrl HelpCommands::forumUrl()
{
    return configuredUrl("Misc/ForumURL", HARBELUNE_FORUM_URL);
}

void HelpCommands::setUrlOpener(std::function<bool(const QUrl &)> opener)
{
    s_opener = std::move(opener);
}

static void openUrl(const QUrl &url)
{
    if (s_opener)
        s_opener(url);
    else
        QDesktopServices::openUrl(url);
}

void HelpCommands::mDocumentationClick()
{
    openUrl(documentationUrl());
}

void HelpCommands::mForumClick()
{
    openUrl(forumUrl());
}

void HelpCommands::mAboutClick()
{
    const QString text =
        tr("Harbelune %1\n\n"
           "A text editor for files that live on FTP servers: browse the server, edit a file "
           "in a syntax-highlighted tab, and every save sends it straight back.")
            .arg(m_version);
    MessageBox::show(m_window, QMessageBox::Information, tr("About Harbelune"), text);
}
