/*
 * Checks two decisions of the folder sync with no file or server involved: what SyncPlan::make()
 * does with a compared row, and which mark FolderCompare::compareFiles() gives two files from
 * their sizes and times. Both are table tests: a _data slot fills the rows, and Qt Test runs the
 * slot of the same name once per row, which fetches the columns by name. rowWith() builds the
 * input and planText() flattens a plan into one string, so kind, tick and order are compared
 * together. The remaining slot checks the order of a plan over nested folders.
 */
#include "sync/syncplan.h"
#include "testenvironment.h"

#include <QTimeZone>
#include <QtTest>

// The actions a plan makes of each mark, per direction and mirror mode.
class SyncPlanTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void actionPerMark_data();
    void actionPerMark();
    void foldersBeforeTheirFilesDeletionsAfter();
    void timeRule_data();
    void timeRule();
};

namespace {

// The mark alone decides which sides exist: OnlyRemote clears hasLocal, OnlyLocal clears
// hasRemote, and any other mark sets both. Both kinds get the same value even when one side is
// absent, so a test that needs differing kinds must set them itself.
SyncRow rowWith(SyncMark mark, RemoteKind kind = RemoteKind::file)
{
    SyncRow row;
    row.path = row.name = QStringLiteral("x");
    row.mark = mark;
    row.hasLocal = mark != SyncMark::OnlyRemote;
    row.hasRemote = mark != SyncMark::OnlyLocal;
    row.localKind = row.remoteKind = kind;
    return row;
}

// "upload", "upload (unticked)" or "" for no action.
QString planText(const QList<SyncAction> &plan)
{
    // An empty plan joins to an empty string, which is how the table writes "no action". Two
    // actions would come out as "upload, download", so an unexpected extra action fails the
    // comparison too.
    QStringList out;
    for (const SyncAction &a : plan)
        out.append(SyncActionText(a.kind) +
                   (a.checked ? QString() : QStringLiteral(" (unticked)")));
    return out.join(QStringLiteral(", "));
}

} // namespace

void SyncPlanTest::actionPerMark_data()
{
    QTest::addColumn<SyncMark>("mark");
    // The kind travels as an int and actionPerMark() casts it back to RemoteKind.
    QTest::addColumn<int>("kind");
    QTest::addColumn<SyncDirection>("direction");
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<QString>("expected");
    using M = SyncMark;
    using D = SyncDirection;
    const int file = int(RemoteKind::file);
    const int folder = int(RemoteKind::folder);
    // Qt Test matches the streamed values to the columns by position and type, so this order has
    // to follow the addColumn() calls above.
    auto row = [](const char *name, M mark, int kind, D d, bool mirror, const char *expected) {
        QTest::newRow(name) << mark << kind << d << mirror << QString::fromLatin1(expected);
    };
    row("same, upload", M::Same, file, D::Upload, true, "");
    row("only local, upload", M::OnlyLocal, file, D::Upload, false, "upload");
    row("only local folder, upload", M::OnlyLocal, folder, D::Upload, false,
        "make folder on the server");
    row("only local, download", M::OnlyLocal, file, D::Download, false, "");
    row("only local, download, mirror", M::OnlyLocal, file, D::Download, true, "delete local");
    // Mirror deletes only in a one-way sync. With both ways the same row is copied across,
    // although mirror is true.
    row("only local, both ways, mirror ignored", M::OnlyLocal, file, D::BothWays, true, "upload");
    row("only remote, upload", M::OnlyRemote, file, D::Upload, false, "");
    row("only remote, upload, mirror", M::OnlyRemote, file, D::Upload, true,
        "delete on the server");
    row("only remote folder, download", M::OnlyRemote, folder, D::Download, false,
        "make local folder");
    row("only remote, both ways", M::OnlyRemote, file, D::BothWays, true, "download");
    row("local newer, upload", M::LocalNewer, file, D::Upload, false, "upload");
    // Copying an older file over a newer one is offered but left unticked, so that it takes a
    // deliberate choice. The same holds for "remote newer, upload" below.
    row("local newer, download", M::LocalNewer, file, D::Download, false, "download (unticked)");
    row("local newer, both ways", M::LocalNewer, file, D::BothWays, false, "upload");
    row("remote newer, upload", M::RemoteNewer, file, D::Upload, false, "upload (unticked)");
    row("remote newer, download", M::RemoteNewer, file, D::Download, false, "download");
    row("remote newer, both ways", M::RemoteNewer, file, D::BothWays, false, "download");
    row("differs, upload", M::Differs, file, D::Upload, false, "upload");
    row("differs, download", M::Differs, file, D::Download, false, "download");
    // With both ways there is no preferred side for files that merely differ, so the upload is a
    // suggestion without a tick. In a one-way sync the chosen direction settles it and the action
    // is ticked.
    row("differs, both ways", M::Differs, file, D::BothWays, false, "upload (unticked)");
    row("conflict, upload, mirror", M::Conflict, file, D::Upload, true, "");
    row("conflict, both ways", M::Conflict, file, D::BothWays, false, "");
    row("link, upload", M::Link, file, D::Upload, true, "upload (unticked)");
    row("link, download", M::Link, file, D::Download, true, "download (unticked)");
}

void SyncPlanTest::actionPerMark()
{
    QFETCH(SyncMark, mark);
    QFETCH(int, kind);
    QFETCH(SyncDirection, direction);
    QFETCH(bool, mirror);
    QFETCH(QString, expected);
    const QList<SyncAction> plan =
        SyncPlan::make({rowWith(mark, RemoteKind(kind))}, true, direction, mirror);
    QCOMPARE(planText(plan), expected);
}

void SyncPlanTest::foldersBeforeTheirFilesDeletionsAfter()
{
    // Only the paths are replaced. The names all stay "x", which does no harm here because the
    // order is read from the paths.
    SyncRow folder = rowWith(SyncMark::OnlyLocal, RemoteKind::folder);
    folder.path = QStringLiteral("d");
    SyncRow child = rowWith(SyncMark::OnlyLocal);
    child.path = QStringLiteral("d/f");
    SyncRow gone = rowWith(SyncMark::OnlyRemote, RemoteKind::folder);
    gone.path = QStringLiteral("g");
    SyncRow goneChild = rowWith(SyncMark::OnlyRemote);
    goneChild.path = QStringLiteral("g/f");
    const QList<SyncAction> plan =
        SyncPlan::make({folder, child, gone, goneChild}, true, SyncDirection::Upload, true);
    QStringList order;
    for (const SyncAction &a : plan)
        order.append(a.path);
    // Creation runs from the outside in, as "d" must exist before "d/f" can be stored in it.
    // Deletion runs from the inside out: "g" came before "g/f" in the input, but has to be emptied
    // before it is removed.
    QCOMPARE(order, QStringList({"d", "d/f", "g/f", "g"}));
    // Mirror mode is never on unless asked for: without it nothing is deleted.
    for (const SyncAction &a :
         SyncPlan::make({folder, child, gone, goneChild}, true, SyncDirection::Upload, false))
        QVERIFY(a.kind != SyncAction::Kind::DeleteRemote);
}

// How two files' sizes and times decide their mark, per what the listing's
// time is exact to and whether the server's offset is known.
void SyncPlanTest::timeRule_data()
{
    QTest::addColumn<int>("localSecs");  // the local time, seconds after T
    QTest::addColumn<int>("remoteSecs"); // the server's, as listed
    QTest::addColumn<int>("precision");
    QTest::addColumn<bool>("offsetKnown");
    QTest::addColumn<bool>("sameSize");
    QTest::addColumn<SyncMark>("mark");
    using M = SyncMark;
    auto row = [](const char *name, int l, int r, int p, bool known, bool size, M mark) {
        QTest::newRow(name) << l << r << p << known << size << mark;
    };
    row("exact, equal", 10, 10, 1, true, true, M::Same);
    // With times exact to the second a gap of up to 2 s still counts as equal: 12 - 10 = 2 gives
    // Same, and 13 - 10 = 3 in the next row gives LocalNewer.
    row("exact, 2 s apart", 12, 10, 1, true, true, M::Same);
    row("exact, 3 s apart", 13, 10, 1, true, true, M::LocalNewer);
    row("exact, server newer", 10, 70, 1, true, true, M::RemoteNewer);
    row("exact, equal, sizes differ", 10, 10, 1, true, false, M::Differs);
    // With a coarser listing the times are compared by the minute they fall in, not by their
    // distance: 59 s and 0 s share a minute, while 59 s and 60 s two rows below are one second
    // apart and yet differ.
    row("minute, same minute", 59, 0, 60, true, true, M::Same);
    row("minute, next minute", 60, 0, 60, true, true, M::LocalNewer);
    row("minute, server a minute on", 59, 60, 60, true, true, M::RemoteNewer);
    row("minute, same minute, sizes differ", 30, 0, 60, true, false, M::Differs);
    row("approximate, same minute", 30, 0, 60, false, true, M::Same);
    // Without a known offset an hour's gap may be just the time zone, so neither side is called
    // newer and the mark is Differs.
    row("approximate, an hour apart", 3600, 0, 60, false, true, M::Differs);
    row("day, same day", 7200, 0, 86400, true, true, M::Same);
    row("day, next day", 86400, 0, 86400, true, true, M::LocalNewer);
}

void SyncPlanTest::timeRule()
{
    QFETCH(int, localSecs);
    QFETCH(int, remoteSecs);
    QFETCH(int, precision);
    QFETCH(bool, offsetKnown);
    QFETCH(bool, sameSize);
    QFETCH(SyncMark, mark);
    // Midnight on the server's wall clock, which runs an hour ahead of UTC.
    const QDateTime t(QDate(2026, 6, 1), QTime(23, 0), QTimeZone::utc());
    FolderCompare::TimeRule rule;
    // The offset is in seconds and is what turns UTC into the server's wall clock: 23:00 UTC +
    // 3600 s = 00:00 on the next day.
    rule.offsetKnown = offsetKnown;
    rule.offset = offsetKnown ? 3600 : 0;
    // Where the offset is unknown both times move on by an hour, to 00:00 UTC, so T is a midnight
    // in either case and the minute and day rows count from a boundary. For "day, same day" the
    // local file is at 01:00 UTC, 02:00 for the server, and so on the day that began at T. Counted
    // in UTC the two times would fall on different days.
    const QDateTime listed = offsetKnown ? t : t.addSecs(3600);
    QCOMPARE(FolderCompare::compareFiles(10, t.addSecs(offsetKnown ? localSecs : localSecs + 3600),
                                         sameSize ? 10 : 11, listed.addSecs(remoteSecs), precision,
                                         rule),
             mark);
}

HB_TEST_MAIN(SyncPlanTest, QCoreApplication)
#include "tst_syncplan.moc"
