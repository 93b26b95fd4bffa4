// Folder transfers and the drops that start transfers: walks of local and
// remote folders that fill the queue, each step one call of the session.
#include "transfer/transferqueue.h"

#include "remote/texthelpers.h"
#include "session/sessionstate.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

namespace {

// An empty path stays empty, since a slash in front of a name would turn a relative name into one
// counted from the root. "/pub" becomes "/pub/", and "/pub/" is left as it is. It works on bytes,
// so the names a server listed pass through without a decoding step.
QByteArray addSlash(const QByteArray &path)
{
    return path.isEmpty() || path.endsWith('/') ? path : path + '/';
}

// Metadata folders of version control stay home; other dot-files (such as
// ".htaccess") are part of a site and go along.
bool isVersionControlFolder(const QString &name)
{
    // The match is exact and minds case. uploadFolder asks this only about subfolders it finds, so
    // a plain file called ".git" is still sent, and so is such a folder when it is itself the
    // start of a walk.
    return name == QLatin1String(".git") || name == QLatin1String(".svn") ||
           name == QLatin1String(".hg") || name == QLatin1String(".bzr");
}

} // namespace

bool TransferQueue::listHere(QList<RemoteEntry> &entries, QString *refusal)
{
    // The walk must not disturb the shown list.
    RemoteResult<QList<RemoteEntry>> listed = m_session->list(QByteArray());
    if (!listed.ok()) {
        m_hooks.logError(tr("Could not read the listing of \"%1\"; nothing in it was queued.")
                             .arg(m_state->currentRemoteDir()));
        if (refusal)
            *refusal = listed.error().message;
        return false;
    }
    entries = std::move(listed.value());
    noteRemoteFolder(m_state->currentRemoteDir(), entries);
    noteListedTimes(m_state->currentRemoteDir(), entries);
    return true;
}

bool TransferQueue::enter(const QByteArray &path, QString &refusal)
{
    const RemoteResult<QByteArray> landed = m_session->changeDir(path);
    if (!landed.ok()) {
        refusal = landed.error().message;
        return false;
    }
    m_state->setCurrentRemoteDir(QString::fromUtf8(landed.value()));
    return true;
}

// Holds can nest, and the count in the queue makes the outermost one do the work. With two holds
// the count goes 0, 1, 2 and back 2, 1, 0: painting stops at the first step and resumes at the
// last. Without a window the count is not touched, and the destructor skips it in the same way.
PaintHold::PaintHold(TransferQueue *queue)
    : m_queue(queue)
{
    QWidget *window = m_queue->m_window;
    if (!window || m_queue->m_paintHold++ > 0)
        return;
    if (!m_queue->m_paintTimer) {
        m_queue->m_paintTimer = new QTimer(m_queue);
        m_queue->m_paintTimer->setInterval(100);
        // A long walk would otherwise look frozen. Ten times a second the waiting texts are
        // flushed and the window is painted once, at once, through repaint(); updates are then
        // switched off again until the next tick or the end of the hold.
        QObject::connect(m_queue->m_paintTimer, &QTimer::timeout, m_queue, [q = m_queue] {
            if (!q->m_window || q->m_paintHold == 0)
                return;
            q->flushTexts();
            q->m_window->setUpdatesEnabled(true);
            q->m_window->repaint();
            q->m_window->setUpdatesEnabled(false);
        });
    }
    window->setUpdatesEnabled(false);
    m_queue->m_paintTimer->start();
    m_queue->m_hooks.holdLog(true);
}

PaintHold::~PaintHold()
{
    if (!m_queue->m_window || --m_queue->m_paintHold > 0)
        return;
    m_queue->m_paintTimer->stop();
    m_queue->m_hooks.holdLog(false);
    m_queue->m_window->setUpdatesEnabled(true);
}

QString TransferQueue::serverName() const
{
    return m_session->serverName();
}

bool TransferQueue::readyToSend()
{
    if (!m_state->connected()) {
        m_hooks.logError(tr("Not connected !"));
        return false;
    }
    // A document's transfer (or any other operation) is under way: the
    // session would refuse, and the queue does not wait behind it.
    if (m_session->isBusy() || m_state->busyState() != BusyState::NotBusy) {
        m_hooks.logError(tr("The connection is busy; try again when it is ready."));
        return false;
    }
    // A session the server dropped while idle logs in again, once, first.
    if ((m_state->sessionDropped() || !m_session->isOpen()) && !m_hooks.reconnect()) {
        m_hooks.logError(tr("Not connected !"));
        return false;
    }
    return true;
}

bool TransferQueue::mayWalk()
{
    if (m_running) {
        // A walk sends directory commands, which cannot go between the
        // queue's transfers.
        m_hooks.logError(
            tr("The transfer queue is running; drop the folders again when it has finished."));
        return false;
    }
    return readyToSend();
}

bool TransferQueue::goBackTo(const QString &holding)
{
    if (!m_state->connected())
        return false;
    QString refusal;
    if (enter(holding.toUtf8(), refusal) && SameRemotePath(m_state->currentRemoteDir(), holding))
        return true;
    m_hooks.logError(tr("Could not return to \"%1\"; the folder transfer stopped.").arg(holding));
    return false;
}

bool TransferQueue::UploadFolder(const QString &localParent, const QString &folderName)
{
    QSet<QString> visited;
    const QString holding = m_state->currentRemoteDir();
    return uploadFolder(QDir(localParent).filePath(folderName), folderName, holding, visited) &&
           goBackTo(holding);
}

bool TransferQueue::uploadFolder(const QString &localFolder, const QString &remoteName,
                                 const QString &parentDir, QSet<QString> &visited)
{
    if (!m_state->connected())
        return false;
    if (!IsSingleLineText(remoteName) || remoteName.contains(QLatin1Char('/'))) {
        m_hooks.logError(tr("Not uploaded, not a remote file name: ") + localFolder);
        return true;
    }
    // A folder reached twice through links is sent once.
    const QString canonical = QFileInfo(localFolder).canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical)) {
        m_hooks.logStatus(tr("Skipped, already uploaded through a link: ") + localFolder);
        return true;
    }
    visited.insert(canonical);

    const QString expected = AddSlash(parentDir) + remoteName;
    // A folder the parent's listing shows is used as it is: making it again
    // would only be refused.
    const bool existing = folderListed(parentDir, remoteName);
    bool made = false;
    if (existing) {
        m_hooks.logStatus(tr("The folder \"%1\" exists already; it is used.").arg(expected));
    } else {
        // Refused: a folder the listing does not show (a server may hide
        // dot-folders) can still be there; entering it below tells.
        const RemoteResult<bool> madeNow = m_session->makeDirIfAbsent(expected.toUtf8());
        made = madeNow.ok() && madeNow.value();
    }
    QString refusal;
    const bool entered = enter(expected.toUtf8(), refusal);
    if (!entered || !SameRemotePath(m_state->currentRemoteDir(), expected)) {
        m_hooks.logError(tr("Could not enter the remote folder \"%1\"; nothing of \"%2\" was "
                            "queued.")
                             .arg(expected, localFolder));
        noteFolderFailure(
            localFolder, expected, false, QByteArray(),
            entered ? tr("the server put it elsewhere: ") + m_state->currentRemoteDir() : refusal);
        return m_state->connected() && m_session->isOpen();
    }
    const QString here = m_state->currentRemoteDir();
    // What is in it already, for the files that would replace something.
    QList<RemoteEntry> present;
    if (made)
        noteRemoteFolder(here, present);
    else if (!listHere(present))
        return m_state->connected() && m_session->isOpen();

    // The disk itself, not the file list: that one fills in the background.
    const QFileInfoList content =
        QDir(localFolder)
            .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &info : content) {
        const QString name = info.fileName();
        if (info.isDir()) {
            if (isVersionControlFolder(name))
                continue;
            if (!uploadFolder(info.filePath(), name, here, visited))
                return false;
            continue;
        }
        if (!info.isFile()) {
            m_hooks.logStatus(tr("Not uploaded, not a regular file: ") + info.filePath());
            continue;
        }
        if (!IsSingleLineText(name)) {
            m_hooks.logError(tr("Not uploaded, not a remote file name: ") + info.filePath());
            continue;
        }
        AddToQueue(info.filePath(), AddSlash(here) + name, false, QString());
    }
    return true;
}

bool TransferQueue::DownloadFolder(const RemoteEntry &entry, const QString &localParent)
{
    QSet<QString> visited;
    const QString holding = m_state->currentRemoteDir();
    return downloadFolder(entry, localParent, holding.toUtf8(), holding, true, visited) &&
           goBackTo(holding);
}

bool TransferQueue::downloadFolder(const RemoteEntry &entry, const QString &localParent,
                                   const QByteArray &rawParent, const QString &parentDir,
                                   bool topLevel, QSet<QString> &visited)
{
    if (!m_state->connected())
        return false;
    if (!IsSafeLocalFileName(entry.Name)) {
        m_hooks.logError(tr("Not downloaded, not a local file name: ") + entry.Name);
        return true;
    }
    const QString expected = AddSlash(parentDir) + QString::fromUtf8(entry.RawName);
    const QString localFolder = AddBackslash(localParent) + entry.Name;
    // The listed bytes, joined to the path they were listed under.
    const QByteArray rawDir = addSlash(rawParent) + entry.RawName;

    QString refusal;
    const bool entered = enter(rawDir, refusal);
    // Through a link the server may report the link's target instead.
    const bool inside = entered && (entry.Kind == RemoteKind::link ||
                                    SameRemotePath(m_state->currentRemoteDir(), expected));
    if (!inside) {
        if (topLevel && entry.Kind == RemoteKind::link && !entered) {
            // A link to a file: it is fetched like one.
            m_hooks.logStatus(
                tr("\"%1\" is not a folder; it is downloaded as a file.").arg(entry.Name));
            AddToQueue(AddSlash(parentDir) + entry.Name, localFolder, true, entry.RawSize, rawDir);
            return m_state->connected() && m_session->isOpen();
        }
        m_hooks.logError(tr("Could not enter the remote folder \"%1\"; nothing in it was queued.")
                             .arg(expected));
        noteFolderFailure(
            expected, localFolder, true, rawDir,
            entered ? tr("the server put it elsewhere: ") + m_state->currentRemoteDir() : refusal);
        return m_state->connected() && m_session->isOpen();
    }
    const QString here = m_state->currentRemoteDir();
    if (visited.contains(here)) {
        m_hooks.logStatus(tr("Skipped, already downloaded through a link: ") + here);
        return true;
    }
    visited.insert(here);

    if (!QDir().mkpath(localFolder)) {
        m_hooks.logError(tr("Cannot create the folder ") + localFolder);
        noteFolderFailure(here, localFolder, true, rawDir,
                          tr("Cannot create the folder ") + localFolder);
        return true;
    }

    QList<RemoteEntry> content;
    if (!listHere(content, &refusal)) {
        noteFolderFailure(here, localFolder, true, rawDir, refusal);
        return m_state->connected() && m_session->isOpen();
    }
    for (const RemoteEntry &e : content) {
        if (e.isParent() || e.Name == QLatin1String("."))
            continue;
        if (e.Kind == RemoteKind::folder) {
            if (!downloadFolder(e, localFolder, rawDir, here, false, visited))
                return false;
            continue;
        }
        if (!IsSafeLocalFileName(e.Name)) {
            m_hooks.logError(tr("Not downloaded, not a local file name: ") + e.Name);
            continue;
        }
        AddToQueue(AddSlash(here) + e.Name, AddBackslash(localFolder) + e.Name, true, e.RawSize,
                   addSlash(rawDir) + e.RawName);
    }
    return true;
}

void TransferQueue::UploadDropped(const QStringList &paths, const QByteArray &targetFolder)
{
    if (paths.isEmpty() || !mayWalk())
        return;
    PaintHold hold(this);
    const QString start = m_state->currentRemoteDir();
    bool entered = false;
    if (!targetFolder.isEmpty()) {
        QString refusal;
        const bool changed = enter(targetFolder, refusal);
        const QString expected =
            targetFolder == ".." ? QString() : AddSlash(start) + QString::fromUtf8(targetFolder);
        if (!changed || SameRemotePath(m_state->currentRemoteDir(), start) ||
            (!expected.isEmpty() && !SameRemotePath(m_state->currentRemoteDir(), expected))) {
            m_hooks.logError(tr("Could not enter the remote folder \"%1\"; nothing was uploaded.")
                                 .arg(DecodeRemoteName(targetFolder)));
            goBackTo(start);
            return;
        }
        entered = true;
    }

    // Files go into the folder dropped onto, by its full path: a walk
    // leaves the server in another folder.
    const QString into = m_state->currentRemoteDir();
    // What is there already: the folders of the drop that exist are used,
    // the files that would replace something are asked about.
    QList<RemoteEntry> present;
    if (!listHere(present) && !(m_state->connected() && m_session->isOpen())) {
        dropAll();
        return;
    }
    bool positionKnown = true;
    bool walked = false;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (info.isDir()) {
            // Archives are files here, so whatever is a folder is walked.
            QSet<QString> visited;
            walked = true;
            if (!uploadFolder(info.absoluteFilePath(), info.fileName(), into, visited)) {
                positionKnown = false;
                break;
            }
        } else {
            AddToQueue(info.absoluteFilePath(), AddSlash(into) + info.fileName(), false, QString());
        }
    }

    if ((entered || walked) && positionKnown)
        positionKnown = goBackTo(start);
    if (!positionKnown) {
        m_hooks.logError(tr("The server's folder is not known any more; nothing was uploaded."));
        dropAll();
        m_hooks.readListing();
        reportRun(0);
        return;
    }
    if (m_items.isEmpty())
        m_hooks.readListing(); // empty folders were made: show them
    RunTransferQueue();
}

void TransferQueue::DownloadDropped(const RemoteDragData &payload, const QString &localFolder)
{
    if (!m_state->connected()) {
        m_hooks.logError(tr("Not connected !"));
        return;
    }
    // Names are only ever taken from the list that was dragged from.
    if (payload.server != serverName() ||
        payload.directory != m_state->currentRemoteDir().toUtf8()) {
        m_hooks.logError(tr("The dragged entries are no longer listed; nothing was downloaded."));
        return;
    }
    QList<RemoteEntry> chosen;
    for (const RemoteEntry &e : m_hooks.remoteEntries()) {
        if (!e.isParent() && payload.rawNames.contains(e.RawName))
            chosen.append(e);
    }
    bool walks = false;
    for (const RemoteEntry &e : chosen)
        walks = walks || e.Kind != RemoteKind::file;
    if (walks && !mayWalk())
        return;
    PaintHold hold(this);

    QList<EntryDownload> downloads;
    for (const RemoteEntry &e : chosen)
        downloads.append({e, localFolder});
    if (!downloadEntries(downloads))
        return;
    RunTransferQueue();
}

bool TransferQueue::downloadEntries(const QList<EntryDownload> &downloads)
{
    const QString start = m_state->currentRemoteDir();
    bool positionKnown = true;
    bool walked = false;
    for (const EntryDownload &d : downloads) {
        const RemoteEntry &e = d.entry;
        if (e.Kind != RemoteKind::file) {
            QSet<QString> visited;
            walked = true;
            if (!downloadFolder(e, d.localParent, start.toUtf8(), start, true, visited)) {
                positionKnown = false;
                break;
            }
            continue;
        }
        if (!IsSafeLocalFileName(e.Name)) {
            m_hooks.logError(tr("Not downloaded, not a local file name: ") + e.Name);
            continue;
        }
        AddToQueue(AddSlash(start) + e.Name, AddBackslash(d.localParent) + e.Name, true, e.RawSize,
                   e.RawName);
    }
    // The files of the drop itself are fetched by their listed names, from
    // the folder they were listed in.
    if (walked && positionKnown)
        positionKnown = goBackTo(start);
    if (!positionKnown) {
        m_hooks.logError(tr("The server's folder is not known any more; nothing was downloaded."));
        dropAll();
        m_hooks.readListing();
        reportRun(0);
        return false;
    }
    return true;
}
