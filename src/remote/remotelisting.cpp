#include "remote/remotelisting.h"

#include "session/remotesession.h"

#include <QThreadPool>

#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The session knows file kinds, not which extensions this user calls binary.
void markBinaryFiles(QList<RemoteEntry> &entries, const QStringList &extensions)
{
    if (extensions.isEmpty())
        return;
    for (RemoteEntry &e : entries) {
        if (e.Kind != RemoteKind::file || e.Icon != RemoteIcon::File)
            continue;
        const qsizetype dot = e.Name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0 && extensions.contains(QStringView(e.Name).sliced(dot), Qt::CaseInsensitive))
            e.Icon = RemoteIcon::Binary;
    }
}

} // namespace

RemoteListing LoadRemoteListing(RemoteSession &session, const RemoteListingRequest &request)
{
    RemoteListing out;
    RemoteResult<QList<RemoteEntry>> listed =
        request.showLinks ? session.listShowingLinks(QByteArray()) : session.list(QByteArray());
    out.serverIsWindows = session.lineEnd() == RemoteLineEnd::CrLf;
    if (!listed.ok()) {
        out.error = listed.error();
        out.prepared = EmptyRemoteListing(request.atRoot, request.sortColumn, request.descending);
        return out;
    }
    out.listed = true;
    QList<RemoteEntry> entries = std::move(listed.value());
    auto work = [&] {
        markBinaryFiles(entries, request.binaryExtensions);
        if (!request.atRoot)
            entries.append(ParentRemoteEntry()); // sorting puts it first
        out.prepared =
            RemoteListModel::Prepare(std::move(entries), request.sortColumn, request.descending);
        // For the column fit, which would otherwise read every row on the window's thread.
        out.prepared.widest = RemoteListModel::WidestRows(out.prepared.entries);
    };
    if (entries.size() >= AwaySortRows)
        RunAway(work);
    else
        work();
    return out;
}

RemoteListModel::Prepared EmptyRemoteListing(bool atRoot, int sortColumn, bool descending)
{
    QList<RemoteEntry> entries;
    if (!atRoot)
        entries.append(ParentRemoteEntry());
    return RemoteListModel::Prepare(std::move(entries), sortColumn, descending);
}

void DiscardAway(RemoteListModel::Prepared rows)
{
    if (rows.entries.size() < AwaySortRows) {
        rows = {};
        return;
    }
    QThreadPool::globalInstance()->start([rows = std::move(rows)]() mutable {
        rows = {};
#ifdef __GLIBC__
        // Freed on this thread, the rows' memory would stay in its arena,
        // out of reach of the next listing parsed on another thread.
        malloc_trim(0);
#endif
    });
}
