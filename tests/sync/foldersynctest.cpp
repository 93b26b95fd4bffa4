/*
 * Builds a local and a served folder tree with chosen sizes and times, compares them over a live
 * session, and checks the marks, the plan made from them and what a run of that plan leaves on
 * disk. The server starts once in initTestCase(), while init() and cleanup() give each test
 * function and data row empty trees and a new session. Served files get their times straight on
 * the server's disk; the compare and the run reach the same folder through the session at
 * m_remoteRoot. m_minute picks which of two expected marks holds, since some servers list times to
 * the minute only.
 */
#include "foldersynctest.h"

#include "session/switchedsession.h"
#include "sync/syncplan.h"
#include "sync/syncrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QTimeZone>

namespace {

// Two days ago at 12:34:10: LIST shows it with its time of day and without
// the year (a listed 00:00 would read as a date alone).
const QDateTime T0(QDate::currentDate().addDays(-2), QTime(12, 34, 10), QTimeZone::utc());
// Older than half a year: LIST shows the year instead of the time.
const QDateTime Old(QDate(2024, 3, 5), QTime(10, 20, 10), QTimeZone::utc());

// A file that cannot be opened gives a marker text instead of empty bytes, so that a missing file
// does not pass for an empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString markName(SyncMark mark)
{
    return SyncMarkText(mark);
}

// Paths match exactly, case included, which the rows for Case.txt and case.txt rely on. The result
// points into the list passed in, so it is valid only as long as that list, and it is null when no
// row has the path.
const SyncRow *rowOf(const QList<SyncRow> &rows, const QString &path)
{
    for (const SyncRow &row : rows) {
        if (row.path == path)
            return &row;
    }
    return nullptr;
}

// Gives both sizes and both times of every row as the message of a failed check, so that a wrong
// mark can be traced to the values behind it.
QString describe(const QList<SyncRow> &rows)
{
    QStringList out;
    for (const SyncRow &row : rows)
        out.append(row.path + QStringLiteral(": ") + markName(row.mark) +
                   QStringLiteral(" (local %1 %2, server %3 %4)")
                       .arg(row.localSize)
                       .arg(row.localUtc.toString(Qt::ISODate))
                       .arg(row.remoteSize)
                       .arg(row.remoteUtc.toString(Qt::ISODate)));
    return out.join(QLatin1Char('\n'));
}

} // namespace

FolderSyncTest::FolderSyncTest(std::unique_ptr<ContractServer> server, bool minuteListing)
    : m_server(std::move(server))
    , m_minute(minuteListing)
{
}

FolderSyncTest::~FolderSyncTest() = default;

QString FolderSyncTest::localPath(const QString &relative) const
{
    return m_local->filePath(relative);
}

QString FolderSyncTest::servedPath(const QString &relative) const
{
    return m_server->rootPath() + QStringLiteral("/site/") + relative;
}

// QVERIFY returns from this helper only: after a failure here the calling test goes on with
// incomplete trees, though it is already recorded as failed.
void FolderSyncTest::writeLocal(const QString &relative, const QByteArray &bytes,
                                const QDateTime &utc)
{
    const QString path = localPath(relative);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
    QVERIFY(f.flush()); // else the bytes written at close() would set the time again
    QVERIFY(f.setFileTime(utc, QFileDevice::FileModificationTime));
}

void FolderSyncTest::writeServed(const QString &relative, const QByteArray &bytes,
                                 const QDateTime &utc)
{
    const QString folder = QFileInfo(QStringLiteral("site/") + relative).path();
    QVERIFY(m_server->makeFolder(folder));
    QVERIFY(m_server->writeFile(QStringLiteral("site/") + relative, bytes));
    QFile f(servedPath(relative));
    // ReadWrite leaves the content alone, where WriteOnly would truncate the file just written.
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(utc, QFileDevice::FileModificationTime));
}

void FolderSyncTest::initTestCase()
{
    QVERIFY(m_server->prepareLockedFolder(QStringLiteral("locked")));
    QString why;
    bool skip = false;
    if (!m_server->start(&why, &skip)) {
        // A skip here, before the first test, skips the whole class; a failed start without the
        // flag counts as an error.
        if (skip)
            QSKIP(qPrintable(why));
        QFAIL(qPrintable(why));
    }
}

void FolderSyncTest::init()
{
    m_server->clear();
    QVERIFY(m_server->makeFolder(QStringLiteral("site")));
    m_local = std::make_unique<QTemporaryDir>();
    QVERIFY(m_local->isValid());
    QString error;
    m_session = m_server->open(&error);
    QVERIFY2(m_session, qPrintable(error));
    // The login folder decides the remote path: "/" gives /site, and /home/u gives /home/u/site.
    const QByteArray home = m_session->currentDir();
    m_remoteRoot = home.endsWith('/') ? QByteArray(home + "site") : QByteArray(home + "/site");
}

void FolderSyncTest::cleanup()
{
    if (m_session)
        m_session->close();
    m_session.reset();
    m_local.reset();
}

bool FolderSyncTest::compare(FolderCompare &c, RemoteSession *through)
{
    const bool ok = c.run(through ? through : m_session.get(), m_local->path(), m_remoteRoot);
    if (!ok)
        qWarning("compare failed: %s", qPrintable(c.error().message));
    return ok;
}

void FolderSyncTest::buildMarkedTrees()
{
    writeLocal(QStringLiteral("same.txt"), "abc", T0);
    writeServed(QStringLiteral("same.txt"), "abc", T0);
    // 12:34:11 against 12:34:10: one second apart still has to count as the same, even where the
    // listing gives seconds.
    writeLocal(QStringLiteral("tolerance.txt"), "abc", T0.addSecs(1));
    writeServed(QStringLiteral("tolerance.txt"), "abc", T0);
    // 12:34:40 against 12:34:10: the 30 seconds count where the listing gives them, but a listing
    // to the minute shows 12:34, so there the pair is the same.
    writeLocal(QStringLiteral("minute.txt"), "abc", T0.addSecs(30));
    writeServed(QStringLiteral("minute.txt"), "abc", T0);
    writeLocal(QStringLiteral("localnewer.txt"), "new local", T0.addSecs(3600));
    writeServed(QStringLiteral("localnewer.txt"), "old", T0);
    writeLocal(QStringLiteral("remotenewer.txt"), "old", T0);
    writeServed(QStringLiteral("remotenewer.txt"), "new remote", T0.addSecs(3600));
    // Equal times, but 4 bytes against 3: neither side is newer, so the mark has to be Differs.
    writeLocal(QStringLiteral("differs.txt"), "abcd", T0);
    writeServed(QStringLiteral("differs.txt"), "abc", T0);
    writeLocal(QStringLiteral("onlylocal.txt"), "l", T0);
    writeLocal(QStringLiteral("localdir/child.txt"), "l", T0);
    writeServed(QStringLiteral("onlyremote.txt"), "r", T0);
    writeServed(QStringLiteral("remotedir/child.txt"), "r", T0);
    writeLocal(QStringLiteral("sub/deep.txt"), "deep", T0);
    writeServed(QStringLiteral("sub/deep.txt"), "deep", T0);
    writeLocal(QStringLiteral("sub/deepnewer.txt"), "deep", T0);
    writeServed(QStringLiteral("sub/deepnewer.txt"), "deeper", T0.addSecs(86400));
    writeLocal(QStringLiteral("old.txt"), "old", Old);
    writeServed(QStringLiteral("old.txt"), "old", Old);
    // LIST gives only the date for files this old, so the pair is set whole days apart: 5 March
    // against 8 March.
    writeLocal(QStringLiteral("oldnewer.txt"), "old", Old);
    writeServed(QStringLiteral("oldnewer.txt"), "newer", Old.addDays(3));
    // Two local names that one server name matches but for case.
    writeLocal(QStringLiteral("Case.txt"), "C", T0);
    writeLocal(QStringLiteral("case.txt"), "c", T0);
    writeServed(QStringLiteral("case.txt"), "c", T0);
    // A folder here, a file there.
    QVERIFY(QDir().mkpath(localPath(QStringLiteral("kind"))));
    writeServed(QStringLiteral("kind"), "file", T0);
    // The target is the relative name same.txt, so each link resolves to the file beside it in its
    // own tree.
    QVERIFY(QFile::link(QStringLiteral("same.txt"), localPath(QStringLiteral("locallink"))));
    QVERIFY(QFile::link(QStringLiteral("same.txt"), servedPath(QStringLiteral("remotelink"))));
}

void FolderSyncTest::compareMarks_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<SyncMark>("exact");  // where the listing gives seconds
    QTest::addColumn<SyncMark>("minute"); // where it gives the minute only
    auto row = [](const char *path, SyncMark exact, SyncMark minute) {
        QTest::newRow(path) << QString::fromLatin1(path) << exact << minute;
    };
    using M = SyncMark;
    row("same.txt", M::Same, M::Same);
    row("tolerance.txt", M::Same, M::Same);
    row("minute.txt", M::LocalNewer, M::Same);
    row("localnewer.txt", M::LocalNewer, M::LocalNewer);
    row("remotenewer.txt", M::RemoteNewer, M::RemoteNewer);
    row("differs.txt", M::Differs, M::Differs);
    row("old.txt", M::Same, M::Same);
    row("oldnewer.txt", M::RemoteNewer, M::RemoteNewer);
    row("onlylocal.txt", M::OnlyLocal, M::OnlyLocal);
    row("localdir", M::OnlyLocal, M::OnlyLocal);
    row("localdir/child.txt", M::OnlyLocal, M::OnlyLocal);
    row("onlyremote.txt", M::OnlyRemote, M::OnlyRemote);
    row("remotedir", M::OnlyRemote, M::OnlyRemote);
    row("remotedir/child.txt", M::OnlyRemote, M::OnlyRemote);
    row("sub", M::Same, M::Same);
    row("sub/deep.txt", M::Same, M::Same);
    row("sub/deepnewer.txt", M::RemoteNewer, M::RemoteNewer);
    row("Case.txt", M::Conflict, M::Conflict);
    // case.txt is drawn into the conflict as well, although its name, size and time match on both
    // sides.
    row("case.txt", M::Conflict, M::Conflict);
    row("kind", M::Conflict, M::Conflict);
    row("locallink", M::Link, M::Link);
    row("remotelink", M::Link, M::Link);
}

// Runs once for each data row. init() has emptied both sides by then, so the trees are built and
// compared afresh for every path.
void FolderSyncTest::compareMarks()
{
    QFETCH(QString, path);
    QFETCH(SyncMark, exact);
    QFETCH(SyncMark, minute);
    buildMarkedTrees();
    FolderCompare c;
    QVERIFY(compare(c));
    QCOMPARE(c.timesApproximate(), m_minute);
    QVERIFY(c.offsetKnown());
    QCOMPARE(c.serverOffsetSeconds(), 0); // the servers here list in UTC
    // remotedir counts although it is missing locally, since its child needs a row. localdir does
    // not exist on the server and kind is a file there, so neither adds a listing.
    QCOMPARE(c.foldersListed(), 3);       // site, remotedir and sub, each once
    const SyncRow *row = rowOf(c.rows(), path);
    QVERIFY2(row, qPrintable(describe(c.rows())));
    // MLSD shows a link as what it points to: there it is the file it names.
    if (path == QLatin1String("remotelink") && m_session->features().listFollowsLinks)
        exact = SyncMark::OnlyRemote;
    QVERIFY2(row->mark == (m_minute ? minute : exact), qPrintable(describe(c.rows())));
    // A folder comes before what is in it.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A top-level path has no slash and gives -1, so there is no parent to check. Both pointers go
    // into the same row list, so comparing addresses compares positions.
    if (slash > 0) {
        const SyncRow *folder = rowOf(c.rows(), path.left(slash));
        QVERIFY(folder && folder < row);
    }
    // Every entry of both trees has its row, once.
    QSet<QString> paths;
    for (const SyncRow &r : c.rows())
        paths.insert(r.path);
    QCOMPARE(paths.size(), c.rows().size());
}

// Compares the same two files under both settings. With case they are unrelated, one on each side;
// without it they would be one file on the server, so both rows become conflicts with a note. The
// plans are made with mirroring on, which would otherwise delete a file that only the target has.
void FolderSyncTest::caseOnAServerThatIgnoresCase()
{
    writeLocal(QStringLiteral("Index.htm"), "i", T0);
    writeServed(QStringLiteral("index.htm"), "i", T0);
    FolderCompare sensitive;
    sensitive.setServerIgnoresCase(false);
    QVERIFY(compare(sensitive));
    QCOMPARE(rowOf(sensitive.rows(), QStringLiteral("Index.htm"))->mark, SyncMark::OnlyLocal);
    QCOMPARE(rowOf(sensitive.rows(), QStringLiteral("index.htm"))->mark, SyncMark::OnlyRemote);

    FolderCompare ignoring;
    ignoring.setServerIgnoresCase(true);
    QVERIFY(compare(ignoring));
    for (const QString &name : {QStringLiteral("Index.htm"), QStringLiteral("index.htm")}) {
        const SyncRow *row = rowOf(ignoring.rows(), name);
        QVERIFY(row);
        QCOMPARE(row->mark, SyncMark::Conflict);
        QVERIFY(!row->note.isEmpty());
    }
    // Never copied over each other: the plan has nothing for them.
    for (SyncDirection d :
         {SyncDirection::Upload, SyncDirection::Download, SyncDirection::BothWays})
        QVERIFY(SyncPlan::make(ignoring, d, true).isEmpty());
}

void FolderSyncTest::buildPlainTrees()
{
    // The length is passed because of the zero byte inside: measured as a C string, the data would
    // end after 9 bytes. 13 covers the 12 bytes written out and the literal's closing zero. The
    // mixed line ends would be changed by a transfer in text mode.
    const QByteArray binary("bin\r\nary\n\0\xff\r", 13);
    writeLocal(QStringLiteral("same.txt"), "abc", T0);
    writeServed(QStringLiteral("same.txt"), "abc", T0);
    writeLocal(QStringLiteral("localnewer.txt"), "new local", T0.addSecs(3600));
    writeServed(QStringLiteral("localnewer.txt"), "old", T0);
    writeLocal(QStringLiteral("remotenewer.txt"), "old", T0);
    writeServed(QStringLiteral("remotenewer.txt"), "new remote", T0.addSecs(3600));
    writeLocal(QStringLiteral("onlylocal.txt"), "l", T0);
    writeLocal(QStringLiteral("localdir/child.txt"), "l", T0);
    writeLocal(QStringLiteral("localdir/deeper/x.bin"), binary, T0);
    writeServed(QStringLiteral("onlyremote.txt"), "r", T0);
    writeServed(QStringLiteral("remotedir/child.bin"), binary, T0);
    writeLocal(QStringLiteral("sub/deep.txt"), "deep", T0);
    writeServed(QStringLiteral("sub/deep.txt"), "deeper", T0.addSecs(86400));
    writeLocal(QStringLiteral("old.txt"), "old", Old);
    writeServed(QStringLiteral("old.txt"), "older", Old.addDays(-3));
}

void FolderSyncTest::runThenAllSame_data()
{
    QTest::addColumn<SyncDirection>("direction");
    QTest::addColumn<bool>("mirror");
    QTest::newRow("upload") << SyncDirection::Upload << false;
    QTest::newRow("download") << SyncDirection::Download << false;
    QTest::newRow("both ways") << SyncDirection::BothWays << false;
    QTest::newRow("upload, mirror") << SyncDirection::Upload << true;
    QTest::newRow("download, mirror") << SyncDirection::Download << true;
}

void FolderSyncTest::runThenAllSame()
{
    QFETCH(SyncDirection, direction);
    QFETCH(bool, mirror);
    buildPlainTrees();
    // Through the window's one session object, as the dialog gets it.
    SwitchedRemoteSession switched;
    switched.setTarget(m_session.get());
    FolderCompare before;
    QVERIFY(compare(before, &switched));
    QList<SyncAction> plan = SyncPlan::make(before, direction, mirror);
    QVERIFY(!plan.isEmpty());
    for (SyncAction &a : plan)
        a.checked = true; // what was offered unticked too
    SyncRun run;
    QList<int> finished;
    connect(&run, &SyncRun::actionFinished, &run,
            [&](int index, bool, const QString &) { finished.append(index); });
    // run() has dealt with the whole plan when it returns, so the outcomes can be read at once.
    // They are in plan order: outcome i belongs to action i.
    run.run(&switched, plan);
    QStringList failures;
    for (qsizetype i = 0; i < plan.size(); ++i) {
        if (run.outcomes().at(i).state != SyncOutcome::State::Done)
            failures.append(plan.at(i).path + QStringLiteral(": ") + run.outcomes().at(i).reason);
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    QCOMPARE(finished.size(), plan.size());

    // Same now also requires that the run carried the file times over: localnewer.txt uploaded
    // with the time of the transfer would come back as RemoteNewer.
    FolderCompare after;
    QVERIFY(compare(after, &switched));
    // Without mirroring, a one-way run leaves what only the target has: remotedir/child.bin stays
    // OnlyRemote after an upload, localdir/child.txt stays OnlyLocal after a download. For both
    // ways this value has no effect, as leftExtra is false then.
    const SyncMark extra =
        direction == SyncDirection::Upload ? SyncMark::OnlyRemote : SyncMark::OnlyLocal;
    for (const SyncRow &row : after.rows()) {
        const bool leftExtra = !mirror && direction != SyncDirection::BothWays && row.mark == extra;
        QVERIFY2(row.mark == SyncMark::Same || leftExtra, qPrintable(describe(after.rows())));
        // Equal sizes and times do not prove equal content, so the bytes are read from both disks
        // too.
        if (row.mark == SyncMark::Same && row.localKind == RemoteKind::file)
            QCOMPARE(readAll(row.localPath), readAll(servedPath(row.path)));
    }
    if (mirror) {
        for (const SyncRow &row : after.rows())
            QVERIFY(row.hasLocal && row.hasRemote);
        QVERIFY(!rowOf(after.rows(), direction == SyncDirection::Upload
                                         ? QStringLiteral("remotedir/child.bin")
                                         : QStringLiteral("localdir/deeper/x.bin")));
    }
}

void FolderSyncTest::abortRun()
{
    // Large enough for progress to be reported while the file is still under way. fillRange counts
    // 32-bit words, hence the division by 4: 33554432 bytes are 8388608 words.
    QByteArray big(32 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(big.data()), big.size() / 4);
    writeLocal(QStringLiteral("big.bin"), big, T0);
    writeLocal(QStringLiteral("zlast.txt"), "z", T0);
    FolderCompare c;
    QVERIFY(compare(c));
    const QList<SyncAction> plan = SyncPlan::make(c, SyncDirection::Upload, false);
    // The checks below need big.bin at index 0, to be cut off, and zlast.txt at index 1, never to
    // start.
    QCOMPARE(plan.size(), 2);
    SyncRun run;
    bool acted = false;
    // abort() is called from inside run(), at the first signal that reports bytes moved. acted
    // keeps later signals from calling it again.
    connect(&run, &SyncRun::transferProgress, &run, [&](qint64 done, qint64) {
        if (!acted && done > 0) {
            acted = true;
            run.abort();
        }
    });
    run.run(m_session.get(), plan);
    QVERIFY(acted);
    QVERIFY(run.aborted());
    // The interrupted action counts as failed and has a reason, while the one behind it is NotRun,
    // which keeps it apart from a real failure.
    QCOMPARE(run.outcomes().at(0).state, SyncOutcome::State::Failed);
    QVERIFY(!run.outcomes().at(0).reason.isEmpty());
    QCOMPARE(run.outcomes().at(1).state, SyncOutcome::State::NotRun);
    QVERIFY(!QFile::exists(servedPath(QStringLiteral("zlast.txt"))));
}
