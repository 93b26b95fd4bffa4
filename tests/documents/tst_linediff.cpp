/*
 * Compares DiffTexts(), SplitTextLines() and FirstLineEnd() with tables of small texts. rowsText()
 * turns a diff into one short string, so a table row can state the whole expected alignment and a
 * failure prints both. alignment() also walks the rows of each diff and counts the lines of both
 * sides against SplitTextLines(), so the comparison and the splitting have to agree on what a line
 * is.
 */
#include "documents/linediff.h"
#include "testenvironment.h"

#include <QtTest>

namespace {
// "0:0 -:1* 1:2": mine's line, the server's line, "*" for a changed row.
QString rowsText(const LineDiff &diff)
{
    QStringList out;
    for (const LineDiffRow &row : diff.rows) {
        // A negative index means that this side has no line in the row, and a negative block that
        // the row is unchanged. Mine 1, theirs -1 and block 0 give "1:-*". The block's number is
        // not shown; the table has their count in a column of its own.
        out << (row.mine < 0 ? QStringLiteral("-") : QString::number(row.mine)) + u':' +
                   (row.theirs < 0 ? QStringLiteral("-") : QString::number(row.theirs)) +
                   (row.block >= 0 ? QStringLiteral("*") : QString());
    }
    return out.join(u' ');
}
} // namespace

class TestLineDiff : public QObject
{
    Q_OBJECT
private slots:
    void alignment_data();
    void alignment();
    void splitLines_data();
    void splitLines();
};

void TestLineDiff::alignment_data()
{
    QTest::addColumn<QString>("mine");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<bool>("lineEndsDiffer");

    // Three rows for two letters: the text after the last "\n" counts as a line, although it is
    // empty.
    QTest::newRow("identical") << "a\nb\n"
                               << "a\nb\n"
                               << "0:0 1:1 2:2" << 0 << false;
    QTest::newRow("both empty") << ""
                                << ""
                                << "0:0" << 0 << false;
    // An empty text still has one empty line. It pairs with the empty line at the server's end,
    // hence "0:2", and the two lines before that form one block.
    QTest::newRow("mine empty") << ""
                                << "a\nb\n"
                                << "-:0* -:1* 0:2" << 1 << false;
    QTest::newRow("server empty") << "a\n"
                                  << ""
                                  << "0:-* 1:0" << 1 << false;
    QTest::newRow("inserted in the middle") << "a\nc\n"
                                            << "a\nb\nc\n"
                                            << "0:0 -:1* 1:2 2:3" << 1 << false;
    QTest::newRow("deleted in the middle") << "a\nb\nc\n"
                                           << "a\nc\n"
                                           << "0:0 1:-* 2:1 3:2" << 1 << false;
    QTest::newRow("changed in the middle") << "a\nb\nc\n"
                                           << "a\nB\nc\n"
                                           << "0:0 1:1* 2:2 3:3" << 1 << false;
    QTest::newRow("changed at the start") << "x\nb\n"
                                          << "y\nb\n"
                                          << "0:0* 1:1 2:2" << 1 << false;
    QTest::newRow("inserted at the start") << "b\n"
                                           << "a\nb\n"
                                           << "-:0* 0:1 1:2" << 1 << false;
    QTest::newRow("deleted at the start") << "a\nb\n"
                                          << "b\n"
                                          << "0:-* 1:0 2:1" << 1 << false;
    // Neither text ends in a line end, so there is no empty last line to pair and the added row
    // closes the list.
    QTest::newRow("appended without line end") << "a"
                                               << "a\nb"
                                               << "0:0 -:1*" << 1 << false;
    QTest::newRow("deleted at the end") << "a\nb\n"
                                        << "a\n"
                                        << "0:0 1:-* 2:1" << 1 << false;
    QTest::newRow("changed at the end") << "a\nb"
                                        << "a\nc"
                                        << "0:0 1:1*" << 1 << false;
    // Within a block lines pair from the top: b with B, c with C, and D is left without a partner.
    // The three rows remain one block.
    QTest::newRow("two lines became three") << "a\nb\nc\nz\n"
                                            << "a\nB\nC\nD\nz\n"
                                            << "0:0 1:1* 2:2* -:3* 3:4 4:5" << 1 << false;
    // The unchanged "b" parts the two changes, so they count as two blocks.
    QTest::newRow("two changes") << "a\nx\nb\ny\n"
                                 << "a\nX\nb\nY\n"
                                 << "0:0 1:1* 2:2 3:3* 4:4" << 2 << false;
    // Line ends are not part of the compared lines. The texts match row by row, and the flag alone
    // tells that they differ.
    QTest::newRow("CRLF against LF") << "a\r\nb\r\n"
                                     << "a\nb\n"
                                     << "0:0 1:1 2:2" << 0 << true;
    // With a changed line to show, the flag is expected to stay false although the line ends
    // differ here too.
    QTest::newRow("CRLF against LF, one change") << "a\r\nb\r\n"
                                                 << "a\nc\n"
                                                 << "0:0 1:1* 2:2" << 1 << false;
    QTest::newRow("CR alone") << "a\rb"
                              << "a\nb"
                              << "0:0 1:1" << 0 << true;
}

void TestLineDiff::alignment()
{
    QFETCH(QString, mine);
    QFETCH(QString, theirs);
    QFETCH(QString, rows);
    QFETCH(int, blocks);
    QFETCH(bool, lineEndsDiffer);
    const LineDiff diff = DiffTexts(mine, theirs);
    QCOMPARE(rowsText(diff), rows);
    QCOMPARE(diff.blocks.size(), blocks);
    QCOMPARE(diff.lineEndsDiffer, lineEndsDiffer);
    // Every line of both sides shows exactly once, in order.
    int nextMine = 0, nextTheirs = 0;
    // A row without a line on one side leaves that side's counter as it is. For "-:0* -:1* 0:2"
    // the counters end at 1 and 3.
    for (const LineDiffRow &row : diff.rows) {
        if (row.mine >= 0)
            QCOMPARE(row.mine, nextMine++);
        if (row.theirs >= 0)
            QCOMPARE(row.theirs, nextTheirs++);
    }
    // Finds lines missing at the end, which the loop can't notice.
    QCOMPARE(nextMine, SplitTextLines(mine).size());
    QCOMPARE(nextTheirs, SplitTextLines(theirs).size());
}

void TestLineDiff::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("lineEnd");
    // Without any line end in the text, FirstLineEnd() answers "\n".
    QTest::newRow("empty") << "" << QStringList{""} << "\n";
    QTest::newRow("LF") << "a\nb\n" << QStringList{"a", "b", ""} << "\n";
    QTest::newRow("CRLF") << "a\r\nb" << QStringList{"a", "b"} << "\r\n";
    QTest::newRow("CR") << "a\rb\r" << QStringList{"a", "b", ""} << "\r";
    // "\r\n" is taken as one end, and the "\n" after it makes an empty line. The first end found
    // decides the answer for the whole text.
    QTest::newRow("mixed") << "a\r\n\nb" << QStringList{"a", "", "b"} << "\r\n";
}

void TestLineDiff::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFETCH(QString, lineEnd);
    QCOMPARE(SplitTextLines(text), lines);
    QCOMPARE(FirstLineEnd(text), lineEnd);
}

HB_TEST_MAIN(TestLineDiff, QCoreApplication)
#include "tst_linediff.moc"
