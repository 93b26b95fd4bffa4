/*
 * Drives the editor through the document manager's click handlers, its find dialog and synthetic
 * key presses, and checks selection, text, message boxes and action states afterwards. Each test
 * gets a fresh DocumentRig from init(), opens a tab through editorWith() and works on plain
 * character offsets into a short text. Dialogs and message boxes are answered from values queued
 * beforehand, so an answer has to be set before the call that opens the box. cleanup() then fails
 * the test if a box went unanswered or a queued answer was left over.
 */
#include "documents/tfinddialog.h"
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "documenttestkit.h"
#include "testenvironment.h"
#include "ui/messagebox.h"
#include "ui/tmydialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

class TestDocumentEditing : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void actionsHaveNamesAndKeys();
    void searchSequence();
    void searchCaseInsensitiveFindsUpperFirst();
    void findDialogText();
    void selectedScope();
    void regularExpressionAndBackwards();
    void toolbarBoxWhileDialogOpen();
    void replaceAllBelowCaret();
    void replaceDialogFindAndReplace();
    void gotoLine_data();
    void gotoLine();
    void bracketMatching_data();
    void bracketMatching();
    void blockIndent();
    void templateExpansion();
    void documentMenuState();

private:
    TSyntaxMemo *editorWith(const QString &text);
    std::unique_ptr<DocumentRig> rig;
};

void TestDocumentEditing::init()
{
    rig = std::make_unique<DocumentRig>();
}

void TestDocumentEditing::cleanup()
{
    // Copied out first because the rig is gone when the list is checked. The reset comes before
    // the checks because a failing QVERIFY2 returns at once and would leave the old rig alive.
    const QStringList closed = rig->closedBoxes;
    rig.reset();
    QVERIFY2(closed.isEmpty(), qPrintable("unanswered: " + closed.join(" | ")));
    QCOMPARE(MessageBox::pendingAnswers(), 0);
}

// Puts the caret at offset 0, which the searches rely on as their starting point. The editor
// belongs to a tab of the current rig, so the pointer must not be kept beyond the test.
TSyntaxMemo *TestDocumentEditing::editorWith(const QString &text)
{
    TMyTab *tab = rig->docs->NewDocument();
    tab->Editor->setText(text);
    tab->Editor->setSelStart(0);
    return tab->Editor;
}

void TestDocumentEditing::actionsHaveNamesAndKeys()
{
    // An empty string means that the action must have no shortcut. shortcut() gives only the
    // primary key, which is why the second key of mSaveAs is looked up in shortcuts() below.
    const QList<QPair<QString, QString>> expected = {
        {"mNew", "Ctrl+N"},      {"mOpen", "Ctrl+O"},     {"mSave", "Ctrl+S"},
        {"mSaveAs", "F12"},      {"mClose", "Ctrl+W"},    {"mCloseAll", "Ctrl+Alt+W"},
        {"mPrint", "Ctrl+P"},    {"mUndo", ""},           {"mRedo", ""},
        {"mCut", "Ctrl+X"},      {"mCopy", "Ctrl+C"},     {"mPaste", "Ctrl+V"},
        {"mDelete", "Ctrl+Del"}, {"mFind", "Ctrl+F"},     {"mSearchAgain", "F3"},
        {"mReplace", "Ctrl+R"},  {"mGotoLine", "Ctrl+G"}, {"mPopEditOptions", ""}};
    for (const auto &e : expected) {
        QAction *a = rig->docs->action(e.first);
        QVERIFY2(a, qPrintable(e.first));
        QCOMPARE(a->shortcut().toString(), e.second);
    }
    QVERIFY(rig->docs->action("mSaveAs")->shortcuts().contains(QKeySequence("Ctrl+Shift+S")));
    QCOMPARE(rig->docs->action("mGotoLine")->text(), QString("Go to Line number"));
    // Nothing has been searched for yet; searchSequence() checks that opening the find dialog
    // enables it.
    QVERIFY(!rig->docs->action("mSearchAgain")->isEnabled());
    QCOMPARE(rig->docs->findHistoryBox()->accessibleName(), QString("Find History"));
}

void TestDocumentEditing::searchSequence()
{
    // The matches start at 0, 3 and 6, so the dialog's search and two repeats use them up and the
    // third repeat has to report failure.
    TSyntaxMemo *e = editorWith("ab ab ab");
    TFindDialog *find = rig->docs->findDialog();
    rig->docs->mFindClick();
    QVERIFY(find->isVisible());
    QVERIFY(rig->docs->action("mSearchAgain")->isEnabled());
    find->FindHistoryBox->setEditText("ab");
    QVERIFY(find->OKButton->isEnabled());
    QVERIFY(find->OKButtonClick());
    QVERIFY(!find->isVisible());
    QCOMPARE(e->SelStart(), 0);
    QCOMPARE(e->SelLength(), 2);
    rig->docs->mSearchAgainClick();
    QCOMPARE(e->SelStart(), 3);
    rig->docs->mSearchAgainClick();
    QCOMPARE(e->SelStart(), 6);
    // The counter runs on across boxes, so only the difference to this value tells that exactly
    // one more box came up.
    const int shown = MessageBox::shownCount();
    MessageBox::setNextAnswer(QMessageBox::Ok);
    rig->docs->mSearchAgainClick();
    QCOMPARE(MessageBox::shownCount(), shown + 1);
    QCOMPARE(MessageBox::lastText(), QString("Search string 'ab' not found"));
    // A failed search also drops the selection of the last match.
    QCOMPARE(e->SelLength(), 0);
    QCOMPARE(find->FindHistoryBox->itemText(0), QString("ab"));
}

void TestDocumentEditing::searchCaseInsensitiveFindsUpperFirst()
{
    TSyntaxMemo *e = editorWith("AB ab");
    rig->docs->mFindClick();
    rig->docs->findDialog()->FindHistoryBox->setEditText("ab");
    QVERIFY(rig->docs->findDialog()->OKButtonClick());
    QCOMPARE(e->SelectedText(), QString("AB"));
    rig->docs->mFindClick();
    rig->docs->findDialog()->UseCaseBox->setChecked(true);
    // The box is filled again because opening the dialog over a selection hands that selection in,
    // here "AB", which would not match the lower case word at offset 3.
    rig->docs->findDialog()->FindHistoryBox->setEditText("ab");
    QVERIFY(rig->docs->findDialog()->OKButtonClick());
    QCOMPARE(e->SelStart(), 3);
}

void TestDocumentEditing::findDialogText()
{
    TSyntaxMemo *e = editorWith("one\ntwo one");
    TFindDialog *find = rig->docs->findDialog();
    // SetSelection() takes a start and an end offset, not a length: 0 and 3 cover "one".
    e->SetSelection(0, 3);
    rig->docs->mFindClick();
    QCOMPARE(find->FindHistoryBox->currentText(), QString("one"));
    QVERIFY(find->OKButtonClick());
    // A selection over two lines opens with an empty box ...
    e->SetSelection(1, 6);
    rig->docs->mFindClick();
    QCOMPARE(find->SearchText, QString());
    // ... which keeps the previous text when nothing new is handed in.
    QCOMPARE(find->FindHistoryBox->currentText(), QString("one"));
    find->close();
    e->setSelStart(0);
    rig->docs->mFindClick();
    QCOMPARE(find->FindHistoryBox->currentText(), QString("one"));
    QVERIFY(find->FwdDirection->isChecked());
    find->close();
}

void TestDocumentEditing::selectedScope()
{
    TSyntaxMemo *e = editorWith("ab xx ab yy ab");
    TFindDialog *find = rig->docs->findDialog();
    // Offsets 5 to 9 hold the blank, "ab" and the next blank, so the match inside starts at 6. A
    // search of the whole text could also stop at 0 or 12.
    e->SetSelection(5, 9); // " ab " around the second occurrence
    rig->docs->mFindClick();
    find->SelectedScope->setChecked(true);
    find->FindHistoryBox->setEditText("ab");
    QVERIFY(find->OKButtonClick());
    QCOMPARE(e->SelStart(), 6);

    e->SetSelection(9, 11); // "yy": no occurrence inside
    rig->docs->mFindClick();
    find->FindHistoryBox->setEditText("ab");
    // The scope chosen for the previous search is still set when the dialog opens again.
    QVERIFY(find->SelectedScope->isChecked());
    const int shown = MessageBox::shownCount();
    MessageBox::setNextAnswer(QMessageBox::Ok);
    // With nothing found inside the selection the click returns false and shows one box, although
    // "ab" occurs elsewhere in the text.
    QVERIFY(!find->OKButtonClick());
    QCOMPARE(MessageBox::shownCount(), shown + 1);
    find->GlobalScope->setChecked(true);
}

void TestDocumentEditing::regularExpressionAndBackwards()
{
    TSyntaxMemo *e = editorWith("x12 y345 z6");
    TFindDialog *find = rig->docs->findDialog();
    rig->docs->mFindClick();
    find->RegExBox->setChecked(true);
    find->FindHistoryBox->setEditText("[0-9]+");
    QVERIFY(find->OKButtonClick());
    QCOMPARE(e->SelectedText(), QString("12"));
    QVERIFY(find->SearchAgain());
    QCOMPARE(e->SelectedText(), QString("345"));

    int offset = -1;
    // Offset 11 is the end of the text, so the backward search passes "z6" and "345" before it
    // meets the "y" at 4.
    e->setSelStart(11);
    QVERIFY(e->FindText("y", TSyntaxMemo::soSearchAtOnce | TSyntaxMemo::soBackwards, &offset));
    QCOMPARE(offset, 4);
    e->setSelStart(0);
    // "x1" is only the front of the word "x12", so the whole word search must refuse it, while
    // "y345" stands between blanks and matches at 4.
    QVERIFY(!e->FindText("x1", TSyntaxMemo::soWholeWords, &offset));
    QVERIFY(e->FindText("y345", TSyntaxMemo::soWholeWords, &offset));
    QCOMPARE(offset, 4);
}

void TestDocumentEditing::toolbarBoxWhileDialogOpen()
{
    TSyntaxMemo *e = editorWith("one two two");
    rig->docs->mFindClick();
    // While the dialog is open a change in the toolbar box must not search; the same call after
    // close() selects the first "two" at 4.
    rig->docs->dxFindHistoryChange("two");
    QCOMPARE(e->SelLength(), 0);
    rig->docs->findDialog()->close();
    rig->docs->dxFindHistoryChange("two");
    QCOMPARE(e->SelStart(), 4);
    QCOMPARE(e->SelLength(), 3);
    QVERIFY(rig->docs->action("mSearchAgain")->isEnabled());
    rig->docs->mSearchAgainClick();
    QCOMPARE(e->SelStart(), 8);
    rig->docs->dxFindHistoryChange(QString()); // an empty text starts nothing
    QCOMPARE(e->SelStart(), 8);
}

void TestDocumentEditing::replaceAllBelowCaret()
{
    TSyntaxMemo *e = editorWith("cat cat\ncat cat");
    // Offset 8 is the start of the second line, since "cat cat" and its line end take up 0 to 7.
    // The two words before the caret must therefore survive a replace all.
    e->setSelStart(8);
    const int shown = MessageBox::shownCount();
    // Replace all runs until no match is left and then reports that, so this box appears even
    // though two words were replaced.
    MessageBox::setNextAnswer(QMessageBox::Ok);
    rig->docs->ReplaceDialogReplace("cat", "dog", true);
    QCOMPARE(e->DocumentText(), QString("cat cat\ndog dog"));
    QCOMPARE(MessageBox::shownCount(), shown + 1);
    QCOMPARE(MessageBox::lastText(), QString("Search string \"cat\" not found."));
    // A single Undo brings back both words, so the whole run has to form one undo step.
    e->Undo();
    QCOMPARE(e->DocumentText(), QString("cat cat\ncat cat"));
}

void TestDocumentEditing::replaceDialogFindAndReplace()
{
    TSyntaxMemo *e = editorWith("Foo foo");
    rig->docs->ReplaceDialogFind("foo");
    // The search ignores case here, so "foo" first matches "Foo" at 0. After that is replaced by
    // "bar", the next match is at 4.
    QCOMPARE(rig->docs->ReplacePos, 0);
    QCOMPARE(e->SelectedText(), QString("Foo"));
    rig->docs->ReplaceDialogReplace("foo", "bar", false);
    QCOMPARE(e->DocumentText(), QString("bar foo"));
    rig->docs->ReplaceDialogFind("foo");
    QCOMPARE(rig->docs->ReplacePos, 4);
    // Nothing found: nothing changes.
    rig->docs->ReplaceDialogFind("zzz");
    QCOMPARE(rig->docs->ReplacePos, 4);
    QCOMPARE(e->SelectedText(), QString("foo"));
}

void TestDocumentEditing::gotoLine_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("offset");
    QTest::newRow("abc") << "abc" << 0;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("1") << "1" << 0;
    QTest::newRow("3") << "3" << 8;
    QTest::newRow("beyond") << "99" << 15;
}

void TestDocumentEditing::gotoLine()
{
    QFETCH(QString, input);
    QFETCH(int, offset);
    TSyntaxMemo *e = editorWith("one\ntwo\nsix\nend");
    // Starts with a selection away from every expected offset, so that a handler that did nothing
    // would fail in each row.
    e->SetSelection(5, 6);
    TmyDialog::setNextResult(true, input);
    rig->docs->mGotoLineClick();
    QCOMPARE(TmyDialog::lastCaption(), QString("Go to Line Number"));
    QCOMPARE(TmyDialog::lastPrompt(), QString("Line number"));
    QCOMPARE(e->SelLength(), 0);
    QCOMPARE(e->SelStart(), offset);
}

// The rows fix that brackets are counted by depth without regard to their family. In "a(b{c)d)"
// the depth goes to 1 at offset 1, to 2 at the brace, back to 1 at offset 5 and to 0 at offset 7,
// so 1 to 8 is selected. From an opener the caret ends behind the closer, from a closer it ends
// before the opener, and a closer without an opener only moves the caret one to the right.
void TestDocumentEditing::bracketMatching_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("caretAfter");
    QTest::newRow("mixed family") << "a(b{c)d)" << 1 << "(b{c)d)" << 8;
    QTest::newRow("no closer") << "a(bc" << 1 << "" << 1;
    QTest::newRow("over a line end") << "x(\n)" << 1 << "(\n)" << 4;
    QTest::newRow("from closer") << "a(b)c" << 3 << "(b)" << 1;
    QTest::newRow("closer without opener") << "ab)c" << 2 << "" << 3;
    QTest::newRow("not a bracket") << "abc" << 1 << "" << 1;
}

void TestDocumentEditing::bracketMatching()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, selected);
    QFETCH(int, caretAfter);
    TSyntaxMemo *e = editorWith(text);
    e->setSelStart(caret);
    QTest::keyClick(e, Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(e->SelectedText(), selected);
    // The selected text does not tell at which end the caret is, so the current position is asked
    // for. Scintilla counts in bytes, hence the conversion to a character offset.
    QCOMPARE(e->offsetFromPosition(int(e->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS))),
             caretAfter);
    // Ctrl+B may only select; it must not put a character into the text.
    QCOMPARE(e->DocumentText(), text);
}

void TestDocumentEditing::blockIndent()
{
    TSyntaxMemo *e = editorWith("one\ntwo\nthree");
    e->setIndentationsUseTabs(true);
    // Covers "one" and "two" entirely and stops before the second line end, so "three" must stay
    // as it is.
    e->SetSelection(0, 7);
    QTest::keyClick(e, Qt::Key_Tab);
    QCOMPARE(e->DocumentText(), QString("\tone\n\ttwo\nthree"));
    // The selection has to survive the indent, because Shift+Tab works on the same lines next.
    QVERIFY(e->SelLength() > 0);
    QTest::keyClick(e, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(e->DocumentText(), QString("one\ntwo\nthree"));
    // Without a selection Tab is an ordinary character, inserted here behind "one".
    e->setSelStart(3);
    QTest::keyClick(e, Qt::Key_Tab);
    QCOMPARE(e->DocumentText(), QString("one\t\ntwo\nthree"));
}

void TestDocumentEditing::templateExpansion()
{
    // The template holds CR LF, but the expanded text must take on the document's own LF.
    rig->docs->CodeTemplates.Items = {{"tbl", "table", "<table>\r\n</table>"}};
    TSyntaxMemo *e = editorWith("");
    QTest::keyClicks(e, "x tbl");
    QTest::keyClick(e, Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(e->DocumentText(), QString("x <table>\n</table>"));
    // This text lands behind the closing tag, so the caret has to be at the end of the expansion.
    // No template is named "nope", and Ctrl+J then leaves the text alone.
    QTest::keyClicks(e, " nope");
    QTest::keyClick(e, Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(e->DocumentText(), QString("x <table>\n</table> nope"));
}

void TestDocumentEditing::documentMenuState()
{
    TSyntaxMemo *e = editorWith("some text");
    QApplication::clipboard()->setText("clip");
    QMenu *menu = rig->docs->PagePopup();
    rig->docs->PagePopupPopup();
    auto enabled = [menu](const char *name) {
        return menu->findChild<QAction *>(QLatin1String(name))->isEnabled();
    };
    QVERIFY(!enabled("mPopCopy"));
    QVERIFY(!enabled("mPopCut"));
    QVERIFY(enabled("mPopSave"));
    QVERIFY(enabled("mPopClose"));
    e->SetSelection(0, 4);
    // The states are worked out when the menu is about to open, so the handler is called again
    // after the selection changed.
    rig->docs->PagePopupPopup();
    QVERIFY(enabled("mPopCopy"));
    QVERIFY(enabled("mPopCut"));
    e->setFocus();
    rig->docs->mPopCopyClick();
    QCOMPARE(QApplication::clipboard()->text(), QString("some"));
    // Offset 9 is the end of "some text", so the paste appends the copied word.
    e->setSelStart(9);
    rig->docs->mPopPasteClick();
    QCOMPARE(e->DocumentText(), QString("some textsome"));
}

// The Q_OBJECT class is defined in a .cpp, so its moc code has to be included after it.
HB_TEST_MAIN(TestDocumentEditing, QApplication)
#include "tst_documentediting.moc"
