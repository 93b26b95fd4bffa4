#pragma once

#include "sync/foldercompare.h"

#include <QList>
#include <QString>

// Which side is brought up to date.
enum class SyncDirection : quint8 {
    Upload,   // the server gets the local copies
    Download, // this machine gets the server's copies
    BothWays, // each entry goes the way of its newer copy
};

// One step of a synchronisation.
struct SyncAction
{
    enum class Kind : quint8 {
        MakeRemoteFolder,
        MakeLocalFolder,
        Upload,
        Download,
        DeleteRemote, // mirror mode only
        DeleteLocal,  // mirror mode only
    };
    Kind kind = Kind::Upload;
    bool checked = true;
    QString path;                            // relative, as the compare's row
    QString localPath;                       // absolute
    QByteArray remotePath;                   // as the server names it
    RemoteKind entryKind = RemoteKind::file; // what is made, copied or deleted
    qint64 size = -1;                        // the source's size, -1 where not known
    QDateTime sourceUtc;                     // the source's time, to give the copy (invalid: none)
    bool remoteTimeExact = false;            // sourceUtc of a download is the server's exact time
    SyncMark mark = SyncMark::Same;
};

QString SyncActionText(SyncAction::Kind kind); // "upload", "make folder on the server", ...

// The actions that bring one side up to date, from a compare. Folders are
// made before what goes into them and deleted after what was in them.
// Conflicts get no action; links, and copies that would replace a newer one,
// are listed unticked; deletions of the other side's extra entries only in
// mirror mode, which both ways ignores.
class SyncPlan
{
public:
    static QList<SyncAction> make(const FolderCompare &compare, SyncDirection direction,
                                  bool mirror);
    static QList<SyncAction> make(const QList<SyncRow> &rows, bool timesExact,
                                  SyncDirection direction, bool mirror);
};
