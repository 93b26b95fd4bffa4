#pragma once

#include "session/remoteentry.h"
#include "session/remoteerror.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

// What stat() tells of one name; links are not followed.
struct RemoteStat
{
    RemoteKind kind = RemoteKind::file;
    qint64 size = -1;      // bytes; -1 where the server does not say (folders, mostly)
    QDateTime modifiedUtc; // exact to the second, in UTC; invalid where the server has no such time
    int mode = -1;         // permission bits (0644); -1 where the server does not say
    QByteArray linkTarget; // kind link: where it points, as the server gave it
    // Where modifiedUtc is invalid: the date as the server's listing wrote it
    // ("Dec 21 10:10"), which compares only with itself; empty where none.
    QString listedTime;
};

// What a session can do beyond the operations every one has.
struct RemoteFeatures
{
    bool exactTimes = false;     // stat() gives modifiedUtc for files
    bool modes = false;          // setMode() is worth a try
    bool renameReplaces = false; // rename(..., ReplaceExisting::Yes) replaces in one step
    // list() may show a link to a folder as a folder (FTP's MLSD does);
    // listShowingLinks() never does.
    bool listFollowsLinks = false;
    // get() with keepTime and no serverTime asks the server for the file's
    // time in a request of its own before the transfer (FTP's MDTM).
    bool getAsksTime = false;
};

// How the server's own text files end their lines.
enum class RemoteLineEnd : quint8 { Lf, CrLf };

// Whether rename() may put the file in the place of one that has the new name.
enum class ReplaceExisting : quint8 { No, Yes };

// Hints for get() and put() that a protocol may use and another ignores.
struct TransferHints
{
    enum class Content : quint8 {
        Binary, // byte-exact
        Text,   // line ends may be converted between the server's and ours
    };
    Content content = Content::Binary;
    qint64 size = -1;            // the size the caller knows already (listed), -1 if none
    bool anotherFollows = false; // the caller starts another transfer as soon as this one ends
    // get(): the local copy carries the server file's modification time, not
    // the time it arrived; serverTime is that time where the caller knows it
    // exactly (UTC), else the session asks the server where it can.
    bool keepTime = false;
    QDateTime serverTime;
};

// One open session with a server that holds files: the operations the rooms
// use, whatever the protocol underneath.
//
// The calling contract:
// - Every operation is called on the thread the session lives on (the
//   window's) and blocks its caller until it ends, while that thread's event
//   loop keeps running: repaints, timers and the user's clicks go on, and a
//   click may call abort(). An implementation waits in a nested event loop
//   (FTP) or for a worker thread (a protocol whose library blocks); either
//   way the caller sees one blocking call.
// - One operation at a time: a call while another runs (from a handler the
//   nested loop ran) fails at once with Kind::Other and sends nothing.
// - Errors are values: every operation returns a RemoteResult; nothing throws.
// - abort() ends the running operation, which then returns Kind::Aborted. An
//   implementation that cannot stop a request any other way closes the
//   connection; isOpen() tells afterwards. Outside an operation it does nothing.
// - Remote paths are bytes, sent as given: a name read from list() is named
//   again with its RawName. Relative paths are taken from currentDir().
// - The signals are emitted on the session's thread, during the operation
//   they belong to (connectionLost also between operations).
class RemoteSession : public QObject
{
    Q_OBJECT
public:
    explicit RemoteSession(QObject *parent = nullptr);
    ~RemoteSession() override;

    // "user@host:port": for titles, the log and drag payloads.
    virtual QString serverName() const = 0;
    virtual bool isOpen() const = 0;
    virtual bool isBusy() const = 0; // an operation is running
    virtual RemoteFeatures features() const = 0;
    virtual RemoteLineEnd lineEnd() const = 0;
    // Where the last changeDir() (or the login) landed, as the server names it.
    virtual QByteArray currentDir() const = 0;

    // Enters a folder and returns where the server says it landed.
    virtual RemoteResult<QByteArray> changeDir(const QByteArray &path) = 0;
    // The entries of a folder (empty: the current one), without "." and "..".
    virtual RemoteResult<QList<RemoteEntry>> list(const QByteArray &dir) = 0;
    // As list(), but a link is always listed as the link it is, even where
    // that costs the details list() has: for walks that delete.
    virtual RemoteResult<QList<RemoteEntry>> listShowingLinks(const QByteArray &dir)
    {
        return list(dir);
    }
    virtual RemoteResult<RemoteStat> stat(const QByteArray &path) = 0;
    // Makes a folder; the current folder stays where it is.
    virtual RemoteResult<void> makeDir(const QByteArray &path) = 0;
    // Removes a file or link (kind file or link) or an empty folder (kind folder).
    virtual RemoteResult<void> remove(const QByteArray &path, RemoteKind kind) = 0;
    // ReplaceExisting::No never replaces a file: an existing `to` gives Kind::Exists.
    virtual RemoteResult<void> rename(const QByteArray &from, const QByteArray &to,
                                      ReplaceExisting replace) = 0;
    virtual RemoteResult<void> setMode(const QByteArray &path, int mode) = 0;
    // setMode(path, mode), its outcome in *moded, then rename(path, to,
    // replace), whatever became of the mode: a session may send both at once.
    virtual RemoteResult<void> setModeAndRename(const QByteArray &path, int mode,
                                                const QByteArray &to, ReplaceExisting replace,
                                                RemoteResult<void> *moded)
    {
        *moded = setMode(path, mode);
        return rename(path, to, replace);
    }
    // The local file is replaced only by a complete copy.
    virtual RemoteResult<void> get(const QByteArray &remote, const QString &local,
                                   const TransferHints &hints = {}) = 0;
    virtual RemoteResult<void> put(const QString &local, const QByteArray &remote,
                                   const TransferHints &hints = {}) = 0;

    virtual void abort() = 0;
    virtual void close() = 0; // ends the session politely; isOpen() is false afterwards

    // As stat(), but a link is always told as the link it is (with its
    // target), even where stat() reports what it points at.
    virtual RemoteResult<RemoteStat> statShowingLinks(const QByteArray &path) { return stat(path); }
    // What stat() tells of a file, asked as briefly as the protocol can (one
    // or two short questions, no listing) for a check that runs often; a link
    // is followed, and mode and kind may be left unknown. Where there is no
    // such question it is stat().
    virtual RemoteResult<RemoteStat> statFile(const QByteArray &path) { return stat(path); }
    // statFile() when a put() with these hints comes next: a session may send
    // what that put needs along with the question.
    virtual RemoteResult<RemoteStat> statFileBeforePut(const QByteArray &path,
                                                       const TransferHints &hints)
    {
        Q_UNUSED(hints);
        return statFile(path);
    }
    // Seconds an operation may go without a word from the server before the
    // session ends it itself; 0 where the session sets no such limit.
    virtual int answerTimeout() const { return 0; }
    // Makes a folder unless one is there already: true when it was made,
    // false when the server had it (or would not say why it refused; the
    // caller enters it to know). A refusal of that kind is no error for the
    // log.
    virtual RemoteResult<bool> makeDirIfAbsent(const QByteArray &path)
    {
        const RemoteResult<void> made = makeDir(path);
        if (made.ok())
            return true;
        if (made.error().kind == RemoteError::Kind::Exists)
            return false;
        return made.error();
    }
    // The exact modification time of a file (UTC), where the server has one
    // (invalid otherwise); NotFound when the file is not there. As stat(),
    // for a protocol that has a cheaper question for the time alone.
    virtual RemoteResult<QDateTime> modifiedTime(const QByteArray &path)
    {
        const RemoteResult<RemoteStat> there = stat(path);
        if (!there.ok())
            return there.error();
        return there.value().modifiedUtc;
    }
    // Sets a file's modification time (whole seconds, UTC), so that a copy
    // just stored compares as the same as its original. Kind::Other where
    // the server has no way to do it.
    virtual RemoteResult<void> setModifiedTime(const QByteArray &path, const QDateTime &utc);

Q_SIGNALS:
    // Bytes moved so far by the running get() or put(); total -1 when not known.
    void progress(qint64 done, qint64 total);
    void busyChanged(bool busy);
    // The connection went away without close(); emitted once per loss.
    void connectionLost(const RemoteError &why);
    // One line of the conversation with the server for the log pane: "> "
    // what was sent (secrets masked), "< " what came back, "! " the program's notes.
    void dialogue(const QString &line);
};
