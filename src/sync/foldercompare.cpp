/*
 * Compares a local folder tree with one on the server and yields a flat list of rows, each with a
 * mark saying how the two sides relate. FolderCompare::run reads the local tree, lists the
 * server's folders one by one, works out how exact the listed times are and how far the server's
 * clock is from UTC, then lets RowBuilder merge both trees. The trees are keyed by the path
 * relative to the root, with an empty key for the root itself. Server paths travel beside these
 * keys as raw bytes, so a name can be sent back just as it was listed. A folder that can't be
 * listed becomes a warning and a conflict row; failure at the root or an abort ends the run.
 */
#include "sync/foldercompare.h"

#include "base/runaway.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QTimeZone>

#include <cmath>

namespace {

// Folders this deep inside the root are not walked into.
constexpr int MaxDepth = 64;

// Uses the server side's kinds so that both sides compare directly. The size stays -1 for folders
// and links, which compareFiles reads as unknown.
struct LocalItem
{
    QString name;
    RemoteKind kind = RemoteKind::file;
    qint64 size = -1;
    QDateTime utc;
};

// Relative folder -> its entries, for both sides.
using LocalTree = QHash<QString, QList<LocalItem>>;
using RemoteTree = QHash<QString, QList<RemoteEntry>>;

// The root's key is empty and must add no slash: "" and "a" give "a", "a" and "b" give "a/b". The
// keys of both trees match because both are built here.
QString joinRel(const QString &folder, const QString &name)
{
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

// Works on bytes, since a name decoded and encoded again may not be the name the server knows. "/"
// and "pub" give "/pub", "/pub" and "x" give "/pub/x", and an empty folder leaves the bare name.
QByteArray joinRemote(const QByteArray &folder, const QByteArray &name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith('/') ? QByteArray(folder + name) : QByteArray(folder + '/' + name);
}

QDateTime wholeSecondsUtc(const QDateTime &t)
{
    return QDateTime::fromSecsSinceEpoch(t.toSecsSinceEpoch(), QTimeZone::utc());
}

// Goes through the folders from a queue, not by recursion, so deep trees don't use up the stack.
// The abort flag is looked at before each folder; an aborted walk returns a partial tree, which
// run throws away.
LocalTree walkLocal(const QString &root, const std::atomic_bool &abort)
{
    LocalTree tree;
    QList<QString> pending{QString()};
    while (!pending.isEmpty() && !abort) {
        const QString rel = pending.takeFirst();
        const QDir dir(rel.isEmpty() ? root : root + QLatin1Char('/') + rel);
        // Creates the entry even if the folder turns out empty. The reference holds while the
        // folder is read because nothing else is added to the hash until the next round.
        QList<LocalItem> &items = tree[rel];
        const QFileInfoList infos = dir.entryInfoList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
        items.reserve(infos.size());
        for (const QFileInfo &info : infos) {
            LocalItem item;
            item.name = info.fileName();
            // Has to be asked before isDir, which follows links: a link to a folder would
            // otherwise be walked into and could lead round in a circle.
            if (info.isSymLink()) {
                item.kind = RemoteKind::link;
            } else if (info.isDir()) {
                item.kind = RemoteKind::folder;
                pending.append(joinRel(rel, item.name));
            } else {
                item.size = info.size();
            }
            item.utc = wholeSecondsUtc(info.fileTime(QFileDevice::FileModificationTime));
            items.append(item);
        }
    }
    return tree;
}

// Whether a listed time was given to the minute: LIST shows the year instead
// of the time for older files, which the parser reads as midnight.
bool hasTimeOfDay(const RemoteEntry &e)
{
    return e.Time.isValid() && e.Time.time() != QTime(0, 0);
}

// The listed time as UTC, and what it is exact to: the listing's exact time
// where it has one (MLSD, EPLF, SFTP), else its wall-clock time, which is
// the server's, `offset` ahead of UTC.
QDateTime remoteUtcOf(const RemoteEntry &e, int offset, int *precision)
{
    *precision = 1;
    if (e.ExactUtc.isValid())
        return QDateTime::fromSecsSinceEpoch(e.ExactUtc.toSecsSinceEpoch(), QTimeZone::utc());
    // Precision stays 1 here though there is no time at all; compareFiles checks that the times
    // are valid before it looks at the precision.
    if (!e.Time.isValid())
        return QDateTime();
    *precision = hasTimeOfDay(e) ? 60 : 86400;
    // With an offset of 7200 a listed 14:30 becomes 12:30 UTC, exact to 60 seconds. A listed
    // midnight counts as a date alone, exact to 86400 seconds, even if the file was really written
    // then.
    return QDateTime(e.Time.date(), QTime(e.Time.time().hour(), e.Time.time().minute()),
                     QTimeZone::utc())
        .addSecs(-offset);
}

// Gives -1, the mark for an unknown size, when the text is empty, not a number or too large for 64
// bits.
qint64 sizeOf(const RemoteEntry &e)
{
    bool ok = false;
    const qint64 size = e.RawSize.toLongLong(&ok);
    return ok ? size : -1;
}

QString caseKey(const QString &name)
{
    return name.toCaseFolded();
}

// Owns neither tree: the pointers lead to local variables of run, which must outlive the
// RowBuilder using them.
struct CompareInput
{
    QString localRoot;
    QByteArray remoteRoot;
    const LocalTree *local = nullptr;
    const RemoteTree *remote = nullptr;
    const QHash<QString, QString> *unlisted = nullptr; // folder -> why
    bool ignoresCase = false;
    FolderCompare::TimeRule rule;
};

// Merges the two trees by recursion. A folder's row comes directly before the rows of its
// contents, and neighbours are ordered by case-folded name. Made for a single build, which moves
// the rows out.
class RowBuilder
{
public:
    explicit RowBuilder(const CompareInput &in)
        : m_in(in)
    {
    }

    QList<SyncRow> build()
    {
        walk(QString(), 0, true, true);
        return std::move(m_rows);
    }

private:
    // One folder on both sides (either may be missing); appends its rows.
    void walk(const QString &rel, int depth, bool localThere, bool remoteThere)
    {
        static const QList<LocalItem> noLocal;
        static const QList<RemoteEntry> noRemote;
        const auto localIt = localThere ? m_in.local->constFind(rel) : m_in.local->constEnd();
        const QList<LocalItem> &locals =
            localIt == m_in.local->constEnd() ? noLocal : localIt.value();
        const auto remoteIt = remoteThere ? m_in.remote->constFind(rel) : m_in.remote->constEnd();
        const QList<RemoteEntry> &remotes =
            remoteIt == m_in.remote->constEnd() ? noRemote : remoteIt.value();

        // Names grouped by their case-folded form, sorted for the walk.
        QMap<QString, QPair<QList<const LocalItem *>, QList<const RemoteEntry *>>> groups;
        // The groups hold pointers into the trees' lists, which works because the trees do not
        // change while rows are built.
        for (const LocalItem &l : locals)
            groups[caseKey(l.name)].first.append(&l);
        for (const RemoteEntry &r : remotes)
            groups[caseKey(r.Name)].second.append(&r);

        for (auto g = groups.cbegin(); g != groups.cend(); ++g) {
            const auto &ls = g.value().first;
            const auto &rs = g.value().second;
            QSet<QString> names;
            for (const LocalItem *l : ls)
                names.insert(l->name);
            for (const RemoteEntry *r : rs)
                names.insert(r->Name);
            // Spellings clash if one side can't keep them apart or if it is unclear which belongs
            // to which. "a" and "A" here with "a" on the server clash. "a" here and "A" there
            // clash only when case is ignored; otherwise they are two files, one on each side.
            const bool caseClash =
                names.size() > 1 && (m_in.ignoresCase || (ls.size() > 1 && !rs.isEmpty()) ||
                                     (rs.size() > 1 && !ls.isEmpty()));
            // A set has no fixed order; sorting gives the same rows in the same order for the same
            // input.
            QStringList sorted(names.cbegin(), names.cend());
            std::sort(sorted.begin(), sorted.end());
            for (const QString &name : sorted) {
                const LocalItem *l = nullptr;
                const RemoteEntry *r = nullptr;
                for (const LocalItem *x : ls)
                    if (x->name == name)
                        l = x;
                // Runs to the end without stopping, so if a listing holds one name twice, the
                // later entry is used.
                for (const RemoteEntry *x : rs)
                    if (x->Name == name)
                        r = x;
                addRow(rel, depth, name, l, r, caseClash ? QStringList(sorted) : QStringList());
            }
        }
    }

    // Needs at least one of l and r; a null one means the name is missing on that side. Adds the
    // row, then walks into the folder where that makes sense.
    void addRow(const QString &folder, int depth, const QString &name, const LocalItem *l,
                const RemoteEntry *r, const QStringList &clash)
    {
        SyncRow row;
        row.path = joinRel(folder, name);
        row.name = name;
        row.depth = depth;
        row.localPath = m_in.localRoot + QLatin1Char('/') + row.path;
        if (l) {
            row.hasLocal = true;
            row.localKind = l->kind;
            row.localSize = l->size;
            row.localUtc = l->utc;
        }
        if (r) {
            row.hasRemote = true;
            row.remoteKind = r->Kind;
            row.remoteSize = r->Kind == RemoteKind::file ? sizeOf(*r) : -1;
            row.remoteUtc = remoteUtcOf(*r, m_in.rule.offset, &row.remotePrecision);
        }
        // The folder's path as walked, and the name as listed.
        row.remotePath = joinRemote(folderRemote(folder), r ? r->RawName : name.toUtf8());

        // Both stay false for clashes, links and mismatched kinds, so what lies below such an
        // entry gets no rows.
        bool descendLocal = false;
        bool descendRemote = false;
        // The order of the tests carries meaning: a clash outranks a link, and a link outranks a
        // difference of kind. By the time the last two branches are reached both sides exist and
        // have the same kind, so l can be used unchecked.
        if (!clash.isEmpty()) {
            row.mark = SyncMark::Conflict;
            row.note =
                QCoreApplication::translate("FolderCompare", "Names that differ only in case: %1")
                    .arg(clash.join(QLatin1String(", ")));
        } else if ((l && l->kind == RemoteKind::link) || (r && r->Kind == RemoteKind::link)) {
            row.mark = SyncMark::Link;
        } else if (l && r && l->kind != r->Kind) {
            row.mark = SyncMark::Conflict;
            row.note = QCoreApplication::translate("FolderCompare",
                                                   "A folder on one side, a file on the other");
        } else if (l && !r) {
            row.mark = SyncMark::OnlyLocal;
            descendLocal = l->kind == RemoteKind::folder;
        } else if (r && !l) {
            row.mark = SyncMark::OnlyRemote;
            descendRemote = r->Kind == RemoteKind::folder;
        } else if (l->kind == RemoteKind::folder) {
            // Says only that the folder exists on both sides; differences inside show up in the
            // rows of its contents.
            row.mark = SyncMark::Same;
            descendLocal = descendRemote = true;
        } else {
            row.mark = FolderCompare::compareFiles(row.localSize, row.localUtc, row.remoteSize,
                                                   row.remoteUtc, row.remotePrecision, m_in.rule);
        }
        // The lookup gives a null string for a folder that was listed. For one that was not, its
        // local contents must not be walked either: they would appear as present only locally,
        // although nobody knows what the server has.
        const QString why = m_in.unlisted->value(row.path);
        if (descendRemote && !why.isNull()) {
            row.mark = SyncMark::Conflict;
            row.note = why;
            descendLocal = descendRemote = false;
        }
        // Must be stored before the walk below, where the rows of the contents build their server
        // paths on it through folderRemote.
        m_remoteFolders.insert(row.path, row.remotePath);
        m_rows.append(row);
        if (descendLocal || descendRemote)
            walk(row.path, depth + 1, descendLocal, descendRemote);
    }

    QByteArray folderRemote(const QString &folder) const
    {
        if (folder.isEmpty())
            return m_in.remoteRoot;
        return m_remoteFolders.value(folder);
    }

    const CompareInput &m_in;
    QList<SyncRow> m_rows;
    QHash<QString, QByteArray> m_remoteFolders;
};

} // namespace

QString SyncMarkText(SyncMark mark)
{
    switch (mark) {
    case SyncMark::Same:
        return QCoreApplication::translate("FolderCompare", "same");
    case SyncMark::OnlyLocal:
        return QCoreApplication::translate("FolderCompare", "only local");
    case SyncMark::OnlyRemote:
        return QCoreApplication::translate("FolderCompare", "only on the server");
    case SyncMark::LocalNewer:
        return QCoreApplication::translate("FolderCompare", "local newer");
    case SyncMark::RemoteNewer:
        return QCoreApplication::translate("FolderCompare", "server newer");
    case SyncMark::Differs:
        return QCoreApplication::translate("FolderCompare", "differs");
    case SyncMark::Conflict:
        return QCoreApplication::translate("FolderCompare", "conflict");
    case SyncMark::Link:
        return QCoreApplication::translate("FolderCompare", "link");
    }
    // Reached by a value that has no case above; the text is then empty.
    return QString();
}

FolderCompare::FolderCompare(QObject *parent)
    : QObject(parent)
{
}

FolderCompare::~FolderCompare() = default;

void FolderCompare::abort()
{
    // Set before the session is stopped: run looks at this flag ahead of the command's result, so
    // the broken-off command counts as an abort and not as a folder that could not be listed.
    m_abort = true;
    if (m_session && m_session->isBusy())
        m_session->abort();
}

SyncMark FolderCompare::compareFiles(qint64 localSize, const QDateTime &localUtc, qint64 remoteSize,
                                     const QDateTime &remoteUtc, int remotePrecision,
                                     const TimeRule &rule)
{
    // Sizes the listing does not give are taken as equal: the time decides.
    const bool sameSize = localSize < 0 || remoteSize < 0 || localSize == remoteSize;
    // Without a time on both sides no direction can be given, and equal sizes alone are not taken
    // as proof of equal files.
    if (!localUtc.isValid() || !remoteUtc.isValid())
        return SyncMark::Differs;
    if (remotePrecision <= 1) {
        // Positive when the local file is later. With a tolerance of 2, files one second apart
        // count as equal in time and the size decides between Same and Differs.
        const qint64 d = remoteUtc.secsTo(localUtc);
        if (std::abs(d) <= rule.tolerance)
            return sameSize ? SyncMark::Same : SyncMark::Differs;
        return d > 0 ? SyncMark::LocalNewer : SyncMark::RemoteNewer;
    }
    // The local time cut as the listing cuts the server's, on its wall clock.
    const qint64 wall = localUtc.toSecsSinceEpoch() + rule.offset;
    // Rounds down also before 1970, where % gives a negative remainder: for -30 and 60 the inner
    // sum is 30, so the cut is -60 and not 0.
    const qint64 cut = wall - ((wall % remotePrecision) + remotePrecision) % remotePrecision;
    // With an offset of 3600, local 10:15:42 UTC is 11:15:42 on the server's clock, is cut to
    // 11:15:00 and goes back to 10:15:00. A file listed at 11:15 has the same UTC time, so d is 0.
    // The tolerance plays no part here.
    const qint64 d = cut - rule.offset - remoteUtc.toSecsSinceEpoch();
    if (d == 0)
        return sameSize ? SyncMark::Same : SyncMark::Differs;
    // The difference may be nothing but the unknown time zone, so neither side is called newer.
    if (!rule.offsetKnown)
        return SyncMark::Differs;
    return d > 0 ? SyncMark::LocalNewer : SyncMark::RemoteNewer;
}

// Returns false with m_error set when the root can't be compared or the run is aborted. Trouble in
// a subfolder still ends in true, with a line in m_warnings. Results of an earlier run are cleared
// first, so nothing old remains after a failure.
bool FolderCompare::run(RemoteSession *session, const QString &localRoot,
                        const QByteArray &remoteRoot)
{
    m_session = session;
    m_abort = false;
    m_rows.clear();
    m_warnings.clear();
    m_error = RemoteError();
    m_foldersListed = 0;
    m_localRoot = QDir::cleanPath(localRoot);
    m_remoteRoot = remoteRoot;
    auto aborted = [this] {
        m_error = RemoteError(RemoteError::Kind::Aborted,
                              QCoreApplication::translate("FolderCompare", "Aborted."));
        return false;
    };
    if (!QFileInfo(m_localRoot).isDir()) {
        m_error = RemoteError(
            RemoteError::Kind::NotFound,
            QCoreApplication::translate("FolderCompare", "%1 is not a folder.").arg(localRoot));
        return false;
    }
    if (!session || !session->isOpen()) {
        m_error = RemoteError(RemoteError::Kind::Lost,
                              QCoreApplication::translate("FolderCompare", "Not connected."));
        return false;
    }

    LocalTree local;
    // The tree is used right after this call, and the lambda refers to local variables, so the
    // code depends on RunAway returning only when the walk has finished.
    RunAway([&] { local = walkLocal(m_localRoot, m_abort); });
    if (m_abort)
        return aborted();

    // The server's tree, each folder listed once.
    RemoteTree remote;
    QHash<QString, QString> unlisted;
    QHash<QString, QByteArray> remotePaths; // relative folder -> its path on the server
    QList<QPair<QString, QByteArray>> pending{{QString(), remoteRoot}};
    int entries = 0;
    while (!pending.isEmpty()) {
        const auto [rel, path] = pending.takeFirst();
        const RemoteResult<QList<RemoteEntry>> listed = session->list(path);
        // Comes before the check of the result, since an aborted listing may also report an error
        // and would pass for an unreadable folder.
        if (m_abort)
            return aborted();
        if (!listed.ok()) {
            // Without the root there is nothing to compare. For a folder further down the reason
            // is kept under its path, where addRow finds it and makes the row a conflict.
            if (rel.isEmpty()) {
                m_error = listed.error();
                return false;
            }
            unlisted.insert(rel, listed.error().message);
            m_warnings.append(rel + QStringLiteral(": ") + listed.error().message);
            continue;
        }
        ++m_foldersListed;
        entries += int(listed.value().size());
        // A listing that follows links may lead round in a circle: the depth ends it.
        const bool tooDeep = rel.count(QLatin1Char('/')) >= MaxDepth;
        for (const RemoteEntry &e : listed.value()) {
            if (e.Kind != RemoteKind::folder)
                continue;
            // A folder with 64 slashes in its path is still listed itself; the folders inside it
            // are noted as not compared and are not queued.
            if (tooDeep) {
                const QString inner = joinRel(rel, e.Name);
                unlisted.insert(
                    inner, QCoreApplication::translate("FolderCompare", "Too deep: not compared."));
                m_warnings.append(inner + QStringLiteral(": ") + unlisted.value(inner));
                continue;
            }
            // The key uses the decoded name, which is compared with local names; the path uses the
            // raw bytes, which go back to the server.
            pending.append({joinRel(rel, e.Name), joinRemote(path, e.RawName)});
        }
        remote.insert(rel, listed.value());
        remotePaths.insert(rel, path);
        Q_EMIT progress(m_foldersListed, entries);
    }

    // A listing with exact times gives them with every entry; one to the
    // minute with none.
    const RemoteEntry *probe = nullptr;
    QString probePath;
    bool exactListing = false;
    for (auto it = remote.cbegin(); it != remote.cend() && !exactListing; ++it) {
        for (const RemoteEntry &e : it.value()) {
            if (e.Kind != RemoteKind::file)
                continue;
            if (e.ExactUtc.isValid()) {
                exactListing = true;
                break;
            }
            // A midnight entry may be a bare date and would give a wrong offset, so the first file
            // with a time of day is taken. The pointer stays good because the tree is not changed
            // after this.
            if (!probe && hasTimeOfDay(e)) {
                probe = &e;
                probePath = it.key();
            }
        }
    }
    m_approximate = !exactListing;
    m_offsetKnown = exactListing;
    m_offset = 0;
    // With exact times no offset is needed. If there is no suitable file, or the server can't tell
    // exact times, the offset stays unknown and compareFiles gives no direction for such listings.
    if (!exactListing && probe && session->features().exactTimes) {
        // The server's zone from one file whose exact time it tells.
        const RemoteResult<RemoteStat> st =
            session->stat(joinRemote(remotePaths.value(probePath), probe->RawName));
        if (m_abort)
            return aborted();
        if (st.ok() && st.value().modifiedUtc.isValid()) {
            // The server's wall clock is read as if it were UTC, so its distance from the real UTC
            // time is the server's offset. A file changed at 10:15:42 UTC and listed at 12:15
            // gives 7158; adding 30 and dividing by 900 gives 7.99, rounded to 8, which makes 7200
            // seconds.
            const QDateTime listed(probe->Time.date(), probe->Time.time(), QTimeZone::utc());
            const qint64 ahead = st.value().modifiedUtc.secsTo(listed);
            // A listing cuts the seconds: ahead lies within a minute below the
            // offset, which is a whole number of quarter hours.
            m_offset = int(std::lround(double(ahead + 30) / 900.0) * 900);
            m_offsetKnown = true;
        }
    }

    CompareInput in;
    in.localRoot = m_localRoot;
    in.remoteRoot = remoteRoot;
    in.local = &local;
    in.remote = &remote;
    in.unlisted = &unlisted;
    // A choice made beforehand wins; otherwise a server whose lines end in CR LF is taken to
    // ignore case.
    in.ignoresCase = m_ignoresCase.value_or(session->lineEnd() == RemoteLineEnd::CrLf);
    in.rule.offsetKnown = m_offsetKnown;
    in.rule.tolerance = m_tolerance;
    in.rule.offset = m_offset;
    RunAway([&] { m_rows = RowBuilder(in).build(); });
    return true;
}
