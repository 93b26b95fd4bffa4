// The server part of a save: the check for changes made by others, the
// upload through a temporary name and its rename over the document, the
// reconnect and single retry after a lost session, and the copies kept in
// the unsent folder until the server has the newest bytes.
#include "documents/documentmanager.h"

#include "documents/documenthelpers.h"
#include "documents/tfinddialog.h"
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "documents/tunsentdialog.h"
#include "documents/unsentstore.h"
#include "ftp/ftpclient.h"
#include "ftp/listingparser.h"
#include "session/remoteentry.h"
#include "session/sessionstate.h"
#include "sites/currentsiteprofile.h"
#include "ui/messagebox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

namespace {

UnsentRecord makeRecord(const RemoteDocumentState &server, const QString &folder,
                        const QString &name)
{
    UnsentRecord r;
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

QByteArray readLocal(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

} // namespace

bool DocumentManager::featured(const char *feature) const
{
    return m_ftp && m_ftp->hasFeature(QByteArray(feature));
}

bool DocumentManager::offersFingerprint() const
{
    return featured("MLST") || featured("SIZE") || featured("MDTM");
}

bool DocumentManager::connectionGone() const
{
    return !m_ftp || !m_ftp->isControlOpen();
}

bool DocumentManager::profileApplies() const
{
    // The profile shown in the Site Manager is the session's only when the
    // session went to its host; a host typed into the toolbar has none.
    if (!m_site || !m_ftp)
        return false;
    const QString host = m_site->siteHost();
    if (host.isEmpty())
        return false;
    return m_ftp->hostName() == host || m_ftp->userName().endsWith(QLatin1Char('@') + host);
}

bool DocumentManager::tempUploadWanted() const
{
    return profileApplies() ? m_site->siteTempUpload() : true;
}

RemoteFingerprint DocumentManager::listedFingerprint(const QByteArray &name)
{
    RemoteFingerprint f;
    QTemporaryDir scratch(TempDir + QStringLiteral("harbelune-XXXXXX"));
    if (!scratch.isValid())
        return f;
    const QString listing = scratch.filePath(QStringLiteral("check.lst"));
    m_ftp->setHostFileName(name);
    m_ftp->setLocalFileName(listing);
    if (!m_ftp->ListDir()) {
        if (!connectionGone() && LeadingReplyCode(m_ftp->ErrorMessage()) == 550) {
            f.source = RemoteFingerprint::Source::Listing;
            f.gone = true;
        }
        return f;
    }
    QFile file(listing);
    if (!file.open(QIODevice::ReadOnly))
        return f;
    const ListingParser::Result parsed = ListingParser::Parse(file.readAll(), {});
    f.source = RemoteFingerprint::Source::Listing;
    f.gone = true;
    for (const RemoteEntry &entry : parsed.entries) {
        if (entry.Kind == RemoteKind::folder)
            continue;
        // "LIST name" answers with the name or the whole path.
        if (entry.RawName == name || entry.RawName == RemoteNamePart(name) ||
            entry.RawName.endsWith(QByteArray(QByteArray(1, '/') + name)) ||
            parsed.entries.size() == 1) {
            f.gone = false;
            bool ok = false;
            const qint64 size = entry.RawSize.toLongLong(&ok);
            f.size = ok ? size : -1;
            f.modified = entry.Modified;
            break;
        }
    }
    return f;
}

RemoteFingerprint DocumentManager::readFingerprint(const QByteArray &name,
                                                   RemoteFingerprint::Source listed,
                                                   MlstFacts *facts)
{
    RemoteFingerprint f;
    if (featured("MLST")) {
        QByteArray line;
        m_ftp->setHostFileName(name);
        if (m_ftp->FileFacts(line)) {
            const MlstFacts parsed = ParseMlstFacts(line);
            if (facts)
                *facts = parsed;
            f.source = RemoteFingerprint::Source::Facts;
            f.size = parsed.size;
            f.modified = parsed.modify;
            // A folder where the file was is no version of it.
            f.gone = parsed.type == QLatin1String("dir") || parsed.type == QLatin1String("cdir") ||
                     parsed.type == QLatin1String("pdir");
        } else if (!connectionGone() && LeadingReplyCode(m_ftp->ErrorMessage()) == 550) {
            f.source = RemoteFingerprint::Source::Facts;
            f.gone = true;
        }
        return f;
    }
    if (featured("SIZE") || featured("MDTM")) {
        if (featured("SIZE")) {
            qint64 size = -1;
            m_ftp->setHostFileName(name);
            if (m_ftp->FileSize(size)) {
                f.size = size;
            } else if (!connectionGone() && LeadingReplyCode(m_ftp->ErrorMessage()) == 550) {
                f.source = RemoteFingerprint::Source::SizeTime;
                f.gone = true;
                return f;
            }
        }
        if (!connectionGone() && featured("MDTM")) {
            QDateTime utc;
            m_ftp->setHostFileName(name);
            if (m_ftp->FileTime(utc)) {
                f.modified = utc.toUTC().toString(QStringLiteral("yyyyMMddHHmmss"));
            } else if (!connectionGone() && LeadingReplyCode(m_ftp->ErrorMessage()) == 550) {
                f.source = RemoteFingerprint::Source::SizeTime;
                f.gone = true;
                return f;
            }
        }
        if (f.size >= 0 || !f.modified.isEmpty())
            f.source = RemoteFingerprint::Source::SizeTime;
        return f;
    }
    if (listed == RemoteFingerprint::Source::Listing)
        return listedFingerprint(name);
    return f;
}

bool DocumentManager::storeAs(const QByteArray &remote, Upload &job, bool *started)
{
    *started = false;
    m_ftp->SetTypeBinary();
    if (connectionGone())
        return false;
    m_ftp->setLocalFileName(job.path);
    m_ftp->setHostFileName(remote);
    m_state->TransferSize = job.bytes.size();
    m_state->BusyState = DocumentTransfer;
    const QMetaObject::Connection watch = connect(
        m_ftp, &TFtpClient::OnReadyToTransmit, this, [started](bool &) { *started = true; },
        Qt::DirectConnection);
    const bool ok = m_ftp->StoreFile();
    disconnect(watch);
    // The store's completion reaches the session now: it ends the progress
    // display, and it leaves the return to the shown directory to this
    // save, which still has to check and rename what it stored.
    if (ok)
        m_state->BusyState = NotBusy;
    QCoreApplication::sendPostedEvents(m_ftp, QEvent::MetaCall);
    if (m_state->BusyState != Aborting)
        m_state->BusyState = DocumentTransfer;
    m_hooks.setBusy(true);
    return ok;
}

bool DocumentManager::renameRemote(const QByteArray &from, const QByteArray &to)
{
    m_ftp->setHostFileName(from);
    m_ftp->setLocalFileName(QString::fromUtf8(to));
    return m_ftp->RenameFile();
}

void DocumentManager::deleteRemoteQuietly(const QByteArray &name)
{
    if (connectionGone())
        return;
    m_ftp->setHostFileName(name);
    m_ftp->DeleteRemoteFile();
}

void DocumentManager::openServerCopy(Upload &job)
{
    QTemporaryDir aside(TempDir + QStringLiteral("harbelune-XXXXXX"));
    if (!aside.isValid()) {
        m_hooks.logError(tr("Cannot create the local copy of %1").arg(job.name));
        return;
    }
    aside.setAutoRemove(false);
    const QString folder = aside.path() + QLatin1Char('/');
    if (!download(folder + job.name, job.hostName, true)) {
        m_hooks.logError(tr("Download of the server's %1 failed.").arg(job.name));
        QDir(folder).removeRecursively();
        return;
    }
    auto *copy = new TMyTab(this, m_pages);
    copy->SetFileName(job.name);
    copy->LocalFolder = folder;
    copy->IsRemote = false;
    copy->HasFile = true;
    const int at = job.tab ? m_pages->indexOf(job.tab) + 1 : m_pages->count();
    m_pages->insertTab(at, copy, copy->caption());
    copy->setLocalIcon(true);
    if (m_hooks.syntaxOn())
        copy->ChooseHighlighter();
    copy->LoadDocument();
    if (copy->Editor)
        copy->Editor->setReadOnly(true);
    copy->MarkModified(false);
    copy->SetCaption(tr("%1 (server)").arg(job.name));
    attachCompare(copy, job.tab);
    if (job.tab) {
        closeServerCopy(job.tab);
        job.tab->ServerCopy = copy;
    }
    setCurrentQuietly(copy);
    emit documentsChanged();
}

QByteArray DocumentManager::fileOnServer(const Upload &job) const
{
    return job.server.linkTarget.isEmpty() ? job.hostName : job.server.linkTarget;
}

void DocumentManager::closeServerCopy(TMyTab *tab)
{
    TMyTab *copy = tab ? tab->ServerCopy.data() : nullptr;
    if (!copy)
        return;
    tab->ServerCopy.clear();
    const bool wasCurrent = m_pages->currentWidget() == copy;
    const QString folder = copy->LocalFolder;
    if (m_findDialog->TargetEditor == copy->Editor)
        m_findDialog->TargetEditor = nullptr;
    copy->Release();
    if (folder.startsWith(TempDir + QStringLiteral("harbelune-")))
        QDir(folder).removeRecursively();
    if (wasCurrent)
        setCurrentQuietly(tab);
    emit documentsChanged();
}

DocumentManager::UploadOutcome DocumentManager::transfer(Upload &job, const MlstFacts &original)
{
    // A link's target is replaced beside itself; a link whose target is not
    // known gets its bytes through its own name, and never a mode.
    const QByteArray dest = fileOnServer(job);
    const bool blindLink = job.server.throughLink && job.server.linkTarget.isEmpty();
    const int mode = blindLink ? -1 : job.server.mode >= 0 ? job.server.mode : original.mode;
    bool viaTemp = tempUploadWanted() && !blindLink;
    if (blindLink)
        m_hooks.logStatus(tr("%1 is a link whose target is not known: "
                             "stored straight to its name.")
                              .arg(job.name));
    bool started = false;
    QByteArray temp;
    if (viaTemp) {
        temp = TemporaryUploadName(dest, RandomNameTag());
        if (!storeAs(temp, job, &started)) {
            if (connectionGone()) {
                job.staleTemp = temp;
                return UploadOutcome::ConnectionLost;
            }
            const int code = LeadingReplyCode(m_ftp->ErrorMessage());
            const bool cannotCreate = code == 550 || code == 553 || code == 450 || code == 532;
            if (started || !cannotCreate || m_state->BusyState == Aborting) {
                deleteRemoteQuietly(temp);
                job.why = tr("Upload failed.");
                return UploadOutcome::Failed;
            }
            m_hooks.logStatus(
                tr("No temporary file can be created beside %1 (%2): uploading directly over it.")
                    .arg(job.name, m_ftp->ErrorMessage()));
            viaTemp = false;
        }
    }
    if (!viaTemp && !storeAs(job.hostName, job, &started)) {
        if (connectionGone())
            return UploadOutcome::ConnectionLost;
        job.why = tr("Upload failed.");
        return UploadOutcome::Failed;
    }
    const QByteArray stored = viaTemp ? temp : job.hostName;

    // What arrived: its size against the bytes sent, and the fingerprint the
    // next save compares against (a rename keeps the modification time).
    MlstFacts storedFacts;
    RemoteFingerprint after =
        readFingerprint(stored, RemoteFingerprint::Source::None, &storedFacts);
    if (connectionGone()) {
        if (viaTemp)
            job.staleTemp = temp;
        return UploadOutcome::ConnectionLost;
    }
    if (after.gone || (after.size >= 0 && after.size != job.bytes.size())) {
        job.why = tr("The server holds %1 of the %2 bytes sent.")
                      .arg(after.gone ? 0 : after.size)
                      .arg(job.bytes.size());
        if (viaTemp)
            deleteRemoteQuietly(temp);
        return UploadOutcome::Failed;
    }

    if (viaTemp && mode >= 0 && storedFacts.mode != mode) {
        const QByteArray digits = ModeDigits(mode);
        m_ftp->setLocalFileName(QStringLiteral("SITE CHMOD ") + QString::fromLatin1(digits) +
                                QLatin1Char(' ') + QString::fromUtf8(temp));
        if (!m_ftp->SendCommand()) {
            if (connectionGone()) {
                job.staleTemp = temp;
                return UploadOutcome::ConnectionLost;
            }
            m_hooks.logError(
                tr("> The server refused SITE CHMOD %1: %2 may not keep its permissions.")
                    .arg(QString::fromLatin1(digits), job.name));
        }
    }

    if (viaTemp && !renameRemote(temp, dest)) {
        if (connectionGone()) {
            job.staleTemp = temp;
            return UploadOutcome::ConnectionLost;
        }
        // A server that will not rename onto an existing name: the original
        // steps aside, the new file takes its name, then the original goes.
        const QByteArray backup = BackupUploadName(dest, RandomNameTag());
        if (!renameRemote(dest, backup)) {
            if (connectionGone()) {
                job.staleTemp = temp;
                return UploadOutcome::ConnectionLost;
            }
            deleteRemoteQuietly(temp);
            job.why = tr("The server refused to replace %1.").arg(job.name);
            return UploadOutcome::Failed;
        }
        if (!renameRemote(temp, dest)) {
            if (connectionGone()) {
                job.staleTemp = temp;
                job.staleBackup = backup;
                return UploadOutcome::ConnectionLost;
            }
            renameRemote(backup, dest);
            deleteRemoteQuietly(temp);
            job.why = tr("The server refused to replace %1.").arg(job.name);
            return UploadOutcome::Failed;
        }
        m_ftp->setHostFileName(backup);
        if (!m_ftp->DeleteRemoteFile() && !connectionGone())
            m_hooks.logError(tr("> The previous version of %1 is left as %2")
                                 .arg(job.name, QString::fromUtf8(backup)));
    }

    if (!after.isKnown() && job.server.fingerprint.source == RemoteFingerprint::Source::Listing)
        after = listedFingerprint(dest);
    job.server.fingerprint = after;
    job.server.serverHash = ContentHash(job.bytes);
    job.server.remoteName = job.hostName;
    if (mode >= 0)
        job.server.mode = mode;
    return UploadOutcome::Done;
}

DocumentManager::UploadOutcome DocumentManager::uploadOnce(Upload &job)
{
    if (connectionGone())
        return UploadOutcome::ConnectionLost;
    if (!job.remoteFolder.isEmpty() && job.remoteFolder != m_state->CurrentRemoteDir) {
        if (job.returnDir.isEmpty())
            job.returnDir = m_state->CurrentRemoteDir;
        m_state->PendingRemoteDir = job.returnDir;
        m_ftp->setHostDirName(toRemote(job.remoteFolder));
        if (!m_ftp->ChangeDir()) {
            if (connectionGone())
                return UploadOutcome::ConnectionLost;
            // Uploading into the shown directory instead would overwrite a
            // different file of the same name.
            m_state->PendingRemoteDir.clear();
            job.returnDir.clear();
            job.why = tr("Cannot change to %1.").arg(job.remoteFolder);
            return UploadOutcome::Failed;
        }
    }
    // What a cut attempt left behind goes first.
    if (!job.staleBackup.isEmpty()) {
        if (!renameRemote(job.staleBackup, fileOnServer(job)) && !connectionGone())
            deleteRemoteQuietly(job.staleBackup);
        job.staleBackup.clear();
    }
    if (!job.staleTemp.isEmpty()) {
        deleteRemoteQuietly(job.staleTemp);
        job.staleTemp.clear();
    }
    if (connectionGone())
        return UploadOutcome::ConnectionLost;

    MlstFacts original;
    const RemoteFingerprint known = job.server.fingerprint;
    const bool sameName = job.server.remoteName.isEmpty() || job.server.remoteName == job.hostName;
    if (!job.overwriteApproved && known.isKnown() && sameName) {
        RemoteFingerprint now = readFingerprint(fileOnServer(job), known.source, &original);
        RemoteFingerprint then = known;
        const RemoteFingerprint read = now; // as the server told it, for the question
        const bool serverTimes = now.source != RemoteFingerprint::Source::Listing &&
                                 then.source != RemoteFingerprint::Source::Listing;
        if (now.source != then.source && !serverTimes) {
            // A listing's date text and a server's UTC time do not compare:
            // the sizes still do.
            now.modified.clear();
            then.modified.clear();
        }
        if (connectionGone())
            return UploadOutcome::ConnectionLost;
        if (!now.isKnown()) {
            m_hooks.logStatus(
                tr("The server did not tell the size or time of %1: the check for changes by "
                   "others was not possible.")
                    .arg(job.name));
        } else if (!now.sameAs(then)) {
            m_hooks.logStatus(tr("%1 on the server: %2; when opened: %3")
                                  .arg(job.name, now.describe(), then.describe()));
            const QString mine = VersionText(
                job.bytes.size(),
                QFileInfo(job.path).lastModified().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
            const int answer = MessageBox::chooseWithDetails(
                m_window, QMessageBox::Warning,
                tr("%1 changed on the server - %2").arg(job.name, MessageBox::applicationTitle()),
                tr("%1 was changed on the server since you opened it").arg(job.name),
                tr("On the server now: %1\nYours: %2\nWhen you opened it: %3")
                    .arg(read.userText(), mine, known.userText()),
                {tr("&Overwrite"), tr("&Compare"), tr("Cancel")}, 2, 2);
            if (answer != 0) {
                if (answer == 1 && !now.gone)
                    openServerCopy(job);
                job.why = now.gone ? tr("Not uploaded: the file was deleted on the server.")
                                   : tr("Not uploaded: the file was changed on the server.");
                return UploadOutcome::Held;
            }
            job.overwriteApproved = true;
        }
    } else if (!known.isKnown() && !offersFingerprint() && !job.overwriteApproved) {
        m_hooks.logStatus(
            tr("The server tells neither size nor time of %1: the check for changes by "
               "others was not possible.")
                .arg(job.name));
    }
    if (connectionGone())
        return UploadOutcome::ConnectionLost;
    return transfer(job, original);
}

void DocumentManager::runUpload(quint64 serial)
{
    if (!m_upload.active || m_upload.serial != serial)
        return;
    Upload &job = m_upload;
    bool readOk = false;
    // The bytes as they are now: a save may have rewritten the copy since.
    job.bytes = readLocal(job.path, &readOk);
    m_inTransfer = true;
    m_state->BusyState = DocumentTransfer;
    m_hooks.saveStatusText();
    job.statusShown = true;
    m_hooks.showStatusText(tr("Uploading %1 to %2").arg(job.path, QString::fromUtf8(job.hostName)));
    UploadOutcome outcome = UploadOutcome::Failed;
    if (!readOk) {
        job.why = tr("Cannot read %1.").arg(job.path);
    } else {
        outcome = uploadOnce(job);
    }
    if (outcome == UploadOutcome::ConnectionLost && m_state->BusyState != Aborting &&
        m_hooks.reconnect) {
        m_hooks.logStatus(
            tr("The connection was lost while saving %1: reconnecting to upload it once more.")
                .arg(job.name));
        // The session sees the lost request's end before it logs in again.
        QCoreApplication::sendPostedEvents(m_ftp, QEvent::MetaCall);
        m_inTransfer = false;
        m_state->BusyState = NotBusy;
        m_hooks.setBusy(false);
        const bool back = m_hooks.reconnect();
        m_hooks.setBusy(true);
        if (back && m_upload.active && m_upload.serial == serial) {
            m_inTransfer = true;
            m_state->BusyState = DocumentTransfer;
            outcome = uploadOnce(m_upload);
        }
    }
    if (!m_upload.active || m_upload.serial != serial)
        return;
    if (outcome == UploadOutcome::ConnectionLost)
        m_upload.why = tr("The connection was lost.");
    finishUpload(m_upload, outcome);
}

void DocumentManager::onRequestDone(int rqType, int error)
{
    Q_UNUSED(rqType);
    Q_UNUSED(error);
    // The session clears BusyState after every failed request; a save whose
    // next steps still run keeps the window marked.
    if (m_upload.active && m_inTransfer && m_state->BusyState == NotBusy)
        m_state->BusyState = DocumentTransfer;
    // A connect made for a kept copy: its upload follows once the session
    // has read its first listing.
    if (!m_retryUploads.isEmpty())
        QTimer::singleShot(0, this, &DocumentManager::retryPendingUploads);
}

void DocumentManager::finishUpload(Upload done, UploadOutcome outcome)
{
    m_inTransfer = false;
    if (m_state->BusyState == DocumentTransfer)
        m_state->BusyState = NotBusy;
    TMyTab *tab = done.tab;
    const bool ok = outcome == UploadOutcome::Done || outcome == UploadOutcome::Unchanged;
    if (ok) {
        if (outcome == UploadOutcome::Unchanged)
            m_hooks.logStatus(tr("%1: unchanged, not uploaded").arg(done.name));
        if (tab) {
            const QString unsent = tab->Server.unsentId;
            const QByteArray journal = tab->Server.journalHash;
            const bool due = tab->Server.journalDue;
            tab->Server = done.server;
            tab->Server.unsentId = unsent;
            tab->Server.journalHash = journal;
            tab->Server.journalDue = due;
            tab->setServerOutdated(false);
            tab->KeptAgainst = RemoteFingerprint();
            hideChangedBar(tab);
            // What a Compare showed of the server is not the server's any more.
            if (outcome == UploadOutcome::Done)
                closeServerCopy(tab);
            // Typing since the save stays in the journal.
            if (!tab->IsModified())
                dropUnsent(tab);
        } else if (!done.server.unsentId.isEmpty()) {
            UnsentStore::remove(done.server.unsentId);
        }
    } else {
        keepUnsent(done, true);
        if (tab)
            markServerOutdated(tab, done.why);
        else
            keepDeferredCopy(done.path, done.why);
    }
    if (done.statusShown)
        m_hooks.restoreStatusText();
    if (outcome != UploadOutcome::Unchanged) {
        if (m_state->Connected && !connectionGone() && !m_ftp->isBusy()) {
            if (!done.returnDir.isEmpty() && m_state->PendingRemoteDir == done.returnDir) {
                m_ftp->setHostDirName(toRemote(done.returnDir));
                m_ftp->ChangeDir();
                m_state->PendingRemoteDir.clear();
            } else if (outcome == UploadOutcome::Done) {
                m_hooks.readListing();
            }
        }
    }
    if (m_state->BusyState == DocumentTransfer)
        m_state->BusyState = NotBusy;
    m_upload = Upload();
    m_hooks.setBusy(false);
    if (m_deleteAfterUpload.removeAll(done.path) > 0) {
        if (ok) {
            m_hooks.logStatus(tr("Delete: %1").arg(done.path));
            QFile::remove(done.path);
            removeFolderApart(done.path);
        } else {
            m_hooks.logStatus(tr("Kept: %1").arg(done.path));
        }
    }
    updateCommandState();
    emit documentsChanged();
    emit uploadFinished(ok);
}

void DocumentManager::keepUnsent(Upload &job, bool uploadFailed)
{
    if (job.server.unsentId.isEmpty())
        job.server.unsentId = job.tab && !job.tab->Server.unsentId.isEmpty()
                                  ? job.tab->Server.unsentId
                                  : UnsentStore::newId();
    UnsentRecord record = makeRecord(job.server, job.remoteFolder, job.name);
    record.uploadFailed = uploadFailed;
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
        if (hash == tab->Server.journalHash)
            continue;
        if (tab->Server.unsentId.isEmpty())
            tab->Server.unsentId = UnsentStore::newId();
        UnsentRecord record = recordFor(tab);
        record.uploadFailed = tab->ServerOutdated;
        if (UnsentStore::write(record, bytes))
            tab->Server.journalHash = hash;
    }
    retryPendingUploads();
}

void DocumentManager::retryPendingUploads()
{
    m_retryUploads.removeAll(nullptr);
    if (m_retryUploads.isEmpty() || !m_state->Connected || m_upload.active || m_state->IsBusy ||
        m_state->BusyState != NotBusy || (m_ftp && m_ftp->isBusy()))
        return;
    for (const QPointer<TMyTab> &tab : std::as_const(m_retryUploads)) {
        if (tab->Server.host != m_ftp->hostName() || tab->Server.user != m_ftp->userName())
            continue;
        TMyTab *next = tab;
        m_retryUploads.removeAll(tab);
        m_hooks.logStatus(tr("Uploading the kept copy of %1").arg(next->FileName));
        setCurrentQuietly(next);
        mSaveClick();
        return;
    }
}

void DocumentManager::offerConnect(TMyTab *tab)
{
    QPointer<TMyTab> guard(tab);
    if (!tab || !tab->Recovered || !m_hooks.connectToServer || tab->Server.host.isEmpty() ||
        m_state->BusyState != NotBusy)
        return;
    const QString where =
        tab->Server.user + QLatin1Char('@') + tab->Server.host +
        (tab->Server.port.isEmpty() ? QString() : QLatin1Char(':') + tab->Server.port);
    const auto answer = MessageBox::show(
        m_window, QMessageBox::Question, MessageBox::applicationTitle(),
        tr("%1 is saved on this computer only.\nConnect to %2 and save it on the server ?")
            .arg(tab->FileName, where),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes || !guard)
        return;
    // Uploaded once the session with its server and user is up.
    if (!m_retryUploads.contains(tab))
        m_retryUploads << tab;
    m_hooks.connectToServer(tab->Server.host, tab->Server.port, tab->Server.user);
}

TMyTab *DocumentManager::OpenUnsent(const QString &id, bool retry)
{
    UnsentRecord record;
    QByteArray bytes;
    if (!UnsentStore::read(id, &record, &bytes))
        return nullptr;
    if (!IsSafeLocalName(record.name)) {
        m_hooks.logError(
            tr("Not opened: the name \"%1\" cannot be used for a local file").arg(record.name));
        return nullptr;
    }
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
        case TUnsentDialog::Action::Later:
            break;
        }
    }
}
