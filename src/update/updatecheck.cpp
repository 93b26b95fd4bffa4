/*
 * Runs one update check from request to message box. CheckForUpdates() fetches and compares
 * through a TWebUpdate of its own, then shows one box for failure, newer version or up to date,
 * and opens the product page if the user agrees. The opener is kept for the whole process, so a
 * replacement stays in force until it is set again.
 */
#include "update/updatecheck.h"

#include "ui/messagebox.h"
#include "update/twebupdate.h"
#include "update/updateurls.h"

#include <QDesktopServices>
#include <QGuiApplication>

namespace {

UpdateCheck::UrlOpener s_opener;

// Wait cursor for the time of the request, also when it ends early.
class WaitCursor
{
public:
    // Qt stacks override cursors, so each set needs exactly one restore; a copy of this object
    // would restore once too often.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

bool OpenUrl(const QUrl &url)
{
    if (s_opener)
        return s_opener(url);
    return QDesktopServices::openUrl(url);
}

} // namespace

namespace UpdateCheck {

void setUrlOpener(UrlOpener opener)
{
    s_opener = std::move(opener);
}

Outcome CheckForUpdates(QWidget *parent, const QString &versionText, QString *reason)
{
    TWebUpdate webUpdate;
    bool newer = false;
    {
        // The scope ends before any box opens, so the user answers with the normal cursor.
        WaitCursor wait;
        newer = webUpdate.CheckVersion(UpdateUrl(), versionText);
    }

    // Asked first, because CheckVersion() returns false both for a failure and for no newer
    // version.
    if (webUpdate.Failed()) {
        if (reason)
            *reason = webUpdate.errorString();
        MessageBox::error(
            parent, QCoreApplication::translate("UpdateCheck", "Update server not available !"));
        return Outcome::ServerUnavailable;
    }
    if (newer) {
        const auto answer = MessageBox::show(
            parent, QMessageBox::Warning, QStringLiteral("Harbelune"),
            QCoreApplication::translate(
                "UpdateCheck",
                "There is a new version available.\nDo you want to download it now ?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Yes)
            OpenUrl(QUrl(ProductPage()));
        // The outcome is the same whether the user said Yes, No or Cancel.
        return Outcome::NewerVersion;
    }
    MessageBox::information(
        parent, QCoreApplication::translate(
                    "UpdateCheck", "You are running the most recent version of Harbelune."));
    return Outcome::UpToDate;
}

} // namespace UpdateCheck
