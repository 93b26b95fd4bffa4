/*
 * Runs one set of expectations against a RemoteSession, whichever server the constructor was
 * given, so that sessions of different kinds can be used alike. Before each test init() rebuilds
 * the served folder on disk and opens a new session; the test then calls the session and compares
 * its answer with the disk, which it reads directly. Single operations are rows of a table that
 * operations() works through, while the later tests cover sequences, signals, nested calls and
 * broken transfers. Where servers may differ, the checks ask features() or setsModifiedTimes().
 * The locked folder is set up once and has to survive every test unchanged.
 */
#include "sessioncontract.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QTimeZone>

#include <sys/stat.h>

#include <algorithm>

namespace {

// 12 characters and the line feed make 13 bytes, the size that the listing check expects as text.
const QByteArray HelloBytes = "Hello, world\n";
const QByteArray OtherBytes = "other\n";
// The literal is split because a hex escape takes in all hex digits that follow: "\x9fe" would be
// read as one oversized value.
const QByteArray Utf8Bytes = "Gr\xc3\xbc\xc3\x9f"
                             "e\n";
// Line ends and bytes that a text conversion would change: a binary put must not.
const QByteArray PutBytes = QByteArray("put content\r\nline 2\n\0\xff\r", 24);
// The folder part "a folder/" is 9 characters long; the listing check cuts it off with mid(9), so
// the two must change together.
const QString Utf8Name = QStringLiteral("a folder/gr\u00fc\u00dfe \u00fc.txt");

QDateTime helloTime()
{
    // A fixed time in whole seconds and in UTC, so neither the local time zone nor a protocol
    // without fractions of a second can shift it.
    return QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9), QTimeZone::utc());
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A missing file gives a marker text, not a failure. Before-and-after comparisons can then
    // include files that are absent both times.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeLocal(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write counts as a failure too, so a full disk is not mistaken for a fault of the
    // session.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The permission bits including set-id and sticky, or -1 if the file cannot be examined. The -1
// cannot equal a real mode.
int diskMode(const QString &path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// Turns a result into the words of the table's outcome column. The expected texts there must
// therefore match those of RemoteErrorKindText().
QString outcomeOf(const RemoteError &e, bool ok)
{
    return ok ? QStringLiteral("ok") : RemoteErrorKindText(e.kind);
}

QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    // The login folder may be "/" itself. "/" and "a folder" give "/a folder", while a longer path
    // gets the slash put in between.
    return folder.endsWith('/') ? QByteArray(folder + name) : QByteArray(folder + '/' + name);
}

// A set, because servers may list in any order. The raw names are read as UTF-8, which is how the
// fixture names are sent.
QSet<QString> namesOf(const QList<RemoteEntry> &entries)
{
    QSet<QString> names;
    for (const RemoteEntry &e : entries)
        names.insert(QString::fromUtf8(e.RawName));
    return names;
}

} // namespace

// Takes over the server, which then serves all tests of the run; sessions are opened anew for each
// one.
SessionContractTest::SessionContractTest(std::unique_ptr<ContractServer> server)
    : m_server(std::move(server))
{
}

SessionContractTest::~SessionContractTest() = default;

// The path on the local disk of something the server offers. Checks use it to see the real effect
// without asking the session under test.
QString SessionContractTest::served(const QString &relative) const
{
    return m_server->rootPath() + QLatin1Char('/') + relative;
}

void SessionContractTest::initTestCase()
{
    QVERIFY(m_local.isValid());
    // Done once and before the start. init() does not create the folder again, yet the listing of
    // the root expects it, so the server's clear() has to leave it in place.
    QVERIFY(m_server->prepareLockedFolder(QStringLiteral("locked")));
    QString why;
    bool skip = false;
    // A start that fails with skip set passes over the whole run, since QSKIP in initTestCase()
    // skips all test functions. Any other failure counts as an error.
    if (!m_server->start(&why, &skip)) {
        if (skip)
            QSKIP(qPrintable(why));
        QFAIL(qPrintable(why));
    }
}

void SessionContractTest::init()
{
    m_server->clear();
    QVERIFY(m_server->writeFile(QStringLiteral("hello.txt"), HelloBytes));
    // The mode is set explicitly because the umask would otherwise decide it; the stat check
    // relies on 0644.
    QVERIFY(QFile::setPermissions(served(QStringLiteral("hello.txt")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                      QFile::ReadOther));
    {
        // setFileTime() needs an open file. ReadWrite keeps the content, where WriteOnly would
        // empty it. The time is set after the content, as writing would change it again.
        QFile f(served(QStringLiteral("hello.txt")));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(helloTime(), QFileDevice::FileModificationTime));
    }
    QVERIFY(m_server->writeFile(QStringLiteral("other.txt"), OtherBytes));
    QVERIFY(m_server->makeFolder(QStringLiteral("a folder")));
    QVERIFY(m_server->writeFile(Utf8Name, Utf8Bytes));
    QVERIFY(m_server->makeFolder(QStringLiteral("empty")));
    QVERIFY(m_server->makeFolder(QStringLiteral("full")));
    // This makes "full" a folder that is not empty, which the link test uses as its target.
    QVERIFY(m_server->writeFile(QStringLiteral("full/one.txt"), "1"));
    QVERIFY(writeLocal(local(QStringLiteral("put.src")), PutBytes));
    // A copy left by an earlier test would spoil the check that a failed download leaves no file
    // behind.
    QFile::remove(local(QStringLiteral("got")));

    QString error;
    // Opened last, so the session starts on a finished tree and in the login folder.
    m_session = m_server->open(&error);
    QVERIFY2(m_session, qPrintable(error));
    QVERIFY(m_session->isOpen());
    QVERIFY(!m_session->isBusy());
}

void SessionContractTest::cleanup()
{
    // If init() failed before the session was opened there is nothing to close, and cleanup()
    // still runs.
    if (m_session)
        m_session->close();
    m_session.reset();
}

// op: what is called; path and other: its arguments as the server's paths;
// outcome: "ok" or the kind of error expected.
void SessionContractTest::operations_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("outcome");

    const QString ok = QStringLiteral("ok");
    const QString notFound = QStringLiteral("not found");
    const QString denied = QStringLiteral("denied");
    const QString exists = QStringLiteral("exists");
    // Keeps a table line short: op is the plain name that operations() compares, and an empty path
    // for "list" means the current folder.
    auto row = [](const char *name, const char *op, const QString &path, const QString &other,
                  const QString &outcome) {
        QTest::newRow(name) << QString::fromLatin1(op) << path << other << outcome;
    };
    const QString none;
    const QString newUtf8 = QStringLiteral("a folder/neu \u00e4 \u00f6.txt");

    row("list home", "list", none, none, ok);
    row("list folder with blanks", "list", QStringLiteral("a folder"), none, ok);
    row("list missing", "list", QStringLiteral("missing"), none, notFound);

    row("stat file", "stat", QStringLiteral("hello.txt"), none, ok);
    row("stat folder", "stat", QStringLiteral("empty"), none, ok);
    row("stat blanks and utf-8", "stat", Utf8Name, none, ok);
    row("stat missing", "stat", QStringLiteral("missing.txt"), none, notFound);

    row("get file", "get", QStringLiteral("hello.txt"), none, ok);
    row("get blanks and utf-8", "get", Utf8Name, none, ok);
    row("get missing", "get", QStringLiteral("missing.txt"), none, notFound);

    row("put new file", "put", QStringLiteral("new.txt"), none, ok);
    // An upload replaces an existing file without asking, unlike a rename, which has to be told
    // to.
    row("put over existing", "put", QStringLiteral("hello.txt"), none, ok);
    row("put blanks and utf-8", "put", newUtf8, none, ok);
    // This row and the next differ only in the cause. The session has to tell a refusal from a
    // missing folder, even where both stop the same upload.
    row("put into locked folder", "put", QStringLiteral("locked/new.txt"), none, denied);
    row("put into missing folder", "put", QStringLiteral("missing/new.txt"), none, notFound);

    row("rename", "rename", QStringLiteral("other.txt"), QStringLiteral("renamed.txt"), ok);
    row("rename onto existing, keeping it", "rename", QStringLiteral("other.txt"),
        QStringLiteral("hello.txt"), exists);
    // The op still begins with "rename", so it runs through the same branch; the full name decides
    // whether replacing is allowed.
    row("rename onto existing, replacing it", "rename-replace", QStringLiteral("other.txt"),
        QStringLiteral("hello.txt"), ok);
    row("rename blanks and utf-8", "rename", Utf8Name,
        QStringLiteral("a folder/gr\u00f6\u00dfe 2.txt"), ok);
    row("rename missing", "rename", QStringLiteral("missing.txt"), QStringLiteral("x.txt"),
        notFound);
    row("rename in locked folder", "rename", QStringLiteral("locked/kept.txt"),
        QStringLiteral("locked/moved.txt"), denied);

    row("remove file", "remove", QStringLiteral("hello.txt"), none, ok);
    row("remove empty folder", "remove", QStringLiteral("empty"), none, ok);
    row("remove blanks and utf-8", "remove", Utf8Name, none, ok);
    row("remove missing", "remove", QStringLiteral("missing.txt"), none, notFound);
    row("remove in locked folder", "remove", QStringLiteral("locked/kept.txt"), none, denied);

    row("makeDir", "makeDir", QStringLiteral("new folder"), none, ok);
    row("makeDir utf-8", "makeDir", QStringLiteral("neu \u00fc"), none, ok);
    // A plain makeDir treats an existing folder as an error. makeDirIfAbsent(), tested further
    // down, does not.
    row("makeDir existing", "makeDir", QStringLiteral("empty"), none, exists);
    row("makeDir in missing folder", "makeDir", QStringLiteral("missing/sub"), none, notFound);
    row("makeDir in locked folder", "makeDir", QStringLiteral("locked/sub"), none, denied);

    row("setMode", "setMode", QStringLiteral("hello.txt"), none, ok);
    row("setMode missing", "setMode", QStringLiteral("missing.txt"), none, notFound);
    row("setMode in locked folder", "setMode", QStringLiteral("locked/kept.txt"), none, denied);

    // A server that cannot set times says so, whatever the name.
    const bool times = m_server->setsModifiedTimes();
    const QString unsupported = QStringLiteral("other");
    row("setModifiedTime", "setModifiedTime", QStringLiteral("hello.txt"), none,
        times ? ok : unsupported);
    row("setModifiedTime utf-8", "setModifiedTime", Utf8Name, none, times ? ok : unsupported);
    row("setModifiedTime missing", "setModifiedTime", QStringLiteral("missing.txt"), none,
        times ? notFound : unsupported);
    row("setModifiedTime in locked folder", "setModifiedTime", QStringLiteral("locked/kept.txt"),
        none, times ? denied : unsupported);

    row("changeDir blanks", "changeDir", QStringLiteral("a folder"), none, ok);
    row("changeDir missing", "changeDir", QStringLiteral("missing"), none, notFound);
}

void SessionContractTest::operations()
{
    QFETCH(QString, op);
    QFETCH(QString, path);
    QFETCH(QString, other);
    QFETCH(QString, outcome);
    RemoteSession &s = *m_session;
    const QByteArray remote = path.toUtf8();
    const QByteArray remoteOther = other.toUtf8();
    // The login folder, taken before the operation. makeDir and a failed changeDir must leave the
    // session there.
    const QByteArray home = s.currentDir();
    // Content and mode of the locked file are noted for every row and compared at the end, so a
    // refused operation with a partial effect is noticed whatever it was.
    const QByteArray lockedBefore = readAll(served(QStringLiteral("locked/kept.txt")));
    const int lockedMode = diskMode(served(QStringLiteral("locked/kept.txt")));

    if (op == QLatin1String("list")) {
        const RemoteResult<QList<RemoteEntry>> r = s.list(remote);
        QVERIFY2(
            outcomeOf(r.error(), r.ok()) == outcome,
            qPrintable(outcomeOf(r.error(), r.ok()) + QStringLiteral(": ") + r.error().message));
        if (r.ok() && path.isEmpty()) {
            const QSet<QString> expected = {
                QStringLiteral("hello.txt"), QStringLiteral("other.txt"),
                QStringLiteral("a folder"),  QStringLiteral("empty"),
                QStringLiteral("full"),      QStringLiteral("locked")};
            QCOMPARE(namesOf(r.value()), expected);
            for (const RemoteEntry &e : r.value()) {
                if (e.RawName == "hello.txt") {
                    QCOMPARE(e.Kind, RemoteKind::file);
                    QCOMPARE(e.RawSize, QStringLiteral("13"));
                } else if (e.RawName == "empty") {
                    QCOMPARE(e.Kind, RemoteKind::folder);
                }
            }
        } else if (r.ok()) {
            // The other successful listing in the table is "a folder", which holds one file. A "."
            // or ".." passed on from the server would make the count wrong.
            QCOMPARE(r.value().size(), 1);
            QCOMPARE(r.value().first().RawName, Utf8Name.mid(9).toUtf8());
            QCOMPARE(r.value().first().Kind, RemoteKind::file);
        }
    } else if (op == QLatin1String("stat")) {
        const RemoteResult<RemoteStat> r = s.stat(remote);
        QVERIFY2(
            outcomeOf(r.error(), r.ok()) == outcome,
            qPrintable(outcomeOf(r.error(), r.ok()) + QStringLiteral(": ") + r.error().message));
        if (r.ok()) {
            const QFileInfo disk(served(path));
            // The disk decides what is expected. The size is compared for files only, because a
            // folder's size depends on the file system.
            QCOMPARE(r.value().kind, disk.isDir() ? RemoteKind::folder : RemoteKind::file);
            if (disk.isFile())
                QCOMPARE(r.value().size, disk.size());
            if (path == QLatin1String("hello.txt")) {
                QCOMPARE(r.value().mode, 0644);
                // A server that reports rounded times would fail an exact comparison, so the
                // feature flag decides whether the time is checked.
                if (s.features().exactTimes)
                    QCOMPARE(r.value().modifiedUtc, helloTime());
            }
        }
    } else if (op == QLatin1String("get")) {
        // After a failure not even an empty local file may remain, or a caller could take it for a
        // finished download.
        const RemoteResult<void> r = s.get(remote, local(QStringLiteral("got")));
        QVERIFY2(
            outcomeOf(r.error(), r.ok()) == outcome,
            qPrintable(outcomeOf(r.error(), r.ok()) + QStringLiteral(": ") + r.error().message));
        if (r.ok())
            QCOMPARE(readAll(local(QStringLiteral("got"))), readAll(served(path)));
        else
            QVERIFY(!QFile::exists(local(QStringLiteral("got"))));
    } else if (op == QLatin1String("put")) {
        // The rows that fail here name files that did not exist before, so afterwards nothing may
        // be found at that path.
        const RemoteResult<void> r = s.put(local(QStringLiteral("put.src")), remote);
        QVERIFY2(
            outcomeOf(r.error(), r.ok()) == outcome,
            qPrintable(outcomeOf(r.error(), r.ok()) + QStringLiteral(": ") + r.error().message));
        if (r.ok())
            QCOMPARE(readAll(served(path)), PutBytes);
        else
            QVERIFY(!QFile::exists(served(path)));
    } else if (op.startsWith(QLatin1String("rename"))) {
        // Comparing the contents shows which file ended up where. After a refusal both must be
        // unchanged; a missing source gives the same marker text before and after.
        const QByteArray fromBefore = readAll(served(path));
        const QByteArray toBefore = readAll(served(other));
        const ReplaceExisting replace =
            op == QLatin1String("rename-replace") ? ReplaceExisting::Yes : ReplaceExisting::No;
        const RemoteResult<void> r = s.rename(remote, remoteOther, replace);
        QVERIFY2(
            outcomeOf(r.error(), r.ok()) == outcome,
            qPrintable(outcomeOf(r.error(), r.ok()) + QStringLiteral(": ") + r.error().message));
        if (r.ok()) {
            QVERIFY(!QFile::exists(served(path)));
            QCOMPARE(readAll(served(other)), fromBefore);
        } else {
            QCOMPARE(readAll(served(path)), fromBefore);
            QCOMPARE(readAll(served(other)), toBefore);
        }
    } else if (op == QLatin1String("remove")) {
        // remove() has to be told whether it deals with a file or a folder, so the kind is read
        // from the disk first. A missing name counts as a file.
        const QFileInfo disk(served(path));
        const RemoteKind kind = disk.isDir() ? RemoteKind::folder : RemoteKind::file;
        const bool existed = disk.exists();
        const RemoteResult<void> r = s.remove(remote, kind);
        QVERIFY2(
            outcomeOf(r.error(), r.ok()) == outcome,
            qPrintable(outcomeOf(r.error(), r.ok()) + QStringLiteral(": ") + r.error().message));
        // The entry may still be there only if it existed and the call was refused.
        // locked/kept.txt gives true; a removed file and a missing name both give false.
        QCOMPARE(QFileInfo::exists(served(path)), !r.ok() && existed);
    } else if (op == QLatin1String("makeDir")) {
        const bool existed = QFileInfo::exists(served(path));
        const RemoteResult<void> r = s.makeDir(remote);
        QVERIFY2(
            outcomeOf(r.error(), r.ok()) == outcome,
            qPrintable(outcomeOf(r.error(), r.ok()) + QStringLiteral(": ") + r.error().message));
        // "empty" is refused but remains a folder, hence the "or existed". For "missing/sub" both
        // parts are false and no folder may appear.
        QCOMPARE(QFileInfo(served(path)).isDir(), r.ok() || existed);
        QCOMPARE(s.currentDir(), home);
    } else if (op == QLatin1String("setMode")) {
        // 0600 differs from the 0644 set in init(), so a call that reports success without doing
        // anything is caught.
        const RemoteResult<void> r = s.setMode(remote, 0600);
        QVERIFY2(
            outcomeOf(r.error(), r.ok()) == outcome,
            qPrintable(outcomeOf(r.error(), r.ok()) + QStringLiteral(": ") + r.error().message));
        if (r.ok())
            QCOMPARE(diskMode(served(path)), 0600);
    } else if (op == QLatin1String("setModifiedTime")) {
        // For a missing file this time is invalid, but then it is not compared either.
        const QDateTime before = QFileInfo(served(path)).lastModified();
        const QDateTime wanted(QDate(2019, 3, 4), QTime(5, 6, 7), QTimeZone::utc());
        const RemoteResult<void> r = s.setModifiedTime(remote, wanted);
        QVERIFY2(
            outcomeOf(r.error(), r.ok()) == outcome,
            qPrintable(outcomeOf(r.error(), r.ok()) + QStringLiteral(": ") + r.error().message));
        QVERIFY(!r.error().message.isEmpty() || r.ok());
        if (r.ok()) {
            QCOMPARE(QFileInfo(served(path)).lastModified().toUTC(), wanted);
            // The new time is read back through the session as well, because it could be right on
            // disk and still be converted wrongly on the way back.
            const RemoteResult<RemoteStat> st = s.stat(remote);
            QVERIFY(st.ok());
            if (s.features().exactTimes)
                QCOMPARE(st.value().modifiedUtc, wanted);
        } else if (QFileInfo::exists(served(path))) {
            QCOMPARE(QFileInfo(served(path)).lastModified(), before);
        }
    } else if (op == QLatin1String("changeDir")) {
        const RemoteResult<QByteArray> r = s.changeDir(remote);
        QVERIFY2(
            outcomeOf(r.error(), r.ok()) == outcome,
            qPrintable(outcomeOf(r.error(), r.ok()) + QStringLiteral(": ") + r.error().message));
        if (r.ok()) {
            // changeDir() returns the new folder as an absolute path, built from the login folder
            // and the name, and currentDir() has to agree with it.
            QCOMPARE(r.value(), joined(home, remote));
            QCOMPARE(s.currentDir(), r.value());
        } else {
            QCOMPARE(s.currentDir(), home);
        }
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown operation ") + op));
    }

    // A refusal says why in words and leaves the session as it was.
    QVERIFY(s.isOpen());
    QVERIFY(!s.isBusy());
    QCOMPARE(readAll(served(QStringLiteral("locked/kept.txt"))), lockedBefore);
    QCOMPARE(diskMode(served(QStringLiteral("locked/kept.txt"))), lockedMode);
}

void SessionContractTest::makeDirKeepsCurrentFolder()
{
    RemoteSession &s = *m_session;
    // The test needs a current folder other than the login folder; a makeDir that returned to the
    // start would otherwise go unnoticed.
    const RemoteResult<QByteArray> in = s.changeDir("a folder");
    QVERIFY2(in.ok(), qPrintable(in.error().message));
    QVERIFY(s.makeDir("made here").ok());
    QCOMPARE(s.currentDir(), in.value());
    // The server agrees: a name relative to the folder entered still works.
    QVERIFY(s.stat("made here").ok());
    QVERIFY(QFileInfo(served(QStringLiteral("a folder/made here"))).isDir());
    // The path returned must be usable as an argument again, even from inside that same folder,
    // and lead to the same place. This holds if it is absolute.
    const RemoteResult<QByteArray> again = s.changeDir(in.value());
    QVERIFY(again.ok());
    QCOMPARE(again.value(), in.value());
}

// What the transfer queue asks: a folder made unless it is there, a file's
// exact time alone and in the listing, and a copy that keeps that time.
void SessionContractTest::timesAndFoldersForTransfers()
{
    RemoteSession &s = *m_session;
    // The value tells whether the call created the folder: true the first time, false the second.
    // Both count as success, so a caller need not check for the folder first.
    const RemoteResult<bool> made = s.makeDirIfAbsent("walked");
    QVERIFY2(made.ok(), qPrintable(made.error().message));
    QVERIFY(made.value());
    QVERIFY(QFileInfo(served(QStringLiteral("walked"))).isDir());
    const RemoteResult<bool> again = s.makeDirIfAbsent("walked");
    QVERIFY2(again.ok(), qPrintable(again.error().message));
    QVERIFY(!again.value());

    // This time falls on second 37 of its minute, so a time cut to whole minutes would show. It
    // also differs from the one init() gave the file.
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1717171717, QTimeZone::utc());
    {
        QFile file(served(QStringLiteral("hello.txt")));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
    }
    const RemoteResult<QDateTime> time = s.modifiedTime("hello.txt");
    QVERIFY2(time.ok(), qPrintable(time.error().message));
    if (s.features().exactTimes)
        QCOMPARE(time.value().toSecsSinceEpoch(), when.toSecsSinceEpoch());
    // A missing file must come back as an error of the right kind and not as a success with an
    // invalid time.
    const RemoteResult<QDateTime> missing = s.modifiedTime("no such file");
    QVERIFY(!missing.ok());
    QCOMPARE(missing.error().kind, RemoteError::Kind::NotFound);

    const RemoteResult<QList<RemoteEntry>> listed = s.list(QByteArray());
    QVERIFY2(listed.ok(), qPrintable(listed.error().message));
    for (const RemoteEntry &e : listed.value()) {
        // A listing without exact times leaves ExactUtc invalid, which is allowed. If it is filled
        // in, it has to be right.
        if (e.RawName == "hello.txt" && e.ExactUtc.isValid())
            QCOMPARE(e.ExactUtc.toSecsSinceEpoch(), when.toSecsSinceEpoch());
    }

    TransferHints hints;
    // With this hint the local copy takes the time of the file on the server; without it the copy
    // would normally carry the time of the download.
    hints.keepTime = true;
    const QString copy = local(QStringLiteral("timed"));
    const RemoteResult<void> got = s.get("hello.txt", copy, hints);
    QVERIFY2(got.ok(), qPrintable(got.error().message));
    if (s.features().exactTimes)
        QCOMPARE(QFileInfo(copy).lastModified().toSecsSinceEpoch(), when.toSecsSinceEpoch());
}

void SessionContractTest::listShowingLinksKeepsLinks()
{
    // The link points at a folder that is not empty. That is the case where mistaking it for a
    // real folder would matter most, for example in a recursive delete.
    QVERIFY(QFile::link(QStringLiteral("full"), served(QStringLiteral("lnk"))));
    RemoteSession &s = *m_session;
    const RemoteResult<QList<RemoteEntry>> shown = s.listShowingLinks(QByteArray());
    QVERIFY2(shown.ok(), qPrintable(shown.error().message));
    const auto it = std::find_if(shown.value().begin(), shown.value().end(),
                                 [](const RemoteEntry &e) { return e.RawName == "lnk"; });
    QVERIFY(it != shown.value().end());
    QCOMPARE(it->Kind, RemoteKind::link);
    // Where list() may follow it, the feature says so.
    const RemoteResult<QList<RemoteEntry>> plain = s.list(QByteArray());
    QVERIFY2(plain.ok(), qPrintable(plain.error().message));
    // list() may report the link as its target, but only if listFollowsLinks says so. Callers use
    // that flag to know when they need listShowingLinks().
    for (const RemoteEntry &e : plain.value()) {
        if (e.RawName == "lnk" && e.Kind != RemoteKind::link)
            QVERIFY(s.features().listFollowsLinks);
    }
    QVERIFY(QFile::exists(served(QStringLiteral("full/one.txt"))));
}

void SessionContractTest::signalsOfAnOperation()
{
    RemoteSession &s = *m_session;
    QObject guard; // the handlers go with this function's variables
    QList<bool> busy;
    QStringList lines;
    connect(&s, &RemoteSession::busyChanged, &guard, [&](bool b) {
        busy.append(b);
        // isBusy() must already have its new value when the signal arrives, so a handler may ask
        // the session instead of using the argument.
        QCOMPARE(s.isBusy(), b);
    });
    connect(&s, &RemoteSession::dialogue, &guard, [&](const QString &line) { lines.append(line); });
    const RemoteResult<QList<RemoteEntry>> r = s.list(QByteArray());
    QVERIFY(r.ok());
    // One operation gives one true and one false. Steps inside it must not report themselves
    // separately, or a busy indicator would flicker.
    QCOMPARE(busy, QList<bool>({true, false}));
    QVERIFY(!lines.isEmpty());
    const RemoteResult<RemoteStat> missing = s.stat("missing.txt");
    QVERIFY(!missing.ok());
    QVERIFY2(!missing.error().message.isEmpty(), "an error carries words");
}

void SessionContractTest::secondCallWhileBusy()
{
    // 4 MiB should give at least one progress report during the transfer. The size is a multiple
    // of 4, so filling it in 32-bit steps covers every byte left uninitialised.
    QByteArray bytes(4 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                          bytes.size() / 4);
    QVERIFY(m_server->writeFile(QStringLiteral("big.bin"), bytes));
    RemoteSession &s = *m_session;
    QObject guard;
    bool tried = false;
    RemoteError inner;
    // Progress is reported from inside get(), so the call made here reaches a session in the
    // middle of a transfer. It has to be refused at once with an error, not mixed into the running
    // exchange.
    connect(&s, &RemoteSession::progress, &guard, [&] {
        if (tried)
            return;
        // Set before the nested call, so that another progress report during it cannot start a
        // second attempt.
        tried = true;
        const RemoteResult<RemoteStat> r = s.stat("hello.txt");
        QVERIFY(!r.ok());
        inner = r.error();
    });
    const RemoteResult<void> got = s.get("big.bin", local(QStringLiteral("got")));
    QVERIFY2(got.ok(), qPrintable(got.error().message));
    QVERIFY(tried);
    QCOMPARE(inner.kind, RemoteError::Kind::Other);
    // The refused call must not disturb the transfer around it: the copy has to match byte for
    // byte.
    QCOMPARE(readAll(local(QStringLiteral("got"))), bytes);
}

void SessionContractTest::abortOutsideAnOperation()
{
    // An abort with nothing running must not be remembered. If it were, the list() that follows
    // would be stopped by it.
    m_session->abort();
    QVERIFY(m_session->isOpen());
    QVERIFY(m_session->list(QByteArray()).ok());
}

// A transfer whose connection is cut, or that abort() stops, in the middle.
void SessionContractTest::cutTransfer_data()
{
    QTest::addColumn<bool>("upload");
    QTest::addColumn<bool>("cut"); // else aborted
    QTest::addColumn<QString>("outcome");
    QTest::newRow("get, connection lost") << false << true << QStringLiteral("lost");
    QTest::newRow("put, connection lost") << true << true << QStringLiteral("lost");
    QTest::newRow("get, aborted") << false << false << QStringLiteral("aborted");
    QTest::newRow("put, aborted") << true << false << QStringLiteral("aborted");
}

void SessionContractTest::cutTransfer()
{
    QFETCH(bool, upload);
    QFETCH(bool, cut);
    QFETCH(QString, outcome);
    // 32 MiB is meant to keep the transfer going when the first progress report comes in. Random
    // content cannot be shortened by compression along the way.
    QByteArray bytes(32 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                          bytes.size() / 4);
    if (upload)
        QVERIFY(writeLocal(local(QStringLiteral("big.src")), bytes));
    else
        QVERIFY(m_server->writeFile(QStringLiteral("big.bin"), bytes));

    RemoteSession &s = *m_session;
    QObject guard;
    int lost = 0;
    bool acted = false;
    connect(&s, &RemoteSession::connectionLost, &guard, [&] { ++lost; });
    connect(&s, &RemoteSession::progress, &guard, [&](qint64 done, qint64) {
        // A report of zero bytes comes before any data has moved, so the test waits for a real
        // one. After that it acts once, however many reports follow.
        if (acted || done <= 0)
            return;
        acted = true;
        // The cut is made on the server's side without telling the client, while abort() is a
        // request of the client itself. That is why the two must give different outcomes.
        if (cut)
            m_server->cutConnections();
        else
            s.abort();
    });
    TransferHints hints;
    // The hint gives the session the full size in advance, for uploads and downloads alike.
    hints.size = bytes.size();
    const RemoteResult<void> r = upload ? s.put(local(QStringLiteral("big.src")), "big.bin", hints)
                                        : s.get("big.bin", local(QStringLiteral("got")), hints);
    // Without this check a transfer that finished before any report would not be recognised as a
    // test that interrupted nothing.
    QVERIFY(acted);
    QVERIFY2(outcomeOf(r.error(), r.ok()) == outcome,
             qPrintable(outcomeOf(r.error(), r.ok()) + QStringLiteral(": ") + r.error().message));
    QVERIFY(!r.error().message.isEmpty());
    QVERIFY(!s.isBusy());
    if (!upload)
        QVERIFY2(!QFile::exists(local(QStringLiteral("got"))), "no partial copy in its place");
    // After a cut the session is closed and says so exactly once, even if more than one step
    // notices the loss. Later calls must fail with the same kind of error and not hang.
    if (cut) {
        QVERIFY(!s.isOpen());
        QCOMPARE(lost, 1);
        const RemoteResult<QList<RemoteEntry>> after = s.list(QByteArray());
        // If the call succeeded there is no error to read, so Other stands in for it and makes the
        // comparison fail.
        QCOMPARE(after.ok() ? RemoteError::Kind::Other : after.error().kind,
                 RemoteError::Kind::Lost);
    } else {
        // An abort is not a lost connection. The session may close or stay open, but if it stays
        // open, leftovers of the stopped transfer must not disturb the next call.
        QCOMPARE(lost, 0);
        if (s.isOpen())
            QVERIFY(s.list(QByteArray()).ok());
    }
}
