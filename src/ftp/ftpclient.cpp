#include "ftp/ftpclient.h"

#include "ftp/ftpdatachannel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTcpSocket>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// A listing past this size is no listing: it is read no further.
constexpr qint64 MaxListingBytes = 512LL * 1024 * 1024;

QString lineText(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

bool holdsLineBreak(const QByteArray &bytes)
{
    return bytes.contains('\r') || bytes.contains('\n');
}

// The code at the start of one of our own messages ("425 Cannot ...").
int messageCode(const QString &message)
{
    return message.left(3).toInt();
}

} // namespace

TFtpClient::TFtpClient(QObject *parent)
    : QObject(parent)
    , m_control(new QSslSocket(this))
{
    connect(m_control, &QSslSocket::connected, this, &TFtpClient::onControlConnected);
    connect(m_control, &QSslSocket::readyRead, this, &TFtpClient::onControlReadyRead);
    connect(m_control, &QSslSocket::disconnected, this, &TFtpClient::onControlDisconnected);
    connect(m_control, &QSslSocket::errorOccurred, this, &TFtpClient::onControlError);
    connect(m_control, &QSslSocket::encrypted, this, &TFtpClient::onControlEncrypted);
    connect(m_control, &QSslSocket::sslErrors, this, &TFtpClient::onControlSslErrors);
    m_timeoutTimer.setSingleShot(true);
    connect(&m_timeoutTimer, &QTimer::timeout, this, &TFtpClient::onTimeoutCheck);
    m_activeWait.setSingleShot(true);
    connect(&m_activeWait, &QTimer::timeout, this, &TFtpClient::onActiveWaitExpired);
}

TFtpClient::~TFtpClient()
{
    m_control->disconnect(this);
    if (m_data)
        m_data->disconnect(this);
    // A blocking call still waiting returns false (it sees the client gone).
    if (m_request.outcome)
        m_request.outcome->loop->quit();
}

// ---- request life ---------------------------------------------------------

bool TFtpClient::runBlocking(FtpRequest kind, const QList<Command> &commands)
{
    if (QCoreApplication::closingDown())
        return false;
    QEventLoop loop;
    Outcome outcome;
    outcome.loop = &loop;
    if (!submit(kind, commands, &outcome) && !outcome.done)
        return false; // refused: another request runs
    QPointer<TFtpClient> self(this);
    if (!outcome.done)
        loop.exec();
    if (!self)
        return false;
    if (!outcome.done) {
        // The loop was told to quit from outside: the application is ending.
        cut(426, tr("426 Operation aborted."));
    }
    const int error = outcome.error;
    // Delivered only now, so that it always arrives after the call returned.
    QMetaObject::invokeMethod(
        this, [this, kind, error] { Q_EMIT OnRequestDone(int(kind), error); },
        Qt::QueuedConnection);
    return error == 0;
}

bool TFtpClient::submit(FtpRequest kind, const QList<Command> &commands, Outcome *outcome)
{
    if (m_request.active)
        return false;
    m_request = Request();
    m_request.kind = kind;
    m_request.commands = commands;
    m_request.active = true;
    m_abortTransfer = false;
    m_request.outcome = outcome;
    if (kind == FtpRequest::Store || kind == FtpRequest::Retrieve)
        m_request.followed = std::exchange(m_transferFollows, false);
    if (kind == FtpRequest::FileSize || kind == FtpRequest::FileTime ||
        kind == FtpRequest::FileFacts) {
        m_request.aheadType = std::exchange(m_transferAhead, 0);
        if (m_request.aheadType != 0) {
            // The type the request leaves the server in, then the one wanted.
            char type = m_type;
            for (const Command &c : std::as_const(m_request.commands)) {
                if (c.step == Step::Type)
                    type = c.line.endsWith(" I") ? 'I' : 'A';
            }
            if (type != m_request.aheadType) {
                Command set =
                    command(Step::Type, m_request.aheadType == 'I' ? "TYPE I" : "TYPE A", {200});
                set.lenient = true;
                m_request.commands.last().withNext = true;
                m_request.commands.append(set);
            }
            m_request.followed = usePassive();
        }
    }
    if (kind == FtpRequest::List) {
        m_request.listingInto = std::exchange(m_listingInto, nullptr);
        m_request.listingSink = std::exchange(m_listingSink, nullptr);
    }
    if (kind == FtpRequest::Retrieve) {
        m_request.keepServerTime = std::exchange(m_keepServerTime, false);
        m_request.serverTime = std::exchange(m_knownServerTime, QDateTime());
    }
    m_lastActivity.restart();
    // Every request has the deadline, non-blocking ones too: an upload whose
    // server stops answering would otherwise never end.
    if (m_timeout > 0)
        m_timeoutTimer.start(m_timeout * 1000);

    for (const Command &c : commands) {
        if (holdsLineBreak(c.line)) {
            finish(501, tr("501 Refused: line break in command argument"));
            return false;
        }
    }
    if (kind == FtpRequest::Connect) {
        closeControlQuietly();
    } else if (!isControlOpen()) {
        finish(426, tr("426 Not connected."));
        return false;
    }
    if (!prepareDataChannel())
        return false;
    advance();
    return m_request.active; // a request that ends at once has failed
}

// The data connection of a transfer request, with its local file ready.
bool TFtpClient::prepareDataChannel()
{
    const FtpRequest kind = m_request.kind;
    if (kind != FtpRequest::Store && kind != FtpRequest::Retrieve && kind != FtpRequest::List)
        return true;
    m_data = new FtpDataChannel(this);
    connect(m_data, &FtpDataChannel::connected, this, &TFtpClient::onDataConnected);
    connect(m_data, &FtpDataChannel::progress, this, &TFtpClient::onDataProgress);
    connect(m_data, &FtpDataChannel::closed, this, &TFtpClient::onDataClosed);
    connect(m_data, &FtpDataChannel::failed, this, &TFtpClient::onDataFailed);
    prepareDataTls();
    if (kind == FtpRequest::Store) {
        if (!m_data->openUploadFile(m_localFileName, !m_binary)) {
            finish(550, tr("550 Cannot open local file ") + m_localFileName + QStringLiteral(": ") +
                            m_data->errorString());
            return false;
        }
    } else {
        if (kind == FtpRequest::Retrieve) {
            // Written beside the local file and put in its place only when
            // complete (prepareDownload decides between fresh and resumed).
            m_request.partPath = m_localFileName + QStringLiteral(".part");
            m_data->setDownloadFile(m_request.partPath, !m_binary);
            limitDownloadToFreeDisk();
        } else {
            // Listings keep their line ends; the listing parser reads CR LF and LF alike.
            if (m_request.listingInto)
                m_data->setDownloadBuffer(m_request.listingInto);
            else if (m_request.listingSink)
                m_data->setDownloadSink(*m_request.listingSink);
            else
                m_data->setDownloadFile(m_localFileName, false);
            m_data->setDownloadLimit(MaxListingBytes, tr("552 The listing is larger than 512 MiB; "
                                                         "reading it stopped."));
        }
    }
    return true;
}

// Sends the next command of the running request, or ends it when none is left.
void TFtpClient::advance()
{
    if (m_request.next >= m_request.commands.size()) {
        m_state = State::Ready;
        finish(m_request.deferredError, m_request.deferredMessage);
        return;
    }
    if (m_request.inFlight > 0) {
        // Sent with the one before: its reply is the next to come.
        const Command &c = m_request.commands.at(m_request.next++);
        --m_request.inFlight;
        m_state = c.step == Step::Transfer ? State::Transferring : State::AwaitingReply;
        return;
    }
    if (m_ahead != Ahead::None && !useAhead())
        return;
    Command &c = m_request.commands[m_request.next++];
    switch (c.step) {
    case Step::Greeting: {
        bool ok = !m_port.trimmed().isEmpty();
        const quint16 port = ok ? m_port.trimmed().toUShort(&ok) : defaultPort();
        if ((!ok && !m_port.trimmed().isEmpty()) || port == 0) {
            finish(501, tr("501 Invalid port: ") + m_port);
            return;
        }
        m_state = State::Connecting;
        connectControl(port);
        return;
    }
    case Step::Active: {
        const QByteArray line = openActive(); // ends the request when it fails
        if (line.isEmpty())
            return;
        c.line = line;
        startActiveWait();
        break;
    }
    case Step::Rest:
        if (!resumeAllowed()) {
            // A fresh download: remember the file as it is now, so that a
            // cut can be resumed against the same file.
            if (m_request.probedSize >= 0 && m_request.probedTime.isValid())
                m_resume.insert(m_localFileName,
                                ResumeRecord{m_hostName, m_port, m_userName, m_hostFileName,
                                             m_request.probedSize, m_request.probedTime});
            else
                m_resume.remove(m_localFileName);
            advance();
            return;
        }
        m_request.resumeFrom = QFileInfo(m_request.partPath).size();
        c.line = "REST " + QByteArray::number(m_request.resumeFrom);
        break;
    case Step::Transfer:
        if (m_request.kind == FtpRequest::Retrieve)
            prepareDownload();
        m_request.transferClock.start();
        break;
    default:
        break;
    }
    m_state = c.step == Step::Transfer ? State::Transferring : State::AwaitingReply;
    sendLine(c.line);
    sendFlight();
}

// What may go out before the reply of the command in front of it: commands
// whose answer decides nothing about what is sent next. Transfers, REST,
// the login and the like wait; a passive command closes a flight.
bool TFtpClient::joinsFlight(Step step)
{
    return step == Step::Command || step == Step::Query || step == Step::Type ||
           step == Step::Probe || step == Step::Passive;
}

// The commands marked to go with the one just sent, and, after a question's
// last command, the passive command of the transfer that follows it.
void TFtpClient::sendFlight()
{
    for (;;) {
        const int last = m_request.next - 1 + m_request.inFlight;
        const int following = last + 1;
        const Command &sent = m_request.commands.at(last);
        if (!sent.withNext || sent.step == Step::Passive || following >= m_request.commands.size())
            break;
        const Command &c = m_request.commands.at(following);
        // A command that must run after a failure is sent only then.
        if (!joinsFlight(c.step) || c.always)
            break;
        ++m_request.inFlight;
        sendLine(c.line);
    }
    const bool allSent = m_request.next + m_request.inFlight >= m_request.commands.size();
    if (allSent && m_request.aheadType != 0 && m_request.followed && m_ahead == Ahead::None) {
        m_request.followed = false;
        sendAhead();
        m_aheadBehind = m_ahead == Ahead::Sent;
    }
}

// A request ends while commands it sent with a refused one are still to be
// answered: their replies come first and are dropped as they arrive.
void TFtpClient::dropInFlight()
{
    for (int i = 0; i < m_request.inFlight; ++i)
        m_stale.append(m_request.commands.at(m_request.next + i));
    m_request.inFlight = 0;
}

// The command goes out first and is shown afterwards: the server works on
// it while the log and the status bar take their turn.
void TFtpClient::sendLine(const QByteArray &line)
{
    m_control->write(line + "\r\n");
    // Now, not at the next turn of the event loop.
    m_control->flush();
    const QString text = lineText(line);
    if (m_heldDepth > 0) {
        m_held.append({true, text});
        m_held.append({false, QStringLiteral("> ") + text});
        return;
    }
    const quint64 generation = m_generation;
    Q_EMIT OnCommand(text);
    if (generation != m_generation)
        return;
    Q_EMIT OnDisplay(QStringLiteral("> ") + text);
}

// A log line, or, while a reply is being acted on, kept until the command
// that answers it has gone out. False when a handler cut the session.
bool TFtpClient::display(const QString &text)
{
    if (m_heldDepth > 0) {
        m_held.append({false, text});
        return true;
    }
    const quint64 generation = m_generation;
    Q_EMIT OnDisplay(text);
    return generation == m_generation;
}

// Shows what was kept, in the order it happened on the connection.
void TFtpClient::releaseHeld()
{
    QPointer<TFtpClient> self(this);
    while (self && m_heldDepth == 0 && !m_held.isEmpty()) {
        const Held held = m_held.takeFirst();
        if (held.command)
            Q_EMIT OnCommand(held.text);
        else
            Q_EMIT OnDisplay(held.text);
    }
}

// The one place where replies are judged.
void TFtpClient::handleReply(const FtpReply &reply)
{
    touch();
    if (reply.code == 421 && !m_request.active && m_ahead == Ahead::Answered && m_stale.isEmpty()) {
        // Some servers give up a passive port that waited too long with a
        // 421 and keep the session: only the port opened ahead is gone.
        m_ahead = Ahead::None;
        m_aheadReply = FtpReply();
        for (const QByteArray &line : reply.lines)
            display(QStringLiteral("< ") + lineText(line));
        return;
    }
    if (reply.code == 421) {
        dropSession(reply);
        return;
    }
    // An expected refusal is shown as a status line: it is not an error.
    const QString lead = isQuietRefusal(reply) ? QStringLiteral("> 999") : QStringLiteral("< ");
    for (const QByteArray &line : reply.lines) {
        if (!display(lead + lineText(line)))
            return;
    }
    if (!m_stale.isEmpty() && !reply.isPreliminary()) {
        // The server still acted on it: a type it set is the session's type.
        const Command stale = m_stale.takeFirst();
        if (stale.step == Step::Type && reply.code == 200)
            noteType(stale.line);
        return;
    }
    if (m_ahead == Ahead::Sent && !m_aheadBehind && !reply.isPreliminary()) {
        takeAheadReply(reply);
        return;
    }
    judgeReply(reply);
}

bool TFtpClient::isQuietRefusal(const FtpReply &reply) const
{
    return reply.code == 550 && m_request.active && m_state == State::AwaitingReply &&
           m_stale.isEmpty() && (m_ahead != Ahead::Sent || m_aheadBehind) && m_request.next > 0 &&
           m_request.next <= m_request.commands.size() &&
           m_request.commands.at(m_request.next - 1).quietRefusal;
}

// What a shown reply means for the running request.
void TFtpClient::judgeReply(const FtpReply &reply)
{
    if (!m_request.active || (m_state != State::AwaitingReply && m_state != State::Transferring &&
                              m_state != State::Recovering))
        return; // nothing asked for it
    if (m_state == State::Recovering) {
        readRecoveryReply(reply);
        return;
    }
    if (m_state == State::Transferring) {
        handleTransferReply(reply);
        return;
    }
    if (reply.isPreliminary())
        return; // "120 ready in n minutes" and the like: the real answer follows
    if (fallBackFromExtended(reply))
        return;
    const Command &c = m_request.commands.at(m_request.next - 1);
    const Step step = c.step;
    if (step == Step::Auth) {
        handleAuthReply(reply);
        return;
    }
    bool accepted = c.accepted.contains(reply.code);
    const bool refusedQuietly = c.quietRefusal && reply.code == 550;
    if (refusedQuietly) {
        m_refusedQuietly = true;
        accepted = true;
    }
    if (step == Step::Raw)
        accepted = reply.code < 500;
    else if (step == Step::Features || step == Step::Option || step == Step::Probe ||
             step == Step::Rest)
        accepted = true;
    if (!accepted && c.lenient) {
        m_lenientRefusal = lineText(reply.text());
        advance();
        return;
    }
    if (!accepted && step == Step::Active) {
        // Nothing is left open on the server: the transfer goes passive at once.
        leaveActive(lineText(reply.text()));
        return;
    }
    if (!accepted) {
        fail(reply.code, lineText(reply.text()));
        return;
    }
    if (step == Step::User && reply.code == 230)
        ++m_request.next; // logged in without a password
    if (step == Step::Features)
        readFeatures(reply);
    if (step == Step::Probe)
        readProbe(c, reply);
    if (step == Step::Rest && reply.code != 350)
        m_request.resumeFrom = 0; // refused: the whole file comes again
    if (step == Step::Type || step == Step::Raw)
        noteType(c.line);
    if (step == Step::Query && !refusedQuietly && !readQueryValue(reply)) {
        fail(550, tr("550 Unreadable reply: ") + lineText(reply.text()));
        return;
    }
    if (step == Step::Passive) {
        // The transfer command goes before the data connection is opened:
        // the server waits for the connection once it has the command, and
        // the command need not wait for the connection.
        QHostAddress address;
        quint16 port = 0;
        if (!readPassive(reply, address, port))
            return;
        advance();
        if (m_request.active && m_data && m_state == State::Transferring)
            m_data->connectToServer(address, port);
        return;
    }
    if (step == Step::Quit) {
        m_state = State::Ready;
        finish(0);
        closeControlQuietly();
        return;
    }
    advance();
}

// A refused command ends the request, unless commands marked `always` are
// still to come (a type to restore): they run first, and the request then
// ends with the first failure.
void TFtpClient::fail(int error, const QString &message)
{
    dropInFlight();
    for (int i = m_request.next; i < m_request.commands.size(); ++i) {
        if (!m_request.commands.at(i).always)
            continue;
        if (m_request.deferredError == 0) {
            m_request.deferredError = error;
            m_request.deferredMessage = message;
        }
        m_request.next = i;
        advance();
        return;
    }
    m_state = State::Ready;
    if (m_request.deferredError != 0)
        finish(m_request.deferredError, m_request.deferredMessage);
    else
        finish(error, message);
}

void TFtpClient::readFeatures(const FtpReply &reply)
{
    m_features = FtpReplyValues::features(reply);
    QList<QByteArray> options;
    // Names go back as the listed bytes either way; the option only tells
    // servers that care that those bytes are UTF-8.
    if (hasFeature("UTF8"))
        options.append("OPTS UTF8 ON");
    // Listings read the mode, owner and group where the server can give them.
    for (const QByteArray &line : std::as_const(m_features)) {
        if (FtpReplyValues::featureName(line) != "MLST")
            continue;
        const QByteArray facts = FtpReplyValues::mlstFactsToEnable(line);
        if (!facts.isEmpty())
            options.append("OPTS MLST " + facts);
    }
    for (qsizetype i = 0; i < options.size(); ++i)
        m_request.commands.insert(m_request.next + i, command(Step::Option, options.at(i)));
}

// Keeps track of the transfer type the server holds, so that a question
// that needs binary type can restore the type afterwards.
void TFtpClient::noteType(const QByteArray &line)
{
    const QByteArray upper = line.trimmed().toUpper();
    if (!upper.startsWith("TYPE"))
        return;
    if (upper == "TYPE A" || upper == "TYPE I")
        m_type = upper.at(5);
    else
        m_type = 0;
}

bool TFtpClient::readQueryValue(const FtpReply &reply)
{
    // A request may ask more than one question: the command says which.
    const QByteArray &line = m_request.commands.at(m_request.next - 1).line;
    if (line.startsWith("SIZE "))
        return FtpReplyValues::size(reply, m_query.size);
    if (line.startsWith("MDTM "))
        return FtpReplyValues::modificationTime(reply, m_query.time);
    switch (m_request.kind) {
    case FtpRequest::FileSize:
        return FtpReplyValues::size(reply, m_query.size);
    case FtpRequest::FileTime:
        return FtpReplyValues::modificationTime(reply, m_query.time);
    case FtpRequest::FileFacts:
        return FtpReplyValues::factsLine(reply, m_query.facts);
    case FtpRequest::PrintDir:
        return FtpReplyValues::quotedPath(reply, m_query.facts);
    case FtpRequest::System:
        m_query.facts = reply.text().mid(4).trimmed();
        return true;
    default:
        return true;
    }
}

void TFtpClient::handleTransferReply(const FtpReply &reply)
{
    if (reply.isPreliminary()) {
        m_request.preliminarySeen = true;
        qint64 announced = -1;
        if (m_request.kind == FtpRequest::Retrieve && m_data &&
            FtpReplyValues::announcedSize(reply.text(), announced)) {
            m_request.announcedSize = announced;
            // An endless stream stops long before the disk is full.
            if (announced <= std::numeric_limits<qint64>::max() / 2 &&
                2 * announced < m_data->downloadLimit())
                m_data->setDownloadLimit(2 * announced,
                                         tr("552 The server sent more than twice the %1 bytes it "
                                            "announced; the download stopped.")
                                             .arg(announced));
        }
        maybeStartUpload();
        return;
    }
    m_state = State::Ready;
    if (m_request.commands.at(m_request.next - 1).accepted.contains(reply.code)) {
        m_request.finalReplySeen = true;
        maybeFinishTransfer();
        return;
    }
    // The server could not connect to us, and has said so.
    if (reply.code == 425 && transferIsActive() && m_data && !m_data->isConnected() &&
        m_request.transferError == 0) {
        leaveActive(lineText(reply.text()));
        return;
    }
    if (m_data)
        m_data->abort();
    showTransferSummary();
    // Our own reason (a limit, a local file) comes first: the server's reply
    // only says that the connection was cut.
    if (m_request.transferError != 0)
        finish(m_request.transferError, m_request.transferMessage);
    else
        finish(reply.code, lineText(reply.text()));
}

bool TFtpClient::controlIsIPv6() const
{
    bool isV4 = false;
    m_control->peerAddress().toIPv4Address(&isV4);
    return !isV4 && m_control->peerAddress().protocol() == QAbstractSocket::IPv6Protocol;
}

bool TFtpClient::useEpsv() const
{
    // PASV cannot name an IPv6 address; over IPv4 EPSV is tried where the
    // server says it has it.
    return !m_epsvRefused && (controlIsIPv6() || hasFeature("EPSV"));
}

// A server that does not know EPSV or EPRT gets the classic command instead,
// and keeps getting it for the rest of the session.
bool TFtpClient::fallBackFromExtended(const FtpReply &reply)
{
    if (reply.code < 500 || reply.code > 504)
        return false;
    Command &c = m_request.commands[m_request.next - 1];
    if (c.step == Step::Passive && c.line == "EPSV") {
        m_epsvRefused = true;
        c = command(Step::Passive, "PASV", {227});
    } else if (c.step == Step::Active && c.line.startsWith("EPRT |1|")) {
        m_eprtRefused = true;
        c.line = portLine();
    } else {
        return false;
    }
    m_state = State::AwaitingReply;
    sendLine(c.line);
    return true;
}

// Where the data connection of a 229 or 227 reply goes.
bool TFtpClient::readPassive(const FtpReply &reply, QHostAddress &address, quint16 &port)
{
    quint32 ipv4 = 0;
    if (reply.code == 229) {
        if (!FtpReplyValues::extendedPassivePort(reply.text(), port)) {
            m_state = State::Ready;
            finish(425, tr("425 Cannot read the passive port: ") + lineText(reply.text()));
            return false;
        }
        address = m_control->peerAddress();
        return true;
    }
    // A field over 255 is no address at all: fail now rather than connect
    // to some other port and wait for the time-out.
    if (!FtpReplyValues::passiveAddress(reply.text(), ipv4, port) || port == 0) {
        m_state = State::Ready;
        finish(425, tr("425 Cannot read the passive address: ") + lineText(reply.text()));
        return false;
    }
    // The data connection goes where the control connection goes: a reply
    // naming another host must not send our data (or us) elsewhere.
    address = m_control->peerAddress();
    const QHostAddress named(ipv4);
    if (!named.isEqual(address, QHostAddress::TolerantConversion)) {
        if (!display(tr("! Passive reply names %1; connecting to %2 instead")
                         .arg(named.toString(), address.toString())) ||
            !m_data)
            return false;
    }
    return true;
}

// Listens for the server's data connection; returns the EPRT (or PORT) line.
QByteArray TFtpClient::openActive()
{
    const QHostAddress local = m_control->localAddress();
    if (!m_data->listen(local, m_control->peerAddress())) {
        m_state = State::Ready;
        finish(425, tr("425 Cannot open data connection: ") + m_data->errorString());
        return {};
    }
    const QByteArray port = QByteArray::number(m_data->listenPort());
    bool isV4 = false;
    const quint32 v4 = local.toIPv4Address(&isV4);
    if (!isV4)
        return "EPRT |2|" + local.toString().toLatin1() + '|' + port + '|';
    if (m_eprtRefused || !hasFeature("EPRT"))
        return portLine();
    return "EPRT |1|" + QHostAddress(v4).toString().toLatin1() + '|' + port + '|';
}

// PORT for the listener opened by openActive (IPv4 only).
QByteArray TFtpClient::portLine() const
{
    const quint32 v4 = m_control->localAddress().toIPv4Address();
    const quint16 port = m_data ? m_data->listenPort() : 0;
    return "PORT " + QByteArray::number(v4 >> 24) + ',' + QByteArray::number((v4 >> 16) & 255) +
           ',' + QByteArray::number((v4 >> 8) & 255) + ',' + QByteArray::number(v4 & 255) + ',' +
           QByteArray::number(port >> 8) + ',' + QByteArray::number(port & 255);
}

// Upload data flows once the server has accepted STOR and the data
// connection is up.
void TFtpClient::maybeStartUpload()
{
    if (!m_data || !m_data->isUpload() || m_request.uploadStarted || !m_request.preliminarySeen ||
        !m_data->isConnected())
        return;
    m_request.uploadStarted = true;
    const quint64 generation = m_generation;
    Q_EMIT OnReadyToTransmit();
    if (generation != m_generation || !m_data)
        return;
    if (std::exchange(m_abortTransfer, false)) {
        m_data->abort();
        m_request.transferError = 426;
        m_request.transferMessage = tr("426 Upload cancelled.");
        return;
    }
    m_data->startUpload();
}

void TFtpClient::maybeFinishTransfer()
{
    if (!m_request.finalReplySeen || !m_data || !m_data->isClosed())
        return;
    showTransferSummary();
    if (m_request.followed && m_request.transferError == 0)
        sendAhead();
    if (m_request.transferError == 0 && !m_data->isUpload() && !m_data->finishDownload()) {
        m_request.transferError = messageCode(m_data->errorString());
        m_request.transferMessage = m_data->errorString();
    }
    if (m_request.transferError == 0 && m_request.kind == FtpRequest::Retrieve)
        checkAndKeepDownload();
    finish(m_request.transferError, m_request.transferMessage);
}

// The server has answered this transfer in full: the next one's passive
// command goes out now, and the server opens its port while we close and
// rename the local file and the queue turns to the next item.
void TFtpClient::sendAhead()
{
    if (!usePassive() || m_ahead != Ahead::None || !isControlOpen())
        return;
    m_aheadLine = useEpsv() ? QByteArrayLiteral("EPSV") : QByteArrayLiteral("PASV");
    m_ahead = Ahead::Sent;
    sendLine(m_aheadLine);
}

// The reply to the passive command sent ahead: kept for the transfer that
// follows, or dropped when a request of another kind waited for it.
void TFtpClient::takeAheadReply(const FtpReply &reply)
{
    m_ahead = Ahead::None;
    if (m_aheadLine == "EPSV" && reply.code >= 500 && reply.code <= 504)
        m_epsvRefused = true; // as for EPSV within a request: PASV from now on
    if (m_request.active && m_request.waitingForAhead) {
        m_request.waitingForAhead = false;
        advance();
        return;
    }
    if (reply.code == (m_aheadLine == "EPSV" ? 229 : 227)) {
        m_ahead = Ahead::Answered;
        m_aheadReply = reply;
        m_aheadAge.start();
    }
}

// Before the request's next command, with a passive command sent ahead:
// the same passive command takes it over (and its reply, if in), any other
// waits for its reply. False when the command must not be sent now.
bool TFtpClient::useAhead()
{
    const Command &c = m_request.commands.at(m_request.next);
    // A port opened long ago (a question was answered in between) may be closed by now.
    constexpr qint64 FreshMs = 10000;
    const bool fresh = m_ahead != Ahead::Answered || m_aheadAge.elapsed() < FreshMs;
    if (c.step == Step::Passive && c.line == m_aheadLine && m_data && fresh) {
        ++m_request.next;
        m_state = State::AwaitingReply;
        if (std::exchange(m_ahead, Ahead::None) == Ahead::Answered)
            judgeReply(std::exchange(m_aheadReply, FtpReply()));
        return false;
    }
    if (m_ahead == Ahead::Sent) {
        m_state = State::AwaitingReply;
        m_request.waitingForAhead = true;
        return false;
    }
    // Answered but not wanted: the port it opened is dropped by the server
    // at the next passive command.
    m_ahead = Ahead::None;
    m_aheadReply = FtpReply();
    return true;
}

void TFtpClient::showTransferSummary()
{
    if (!m_data || !m_request.preliminarySeen)
        return;
    const qint64 bytes = m_data->count();
    const qint64 ms = m_request.transferClock.elapsed();
    QString note = (m_data->isUpload() ? tr("! %1 bytes sent in %2 seconds")
                                       : tr("! %1 bytes received in %2 seconds"))
                       .arg(bytes)
                       .arg(ms / 1000);
    if (ms >= 1000)
        note += tr(" (%1 Bytes/sec)").arg(bytes * 1000 / ms);
    display(note);
}

// Ends the running request; the blocking call (or the event queue) reports it.
void TFtpClient::finish(int error, QString message)
{
    if (!m_request.active)
        return;
    if (m_request.kind == FtpRequest::Retrieve)
        endRetrieve(error);
    const FtpRequest kind = m_request.kind;
    Outcome *outcome = m_request.outcome;
    // A request cut short: what it sent is answered all the same, unless
    // the connection is gone with it.
    if (m_state != State::Disconnected)
        dropInFlight();
    m_aheadBehind = false;
    m_request = Request();
    m_timeoutTimer.stop();
    m_activeWait.stop();
    if (m_data) {
        // A plain connection that ended well is closed when it is deleted,
        // after the next request's first command has gone out.
        if (error != 0 || m_data->isTls() || !m_data->isClosed())
            m_data->abort();
        m_data->disconnect(this);
        m_data->deleteLater();
        m_data = nullptr;
    }
    if (error != 0)
        m_errorMessage = message.isEmpty() ? QString::number(error) : message;
    if (outcome) {
        outcome->done = true;
        outcome->error = error;
        outcome->loop->quit();
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, kind, error] { Q_EMIT OnRequestDone(int(kind), error); },
        Qt::QueuedConnection);
}

// Closes both connections at once and fails the running request.
void TFtpClient::cut(int error, const QString &message)
{
    ++m_generation;
    closeControlQuietly();
    finish(error, message);
}

void TFtpClient::dropSession(const FtpReply &reply)
{
    ++m_generation;
    closeControlQuietly();
    finish(421, lineText(reply.text()));
    for (const QByteArray &line : reply.lines)
        display(QStringLiteral("< ") + lineText(line));
    Q_EMIT OnServerEnded();
}

void TFtpClient::closeControlQuietly()
{
    m_state = State::Disconnected;
    m_ahead = Ahead::None;
    m_aheadReply = FtpReply();
    m_aheadBehind = false;
    m_stale.clear();
    m_awaitingHandshake = false;
    m_parser.clear();
    m_features.clear();
    m_type = 0;
    m_epsvRefused = false;
    m_eprtRefused = false;
    m_activeWait.stop();
    if (m_data)
        m_data->abort();
    if (m_control->state() != QAbstractSocket::UnconnectedState)
        m_control->abort();
}

void TFtpClient::touch()
{
    m_lastActivity.restart();
}

// ---- events ---------------------------------------------------------------

void TFtpClient::onControlConnected()
{
    if (m_state != State::Connecting)
        return;
    m_state = State::AwaitingReply; // the greeting
    // Commands are small single segments, each waiting for its reply.
    m_control->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    touch();
}

// The one place where the control connection is read.
void TFtpClient::onControlReadyRead()
{
    m_parser.addData(m_control->readAll());
    const quint64 generation = m_generation;
    FtpReply reply;
    for (;;) {
        const FtpReplyParser::Status status = m_parser.next(reply);
        if (status == FtpReplyParser::Status::Incomplete)
            break;
        if (status == FtpReplyParser::Status::Error) {
            for (const QByteArray &line : reply.lines)
                Q_EMIT OnDisplay(QStringLiteral("< ") + lineText(line));
        } else {
            // The next command goes out before this reply is shown. AUTH's
            // reply is shown at once: the TLS steps write lines of their own.
            const bool hold = !(m_request.active && m_request.next > 0 &&
                                m_request.commands.at(m_request.next - 1).step == Step::Auth);
            if (hold)
                ++m_heldDepth;
            handleReply(reply);
            if (hold)
                --m_heldDepth;
            releaseHeld();
        }
        if (generation != m_generation || m_state == State::Disconnected)
            break;
    }
}

void TFtpClient::onControlDisconnected()
{
    if (m_state == State::Disconnected)
        return;
    const bool idle = !m_request.active;
    cut(426, tr("426 Connection closed by the server."));
    if (idle)
        Q_EMIT OnControlClosed();
}

void TFtpClient::onControlError()
{
    if (m_state == State::Disconnected)
        return;
    if (m_control->error() == QAbstractSocket::SslHandshakeFailedError) {
        cut(426, tlsErrorText());
        return;
    }
    if (m_state == State::Connecting) {
        cut(426, tr("426 Cannot connect to %1: %2").arg(m_hostName, m_control->errorString()));
        return;
    }
    if (m_control->error() != QAbstractSocket::RemoteHostClosedError) {
        const bool idle = !m_request.active;
        cut(426, tr("426 Connection lost: ") + m_control->errorString());
        if (idle)
            Q_EMIT OnControlClosed();
    }
}

void TFtpClient::onDataConnected()
{
    m_activeWait.stop();
    maybeStartUpload();
}

void TFtpClient::onDataProgress(qint64 count)
{
    touch();
    const quint64 generation = m_generation;
    Q_EMIT OnProgress(count);
    if (generation != m_generation || !m_data || !std::exchange(m_abortTransfer, false))
        return;
    if (!display(tr("! Abort requested")) || generation != m_generation || !m_data)
        return;
    m_data->abort();
    m_request.transferError = 426;
    m_request.transferMessage = tr("426 Transfer aborted.");
    m_request.partUnusable = true; // the user stopped it: nothing to come back to
    maybeFinishTransfer();
}

void TFtpClient::AbortTransfer()
{
    if (m_request.active && m_data)
        m_abortTransfer = true;
}

void TFtpClient::onDataClosed()
{
    maybeFinishTransfer();
}

void TFtpClient::onDataFailed(const QString &message)
{
    if (m_request.transferError == 0) {
        m_request.transferError = messageCode(message);
        m_request.transferMessage = message;
    }
    maybeFinishTransfer();
}

void TFtpClient::onTimeoutCheck()
{
    if (!m_request.active || m_timeout <= 0)
        return;
    if (m_askingCertificate) {
        // The user reads the certificate: the server's silence is ours.
        touch();
        m_timeoutTimer.start(m_timeout * 1000);
        return;
    }
    const qint64 left = qint64(m_timeout) * 1000 - m_lastActivity.elapsed();
    if (left > 0) {
        m_timeoutTimer.start(int(left));
        return;
    }
    cut(426, tr("426 Timeout"));
}
