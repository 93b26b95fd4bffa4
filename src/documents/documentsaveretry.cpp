// A save that lost its connection: one reconnect and one more attempt, and
// the kept copies that wait for a session with their server.
#include "documents/documentmanager.h"

#include "documents/tmytab.h"
#include "session/remotesession.h"
#include "session/sessionstate.h"
#include "ui/messagebox.h"

#include <QFile>
#include <QTimer>

namespace {

QByteArray readLocal(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

} // namespace

void DocumentManager::runUpload(quint64 serial)
{
    if (!m_upload.active || m_upload.serial != serial)
        return;
    Upload &job = m_upload;
    bool readOk = false;
    // The bytes as they are now: a save may have rewritten the copy since.
    job.bytes = readLocal(job.path, &readOk);
    m_inTransfer = true;
    m_state->setBusyState(BusyState::DocumentTransfer);
    m_hooks.saveStatusText();
    job.statusShown = true;
    m_hooks.showStatusText(tr("Uploading %1 to %2").arg(job.path, QString::fromUtf8(job.hostName)));
    UploadOutcome outcome = UploadOutcome::Failed;
    if (!readOk) {
        job.why = tr("Cannot read %1.").arg(job.path);
    } else {
        outcome = uploadOnce(job);
    }
    if (outcome == UploadOutcome::ConnectionLost && m_state->busyState() != BusyState::Aborting &&
        m_hooks.reconnect) {
        m_hooks.logStatus(
            tr("The connection was lost while saving %1: reconnecting to upload it once more.")
                .arg(job.name));
        // The session sees the lost request's end before it logs in again.
        settle();
        m_inTransfer = false;
        m_state->setBusyState(BusyState::NotBusy);
        m_hooks.setBusy(false);
        const bool back = m_hooks.reconnect();
        m_hooks.setBusy(true);
        if (back && m_upload.active && m_upload.serial == serial) {
            m_inTransfer = true;
            m_state->setBusyState(BusyState::DocumentTransfer);
            outcome = uploadOnce(m_upload);
        }
    }
    if (!m_upload.active || m_upload.serial != serial)
        return;
    if (outcome == UploadOutcome::ConnectionLost)
        m_upload.why = tr("The connection was lost.");
    finishUpload(m_upload, outcome);
}

void DocumentManager::onSessionIdle()
{
    // A save whose next steps still run keeps the window marked.
    if (m_upload.active && m_inTransfer && m_state->busyState() == BusyState::NotBusy)
        m_state->setBusyState(BusyState::DocumentTransfer);
    // A connect made for a kept copy: its upload follows once the session
    // has read its first listing.
    if (!m_retryUploads.isEmpty())
        QTimer::singleShot(0, this, &DocumentManager::retryPendingUploads);
}

void DocumentManager::retryPendingUploads()
{
    m_retryUploads.removeAll(nullptr);
    if (m_retryUploads.isEmpty() || !m_state->connected() || m_upload.active || m_state->isBusy() ||
        m_state->busyState() != BusyState::NotBusy || !m_session || m_session->isBusy())
        return;
    const Peer now = peer();
    for (const QPointer<TMyTab> &tab : std::as_const(m_retryUploads)) {
        if (tab->Server.host != now.host || tab->Server.user != now.user)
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
        m_state->busyState() != BusyState::NotBusy)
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
