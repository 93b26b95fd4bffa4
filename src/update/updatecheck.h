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

Outcome CheckForUpdates(QWidget *parent, const QString &versionText);

// Opens the product page; QDesktopServices::openUrl unless a test replaced it.
using UrlOpener = std::function<bool(const QUrl &)>;
void setUrlOpener(UrlOpener opener); // an empty function restores the default

} // namespace UpdateCheck
