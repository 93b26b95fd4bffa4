/*
 * Checks the order of rows in the remote list, first in the comparison function and then in the
 * model that sorts with it. Random rows with many ties test the general rules: the comparison is
 * consistent, and the sorted result does not depend on the input order. Small fixed lists then pin
 * down what each column does with folders, links and unreadable values. The last tests cover the
 * model itself: its indexes during a sort, its sort state across a refill, and renaming by signal.
 */
#include "remote/remotelistmodel.h"
#include "remote/remotesort.h"
#include "testenvironment.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>

namespace {

RemoteEntry makeEntry(const QString &name, RemoteKind kind, const QString &size = QString(),
                      const QString &modified = QString(), const QString &attributes = QString())
{
    // Kind is set as given and not worked out from the attributes, so a test can combine values
    // that no server would send.
    RemoteEntry e;
    e.Name = name;
    e.RawName = name.toUtf8();
    e.Kind = kind;
    e.RawSize = size;
    e.Modified = modified;
    e.Attributes = attributes;
    return e;
}

// Rows with many ties: few distinct names, sizes, dates and attribute texts,
// unreadable dates and sizes, names differing only in case.
QList<RemoteEntry> randomRows(QRandomGenerator &rng, int count)
{
    // The accented name is spelled as UTF-8 bytes, which is why names go through fromUtf8() below
    // and the other texts through fromLatin1().
    static const char *const names[] = {"a",    "A",    "b",  "B.txt", "b.txt", "index.html",
                                        "Zeta", "zeta", "_x", "10",    "9",     "\xc3\xa9t\xc3\xa9",
                                        "..",   "",     "~"};
    // "x" and the empty text are not numbers, -3 is negative, and 5000000000 does not fit in 32
    // bits.
    static const char *const sizes[] = {"0", "1", "1024", "x", "", "5000000000", "-3", "999"};
    // 31 February does not exist and "01-15-03 10:30AM" is in another format, so these two stand
    // for unreadable dates along with the empty one.
    static const char *const dates[] = {
        "01.01.2020 00:00", "01.01.2020 00:01", "31.12.2019 23:59", "01-15-03 10:30AM", "",
        "15.06.2026 12:00", "31.02.2020 00:00"};
    static const char *const attrs[] = {"drwxr-xr-x", "-rw-r--r--", "lrwxrwxrwx",
                                        "",           "-rwxr-xr-x", "Drwx"};
    const RemoteKind kinds[] = {RemoteKind::file, RemoteKind::folder, RemoteKind::link};
    QList<RemoteEntry> rows;
    for (int i = 0; i < count; ++i) {
        // C++ leaves open in which order these arguments are evaluated, so one seed can give
        // different rows with different compilers. Tests must rely on general rules here, not on
        // particular rows.
        rows.append(makeEntry(QString::fromUtf8(names[rng.bounded(int(std::size(names)))]),
                              kinds[rng.bounded(3)],
                              QString::fromLatin1(sizes[rng.bounded(int(std::size(sizes)))]),
                              QString::fromLatin1(dates[rng.bounded(int(std::size(dates)))]),
                              QString::fromLatin1(attrs[rng.bounded(int(std::size(attrs)))])));
    }
    return rows;
}

// Identity of a row for comparing two sorted lists.
QString rowText(const RemoteEntry &e)
{
    // The separator keeps neighbouring fields from running together, so that "a" with size "10"
    // differs from "a1" with size "0".
    return e.Name + QLatin1Char('|') + RemoteKindText(e.Kind) + QLatin1Char('|') + e.RawSize +
           QLatin1Char('|') + e.Modified + QLatin1Char('|') + e.Attributes;
}

} // namespace

class TestRemoteListModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void compareIsAConsistentOrder_data();
    void compareIsAConsistentOrder();
    void sortedRowsDoNotDependOnInputOrder_data();
    void sortedRowsDoNotDependOnInputOrder();
    void nameSortKeepsFoldersAboveFiles();
    void sizeAndAttributesMixKinds();
    void modifiedSort();
    void modelTester();
    void sortStateSurvivesRefill();
    void renameSignal();
};

static void addColumnRows()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    const char *const names[] = {"unset", "name", "size", "modified", "attributes"};
    // Column -1 means that no sort column is set. It takes names[0], so the index is always one
    // ahead of the column.
    for (int c = -1; c <= 3; ++c) {
        QTest::newRow(QByteArray(names[c + 1]).append(" ascending").constData()) << c << false;
        QTest::newRow(QByteArray(names[c + 1]).append(" descending").constData()) << c << true;
    }
}

void TestRemoteListModel::compareIsAConsistentOrder_data()
{
    addColumnRows();
}

// Antisymmetry and transitivity over every triple of a random sample: what a
// sort algorithm needs to end with every row in place.
void TestRemoteListModel::compareIsAConsistentOrder()
{
    QFETCH(int, column);
    QFETCH(bool, descending);
    // Each data row gets its own fixed seed, from 4240 for -1 ascending to 4249 for 3 descending,
    // so a failure can be repeated.
    QRandomGenerator rng(4242 + column * 2 + descending);
    const QList<RemoteEntry> rows = randomRows(rng, 60);
    QList<RemoteSort::Keys> keys;
    for (const RemoteEntry &e : rows)
        keys.append(RemoteSort::MakeKeys(e));
    const int n = int(rows.size());
    // A flat table of n by n results: the comparison of row i with row j is at i * n + j. Filling
    // it once saves calling Compare() again for each of the 216000 triples.
    QList<int> cmp(n * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            cmp[i * n + j] =
                RemoteSort::Compare(rows[i], keys[i], rows[j], keys[j], column, descending);
    for (int i = 0; i < n; ++i) {
        QCOMPARE(cmp[i * n + i], 0);
        for (int j = 0; j < n; ++j) {
            // This asks for the exact negative and not just the opposite sign, so Compare() must
            // return values of equal size both ways.
            QCOMPARE(cmp[i * n + j], -cmp[j * n + i]);
            // Only rows with the same content may compare as equal. Any other tie would leave
            // their order to the input, which the next test forbids.
            if (cmp[i * n + j] == 0)
                QCOMPARE(rowText(rows[i]) + rows[i].RawName, rowText(rows[j]) + rows[j].RawName);
            for (int k = 0; k < n; ++k) {
                if (cmp[i * n + j] < 0 && cmp[j * n + k] < 0)
                    QVERIFY(cmp[i * n + k] < 0);
            }
        }
    }
}

void TestRemoteListModel::sortedRowsDoNotDependOnInputOrder_data()
{
    addColumnRows();
}

void TestRemoteListModel::sortedRowsDoNotDependOnInputOrder()
{
    QFETCH(int, column);
    QFETCH(bool, descending);
    // The direction is not part of the seed, so ascending and descending are tested on the same
    // rows.
    QRandomGenerator rng(99 + column);
    QList<RemoteEntry> rows = randomRows(rng, 400);
    RemoteListModel first;
    // The order is set while the model is still empty; setEntries() then has to apply it by
    // itself.
    first.sort(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    first.setEntries(rows);
    for (int round = 0; round < 3; ++round) {
        // Each round shuffles the result of the round before, and the rows are compared with the
        // first model each time.
        std::shuffle(rows.begin(), rows.end(), rng);
        RemoteListModel other;
        other.sort(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        other.setEntries(rows);
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rowText(other.entry(i)), rowText(first.entry(i)));
    }
    // ".." rows come first, and neighbours are in order.
    bool seenOther = false;
    // The sample can hold several ".." rows. Once another row has been seen, a further ".." is an
    // error, in descending order too.
    for (int i = 0; i < first.rowCount(); ++i) {
        if (first.entry(i).isParent())
            QVERIFY(!seenOther);
        else
            seenOther = true;
        if (i > 0) {
            const RemoteEntry &a = first.entry(i - 1);
            const RemoteEntry &b = first.entry(i);
            // Zero is allowed, since the sample can contain the same row more than once.
            QVERIFY(RemoteSort::Compare(a, RemoteSort::MakeKeys(a), b, RemoteSort::MakeKeys(b),
                                        column, descending) <= 0);
        }
    }
}

void TestRemoteListModel::nameSortKeepsFoldersAboveFiles()
{
    RemoteListModel model;
    // No sort() call comes first, so the first expected list also shows the model's default order.
    model.setEntries({makeEntry("b.txt", RemoteKind::file), makeEntry("A.txt", RemoteKind::file),
                      makeEntry("zdir", RemoteKind::folder), makeEntry("..", RemoteKind::folder),
                      makeEntry("mlink", RemoteKind::link), makeEntry("adir", RemoteKind::folder)});
    auto names = [&] {
        QStringList out;
        for (const RemoteEntry &e : model.entries())
            out << e.Name;
        return out;
    };
    // A link counts as a folder here: mlink stands between adir and zdir. Case is ignored, or
    // "A.txt" would prove nothing beside "b.txt".
    QCOMPARE(names(), QStringList({"..", "adir", "mlink", "zdir", "A.txt", "b.txt"}));
    model.sort(RemoteSort::Name, Qt::DescendingOrder);
    // Descending reverses the names inside each group, but folders stay above files and ".." stays
    // on top.
    QCOMPARE(names(), QStringList({"..", "zdir", "mlink", "adir", "b.txt", "A.txt"}));
}

void TestRemoteListModel::sizeAndAttributesMixKinds()
{
    RemoteListModel model;
    // The sizes are chosen to show a comparison by number: as text, "5000000000" would come after
    // "4096" but "10" would not be told from a shorter number by value. The link's "x" is no
    // number and sorts below them.
    model.setEntries({makeEntry("f1", RemoteKind::file, "10", {}, "-rw-r--r--"),
                      makeEntry("d", RemoteKind::folder, "4096", {}, "drwxr-xr-x"),
                      makeEntry("f2", RemoteKind::file, "5000000000", {}, "-rwxr-xr-x"),
                      makeEntry("..", RemoteKind::folder),
                      makeEntry("l", RemoteKind::link, "x", {}, "lrwxrwxrwx")});
    auto names = [&] {
        QStringList out;
        for (const RemoteEntry &e : model.entries())
            out << e.Name;
        return out;
    };
    model.sort(RemoteSort::Size, Qt::AscendingOrder);
    QCOMPARE(names(), QStringList({"..", "l", "f1", "d", "f2"}));
    model.sort(RemoteSort::Size, Qt::DescendingOrder);
    QCOMPARE(names(), QStringList({"..", "f2", "d", "f1", "l"}));
    model.sort(RemoteSort::Attributes, Qt::AscendingOrder);
    // Text order of the attributes: "-rw-" comes before "-rwx", then "d", then "l". The kind of
    // the entry plays no part.
    QCOMPARE(names(), QStringList({"..", "f1", "f2", "d", "l"}));
    model.sort(RemoteSort::Attributes, Qt::DescendingOrder);
    QCOMPARE(names(), QStringList({"..", "l", "d", "f2", "f1"}));
}

void TestRemoteListModel::modifiedSort()
{
    // The key is the date written as one number, year first: 2002, 03, 03, then 000000 for the
    // time. Comparing numbers therefore compares dates.
    QCOMPARE(RemoteSort::ModifiedKey("03.03.2002 00:00"), Q_INT64_C(20020303000000));
    // Text in another format and dates that do not exist both give -1, which is below the key of
    // any real date.
    QCOMPARE(RemoteSort::ModifiedKey("01-15-03 10:30AM"), Q_INT64_C(-1));
    QCOMPARE(RemoteSort::ModifiedKey("30.02.2002 00:00"), Q_INT64_C(-1));
    RemoteListModel model;
    model.setEntries({makeEntry("new.txt", RemoteKind::file, "1", "02.01.2020 10:00"),
                      makeEntry("old.txt", RemoteKind::file, "1", "01.01.2020 10:00"),
                      makeEntry("olddir", RemoteKind::folder, "1", "01.01.1999 10:00"),
                      makeEntry("newdir", RemoteKind::folder, "1", "01.01.2024 10:00")});
    // newdir is from 2024 and the files are from 2020, yet it stays above them: by date, too,
    // folders and files are sorted as separate groups, in both directions.
    model.sort(RemoteSort::Modified, Qt::AscendingOrder);
    QStringList names;
    for (const RemoteEntry &e : model.entries())
        names << e.Name;
    QCOMPARE(names, QStringList({"olddir", "newdir", "old.txt", "new.txt"}));
    model.sort(RemoteSort::Modified, Qt::DescendingOrder);
    names.clear();
    for (const RemoteEntry &e : model.entries())
        names << e.Name;
    QCOMPARE(names, QStringList({"newdir", "olddir", "new.txt", "old.txt"}));
}

void TestRemoteListModel::modelTester()
{
    RemoteListModel model;
    // Attached before the first rows, so it watches the fill, the sorts, the rename and the
    // clearing, and reports a broken model rule as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QRandomGenerator rng(7);
    model.setEntries(randomRows(rng, 50));
    QCOMPARE(model.rowCount(), 50);
    QCOMPARE(model.columnCount(), 4);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Size"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Modified"));
    QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Attributes"));
    QCOMPARE(model.data(model.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    // A persistent index must follow its row when the rows move. If sort() did not update it, it
    // would stay at row 17 and could show another name.
    const QPersistentModelIndex kept = model.index(17, 0);
    const QString keptName = kept.data().toString();
    for (int c = 0; c < 4; ++c) {
        model.sort(c, Qt::DescendingOrder);
        QCOMPARE(kept.data().toString(), keptName);
        model.sort(c, Qt::AscendingOrder);
    }
    model.setEntryName(3, QStringLiteral("renamed"));
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

void TestRemoteListModel::sortStateSurvivesRefill()
{
    RemoteListModel model;
    // Sorting an empty model has nothing to move, but the column and direction must be remembered
    // for the rows that come later.
    model.sort(RemoteSort::Size, Qt::DescendingOrder);
    model.setEntries(
        {makeEntry("s", RemoteKind::file, "1"), makeEntry("l", RemoteKind::file, "9")});
    QCOMPARE(model.entry(0).Name, QStringLiteral("l"));
    QCOMPARE(model.sortColumn(), int(RemoteSort::Size));
    QVERIFY(model.sortDescending());
}

void TestRemoteListModel::renameSignal()
{
    RemoteListModel model;
    model.setEntries({makeEntry("..", RemoteKind::folder), makeEntry("a", RemoteKind::file)});
    // Uniform flags; the ".." row is refused by setData() below.
    QVERIFY(model.flags(model.index(0, 0)) == model.flags(model.index(1, 0)));
    // Only the name column can be edited.
    QVERIFY(model.flags(model.index(1, 0)) & Qt::ItemIsEditable);
    QVERIFY(!(model.flags(model.index(1, 1)) & Qt::ItemIsEditable));
    QSignalSpy spy(&model, &RemoteListModel::renameRequested);
    QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("x")));
    // true means that the request was accepted, not that the name has changed. The signal carries
    // the row and the wanted name, here 1 and "b".
    QVERIFY(model.setData(model.index(1, 0), QStringLiteral("b")));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("b"));
    QCOMPARE(model.entry(1).Name, QStringLiteral("a")); // the controller decides
}

HB_TEST_MAIN(TestRemoteListModel, QCoreApplication)
#include "tst_remotelistmodel.moc"
