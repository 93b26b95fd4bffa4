// The copies of documents the server does not have yet: written while the
// user types and when an upload cannot be done, offered again at start.
#include "documents/documentmanager.h"

#include "documents/documenthelpers.h"
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "documents/tunsentdialog.h"
#include "documents/unsentstore.h"

#include <QFile>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

namespace {

// Keeps local copies of text the server does not have and turns them back into tabs. A copy is
// written from the editor while the user types, or from an upload job's bytes; both paths share
// the id in the tab's Server.unsentId, and Server.journalHash remembers the bytes last kept.
// Reopening a copy restores that server state along with the text. A copy to be uploaded again
// waits in m_retryUploads, from which retryPendingUploads starts one save per call once the
// session is free.
UnsentRecord makeRecord(const RemoteDocumentState &server, const QString &folder,
                        const QString &name)
{
    UnsentRecord r;
    // The id has to be set beforehand: keepUnsent and journalTick both give the document one
    // before they build a record.
    r.id = server.unsentId;
    r.server = server.host;
    r.port = server.port;
    r.user = server.user;
    r.folder = folder;
    r.name = name;
    r.remoteName = server.remoteName;
    r.fingerprint = server.fingerprint;
    r.serverHash = server.serverHash;
    r.mode = server.mode;
    r.throughLink = server.throughLink;
    r.linkTarget = server.linkTarget;
    r.written = QDateTime::currentDateTimeUtc();
    return r;
}

} // namespace

void DocumentManager::keepUnsent(Upload &job, bool uploadFailed)
{
    // An id the job or its tab already has is used again, so that the upload's copy and the
    // journal's copy are one record and not two.
    if (job.server.unsentId.isEmpty())
        job.server.unsentId = job.tab && !job.tab->Server.unsentId.isEmpty()
                                  ? job.tab->Server.unsentId
                                  : UnsentStore::newId();
    UnsentRecord record = makeRecord(job.server, job.remoteFolder, job.name);
    record.uploadFailed = uploadFailed;
    // On failure the tab's id and hash stay as they were, so it never claims a copy that was not
    // written.
    if (!UnsentStore::write(record, job.bytes)) {
        m_hooks.logError(
            tr("> Cannot keep a copy of %1 in %2").arg(job.name, UnsentStore::folder()));
        return;
    }
    if (job.tab) {
        job.tab->Server.unsentId = job.server.unsentId;
        job.tab->Server.journalHash = ContentHash(job.bytes);
    }
}

// Call this when the copy is no longer wanted. The hash goes with the id: if it stayed,
// journalTick would take the same text for already kept and write no new copy.
void DocumentManager::dropUnsent(TMyTab *tab)
{
    if (!tab || tab->Server.unsentId.isEmpty())
        return;
    UnsentStore::remove(tab->Server.unsentId);
    tab->Server.unsentId.clear();
    tab->Server.journalHash.clear();
}

UnsentRecord DocumentManager::recordFor(const TMyTab *tab) const
{
    return makeRecord(tab->Server, tab->RemoteFolder, tab->FileName);
}

void DocumentManager::setJournalInterval(int milliseconds)
{
    // Intervals below 50 ms are raised to 50, so 0 cannot make the timer fire without pause.
    m_journalTimer->setInterval(qMax(50, milliseconds));
}

void DocumentManager::journalTick()
{
    for (TMyTab *tab : tabs()) {
        if (!tab->IsRemote || !tab->HasFile || tab->IsPicture || !tab->Editor)
            continue;
        // Encoding and hashing a large text takes a while: only after typing.
        if (tab->Server.host.isEmpty() || !tab->Server.journalDue || !tab->IsModified())
            continue;
        tab->Server.journalDue = false;
        const QByteArray bytes = tab->Editor->EncodedText();
        const QByteArray hash = ContentHash(bytes);
        // Typing that was undone again gives the same hash, and nothing is written.
        if (hash == tab->Server.journalHash)
            continue;
        if (tab->Server.unsentId.isEmpty())
            tab->Server.unsentId = UnsentStore::newId();
        UnsentRecord record = recordFor(tab);
        record.uploadFailed = tab->ServerOutdated;
        // The hash is noted only after a successful write; after a failed one the next due tick
        // tries again even if the text is the same.
        if (UnsentStore::write(record, bytes))
            tab->Server.journalHash = hash;
    }
    // Also tried on each tick, because the attempt made from onSessionIdle may have come while
    // something else was running.
    retryPendingUploads();
}

TMyTab *DocumentManager::OpenUnsent(const QString &id, bool retry)
{
    UnsentRecord record;
    QByteArray bytes;
    if (!UnsentStore::read(id, &record, &bytes))
        return nullptr;
    // The name comes from the stored record and is about to become part of a local path, so it is
    // checked before any folder is made.
    if (!IsSafeLocalName(record.name)) {
        m_hooks.logError(
            tr("Not opened: the name \"%1\" cannot be used for a local file").arg(record.name));
        return nullptr;
    }
    // A copy has one tab at most: two tabs with the same id would both journal into one record.
    for (TMyTab *tab : tabs()) {
        if (tab->Server.unsentId == id)
            return tab;
    }
    const QString folder = folderOfItsOwn(TempDir, record.name);
    if (folder.isEmpty()) {
        m_hooks.logError(tr("Cannot create the local copy of %1").arg(record.name));
        return nullptr;
    }
    {
        // The enclosing block closes the file, and so flushes it, before LoadDocument runs. A
        // short write, say 300 of 500 bytes, counts as a failure too.
        QFile copy(folder + record.name);
        if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size()) {
            m_hooks.logError(tr("Cannot create the local copy of %1").arg(record.name));
            return nullptr;
        }
    }
    auto *tab = new TMyTab(this, m_pages);
    tab->SetFileName(record.name);
    tab->RemoteFolder = record.folder;
    tab->LocalFolder = folder;
    tab->IsRemote = true;
    tab->HasFile = true;
    appendTab(tab);
    if (m_hooks.syntaxOn())
        tab->ChooseHighlighter();
    tab->LoadDocument();
    // The editor matches its local file, so the tab is not modified and journalTick leaves it
    // alone until the user types; that the server lacks this text is told by setServerOutdated
    // below.
    tab->MarkModified(false);
    tab->Server.host = record.server;
    tab->Server.port = record.port;
    tab->Server.user = record.user;
    tab->Server.remoteName = record.remoteName;
    tab->Server.fingerprint = record.fingerprint;
    tab->Server.serverHash = record.serverHash;
    tab->Server.mode = record.mode;
    tab->Server.throughLink = record.throughLink;
    tab->Server.linkTarget = record.linkTarget;
    tab->Server.unsentId = id;
    tab->Server.journalHash = ContentHash(bytes);
    tab->setServerOutdated(true);
    tab->Recovered = true;
    m_hooks.logStatus(
        tr("Opened the kept copy of %1 (%2)")
            .arg(record.name, record.user + QLatin1Char('@') + record.server + record.folder));
    if (retry) {
        // Listed before the attempt: if the session is not ready or belongs to another server, the
        // tab simply stays in the list for a later call.
        m_retryUploads << tab;
        retryPendingUploads();
    }
    updateCommandState();
    emit documentsChanged();
    return tab;
}

void DocumentManager::OfferUnsentDocuments()
{
    QList<UnsentRecord> records = UnsentStore::list();
    // Documents this run already has open are not offered again.
    for (TMyTab *tab : tabs()) {
        // With kept copies a, b and c, and b open in a tab, a and c remain to be offered.
        records.erase(
            std::remove_if(records.begin(), records.end(),
                           [tab](const UnsentRecord &r) { return r.id == tab->Server.unsentId; }),
            records.end());
    }
    if (records.isEmpty())
        return;
    TUnsentDialog dialog(records, m_window);
    QStringList ids;
    const TUnsentDialog::Action action = dialog.run(&ids);
    for (const QString &id : std::as_const(ids)) {
        switch (action) {
        case TUnsentDialog::Action::Open:
            OpenUnsent(id, false);
            break;
        case TUnsentDialog::Action::Retry:
            OpenUnsent(id, true);
            break;
        case TUnsentDialog::Action::Discard:
            UnsentStore::remove(id);
            m_hooks.logStatus(tr("Discarded a kept copy: %1").arg(id));
            break;
        // The copy stays in the store and can be offered again.
        case TUnsentDialog::Action::Later:
            break;
        }
    }
}
