#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// What Help > Check for updates does: asks the update server, offers the
// product page when a newer version exists, and otherwise says that this is
// the most recent version, or that the server could not be reached.
namespace UpdateCheck {

enum class Outcome { NewerVersion, UpToDate, ServerUnavailable };

// versionText is the program's own (TrsFileVersion().versionText()). When
// the server could not be asked, *reason (if given) gets the technical cause
// for the log; the user only sees "Update server not available !".
Outcome CheckForUpdates(QWidget *parent, const QString &versionText, QString *reason = nullptr);

// Opens the product page; QDesktopServices::openUrl unless a test replaced it.
using UrlOpener = std::function<bool(const QUrl &)>;
void setUrlOpener(UrlOpener opener); // an empty function restores the default

} // namespace UpdateCheck
