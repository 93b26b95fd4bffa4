/*
 * Settles which line-end system the server has and, from that and the file's extension, whether a
 * transfer goes binary or ASCII; the functions hold no state.
 */
#include "ftp/transfermode.h"

ServerSystem EffectiveServerSystem(SystemTypeChoice choice, bool detectedWindows)
{
    switch (choice) {
    case SystemTypeChoice::Unix:
        return ServerSystem::Unix;
    case SystemTypeChoice::Windows:
        return ServerSystem::Windows;
    case SystemTypeChoice::Auto:
    case SystemTypeChoice::None:
        break;
    }
    return detectedWindows ? ServerSystem::Windows : ServerSystem::Unix;
}

QString TransferExtension(const QString &name)
{
    // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole name.
    const QString base = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : base.mid(dot).toLower();
}

bool IsBinaryTransferFor(TransferModeChoice mode, ServerSystem system, const QString &name,
                         const QStringList &binaryExtensions, const QStringList &textExtensions)
{
    switch (mode) {
    case TransferModeChoice::Ascii:
        return false;
    case TransferModeChoice::Binary:
    case TransferModeChoice::None:
        return true;
    case TransferModeChoice::Auto:
        break;
    }
    const QString ext = TransferExtension(name);
    if (!ext.isEmpty() && binaryExtensions.contains(ext))
        return true;
    if (system == ServerSystem::Unix)
        return true;
    // Reached in Auto toward a Windows server: a missing or unlisted extension goes binary, so an
    // unknown kind of file keeps its bytes.
    return ext.isEmpty() || !textExtensions.contains(ext);
}
