/*
 * Runs the compare view on a real TSyntaxMemo and checks it from outside, through its two editors,
 * its diff and its status text. CompareWidget gets the open document and the server's text. Both
 * sides have one line for each diff row, so a row number serves the diff and both views. Taking a
 * change edits the document, and the diff must then have one block less. Two tests draw their
 * texts from tables, the last two go through buttons, keys and typing.
 */
#include "documents/comparewidget.h"
#include "documents/tsyntaxmemo.h"
#include "testenvironment.h"

#include <QPushButton>
#include <Qsci/qsciscintilla.h>
#include <QtTest>

// The compare view over a real editor: what its two sides show line by
// line, taking a change of the server's side (one undo step), next and
// previous change.
class TestCompareWidget : public QObject
{
    Q_OBJECT
private slots:
    void sidesAligned_data();
    void sidesAligned();
    void takeChange_data();
    void takeChange();
    void nextAndPrevious();
    void followsTyping();
};

namespace {
// text(line) brings the line end along, so it is cut here: "b\r\n" gives "b". A fill line gives an
// empty string.
QString viewLine(QsciScintilla *view, int line)
{
    QString text = view->text(line);
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}
} // namespace

void TestCompareWidget::sidesAligned_data()
{
    QTest::addColumn<QString>("mine");
    QTest::addColumn<QString>("theirs");
    QTest::newRow("insertion") << "a\nc\nd\n"
                               << "a\nb\nc\nd\n";
    QTest::newRow("deletion at start") << "x\na\nb\n"
                                       << "a\nb\n";
    // Theirs has two lines more than mine, so my side needs fill lines to come to the same number
    // of rows.
    QTest::newRow("changes and fill") << "a\nb\nc\nz\n"
                                      << "a\nB\nC\nD\nz\ntail\n";
    QTest::newRow("CRLF mine") << "a\r\nb\r\nc\r\n"
                               << "a\nb\nq\n";
}

void TestCompareWidget::sidesAligned()
{
    QFETCH(QString, mine);
    QFETCH(QString, theirs);
    TSyntaxMemo document;
    document.setText(mine);
    CompareWidget compare(&document, theirs);
    const LineDiff &diff = compare.diff();
    QCOMPARE(compare.mineView()->lines(), int(diff.rows.size()));
    QCOMPARE(compare.theirsView()->lines(), int(diff.rows.size()));
    const QStringList mineLines = SplitTextLines(mine);
    const QStringList theirsLines = SplitTextLines(theirs);
    for (int r = 0; r < diff.rows.size(); ++r) {
        const LineDiffRow &row = diff.rows.at(r);
        // A negative index means that this side has no line in the row: the view must show an
        // empty fill line there.
        QCOMPARE(viewLine(compare.mineView(), r),
                 row.mine < 0 ? QString() : mineLines.at(row.mine));
        QCOMPARE(viewLine(compare.theirsView(), r),
                 row.theirs < 0 ? QString() : theirsLines.at(row.theirs));
        // Equal lines sit side by side.
        if (row.block < 0)
            QCOMPARE(viewLine(compare.mineView(), r), viewLine(compare.theirsView(), r));
        // Fill lines and changed lines carry a marker, equal ones none.
        const bool marked = compare.mineView()->markersAtLine(r) & ~(1u << 23);
        // Marker 23 is masked out above because it goes with the current change, as
        // nextAndPrevious checks, and does not tell whether lines differ.
        QCOMPARE(marked, row.block >= 0);
        // The margin numbers the real lines, not the fill lines.
        QCOMPARE(compare.theirsView()->SendScintilla(QsciScintillaBase::SCI_MARGINGETTEXT,
                                                     (unsigned long)r,
                                                     static_cast<const char *>(nullptr)) > 0,
                 row.theirs >= 0);
    }
    QVERIFY(compare.mineView()->isReadOnly());
    QVERIFY(compare.theirsView()->isReadOnly());
}

// "after" is the whole document once the change numbered "block", counted from 0, has been taken.
void TestCompareWidget::takeChange_data()
{
    QTest::addColumn<QString>("mine");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<int>("block");
    QTest::addColumn<QString>("after");
    QTest::newRow("changed line") << "a\nb\nc\n"
                                  << "a\nB\nc\n"
                                  << 0 << "a\nB\nc\n";
    QTest::newRow("their insertion") << "a\nc\n"
                                     << "a\nb\nc\n"
                                     << 0 << "a\nb\nc\n";
    QTest::newRow("their deletion") << "a\nb\nc\n"
                                    << "a\nc\n"
                                    << 0 << "a\nc\n";
    QTest::newRow("insertion at start") << "b\n"
                                        << "a\nb\n"
                                        << 0 << "a\nb\n";
    QTest::newRow("deletion at start") << "a\nb\n"
                                       << "b\n"
                                       << 0 << "b\n";
    QTest::newRow("deletion at end") << "a\nb\n"
                                     << "a\n"
                                     << 0 << "a\n";
    // With no line end after b, the one before it has to go too: taking away just the letter would
    // leave "a\n".
    QTest::newRow("deletion at end, no line end") << "a\nb"
                                                  << "a" << 0 << "a";
    QTest::newRow("appended, no line end") << "a"
                                           << "a\nb" << 0 << "a\nb";
    QTest::newRow("mine empty") << ""
                                << "a\nb\n"
                                << 0 << "a\nb\n";
    QTest::newRow("server empty") << "a\n"
                                  << "" << 0 << "";
    // Block 1 is y against Y. The x of block 0 must stay as it is.
    QTest::newRow("second of two") << "a\nx\nb\ny\n"
                                   << "a\nX\nb\nY\n"
                                   << 1 << "a\nx\nb\nY\n";
    // One line becomes two, and both get my CRLF although the server's text has plain LF.
    QTest::newRow("my CRLF kept") << "a\r\nb\r\nc\r\n"
                                  << "a\nB1\nB2\nc\n"
                                  << 0 << "a\r\nB1\r\nB2\r\nc\r\n";
    // Scintilla counts positions in UTF-8 bytes and ä takes two, so a character count would hit
    // the wrong place: the second line starts at character 2 but at byte 3.
    QTest::newRow("UTF-8 line") << "ä\nö\nü\n"
                                << "ä\nßö\nü\n"
                                << 0 << "ä\nßö\nü\n";
}

void TestCompareWidget::takeChange()
{
    QFETCH(QString, mine);
    QFETCH(QString, theirs);
    QFETCH(int, block);
    QFETCH(QString, after);
    TSyntaxMemo document;
    document.setText(mine);
    // setText may itself leave an undo step. Emptying the buffer makes the take the one step that
    // the checks below can find.
    document.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    CompareWidget compare(&document, theirs);
    const int before = int(compare.diff().blocks.size());
    while (compare.currentChange() < block)
        compare.nextChange();
    QCOMPARE(compare.currentChange(), block);
    compare.takeChange();
    QCOMPARE(document.text(), after);
    // Taking a change must leave one block less: "second of two" goes from 2 to 1.
    QCOMPARE(compare.diff().blocks.size(), before - 1);
    // One undo step in the document takes it back.
    QVERIFY(document.isUndoAvailable());
    document.undo();
    QCOMPARE(document.text(), mine);
    // Nothing more to undo proves that removing the old lines and adding the new ones was one
    // step.
    QVERIFY(!document.isUndoAvailable());
}

void TestCompareWidget::nextAndPrevious()
{
    TSyntaxMemo document;
    document.setText("a\nx\nb\ny\nc\nz\n");
    CompareWidget compare(&document, "a\nX\nb\nY\nc\nZ\n");
    compare.show();
    compare.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&compare));
    compare.mineView()->setFocus();
    auto *previous = compare.findChild<QPushButton *>("comparePrevious");
    auto *next = compare.findChild<QPushButton *>("compareNext");
    auto *take = compare.findChild<QPushButton *>("compareTake");
    QVERIFY(previous && next && take);
    QCOMPARE(next->accessibleName(), QString("Next change"));
    QCOMPARE(previous->accessibleName(), QString("Previous change"));
    QCOMPARE(compare.currentChange(), 0);
    // currentChange counts from 0, the status text from 1.
    QCOMPARE(compare.statusText(), QString("Change 1 of 3"));
    QVERIFY(!previous->isEnabled());
    next->click();
    QCOMPARE(compare.currentChange(), 1);
    // Rows count from 0: a, x, b, y puts the second change on row 3, where marker 23 must now sit.
    QCOMPARE(compare.mineView()->markersAtLine(3) & (1u << 23), 1u << 23);
    QTest::keyClick(compare.mineView(), Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(compare.currentChange(), 2);
    QVERIFY(!next->isEnabled());
    QTest::keyClick(compare.mineView(), Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(compare.currentChange(), 1);
    previous->click();
    QCOMPARE(compare.currentChange(), 0);
    // With the first change gone the next one becomes number 0, so two more takes, by key and by
    // button, use up the rest.
    take->click();
    QCOMPARE(document.text(), QString("a\nX\nb\ny\nc\nz\n"));
    QCOMPARE(compare.statusText(), QString("Change 1 of 2"));
    QTest::keyClick(compare.mineView(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(compare.statusText(), QString("Change 1 of 1"));
    take->click();
    QCOMPARE(document.text(), QString("a\nX\nb\nY\nc\nZ\n"));
    QCOMPARE(compare.statusText(), QString("No differences"));
    QVERIFY(!take->isEnabled() && !next->isEnabled() && !previous->isEnabled());
}

void TestCompareWidget::followsTyping()
{
    TSyntaxMemo document;
    document.setText("a\nb\n");
    CompareWidget compare(&document, "a\nb\n");
    QCOMPARE(compare.statusText(), QString("No differences"));
    document.setCursorPosition(1, 0);
    document.insert("new ");
    // The view may catch up later than the insert, so the check is repeated while events run.
    QTRY_COMPARE(compare.statusText(), QString("Change 1 of 1"));
    QCOMPARE(viewLine(compare.mineView(), 1), QString("new b"));
}

HB_TEST_MAIN(TestCompareWidget, QApplication)
#include "tst_comparewidget.moc"
