#pragma once

#include <QString>
#include <QStringList>

// The item checked in the "Transfer Mode" menu; None when the checked item
// was clicked again.
enum class TransferModeChoice { Auto, Ascii, Binary, None };

// The item checked in the "System Type" menu.
enum class SystemTypeChoice { Auto, Unix, Windows, None };

// The server's system as far as line ends go.
enum class ServerSystem { Unix, Windows };

// The menu's choice, or what the listings showed when the menu leaves it open.
ServerSystem EffectiveServerSystem(SystemTypeChoice choice, bool detectedWindows);

// The extension of the last part of a path, with its dot and lower-cased
// (".zip" of "dir.x/a.ZIP", ".htaccess" of ".htaccess"); "" when it has none.
QString TransferExtension(const QString &name);

// Whether a file goes as a binary (TYPE I) rather than an ASCII (TYPE A)
// transfer. The explicit menu choices hold as they are; no choice means
// binary. In Auto, binaryExtensions are always binary; toward a UNIX server
// everything is, since both ends keep LF and many servers send ASCII
// transfers unchanged; toward a Windows server only textExtensions go ASCII.
// Both lists hold lower-case extensions with their dot.
bool IsBinaryTransferFor(TransferModeChoice mode, ServerSystem system, const QString &name,
                         const QStringList &binaryExtensions, const QStringList &textExtensions);
