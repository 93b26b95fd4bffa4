#pragma once

#include "session/remoteerror.h"
#include "session/remotesession.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>

// How one entry of the two trees compares.
enum class SyncMark : quint8 {
    Same,        // both there, same size and time (folders: both there)
    OnlyLocal,   // nothing of that name on the server
    OnlyRemote,  // nothing of that name here
    LocalNewer,  // the local copy's time is later
    RemoteNewer, // the server's copy's time is later
    Differs,     // not the same, and no reliable time says which is newer
    Conflict,    // names that differ in case only, or a file against a folder: never copied
    Link,        // a symbolic link on either side: left alone unless ticked
};

// "same", "only local", ... for the dialog and the log.
QString SyncMarkText(SyncMark mark);

// One entry of either tree, with what is known of both sides.
struct SyncRow
{
    QString path; // relative to both roots, '/' between the names ("css/site.css")
    QString name; // the last part of path
    int depth = 0;
    bool hasLocal = false;
    bool hasRemote = false;
    RemoteKind localKind = RemoteKind::file; // a symbolic link is kind link
    RemoteKind remoteKind = RemoteKind::file;
    qint64 localSize = -1;
    qint64 remoteSize = -1; // -1 where the listing gives none
    QDateTime localUtc;     // whole seconds
    // The server's time in UTC: exact, or to the minute (see timesApproximate());
    // invalid where the listing gave none.
    QDateTime remoteUtc;
    // What remoteUtc is exact to, in seconds: 1, 60 (LIST's time of day) or
    // 86400 (LIST's lines of older files, which show the year instead).
    int remotePrecision = 1;
    QString localPath;     // absolute, where it is or would go
    QByteArray remotePath; // as the server names it, or would
    SyncMark mark = SyncMark::Same;
    QString note; // why a conflict

    bool isFolder() const
    {
        return (hasLocal ? localKind : remoteKind) == RemoteKind::folder &&
               (!hasLocal || !hasRemote || localKind == remoteKind);
    }
};

// Compares a local folder with a folder on the server: one row per entry of
// both trees, in the order of a walk (a folder before what is in it).
//
// The server's folders are read through RemoteSession only, each listed
// once; the local walk and the comparing run on a thread of their own. The
// call blocks its caller while the thread's event loop keeps running, as
// the session's calls do.
//
// Times: a listing's exact UTC times (MLSD, SFTP: RemoteEntry::ExactUtc)
// count as the same within the tolerance. A listing to the minute (LIST)
// gives the server's wall clock: its offset from UTC is learnt once from the
// exact time of one file (stat, where the session has exact times), and
// the times then compare to the minute (to the day for the lines of older
// files, which give the year instead of the time). Without an exact time the offset
// stays unknown: equal to the minute counts as the same, other times
// cannot say which copy is newer ("differs").
class FolderCompare : public QObject
{
    Q_OBJECT
public:
    explicit FolderCompare(QObject *parent = nullptr);
    ~FolderCompare() override;

    // Whether the server treats "A.txt" and "a.txt" as one name; when not
    // set, a server with Windows line ends is taken to.
    void setServerIgnoresCase(std::optional<bool> ignores) { m_ignoresCase = ignores; }
    // Exact times this close count as the same (seconds).
    void setTolerance(int seconds) { m_tolerance = seconds; }

    // False with error() when a root cannot be read or abort() was called.
    bool run(RemoteSession *session, const QString &localRoot, const QByteArray &remoteRoot);
    // Stops the walk; the running listing returns Aborted.
    void abort();

    const QList<SyncRow> &rows() const { return m_rows; }
    QString localRoot() const { return m_localRoot; }
    QByteArray remoteRoot() const { return m_remoteRoot; }
    RemoteError error() const { return m_error; }
    // Folders whose listing failed ("css: 550 ..."); their rows are conflicts.
    QStringList warnings() const { return m_warnings; }
    // The server's times are known to the minute only.
    bool timesApproximate() const { return m_approximate; }
    // The server's offset from UTC is known (always, where times are exact).
    bool offsetKnown() const { return m_offsetKnown; }
    int serverOffsetSeconds() const { return m_offset; }
    int foldersListed() const { return m_foldersListed; }

    // The mark of two files, as run() decides it (for the tests of the rule).
    struct TimeRule
    {
        bool offsetKnown = true;
        int offset = 0; // the server's wall clock ahead of UTC, in seconds
        int tolerance = 2;
    };
    static SyncMark compareFiles(qint64 localSize, const QDateTime &localUtc, qint64 remoteSize,
                                 const QDateTime &remoteUtc, int remotePrecision,
                                 const TimeRule &rule);

Q_SIGNALS:
    void progress(int foldersListed, int entries);

private:
    RemoteSession *m_session = nullptr;
    QString m_localRoot;
    QByteArray m_remoteRoot;
    QList<SyncRow> m_rows;
    RemoteError m_error;
    QStringList m_warnings;
    std::optional<bool> m_ignoresCase;
    int m_tolerance = 2;
    bool m_approximate = false;
    bool m_offsetKnown = true;
    int m_offset = 0;
    int m_foldersListed = 0;
    std::atomic_bool m_abort{false};
};
