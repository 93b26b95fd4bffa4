// Active data connections that do not work: the transfer goes again in
// passive mode, and so does every later one of the session.
#include "ftp/ftpclient.h"

#include "ftp/ftpdatachannel.h"

namespace {

// How long the server's active data connection may take; a network that
// lets it through makes it within milliseconds.
constexpr int ActiveWaitMs = 5000;

} // namespace

// The PORT/EPRT or PASV/EPSV step of the running request, or -1.
int TFtpClient::dataStepIndex() const
{
    for (int i = 0; i < m_request.commands.size(); ++i) {
        const Step step = m_request.commands.at(i).step;
        if (step == Step::Active || step == Step::Passive)
            return i;
    }
    return -1;
}

bool TFtpClient::transferIsActive() const
{
    const int index = dataStepIndex();
    return index >= 0 && m_request.commands.at(index).step == Step::Active;
}

void TFtpClient::startActiveWait()
{
    // Within the request's own deadline, so that the retry gets its turn.
    const int wait = m_timeout > 0 ? qMin(ActiveWaitMs, m_timeout * 500) : ActiveWaitMs;
    m_activeWait.start(wait);
}

// The server has the transfer (or the PORT) but its connection has not come:
// the listener goes, ABOR stops the transfer, and once the server has
// answered everything the transfer goes again in passive mode.
void TFtpClient::onActiveWaitExpired()
{
    if (!m_request.active || !transferIsActive() || !m_data || m_data->isConnected() ||
        m_request.finalReplySeen)
        return;
    int outstanding = 0;
    if (m_state == State::Transferring)
        outstanding = 1; // the transfer command's final reply
    else if (m_state == State::AwaitingReply &&
             m_request.commands.at(m_request.next - 1).step == Step::Active)
        outstanding = 1; // the PORT reply: some servers connect before they answer it
    else
        return;
    m_activeFailed = true;
    m_data->disconnect(this);
    m_data->abort();
    m_data->deleteLater();
    m_data = nullptr;
    if (!display(tr("! No active data connection within %1 seconds; this transfer "
                    "and the rest of the session use passive mode.")
                     .arg((m_activeWait.interval() + 999) / 1000)))
        return;
    m_request.recoveryReplies = outstanding + 1; // and ABOR's own
    m_state = State::Recovering;
    sendLine("ABOR");
}

// The server refused active mode, or could not connect: nothing of the
// transfer is left open on it, so the passive try follows at once.
void TFtpClient::leaveActive(const QString &reason)
{
    m_activeFailed = true;
    if (!display(tr("! Active mode failed (%1); this transfer and the rest of the "
                    "session use passive mode.")
                     .arg(reason)))
        return;
    retryPassive();
}

void TFtpClient::readRecoveryReply(const FtpReply &reply)
{
    if (reply.isPreliminary())
        return;
    // 225 and 226 answer ABOR, which comes last; a server that answers only
    // ABOR is not waited for any longer.
    if (reply.code == 225 || reply.code == 226)
        m_request.recoveryReplies = 0;
    else
        --m_request.recoveryReplies;
    if (m_request.recoveryReplies <= 0)
        retryPassive();
}

// The request again from its data step (or the REST before it, which the
// server forgot with the failed transfer), now passive, with a fresh data
// connection and the same local file.
void TFtpClient::retryPassive()
{
    m_activeWait.stop();
    if (m_data) {
        m_data->disconnect(this);
        m_data->abort();
        m_data->deleteLater();
        m_data = nullptr;
    }
    const int index = dataStepIndex();
    if (index < 0) {
        m_state = State::Ready;
        finish(425, tr("425 No data connection."));
        return;
    }
    m_request.commands[index] =
        useEpsv() ? command(Step::Passive, "EPSV", {229}) : command(Step::Passive, "PASV", {227});
    int restart = index;
    if (restart > 0 && m_request.commands.at(restart - 1).step == Step::Rest)
        --restart;
    m_request.next = restart;
    m_request.preliminarySeen = false;
    m_request.finalReplySeen = false;
    m_request.uploadStarted = false;
    m_request.transferError = 0;
    m_request.transferMessage.clear();
    m_request.announcedSize = -1;
    m_request.resumeFrom = 0;
    m_request.recoveryReplies = 0;
    m_state = State::Ready;
    if (!prepareDataChannel())
        return;
    advance();
}
