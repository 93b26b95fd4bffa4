#pragma once

#include <QObject>
#include <QUrl>
#include <functional>

class QWidget;

// The Help menu's documentation and forum pages and the about box.
class HelpCommands : public QObject
{
    Q_OBJECT
public:
    HelpCommands(QWidget *window, const QString &versionText, QObject *parent);

    static QUrl documentationUrl();
    static QUrl forumUrl();

    void mDocumentationClick();
    void mForumClick();
    void mAboutClick();

    // Test seam: replaces QDesktopServices::openUrl.
    static void setUrlOpener(std::function<bool(const QUrl &)> opener);

private:
    QWidget *m_window;
    QString m_version;
};
