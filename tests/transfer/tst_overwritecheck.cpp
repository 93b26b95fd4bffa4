/*
 * Checks the rules behind the overwrite question as plain functions, without files, a server or a
 * dialog. CompareForOverwrite() turns the facts about source and target into a case,
 * DecideOverwrite() turns that case and a kept choice into an action, and KeepBothName() finds a
 * free name for a second copy. Each test function is one comparison fed by its table, so a new
 * rule is covered by adding a row.
 */
#include "testenvironment.h"
#include "transfer/overwritecheck.h"

#include <QSet>
#include <QtTest>

Q_DECLARE_METATYPE(OverwriteCase)
Q_DECLARE_METATYPE(OverwriteChoice)

namespace {
// A fixed moment in UTC keeps the rows independent of the clock and the time zone of the machine.
const QDateTime kNoon(QDate(2026, 12, 21), QTime(12, 0), Qt::UTC);

// In the rows a size of -1 means that it is not known, and an invalid QDateTime that there is no
// exact time.
TransferFileFacts facts(qint64 size, const QDateTime &utc, bool exists = true)
{
    TransferFileFacts f;
    f.exists = exists;
    f.size = size;
    f.utc = utc;
    return f;
}
} // namespace

class TestOverwriteCheck : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void compare_data();
    void compare();
    void decide_data();
    void decide();
    void keepBothName_data();
    void keepBothName();
};

void TestOverwriteCheck::compare_data()
{
    QTest::addColumn<TransferFileFacts>("source");
    QTest::addColumn<TransferFileFacts>("target");
    QTest::addColumn<bool>("compareSizes");
    QTest::addColumn<OverwriteCase>("expected");
    const QDateTime later = kNoon.addSecs(60);
    // The target has no exact time either, yet the result is Missing: whether it exists counts
    // before its time.
    QTest::newRow("no target") << facts(5, kNoon) << facts(-1, QDateTime(), false) << true
                               << OverwriteCase::Missing;
    QTest::newRow("source newer") << facts(5, later) << facts(5, kNoon) << true
                                  << OverwriteCase::SourceNewer;
    // The sizes differ too, 5 against 9, but the case is SourceOlder: size matters only once the
    // times are equal.
    QTest::newRow("source older") << facts(5, kNoon) << facts(9, later) << true
                                  << OverwriteCase::SourceOlder;
    QTest::newRow("same time, other size")
        << facts(5, kNoon) << facts(6, kNoon) << true << OverwriteCase::Differs;
    QTest::newRow("same time and size")
        << facts(5, kNoon) << facts(5, kNoon) << true << OverwriteCase::Same;
    // ASCII transfers change line ends: only the time counts.
    QTest::newRow("ascii: same time, other size")
        << facts(5, kNoon) << facts(7, kNoon) << false << OverwriteCase::Same;
    // -1 is not 5, but an unknown size is no proof of a difference, so equal times are enough for
    // Same.
    QTest::newRow("size not known")
        << facts(-1, kNoon) << facts(5, kNoon) << true << OverwriteCase::Same;
    QTest::newRow("source has no exact time")
        << facts(5, QDateTime()) << facts(5, kNoon) << true << OverwriteCase::NoExactTime;
    // The sizes 5 and 6 differ, and still the case is NoExactTime and not Differs; a missing time
    // on one side is enough.
    QTest::newRow("target has no exact time")
        << facts(5, kNoon) << facts(6, QDateTime()) << true << OverwriteCase::NoExactTime;
    // Whole seconds: a fraction of the local file's time does not make it newer.
    QTest::newRow("fractions of a second")
        << facts(5, kNoon) << facts(5, kNoon.addMSecs(999)) << true << OverwriteCase::Same;
}

void TestOverwriteCheck::compare()
{
    QFETCH(TransferFileFacts, source);
    QFETCH(TransferFileFacts, target);
    QFETCH(bool, compareSizes);
    QFETCH(OverwriteCase, expected);
    QCOMPARE(CompareForOverwrite(source, target, compareSizes), expected);
}

// "kept" is the choice already in force for the rest of a transfer, and Ask means there is none
// yet. The expected value is Ask when the user has to be questioned.
void TestOverwriteCheck::decide_data()
{
    QTest::addColumn<OverwriteCase>("which");
    QTest::addColumn<OverwriteChoice>("kept");
    QTest::addColumn<OverwriteChoice>("expected");
    using C = OverwriteCase;
    using A = OverwriteChoice;
    // These two cases overrule the kept choice: a missing target is written even under Skip, and
    // an identical one is passed over even under Overwrite.
    QTest::newRow("missing goes") << C::Missing << A::Skip << A::Overwrite;
    QTest::newRow("same is passed over") << C::Same << A::Overwrite << A::Skip;
    QTest::newRow("newer, nothing kept: ask") << C::SourceNewer << A::Ask << A::Ask;
    QTest::newRow("newer, if newer") << C::SourceNewer << A::OverwriteIfNewer << A::Overwrite;
    QTest::newRow("older, if newer") << C::SourceOlder << A::OverwriteIfNewer << A::Skip;
    // Equal times with different sizes do not count as newer, so the target stays.
    QTest::newRow("differs, if newer") << C::Differs << A::OverwriteIfNewer << A::Skip;
    // "If newer" cannot decide without exact times: the question comes again.
    QTest::newRow("no exact time, if newer") << C::NoExactTime << A::OverwriteIfNewer << A::Ask;
    QTest::newRow("no exact time, overwrite") << C::NoExactTime << A::Overwrite << A::Overwrite;
    QTest::newRow("older, overwrite") << C::SourceOlder << A::Overwrite << A::Overwrite;
    QTest::newRow("newer, skip") << C::SourceNewer << A::Skip << A::Skip;
    QTest::newRow("differs, keep both") << C::Differs << A::KeepBoth << A::KeepBoth;
}

void TestOverwriteCheck::decide()
{
    QFETCH(OverwriteCase, which);
    QFETCH(OverwriteChoice, kept);
    QFETCH(OverwriteChoice, expected);
    QCOMPARE(DecideOverwrite(which, kept), expected);
}

void TestOverwriteCheck::keepBothName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("expected");
    // Numbering starts at 2, with the file already there taken as the first.
    QTest::newRow("first free") << "page.html" << QStringList() << "page (2).html";
    QTest::newRow("(2) taken") << "page.html" << QStringList{"page (2).html"} << "page (3).html";
    QTest::newRow("(2), (3) taken")
        << "page.html" << QStringList{"page (2).html", "page (3).html"} << "page (4).html";
    // The number goes before the last dot, so "site.tar.gz" becomes "site.tar (2).gz". A dot at
    // the very start, as in ".htaccess", does not begin an extension and the number goes to the
    // end.
    QTest::newRow("last dot only") << "site.tar.gz" << QStringList() << "site.tar (2).gz";
    QTest::newRow("no extension") << "README" << QStringList() << "README (2)";
    QTest::newRow("dot-file") << ".htaccess" << QStringList() << ".htaccess (2)";
}

void TestOverwriteCheck::keepBothName()
{
    QFETCH(QString, name);
    QFETCH(QStringList, taken);
    QFETCH(QString, expected);
    const QSet<QString> set(taken.cbegin(), taken.cend());
    // The callback says whether a name is taken. With (2) and (3) in the set it answers true for
    // both and false for "page (4).html", which is the name returned.
    QCOMPARE(KeepBothName(name, [&](const QString &n) { return set.contains(n); }), expected);
}

// Nothing here shows a widget, so QCoreApplication is enough.
HB_TEST_MAIN(TestOverwriteCheck, QCoreApplication)
#include "tst_overwritecheck.moc"
