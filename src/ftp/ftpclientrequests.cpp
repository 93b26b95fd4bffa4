/*
 * Builds the FTP command list for each operation and hands it to submit() for the Async methods or
 * to runBlocking() for the others. The command lines are put together from the properties at the
 * moment of the call, so the host, file and folder names must be set before it. Queries share one
 * result slot, m_query: it is reset, filled while the blocking request runs, and then copied into
 * the caller's variables. Optional commands such as SIZE, MDTM or MLSD depend on the feature list
 * the server gave.
 */
#include "ftp/ftpclient.h"

#include <QFileInfo>

#include <utility>

// The program-facing side of TFtpClient: its properties and the command
// sequence of each operation. The protocol engine is in ftpclient.cpp.

namespace {

// Either code completes a transfer command, whether it stores, retrieves or lists.
const QList<int> TransferDone{226, 250};

} // namespace

// clang-format off
void TFtpClient::setHostName(const QString &host) { m_hostName = host; }
QString TFtpClient::hostName() const { return m_hostName; }
void TFtpClient::setPort(const QString &port) { m_port = port; }
QString TFtpClient::port() const { return m_port; }
void TFtpClient::setUserName(const QString &user) { m_userName = user; }
QString TFtpClient::userName() const { return m_userName; }
void TFtpClient::setPassWord(const QString &password) { m_passWord = password; }
QString TFtpClient::passWord() const { return m_passWord; }
void TFtpClient::setHostDirName(const QByteArray &dir) { m_hostDirName = dir; }
QByteArray TFtpClient::hostDirName() const { return m_hostDirName; }
void TFtpClient::setHostFileName(const QByteArray &name) { m_hostFileName = name; }
QByteArray TFtpClient::hostFileName() const { return m_hostFileName; }
void TFtpClient::setLocalFileName(const QString &name) { m_localFileName = name; }
QString TFtpClient::localFileName() const { return m_localFileName; }
void TFtpClient::setBinary(bool binary) { m_binary = binary; }
bool TFtpClient::binary() const { return m_binary; }
// In seconds: startActiveWait() multiplies by 500 to get half of it in milliseconds, so 8 gives a
// wait of 4000 ms. Zero or less leaves that wait at its fixed length.
void TFtpClient::setTimeout(int seconds) { m_timeout = seconds; }
int TFtpClient::timeout() const { return m_timeout; }
void TFtpClient::SetPassive(bool passive) { m_passive = passive; }
bool TFtpClient::passive() const { return m_passive; }
void TFtpClient::setListOnly(bool listOnly) { m_listOnly = listOnly; }
bool TFtpClient::listOnly() const { return m_listOnly; }
QList<QByteArray> TFtpClient::features() const { return m_features; }
QString TFtpClient::ErrorMessage() const { return m_errorMessage; }
bool TFtpClient::isBusy() const { return m_request.active; }
// clang-format on

bool TFtpClient::isControlOpen() const
{
    return m_state != State::Disconnected && m_state != State::Connecting;
}

bool TFtpClient::hasFeature(const QByteArray &name) const
{
    // The wanted name is brought to upper case without outer spaces, so "size " finds SIZE. An
    // empty feature list answers false, which makes ListDir() fall back to LIST and RetrieveFile()
    // skip its probes.
    const QByteArray wanted = name.trimmed().toUpper();
    for (const QByteArray &line : m_features) {
        if (FtpReplyValues::featureName(line) == wanted)
            return true;
    }
    return false;
}

// ---- operations -----------------------------------------------------------

TFtpClient::Command TFtpClient::command(Step step, const QByteArray &line, QList<int> accepted)
{
    return Command{step, line, std::move(accepted)};
}

QList<TFtpClient::Command> TFtpClient::transferCommands(const QByteArray &line) const
{
    // The data step must come before the transfer command. Its active form has no text yet, and
    // retryPassive() later finds the step by its kind and overwrites it in place with EPSV or
    // PASV.
    const Command data = !usePassive() ? command(Step::Active, QByteArray(), {200, 227})
                         : useEpsv()   ? command(Step::Passive, "EPSV", {229})
                                       : command(Step::Passive, "PASV", {227});
    return {data, command(Step::Transfer, line, TransferDone)};
}

bool TFtpClient::ConnectAsync()
{
    // The greeting has no line to send: the server speaks first.
    QList<Command> commands{command(Step::Greeting, QByteArray(), {220})};
    // These go before USER so that the name and password are sent only after the TLS handshake,
    // where there is one. Without encryption the list is empty.
    commands += tlsCommands();
    // A 230 to USER is accepted too: it means the server wants no password.
    commands += {command(Step::User, "USER " + m_userName.toUtf8(), {331, 230}),
                 command(Step::Pass, "PASS " + m_passWord.toUtf8(), {230}),
                 command(Step::Features, "FEAT")};
    if (!submit(FtpRequest::Connect, commands, nullptr))
        return false;
    m_activeFailed = false; // a new login tries the mode it was set to
    return true;
}

bool TFtpClient::QuitAsync()
{
    return submit(FtpRequest::Quit, {command(Step::Quit, "QUIT", {221, 200})}, nullptr);
}

void TFtpClient::setListedSize(qint64 bytes)
{
    // Holds for one download only: RetrieveFile() takes the value and puts -1, unknown, in its
    // place.
    m_listedSize = bytes;
}

void TFtpClient::setTransferFollows(bool follows)
{
    m_transferFollows = follows;
}

void TFtpClient::setTransferAhead(char type)
{
    // Anything but a capital 'A' or 'I' is stored as 0, so a lower-case 'i' counts as no type.
    m_transferAhead = type == 'A' || type == 'I' ? type : 0;
}

void TFtpClient::setKeepServerTime(const QDateTime &knownUtc)
{
    // An invalid time may be given: RetrieveFile() then asks the server with MDTM if it offers
    // that.
    m_keepServerTime = true;
    m_knownServerTime = knownUtc;
}

bool TFtpClient::StoreFileAsync()
{
    return submit(FtpRequest::Store, transferCommands("STOR " + m_hostFileName), nullptr);
}

bool TFtpClient::StoreFile()
{
    return runBlocking(FtpRequest::Store, transferCommands("STOR " + m_hostFileName));
}

// A binary download first asks the file's size and time where the server
// can say them and resume: they check the result and allow a cut download to
// go on from its part file next time.
bool TFtpClient::RetrieveFile()
{
    constexpr qint64 ResumableSize = 1024 * 1024;
    // Taken and reset in one step, so that one file's size is never applied to the next. With no
    // part file, a listed size of 20000 skips the SIZE and REST steps, while 1048576 or an unknown
    // size asks for them.
    const qint64 listed = std::exchange(m_listedSize, -1);
    // A part file left by a cut try is always checked, whatever the size.
    const bool worthProbing = listed < 0 || listed >= ResumableSize ||
                              QFileInfo::exists(m_localFileName + QStringLiteral(".part"));
    QList<Command> commands;
    // All three features are needed together: resumeAllowed() compares both size and time, and
    // going on from an offset takes REST. ASCII downloads stay out because converted line ends
    // make the byte counts differ.
    if (worthProbing && m_binary && hasFeature("SIZE") && hasFeature("MDTM") &&
        hasFeature("REST")) {
        Command size = command(Step::Probe, "SIZE " + m_hostFileName);
        size.withNext = true;
        // The REST line is still empty because the offset depends on the two answers before it.
        // MDTM is therefore not marked withNext.
        commands << size << command(Step::Probe, "MDTM " + m_hostFileName)
                 << command(Step::Rest, QByteArray());
    } else if (m_keepServerTime && !m_knownServerTime.isValid() && hasFeature("MDTM")) {
        // Asked whatever the size: without it the copy would carry today's
        // time and look newer than the server's file.
        commands << command(Step::Probe, "MDTM " + m_hostFileName);
    }
    // Appended last, so that REST stands directly before the data step: retryPassive() looks back
    // exactly one command for it.
    commands += transferCommands("RETR " + m_hostFileName);
    return runBlocking(FtpRequest::Retrieve, commands);
}

bool TFtpClient::ListDir(QByteArray &listing)
{
    // Points at the caller's variable, so it is set only while the blocking call runs and cleared
    // before returning, on failure as well.
    m_listingInto = &listing;
    const bool listed = ListDir();
    m_listingInto = nullptr;
    return listed;
}

bool TFtpClient::ListDir(const FtpDownloadSink &sink)
{
    // The sink may be a temporary of the caller, hence the same set, run and clear order.
    m_listingSink = &sink;
    const bool listed = ListDir();
    m_listingSink = nullptr;
    return listed;
}

bool TFtpClient::ListDir()
{
    // Servers announce MLSD under the name MLST in their feature list, so that is the name to look
    // for.
    const QByteArray verb = hasFeature("MLST") && !m_listOnly ? "MLSD" : "LIST";
    // Without a name the verb goes out bare, with no trailing space, and the server lists its
    // current folder.
    const QByteArray line = m_hostFileName.isEmpty() ? verb : verb + ' ' + m_hostFileName;
    return runBlocking(FtpRequest::List, transferCommands(line));
}

bool TFtpClient::RenameFile()
{
    // One flight: a refused RNFR ends the request with its own reply, and
    // the server answers the RNTO behind it with 503, which is dropped.
    Command from = command(Step::Command, "RNFR " + m_hostFileName, {350});
    // The new name is taken from m_localFileName, which here means a name on the server and not a
    // local file.
    from.withNext = true;
    return runBlocking(
        FtpRequest::Rename,
        {from, command(Step::Command, "RNTO " + m_localFileName.toUtf8(), {200, 250, 257})});
}

bool TFtpClient::RenameFile(const QByteArray &before, QString &refusal)
{
    Command first = command(Step::Command, before, {200});
    first.withNext = true;
    first.lenient = true;
    Command from = command(Step::Command, "RNFR " + m_hostFileName, {350});
    from.withNext = true;
    // Cleared first, so that a refusal kept from an earlier request is not reported for this one.
    m_lenientRefusal.clear();
    const bool renamed = runBlocking(
        FtpRequest::Rename,
        {first, from, command(Step::Command, "RNTO " + m_localFileName.toUtf8(), {200, 250, 257})});
    // Handed out whether or not the rename worked: the result speaks for the rename, the text for
    // the command sent ahead of it.
    refusal = std::exchange(m_lenientRefusal, QString());
    return renamed;
}

bool TFtpClient::SendCommandAsync()
{
    // The command text itself is read from m_localFileName and sent as UTF-8.
    return submit(FtpRequest::Command, {command(Step::Raw, m_localFileName.toUtf8())}, nullptr);
}

bool TFtpClient::SendCommand()
{
    return runBlocking(FtpRequest::Command, {command(Step::Raw, m_localFileName.toUtf8())});
}

bool TFtpClient::SendCommand(const QList<int> &accepted)
{
    // Unlike the raw form, the caller says here which reply codes count as success.
    return runBlocking(FtpRequest::Command,
                       {command(Step::Command, m_localFileName.toUtf8(), accepted)});
}

bool TFtpClient::ChangeDir()
{
    return runBlocking(FtpRequest::ChangeDir,
                       {command(Step::Command, "CWD " + m_hostDirName, {200, 250, 257})});
}

bool TFtpClient::PrintDir()
{
    return runBlocking(FtpRequest::PrintDir, {command(Step::Command, "PWD", {250, 257})});
}

bool TFtpClient::PrintDir(QByteArray &dir)
{
    // Emptied so that no earlier query's answer can be taken for this one. On failure the caller's
    // variable keeps its old value.
    m_query = QueryValue();
    if (!runBlocking(FtpRequest::PrintDir, {command(Step::Query, "PWD", {257})}))
        return false;
    dir = m_query.facts;
    return true;
}

bool TFtpClient::SystemName(QByteArray &system)
{
    m_query = QueryValue();
    if (!runBlocking(FtpRequest::System, {command(Step::Query, "SYST", {215})}))
        return false;
    system = m_query.facts;
    return true;
}

bool TFtpClient::ChangeDirUp()
{
    return runBlocking(FtpRequest::ChangeDirUp, {command(Step::Command, "CDUP", {250, 257})});
}

bool TFtpClient::MakeDir()
{
    return runBlocking(FtpRequest::MakeDir,
                       {command(Step::Command, "MKD " + m_hostFileName, {250, 257})});
}

bool TFtpClient::MakeDirIfAbsent(bool &made)
{
    Command mkd = command(Step::Command, "MKD " + m_hostFileName, {250, 257});
    mkd.quietRefusal = true;
    m_refusedQuietly = false;
    // Three outcomes: an accepted MKD gives made and the result true; a quiet refusal gives made
    // false but the result true; any other failure gives false for both.
    made = runBlocking(FtpRequest::MakeDir, {mkd}) && !m_refusedQuietly;
    return made || m_refusedQuietly;
}

bool TFtpClient::RemoveDir()
{
    return runBlocking(FtpRequest::RemoveDir,
                       {command(Step::Command, "RMD " + m_hostFileName, {250, 257})});
}

bool TFtpClient::DeleteRemoteFile()
{
    return runBlocking(FtpRequest::Delete,
                       {command(Step::Command, "DELE " + m_hostFileName, {250, 257})});
}

bool TFtpClient::SetTypeBinary()
{
    return runBlocking(FtpRequest::SetType, {command(Step::Type, "TYPE I", {200})});
}

bool TFtpClient::SetTypeAscii()
{
    return runBlocking(FtpRequest::SetType, {command(Step::Type, "TYPE A", {200})});
}

// SIZE counts bytes only in binary type (servers refuse or count converted
// line ends otherwise); a type the program chose is put back afterwards,
// also when the question fails.
QList<TFtpClient::Command> TFtpClient::inBinaryType(const QList<Command> &commands) const
{
    // Already in binary type, so the question needs no type commands around it.
    if (m_type == 'I')
        return commands;
    Command binary = command(Step::Type, "TYPE I", {200});
    binary.withNext = true; // the question does not wait for the type's answer
    QList<Command> all{binary};
    all += commands;
    // With type 'A' a SIZE question becomes TYPE I, SIZE, TYPE A. If neither type was set before,
    // there is nothing to put back and the session stays in binary.
    if (m_type == 'A') {
        Command restore = command(Step::Type, "TYPE A", {200});
        restore.always = true;
        all.append(restore);
    }
    return all;
}

bool TFtpClient::FileSize(qint64 &size)
{
    m_query = QueryValue();
    if (!runBlocking(FtpRequest::FileSize,
                     inBinaryType({command(Step::Query, "SIZE " + m_hostFileName, {213})})))
        return false;
    size = m_query.size;
    return true;
}

bool TFtpClient::FileSizeAndTime(qint64 &size, QDateTime &utc)
{
    m_query = QueryValue();
    Command sizeQuery = command(Step::Query, "SIZE " + m_hostFileName, {213});
    sizeQuery.withNext = true;
    QList<Command> commands = inBinaryType({sizeQuery});
    // MDTM goes before the type is put back: no round trip waits for it.
    const qsizetype at = commands.last().always ? commands.size() - 1 : commands.size();
    // In type 'A' the list is TYPE I, SIZE, TYPE A, so MDTM goes in at index 2, before the last
    // entry. In type 'I' it holds SIZE alone and MDTM is appended at index 1.
    commands.insert(at, command(Step::Query, "MDTM " + m_hostFileName, {213}));
    const bool ok = runBlocking(FtpRequest::FileSize, commands);
    // Copied even when the request failed, unlike in FileSize(): the caller must look at the
    // result, or at the values themselves, before using them.
    size = m_query.size;
    utc = m_query.time;
    return ok;
}

bool TFtpClient::FileTime(QDateTime &utc)
{
    m_query = QueryValue();
    if (!runBlocking(FtpRequest::FileTime, {command(Step::Query, "MDTM " + m_hostFileName, {213})}))
        return false;
    utc = m_query.time;
    return true;
}

bool TFtpClient::FileTimeIfPresent(QDateTime &utc, bool &present)
{
    m_query = QueryValue();
    Command mdtm = command(Step::Query, "MDTM " + m_hostFileName, {213});
    mdtm.quietRefusal = true;
    m_refusedQuietly = false;
    present = false;
    if (!runBlocking(FtpRequest::FileTime, {mdtm}))
        return false;
    // A quiet refusal returns true with present false, so the caller can tell it from a failed
    // request, which returns false. The time is meaningful only when present is true.
    present = !m_refusedQuietly;
    utc = m_query.time;
    return true;
}

bool TFtpClient::FileFacts(QByteArray &facts)
{
    // With an empty file name MLST is sent without an argument and describes the server's current
    // folder.
    m_query = QueryValue();
    if (!runBlocking(
            FtpRequest::FileFacts,
            {command(Step::Query,
                     m_hostFileName.isEmpty() ? QByteArray("MLST") : "MLST " + m_hostFileName,
                     {250})}))
        return false;
    facts = m_query.facts;
    return true;
}

void TFtpClient::AbortSession()
{
    cut(426, tr("426 Operation aborted."));
}
