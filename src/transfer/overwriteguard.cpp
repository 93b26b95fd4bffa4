// The check before a transfer replaces a file: the target's facts against
// the file being transferred, the overwrite question, and what the walks
// and earlier items of the run tell about remote folders.
#include "transfer/transferqueue.h"

#include "remote/texthelpers.h"
#include "session/sessionstate.h"
#include "transfer/overwritedialog.h"

#include <QApplication>
#include <QFileInfo>

namespace {

QString folderKey(const QString &path)
{
    QString key = path;
    while (key.size() > 1 && key.endsWith(QLatin1Char('/')))
        key.chop(1);
    return key.isEmpty() ? QStringLiteral("/") : key;
}

void splitRemotePath(const QString &path, QString &folder, QString &name)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    folder = folderKey(slash > 0 ? path.left(slash) : QStringLiteral("/"));
    name = path.mid(slash + 1);
}

QDateTime wholeSeconds(const QDateTime &t)
{
    return t.isValid() ? QDateTime::fromSecsSinceEpoch(t.toSecsSinceEpoch(), Qt::UTC) : QDateTime();
}

TransferFileFacts localFacts(const QFileInfo &info)
{
    TransferFileFacts facts;
    facts.exists = info.isFile();
    if (facts.exists) {
        facts.size = info.size();
        facts.utc = wholeSeconds(info.lastModified().toUTC());
    }
    return facts;
}

qint64 sizeOf(const QString &digits)
{
    bool ok = false;
    const qint64 size = digits.trimmed().toLongLong(&ok);
    return ok ? size : -1;
}

} // namespace

void TransferQueue::noteRemoteFolder(const QString &path, const QList<RemoteEntry> &entries)
{
    QHash<QString, RemoteEntry> &content = m_remoteFolders[folderKey(path)];
    content.clear();
    for (const RemoteEntry &e : entries) {
        if (!e.isParent() && e.Name != QLatin1String("."))
            content.insert(e.Name, e);
    }
}

bool TransferQueue::folderListed(const QString &parent, const QString &name) const
{
    const auto folder = m_remoteFolders.constFind(folderKey(parent));
    if (folder == m_remoteFolders.constEnd())
        return false;
    const auto it = folder->constFind(name);
    return it != folder->constEnd() && it->Kind != RemoteKind::file;
}

void TransferQueue::noteListedTimes(const QString &folder, const QList<RemoteEntry> &entries)
{
    const QString prefix = AddSlash(folder);
    for (const RemoteEntry &e : entries) {
        if (e.ExactUtc.isValid())
            m_listedTimes.insert(prefix + e.Name, wholeSeconds(e.ExactUtc));
    }
}

bool TransferQueue::remoteTarget(const QString &path, RemoteEntry &found)
{
    QString folder, name;
    splitRemotePath(path, folder, name);
    auto it = m_remoteFolders.find(folder);
    if (it == m_remoteFolders.end()) {
        // Nothing walked or listed it in this run: its listing, once.
        const RemoteResult<QList<RemoteEntry>> listed = m_session->list(folder.toUtf8());
        if (!listed.ok())
            return false; // the refusal is logged; the upload says the rest
        noteRemoteFolder(folder, listed.value());
        noteListedTimes(folder, listed.value());
        it = m_remoteFolders.find(folder);
    }
    const auto entry = it->constFind(name);
    if (entry == it->constEnd() || entry->Kind == RemoteKind::folder)
        return false; // a folder of that name refuses the upload by itself
    found = entry.value();
    return true;
}

QDateTime TransferQueue::exactServerTime(const QString &path, const QByteArray &rawPath,
                                         bool &present)
{
    present = true;
    const auto listed = m_listedTimes.constFind(path);
    if (listed != m_listedTimes.constEnd())
        return listed.value();
    if (!m_session->features().exactTimes)
        return {};
    const RemoteResult<QDateTime> utc = m_session->modifiedTime(rawPath);
    if (!utc.ok()) {
        present = utc.error().kind != RemoteError::Kind::NotFound;
        return {};
    }
    return wholeSeconds(utc.value().toUTC());
}

bool TransferQueue::waitsBeforeTransfer(const TransferItem &item) const
{
    if (item.isDownload()) {
        // Asking the server's time would go before the transfer prepared
        // ahead, which would then be wasted.
        const bool timeProbe =
            !m_listedTimes.contains(item.Source) && m_session->features().getAsksTime;
        return timeProbe || QFileInfo(item.Destination).isFile();
    }
    // A folder not seen yet is listed first, and that listing takes the
    // data connection asked ahead.
    QString folder, name;
    splitRemotePath(UploadHostFileName(item.Destination), folder, name);
    const auto it = m_remoteFolders.constFind(folder);
    return it != m_remoteFolders.constEnd() && it->contains(name);
}

void TransferQueue::noteUploaded(const TransferItem &item)
{
    QString folder, name;
    splitRemotePath(UploadHostFileName(item.Destination), folder, name);
    const auto it = m_remoteFolders.find(folder);
    if (it == m_remoteFolders.end())
        return;
    RemoteEntry e;
    e.Name = name;
    e.RawName = name.toUtf8();
    e.RawSize = QString::number(LocalFileSize(item.Source));
    it->insert(name, e);
    m_listedTimes.remove(AddSlash(folder) + name); // the server's time is the upload's now
}

void TransferQueue::endGuard()
{
    m_keptChoice = OverwriteChoice::Ask;
    m_remoteFolders.clear();
    m_listedTimes.clear();
    m_nextServerTime = QDateTime();
}

bool TransferQueue::guardTarget(TransferItem &item)
{
    m_nextServerTime = QDateTime();
    const bool download = item.isDownload();
    OverwriteQuestion q;
    q.download = download;
    if (download) {
        const QByteArray raw = item.RawSource.isEmpty() ? item.Source.toUtf8() : item.RawSource;
        const auto listed = m_listedTimes.constFind(item.Source);
        if (listed != m_listedTimes.constEnd())
            m_nextServerTime = listed.value();
        q.target = localFacts(QFileInfo(item.Destination));
        if (!q.target.exists)
            return true;
        q.source.exists = true;
        q.source.size = sizeOf(item.SizeText);
        bool present = true;
        q.source.utc = exactServerTime(item.Source, raw, present);
        // Gone from the server: the download fails on its own and a failed
        // one leaves the local file as it is.
        if (!present)
            return true;
        m_nextServerTime = q.source.utc;
        q.targetPath = item.Destination;
    } else {
        q.source = localFacts(QFileInfo(item.Source));
        const QString remote = UploadHostFileName(item.Destination);
        RemoteEntry entry;
        // A missing local file fails on its own, with its own message.
        if (!q.source.exists || !remoteTarget(remote, entry))
            return true;
        q.target.exists = true;
        q.target.size = sizeOf(entry.RawSize);
        bool present = true;
        q.target.utc = exactServerTime(remote, remote.toUtf8(), present);
        if (!present)
            return true; // gone since it was listed: nothing to replace
        q.targetPath = remote;
    }
    q.which = CompareForOverwrite(q.source, q.target, isBinaryTransfer(item.Source));
    if (q.which == OverwriteCase::Same) {
        m_hooks.logStatus(tr("Skipped, the same file is there already: ") + q.targetPath);
        return false;
    }

    OverwriteChoice choice = DecideOverwrite(q.which, m_keptChoice);
    if (choice == OverwriteChoice::Ask) {
        TOverwriteDialog dialog(q, m_window);
        // The run keeps the busy cursor; the question is for the pointer.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        const TOverwriteDialog::Answer answer = dialog.ask();
        QApplication::restoreOverrideCursor();
        if (answer.forRest)
            m_keptChoice = answer.choice;
        choice = answer.choice == OverwriteChoice::OverwriteIfNewer
                     ? DecideOverwrite(q.which, answer.choice)
                     : answer.choice;
    }

    switch (choice) {
    case OverwriteChoice::Overwrite:
        return true;
    case OverwriteChoice::KeepBoth: {
        if (download) {
            const QFileInfo target(item.Destination);
            const QString name = KeepBothName(target.fileName(), [&](const QString &candidate) {
                return QFileInfo::exists(AddBackslash(target.path()) + candidate);
            });
            item.Destination = AddBackslash(target.path()) + name;
        } else {
            QString folder, name;
            splitRemotePath(UploadHostFileName(item.Destination), folder, name);
            const QHash<QString, RemoteEntry> &content = m_remoteFolders[folder];
            // Taken as the server will name it: the space rule applies to the new name too.
            const QString kept = KeepBothName(name, [&](const QString &candidate) {
                return content.contains(UploadHostFileName(candidate));
            });
            item.Destination = AddSlash(folder) + kept;
        }
        m_hooks.logStatus(tr("Kept both; the new file is ") +
                          (download ? item.Destination : UploadHostFileName(item.Destination)));
        return true;
    }
    default:
        m_hooks.logStatus(tr("Skipped, not replaced: ") + q.targetPath);
        return false;
    }
}
