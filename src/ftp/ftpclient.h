#pragma once

#include "base/ftpencryption.h"
#include "ftp/ftpdownloadwriter.h"
#include "ftp/ftpreply.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QString>
#include <QTimer>
#include <functional>

class FtpDataChannel;
class QHostAddress;
class QEventLoop;
class QSslSocket;

// Request kinds, as reported by OnRequestDone.
enum class FtpRequest : int {
    None = 0,
    ChangeDir = 4,
    Connect = 5,
    List = 7,
    Retrieve = 10,
    Quit = 15,
    Store = 18,
    MakeDir = 22,
    RemoveDir = 23,
    Delete = 25,
    Rename = 26,
    PrintDir = 32,
    Command = 33,
    ChangeDirUp = 34,
    SetType = 37,
    FileSize = 38,
    FileTime = 39,
    FileFacts = 40,
    System = 41,
};

// RFC 959 client over QSslSocket/QTcpServer: one control connection and a
// PASV or PORT data connection per transfer, in plain FTP or FTPS (explicit
// AUTH TLS, or implicit TLS from the first byte; see setEncryption). Blocking operations (no
// "Async") run a nested event loop until the request ends or Timeout seconds pass without progress;
// every request, blocking or not, ends with one queued OnRequestDone. Only one request runs at a
// time: starting another returns false and sends nothing. The time-out watches every request,
// blocking or not: one that sees no reply and no progress for Timeout seconds is cut and fails with
// 426 and "426 Timeout".
//
// Passive data connections use EPSV where the server lists it (always over
// IPv6), PASV otherwise or once EPSV was refused in the session; they always
// go to the control connection's peer, whatever address the 227 reply
// names. Active ones send EPRT (PORT over IPv4 where EPRT is not listed or
// was refused), and the listener accepts only that peer.
//
// Many networks cannot take active data connections. When the server
// refuses PORT and EPRT, answers the transfer with 425 without having
// connected, or its connection has not arrived within a few seconds (the
// transfer is then stopped with ABOR), the transfer goes again in passive
// mode, and the rest of the session stays passive; one "!" line says so.
//
// A request that cannot start (a command argument holding CR or LF, no
// control connection, a local file that cannot be opened) fails without
// sending anything: the call returns false, ErrorMessage tells why, and the
// queued OnRequestDone reports the code. Only the refusal of a second
// request while one runs emits nothing.
//
// After the login the connect request asks FEAT (and sends OPTS UTF8 ON when
// the server lists UTF8); its answer holds for the session. A server without
// FEAT simply has no features.
//
// Listings (MLSD when the server lists MLST and LIST-only is off, else LIST)
// are written as received; ASCII conversion (Binary false) applies to RETR
// (CR LF -> LF) and STOR (LF -> CR LF).
class TFtpClient : public QObject
{
    Q_OBJECT
public:
    explicit TFtpClient(QObject *parent = nullptr);
    ~TFtpClient() override;

    // Set by the program before a request.
    void setHostName(const QString &host);
    QString hostName() const;
    void setPort(const QString &port);
    QString port() const;
    void setUserName(const QString &user);
    QString userName() const;
    void setPassWord(const QString &password);
    QString passWord() const;
    void setHostDirName(const QByteArray &dir); // remote names are bytes: sent back as listed
    QByteArray hostDirName() const;
    void setHostFileName(const QByteArray &name);
    QByteArray hostFileName() const;
    void setLocalFileName(const QString &name); // local file, or the raw command text
    QString localFileName() const;
    void setBinary(bool binary); // data transfers byte-exact (true) or ASCII line ends
    bool binary() const;
    void setTimeout(int seconds);
    int timeout() const;
    void SetPassive(bool passive);
    // The size the listing showed for the next RetrieveFile, or -1: a file
    // known to be small is fetched without the SIZE/MDTM probe, since fetching
    // it again costs less than the two round trips that make it resumable.
    void setListedSize(qint64 bytes);
    // The next StoreFile or RetrieveFile is followed at once by another
    // transfer in the same type (a queue run). When it ends well, the
    // following data connection's EPSV or PASV goes out before the local
    // file is put in place, and the following transfer (or listing) takes
    // its reply: the server works on it meanwhile. A request of any other
    // kind waits for that reply first, so two commands are never out at once.
    void setTransferFollows(bool follows);
    // The next question (SIZE, MDTM, MLST and the like) is followed by a
    // transfer in `type` ('A' or 'I'): the question's last command goes out
    // with TYPE (where the type changes) and the passive command that the
    // transfer takes, all in one flight. 0 takes it back.
    void setTransferAhead(char type);
    // The next RetrieveFile gives the local file the server's modification
    // time, so that a later comparison of the two copies holds: `knownUtc`
    // where the caller has it already, else the client asks MDTM (where the
    // server lists it) before the transfer.
    void setKeepServerTime(const QDateTime &knownUtc = QDateTime());
    bool passive() const;
    // Active mode failed in this session: its transfers go passive. Still
    // readable after the connection ended, until the next ConnectAsync, so
    // that a login again after a drop can stay passive.
    bool activeFailed() const { return m_activeFailed; }
    void setListOnly(bool listOnly); // LIST even where MLSD is offered
    bool listOnly() const;
    // The transfer type the server last accepted ('A' or 'I'); 0 when not known.
    char transferType() const { return m_type; }

    // What the server's FEAT listed, valid from the connect's completion
    // until the session ends. Names compare case-insensitively with the
    // first word of each feature line ("MLST", "SIZE", "REST", "UTF8").
    bool hasFeature(const QByteArray &name) const;
    QList<QByteArray> features() const; // the feature lines, trimmed, as listed

    // ---- TLS -----------------------------------------------------------
    // How the next ConnectAsync protects the session. Explicit: AUTH TLS
    // after the greeting, then PBSZ 0 and PROT P before USER; a refused
    // AUTH fails the connect (ExplicitRequired) or goes on in plain FTP
    // (ExplicitIfOffered). Implicit: TLS from the first byte, port 990 when
    // Port is empty. Data connections of an encrypted session are encrypted
    // too, resume the control connection's TLS session and must show the
    // control connection's certificate.
    void setEncryption(FtpEncryption encryption);
    FtpEncryption encryption() const;
    // The control connection is encrypted (valid until disconnect).
    bool isEncrypted() const;
    // The certificate the server showed on the control connection.
    QSslCertificate peerCertificate() const;
    // The control connection's TLS session ticket, empty where there is none.
    QByteArray tlsSessionTicket() const;
    // A ticket of another session with the same server that the next
    // ConnectAsync offers, so that its handshake resumes that session where
    // the server lets it; a full handshake otherwise.
    void setResumeTicket(const QByteArray &ticket) { m_resumeTicket = ticket; }

    // Text of the last failing reply ("550 No such file"), or "426 Timeout".
    QString ErrorMessage() const;
    bool isBusy() const;        // a request is running
    bool isControlOpen() const; // the control connection is up

    bool ConnectAsync();
    bool QuitAsync();
    bool StoreFileAsync();
    bool StoreFile();
    bool RetrieveFile();
    bool ListDir();
    bool ListDir(QByteArray &listing); // the listing into memory, not LocalFileName
    // The listing handed to `sink` as it arrives, block by block, mostly on a
    // thread of its own; every block has been taken when this returns.
    bool ListDir(const FtpDownloadSink &sink);
    bool RenameFile(); // RNFR HostFileName, RNTO LocalFileName (as UTF-8/bytes given)
    // The same, after the raw command `before` in one flight; a refusal of
    // `before` does not stop the rename: its reply is put in `refusal`.
    bool RenameFile(const QByteArray &before, QString &refusal);
    bool SendCommandAsync();
    bool SendCommand();
    // The raw command in LocalFileName, succeeding only with one of these codes.
    bool SendCommand(const QList<int> &accepted);
    bool ChangeDir();
    bool PrintDir();
    bool PrintDir(QByteArray &dir);      // the folder the 257 reply names, quotes undone
    bool SystemName(QByteArray &system); // SYST: the 215 reply's text ("UNIX Type: L8")
    bool ChangeDirUp();
    bool MakeDir();
    // MKD HostFileName for a folder that may exist already: a 550 answer is
    // shown as a note and ends the request well, with made false (a CWD
    // then tells whether the folder is there).
    bool MakeDirIfAbsent(bool &made);
    bool RemoveDir();
    bool DeleteRemoteFile();
    bool SetTypeBinary();
    bool SetTypeAscii();
    // Blocking questions about HostFileName.
    bool FileSize(qint64 &size); // SIZE, in binary type (restored afterwards)
    // SIZE and MDTM in one flight. False when either fails (ErrorMessage
    // has that reply); size is -1 unless SIZE was answered, and MDTM's
    // answer is read only after SIZE's.
    bool FileSizeAndTime(qint64 &size, QDateTime &utc);
    bool FileTime(QDateTime &utc); // MDTM
    // MDTM where a 550 answer only means the file is not there: shown grey,
    // present false, and the call succeeds.
    bool FileTimeIfPresent(QDateTime &utc, bool &present);
    bool FileFacts(QByteArray &facts); // MLST: the facts line without its leading space
    void AbortSession();               // closes both connections at once
    // Stops the running transfer at its next block of data: it ends with 426
    // and leaves nothing to resume. Nothing happens outside a transfer.
    void AbortTransfer();
    // Asked when the server's certificate does not verify (unknown issuer,
    // self-signed, another host): true accepts it for this connection. None
    // set: such a certificate is refused.
    using CertificateCheck =
        std::function<bool(const QList<QSslCertificate> &chain, const QList<QSslError> &errors)>;
    void setCertificateCheck(CertificateCheck check) { m_certificateCheck = std::move(check); }

Q_SIGNALS:
    // Direct connections: the handlers run while the client waits for them.
    void OnDisplay(const QString &msg);
    void OnCommand(const QString &cmd);
    void OnProgress(qint64 count);
    // An upload's data connection is up: data flows next (AbortTransfer() here stops it).
    void OnReadyToTransmit();
    void OnRequestDone(int rqType, int error); // queued
    // The control connection has just become encrypted.
    void OnEncrypted();
    // The server closed the control connection, or it broke, while no
    // request ran: no OnRequestDone reports it.
    void OnControlClosed();
    // The server ended the session with a 421; the connection is closed.
    void OnServerEnded();

private:
    enum class State {
        Disconnected,  // no control connection
        Connecting,    // control connection being opened
        Ready,         // connected, no command outstanding
        AwaitingReply, // a command (or the greeting) is out; its reply decides
        Transferring,  // transfer command out: waiting for data end and final reply
        Recovering,    // an active transfer given up: its replies and ABOR's are read
    };
    enum class Step {
        Greeting,
        Auth,
        Protection, // PBSZ and PROT: only after a successful AUTH
        User,
        Pass,
        Features, // FEAT after the login: whatever the answer, the connect goes on
        Option,   // OPTS after FEAT: a refusal changes nothing
        Command,
        Raw,
        Type,  // TYPE A / TYPE I: the accepted type is remembered
        Query, // a command whose reply carries the request's value
        Probe, // a question whose answer helps but whose refusal changes nothing
        Rest,  // REST before a resumed download, sent only when the part may be resumed
        Passive,
        Active,
        Transfer,
        Quit
    };
    struct Command
    {
        Step step;
        QByteArray line;
        QList<int> accepted;       // reply codes that let the request go on
        bool always = false;       // sent even after an earlier command failed
        bool quietRefusal = false; // a 550 answers it: shown grey, the request goes on
        // Sent together with the next command, without waiting for this one's
        // reply: the server answers in order, and a refusal here still ends
        // the request (the replies of what went with it are read and dropped).
        bool withNext = false;
        bool lenient = false; // a refusal changes nothing (a type set for what follows)
    };
    // The value a query request reads from its reply.
    struct QueryValue
    {
        qint64 size = -1;
        QDateTime time;
        QByteArray facts;
    };
    struct Outcome
    {
        QEventLoop *loop = nullptr;
        bool done = false;
        int error = 0;
    };
    struct Request
    {
        FtpRequest kind = FtpRequest::None;
        QList<Command> commands;
        int next = 0;
        bool active = false;
        Outcome *outcome = nullptr; // set while a blocking call waits
        // Transfer progress: the final reply and any failure seen so far.
        bool preliminarySeen = false;
        bool finalReplySeen = false;
        bool uploadStarted = false;
        int transferError = 0;
        QString transferMessage;
        // A failure kept while the commands marked `always` still run.
        int deferredError = 0;
        QString deferredMessage;
        QElapsedTimer transferClock;
        // Downloads: the part file, what the server said of the file, and
        // where a resumed download starts.
        QString partPath;
        qint64 probedSize = -1;
        QDateTime probedTime;
        qint64 announcedSize = -1;
        qint64 resumeFrom = 0;
        bool partUnusable = false; // longer than the file, or not to be resumed
        bool followed = false;     // setTransferFollows: send the next passive command ahead
        QByteArray *listingInto = nullptr; // ListDir(QByteArray &): kept for a passive retry
        const FtpDownloadSink *listingSink = nullptr; // ListDir(sink), the same
        int recoveryReplies = 0;                      // final replies still due while Recovering
        bool waitingForAhead = false; // its next command waits for that command's reply
        int inFlight = 0;             // commands after the one answered next, already sent
        char aheadType = 0;           // setTransferAhead: the type to end in, 0 none
        bool keepServerTime = false;  // setKeepServerTime
        QDateTime serverTime;         // the time it was given
    };
    // The passive command sent ahead for the transfer that follows.
    enum class Ahead {
        None,
        Sent,     // its reply is still to come
        Answered, // its reply is kept in m_aheadReply
    };
    // A binary download that may be resumed: the server's file as it was
    // when the part file was begun. Kept in memory for the client's life.
    struct ResumeRecord
    {
        QString host;
        QString port;
        QString user;
        QByteArray remoteName;
        qint64 size = -1;
        QDateTime time;
    };

    static Command command(Step step, const QByteArray &line, QList<int> accepted = {});
    QList<Command> loginCommands() const;
    QList<Command> inBinaryType(const QList<Command> &commands) const;
    void readFeatures(const FtpReply &reply);
    void noteType(const QByteArray &line);
    bool readQueryValue(const FtpReply &reply);
    void fail(int error, const QString &message);
    void readProbe(const Command &c, const FtpReply &reply);
    bool resumeAllowed() const;
    void prepareDownload();
    void limitDownloadToFreeDisk();
    bool checkAndKeepDownload();
    void applyServerTime();
    void endRetrieve(int error);
    QList<Command> transferCommands(const QByteArray &line) const;
    bool runBlocking(FtpRequest kind, const QList<Command> &commands);
    bool submit(FtpRequest kind, const QList<Command> &commands, Outcome *outcome);
    bool prepareDataChannel();
    void advance();
    void sendLine(const QByteArray &line);
    void sendFlight();
    static bool joinsFlight(Step step);
    void dropInFlight();
    bool display(const QString &text);
    void releaseHeld();
    void handleReply(const FtpReply &reply);
    bool isQuietRefusal(const FtpReply &reply) const;
    void judgeReply(const FtpReply &reply);
    void sendAhead();
    void takeAheadReply(const FtpReply &reply);
    bool useAhead();
    void handleTransferReply(const FtpReply &reply);
    bool readPassive(const FtpReply &reply, QHostAddress &address, quint16 &port);
    bool fallBackFromExtended(const FtpReply &reply);
    bool controlIsIPv6() const;
    bool useEpsv() const;
    QByteArray openActive();
    QByteArray portLine() const;
    void maybeStartUpload();
    // Active to passive (ftpclientfallback.cpp)
    bool usePassive() const { return m_passive || m_activeFailed; }
    int dataStepIndex() const;
    bool transferIsActive() const;
    void startActiveWait();
    void onActiveWaitExpired();
    void leaveActive(const QString &reason);
    void readRecoveryReply(const FtpReply &reply);
    void retryPassive();
    void maybeFinishTransfer();
    void showTransferSummary();
    void finish(int error, QString message = QString()); // by value: callers pass request fields
    void cut(int error, const QString &message);
    void dropSession(const FtpReply &reply);
    void closeControlQuietly();
    void touch();

    // TLS (ftpclienttls.cpp)
    QList<Command> tlsCommands() const;
    quint16 defaultPort() const;
    void connectControl(quint16 port);
    bool handleAuthReply(const FtpReply &reply);
    void onControlEncrypted();
    void onControlSslErrors(const QList<QSslError> &errors);
    void prepareDataTls();
    void onControlSessionTicket();
    QString tlsErrorText() const;

    void onControlConnected();
    void onControlReadyRead();
    void onControlDisconnected();
    void onControlError();
    void onDataConnected();
    void onDataProgress(qint64 count);
    void onDataClosed();
    void onDataFailed(const QString &message);
    void onTimeoutCheck();

    QString m_hostName;
    QString m_port = QStringLiteral("21");
    QString m_userName;
    QString m_passWord;
    QByteArray m_hostDirName;
    bool m_abortTransfer = false; // AbortTransfer() was called during this transfer
    QByteArray m_hostFileName;
    QString m_localFileName;
    bool m_binary = true;
    int m_timeout = 15;
    bool m_passive = true;
    qint64 m_listedSize = -1;                       // for the next RetrieveFile only
    bool m_transferFollows = false;                 // for the next StoreFile or RetrieveFile only
    char m_transferAhead = 0;                       // for the next question only
    bool m_keepServerTime = false;                  // for the next RetrieveFile only
    QDateTime m_knownServerTime;                    // with it
    QByteArray *m_listingInto = nullptr;            // ListDir(QByteArray &) while it runs
    const FtpDownloadSink *m_listingSink = nullptr; // ListDir(sink) while it runs
    bool m_listOnly = false;
    QString m_errorMessage;
    QList<QByteArray> m_features;
    char m_type = 0; // the transfer type the server last accepted ('A', 'I'), 0 unknown
    // Refused once in this session: the classic command is used from then on.
    bool m_epsvRefused = false;
    bool m_eprtRefused = false;
    bool m_activeFailed = false; // active data connections did not work: passive from now on
    QTimer m_activeWait;         // how long an active data connection may take to arrive
    QueryValue m_query;
    QString m_lenientRefusal;              // the last refused `lenient` command's reply
    bool m_refusedQuietly = false;         // the last quietRefusal command was answered 550
    QHash<QString, ResumeRecord> m_resume; // by local file

    State m_state = State::Disconnected;
    QSslSocket *m_control = nullptr;
    FtpEncryption m_encryption = FtpEncryption::None;
    bool m_awaitingHandshake = false; // AUTH accepted: the handshake decides
    bool m_askingCertificate = false; // the certificate check runs: no time-out
    CertificateCheck m_certificateCheck;
    bool m_certificateRefused = false;
    QString m_certificateErrors;
    // What every data connection of the session takes from the control
    // connection; built again after its handshake and each new ticket.
    QSslConfiguration m_dataTls;
    QSslCertificate m_dataTlsCertificate;
    bool m_dataTlsStale = true;
    QByteArray m_resumeTicket;
    FtpReplyParser m_parser;
    Request m_request;
    Ahead m_ahead = Ahead::None;
    QByteArray m_aheadLine;
    FtpReply m_aheadReply;
    QElapsedTimer m_aheadAge;   // since its reply came: a server closes an unused port in time
    bool m_aheadBehind = false; // sent after commands of the running request: their replies first
    // Commands whose replies are still to come after their request ended
    // (a command before them was refused): read in order and dropped.
    QList<Command> m_stale;
    QPointer<FtpDataChannel> m_data;
    QTimer m_timeoutTimer;
    QElapsedTimer m_lastActivity;
    quint64 m_generation = 0; // moves on whenever the session is cut
    // Log lines (and commands for OnCommand) kept while a reply is acted on.
    struct Held
    {
        bool command = false;
        QString text;
    };
    QList<Held> m_held;
    int m_heldDepth = 0;
};
