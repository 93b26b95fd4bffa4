/*
 * Turns the rows of a folder compare into an ordered list of actions, without touching the disk or
 * the server. Each row's mark and the chosen direction decide whether it is copied, deleted or
 * left out, and whether its action starts ticked. Copies and new folders keep the order of the
 * rows, while deletions are gathered apart and go to the end in reverse. SyncRun takes the list
 * from first to last, so a change of order here changes what exists when an action runs.
 */
#include "sync/syncplan.h"

#include <QCoreApplication>

#include <algorithm>

// A free function has no tr() of its own, so the texts are looked up under the context "SyncPlan";
// another string there would cut them off from their translations.
QString SyncActionText(SyncAction::Kind kind)
{
    switch (kind) {
    case SyncAction::Kind::MakeRemoteFolder:
        return QCoreApplication::translate("SyncPlan", "make folder on the server");
    case SyncAction::Kind::MakeLocalFolder:
        return QCoreApplication::translate("SyncPlan", "make local folder");
    case SyncAction::Kind::Upload:
        return QCoreApplication::translate("SyncPlan", "upload");
    case SyncAction::Kind::Download:
        return QCoreApplication::translate("SyncPlan", "download");
    case SyncAction::Kind::DeleteRemote:
        return QCoreApplication::translate("SyncPlan", "delete on the server");
    case SyncAction::Kind::DeleteLocal:
        return QCoreApplication::translate("SyncPlan", "delete local");
    }
    // Reached only by a value outside the enumeration, as each kind returns above.
    return QString();
}

QList<SyncAction> SyncPlan::make(const FolderCompare &compare, SyncDirection direction, bool mirror)
{
    // The flag turns round here: approximate times in the compare become timesExact = false.
    return make(compare.rows(), !compare.timesApproximate(), direction, mirror);
}

QList<SyncAction> SyncPlan::make(const QList<SyncRow> &rows, bool timesExact,
                                 SyncDirection direction, bool mirror)
{
    QList<SyncAction> out;
    // Rows "a", "a/b" are collected in that order and reversed to "a/b", "a" at the end. This
    // needs rows that list a folder before its content; SyncRun's rmdir() refuses a folder that is
    // not empty.
    QList<SyncAction> deletions;
    auto actionFor = [&](const SyncRow &row, SyncAction::Kind kind, bool checked) {
        SyncAction a;
        a.kind = kind;
        a.checked = checked;
        a.path = row.path;
        a.localPath = row.localPath;
        a.remotePath = row.remotePath;
        a.mark = row.mark;
        const bool up = kind == SyncAction::Kind::Upload ||
                        kind == SyncAction::Kind::MakeRemoteFolder ||
                        kind == SyncAction::Kind::DeleteLocal;
        // The kind is that of the side being read or deleted: local for uploads and local
        // deletions, remote for downloads and remote deletions. The condition covers the whole ||.
        a.entryKind = up || !row.hasRemote ? row.localKind : row.remoteKind;
        // Only transfers carry a size and a time; folders and deletions keep -1 and an invalid
        // time.
        if (kind == SyncAction::Kind::Upload) {
            a.size = row.localSize;
            a.sourceUtc = row.localUtc;
        } else if (kind == SyncAction::Kind::Download) {
            a.size = row.remoteSize;
            a.sourceUtc = row.remoteUtc;
            a.remoteTimeExact = timesExact;
        }
        return a;
    };
    auto copy = [&](const SyncRow &row, bool upload, bool checked) {
        const RemoteKind kind = upload ? row.localKind : row.remoteKind;
        if (kind == RemoteKind::folder) {
            // Only a folder missing on the target side needs making.
            if ((upload && !row.hasRemote) || (!upload && !row.hasLocal))
                out.append(actionFor(row,
                                     upload ? SyncAction::Kind::MakeRemoteFolder
                                            : SyncAction::Kind::MakeLocalFolder,
                                     checked));
            return;
        }
        out.append(actionFor(row, upload ? SyncAction::Kind::Upload : SyncAction::Kind::Download,
                             checked));
    };

    for (const SyncRow &row : rows) {
        switch (row.mark) {
        case SyncMark::Same:
        case SyncMark::Conflict:
            break;
        // Both ways tries the local side first, so a link present on both sides is offered as an
        // upload.
        case SyncMark::Link:
            // Copied as what they point to, only when ticked.
            if (direction != SyncDirection::Download && row.hasLocal)
                copy(row, true, false);
            else if (direction != SyncDirection::Upload && row.hasRemote)
                copy(row, false, false);
            break;
        case SyncMark::OnlyLocal:
            if (direction == SyncDirection::Download) {
                if (mirror)
                    deletions.append(actionFor(row, SyncAction::Kind::DeleteLocal, true));
            } else {
                copy(row, true, true);
            }
            break;
        case SyncMark::OnlyRemote:
            if (direction == SyncDirection::Upload) {
                if (mirror)
                    deletions.append(actionFor(row, SyncAction::Kind::DeleteRemote, true));
            } else {
                copy(row, false, true);
            }
            break;
        case SyncMark::LocalNewer:
            // Downloading would put an older copy over a newer one: unticked.
            copy(row, direction != SyncDirection::Download, direction != SyncDirection::Download);
            break;
        case SyncMark::RemoteNewer:
            // With Upload the older local copy is offered unticked; Download and BothWays both
            // fetch the newer one, ticked.
            copy(row, direction == SyncDirection::Upload, direction != SyncDirection::Upload);
            break;
        // A one-way direction names the source itself, so the copy is ticked there; both ways
        // lists an unticked upload.
        case SyncMark::Differs:
            // No time tells which is newer: offered, unticked, both ways.
            copy(row, direction != SyncDirection::Download, direction != SyncDirection::BothWays);
            break;
        }
    }
    // What was in a folder goes before the folder itself.
    std::reverse(deletions.begin(), deletions.end());
    out.append(deletions);
    return out;
}
