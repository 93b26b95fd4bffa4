/*
 * Drives the document manager through a DocumentRig without any server login: opening, typing,
 * saving, reloading, closing and the editor settings, judged by the tab strip, the bytes on disk
 * and the prompts shown. QtTest runs init before each test function and data row, so the tests
 * share no rig and no folder. openText is the usual way in: it puts exact bytes on disk and opens
 * them as a local document. Prompts take their answers from a queue that outlives the rig, so
 * answers must be queued before the call that asks, in the order of the questions. Page 0 of the
 * tab strip is the explorer page, which is why page counts are one higher than the number of open
 * documents.
 */
#include "documents/documentfiledialogs.h"
#include "documents/editorpropertiesdialog.h"
#include "documents/tfinddialog.h"
#include "documents/timagezoom.h"
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "documents/tsyntaxmemoparser.h"
#include "documenttestkit.h"
#include "settings/settingsfile.h"
#include "testenvironment.h"
#include "ui/messagebox.h"
#include "ui/tmydialog.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <Qsci/qscilexerhtml.h>
#include <QtTest>

class TestDocumentTabs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newDocumentNames();
    void modifiedMarkFollowsUndo();
    void caretLineColourFollowsCaretAfterLoad();
    void caretTextMatchesStatusPanel();
    void highlighterChoice_data();
    void highlighterChoice();
    void localRoundTrip_data();
    void localRoundTrip();
    void editKeepsEncodingAndLineEnds();
    void unencodableCharacterSavesAsUtf8();
    void reloadPrompt();
    void pictureZoom();
    void closeAllStopsAtCancel();
    void closingLocalAsksSave();
    void closingRemoteWhileDisconnected();
    void savedWhileDisconnectedKeepsCopy();
    void saveAsLocal();
    void templatesAndEditorSettings();
    void propertiesDialogAppliesToKind();
    void droppedFilesOpen();
    void tabStripMenu();

private:
    // Returns nullptr when the file can't be written, so callers check the result before they
    // touch the editor.
    TMyTab *openText(const QString &name, const QByteArray &bytes);
    std::unique_ptr<DocumentRig> rig;
    // Not reset by cleanup: the folder stays until the next init replaces it or the test object
    // goes.
    std::unique_ptr<QTemporaryDir> dir;
};

void TestDocumentTabs::init()
{
    rig = std::make_unique<DocumentRig>();
    dir = std::make_unique<QTemporaryDir>();
    // A leftover answer would be given to the first prompt of this test and shift all later ones
    // by one.
    QCOMPARE(MessageBox::pendingAnswers(), 0);
}

void TestDocumentTabs::cleanup()
{
    // Showing a box uses up one queued answer, so the loop empties the queue even after a test
    // that failed half way.
    while (MessageBox::pendingAnswers() > 0)
        MessageBox::show(nullptr, QMessageBox::NoIcon, QString(), QString());
    // The list belongs to the rig, so it is copied before the reset. The check comes last because
    // QVERIFY2 returns from the function when it fails, which would skip the teardown.
    const QStringList closed = rig->closedBoxes;
    rig.reset();
    QVERIFY2(closed.isEmpty(), qPrintable("unanswered: " + closed.join(" | ")));
}

TMyTab *TestDocumentTabs::openText(const QString &name, const QByteArray &bytes)
{
    const QString path = dir->filePath(name);
    if (!DocumentRig::writeFile(path, bytes))
        return nullptr;
    return rig->docs->OpenLocalFile(path);
}

void TestDocumentTabs::newDocumentNames()
{
    TMyTab *first = rig->docs->NewDocument();
    QCOMPARE(first->FileName, QString("untitled1"));
    QVERIFY(first->IsRemote);
    QVERIFY(!first->HasFile);
    // The explorer page and the new document.
    QCOMPARE(rig->pages->count(), 2);
    QCOMPARE(rig->pages->currentWidget(), first);
    // The number wraps after 255: the next name is untitled0, not untitled256.
    rig->docs->UntitledCounter = 255;
    QCOMPARE(rig->docs->NewDocument()->FileName, QString("untitled0"));
}

void TestDocumentTabs::modifiedMarkFollowsUndo()
{
    TMyTab *tab = openText("a.txt", "hello\n");
    QVERIFY(tab && tab->Editor);
    const int index = rig->pages->indexOf(tab);
    QCOMPARE(rig->pages->tabText(index), QString("a.txt"));
    // The caret is at the start after loading, so typed text goes in front of "hello".
    QTest::keyClicks(tab->Editor, "xy");
    QCOMPARE(rig->pages->tabText(index), QString("a.txt*"));
    QVERIFY(rig->docs->canUndo());
    // Undoes down to the loaded text however many undo steps the two keys made.
    while (tab->Editor->CanUndo())
        rig->docs->mUndoClick();
    QCOMPARE(rig->pages->tabText(index), QString("a.txt"));
    QVERIFY(!tab->IsModified());

    // Saved, edited and undone back to the saved state: not modified.
    QTest::keyClicks(tab->Editor, "q");
    // Saving moves the unmodified point: from here "qhello" counts as clean, and the loaded
    // "hello" no longer does.
    rig->docs->mSaveClick();
    QCOMPARE(rig->pages->tabText(index), QString("a.txt"));
    QCOMPARE(DocumentRig::readFile(dir->filePath("a.txt")), QByteArray("qhello\n"));
    QTest::keyClicks(tab->Editor, "zz");
    QVERIFY(tab->IsModified());
    // One undo has to take back both z's, so this also relies on quick typing being grouped into a
    // single undo step.
    rig->docs->mUndoClick();
    QVERIFY(!tab->IsModified());
    QCOMPARE(rig->pages->tabText(index), QString("a.txt"));
    // Redo leaves the saved state again, so the star must come back without any new typing.
    rig->docs->mRedoClick();
    QCOMPARE(rig->pages->tabText(index), QString("a.txt*"));
}

void TestDocumentTabs::caretLineColourFollowsCaretAfterLoad()
{
    TMyTab *tab = openText("lines.html", "<p>\none\ntwo\n</p>\n");
    QVERIFY(tab && tab->Editor);
    // Exactly the caret's line carries the colour, also right after loading.
    auto marked = [tab] {
        QList<int> lines;
        for (int line = 0; line < tab->Editor->lines(); ++line) {
            // markersAtLine gives a bit mask, one bit per marker. Any bit counts here, so a marker
            // of another sort on some line would also make the comparison fail.
            if (tab->Editor->markersAtLine(line) != 0)
                lines << line;
        }
        return lines;
    };
    QCOMPARE(marked(), QList<int>{0});
    tab->Editor->setCursorPosition(2, 0);
    QCOMPARE(marked(), QList<int>{2});
}

void TestDocumentTabs::caretTextMatchesStatusPanel()
{
    TMyTab *tab = openText("caret.txt", "one\ntwo\n");
    QVERIFY(tab && tab->Editor);
    // Line and column count from 0 here but from 1 in the panel: (1, 2) is shown as "2: 3",
    // followed by two spaces.
    tab->Editor->setCursorPosition(1, 2);
    QCOMPARE(rig->caret, QString("2: 3  "));
    QCOMPARE(rig->docs->caretText(), rig->caret);
}

void TestDocumentTabs::highlighterChoice_data()
{
    QTest::addColumn<QString>("name");
    // The expected value serves for both the tab's kind and the parser's kind. 0 stands for plain
    // text without a lexer.
    QTest::addColumn<int>("kind");
    // The capital extension checks that case doesn't matter.
    QTest::newRow("index.HTML") << "index.HTML" << 1;
    QTest::newRow("page.htm") << "page.htm" << 1;
    QTest::newRow("a.xml") << "a.xml" << 1;
    QTest::newRow("a.php3") << "a.php3" << 7;
    QTest::newRow("b.hp") << "b.hp" << 7;
    QTest::newRow("x.h") << "x.h" << 7;
    QTest::newRow("c.c") << "c.c" << 0;
    QTest::newRow("d.pl") << "d.pl" << 0;
    // No extension at all gives plain text.
    QTest::newRow("README") << "README" << 0;
}

void TestDocumentTabs::highlighterChoice()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    // The content is the same markup in each row, so the kind can come from the name alone: c.c
    // stays plain although it holds tags.
    TMyTab *tab = openText(name, "<b>x</b>\n");
    QVERIFY(tab && tab->Editor);
    QCOMPARE(int(tab->HighlighterKind), kind);
    QCOMPARE(int(tab->Editor->Parser1()->kind()), kind);
    QCOMPARE(tab->Editor->lexer() != nullptr, kind != 0);
}

void TestDocumentTabs::localRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("LF") << QByteArray("<p>one</p>\n<p>two</p>\n");
    QTest::newRow("CRLF") << QByteArray("<p>one</p>\r\n<p>two</p>\r\n");
    QTest::newRow("CR") << QByteArray("one\rtwo\r");
    // Three kinds of line end in one file and none after the last line; each must come back as it
    // was, not changed to the most frequent one.
    QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd");
    // E9 and 80 are characters of code page 1252, while 81, 8D, 8F, 90 and 9D have none there.
    // Those five must still survive the way into the editor and back.
    QTest::newRow("1252") << QByteArray("caf\xE9 \x80 \x81\x8D\x8F\x90\x9D\r\n");
    // The three leading bytes are the byte order mark; it has to be written again on saving.
    QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBF<p>caf\xC3\xA9</p>\r\n");
    QTest::newRow("no final line end") << QByteArray("last");
}

void TestDocumentTabs::localRoundTrip()
{
    QFETCH(QByteArray, bytes);
    TMyTab *tab = openText("page.html", bytes);
    QVERIFY(tab && tab->Editor);
    QVERIFY(!tab->IsModified());
    const QString path = dir->filePath("page.html");
    // Without this the comparison would pass even if saving an unmodified document wrote nothing.
    QVERIFY(DocumentRig::writeFile(path, "overwritten"));
    rig->docs->mSaveClick();
    QCOMPARE(DocumentRig::readFile(path), bytes);
}

void TestDocumentTabs::editKeepsEncodingAndLineEnds()
{
    TMyTab *tab = openText("w.txt", QByteArray("caf\xE9\r\nx\r\n"));
    QVERIFY(tab && tab->Editor);
    // Offset 4 is behind the é of "café" and before the line end. It counts characters: in UTF-8
    // the é takes two bytes, and byte offset 4 would fall inside it.
    tab->Editor->setSelStart(4);
    QTest::keyClick(tab->Editor, Qt::Key_Return);
    // The event carries its own text, so the editor receives é whatever the keyboard layout is.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("\u00E9"));
    QCoreApplication::sendEvent(tab->Editor, &press);
    rig->docs->mSaveClick();
    // Return has put in CR LF like the rest of the file, and the typed é is the single byte E9 as
    // in the loaded text.
    QCOMPARE(DocumentRig::readFile(dir->filePath("w.txt")), QByteArray("caf\xE9\r\n\xE9\r\nx\r\n"));
}

void TestDocumentTabs::unencodableCharacterSavesAsUtf8()
{
    TMyTab *tab = openText("w.txt", QByteArray("caf\xE9\n"));
    QVERIFY(tab && tab->Editor);
    tab->Editor->setSelStart(0);
    // The letter U+0151 does not exist in code page 1252, so the text can't be written in the
    // encoding it was read in.
    tab->Editor->ReplaceSelection(QStringLiteral("\u0151"));
    rig->docs->mSaveClick();
    // The whole file changes to UTF-8, so the old é turns from E9 into C3 A9, and no byte order
    // mark is added. The literal is split because a hex escape runs on over hex digits: the c, a
    // and f would otherwise be read as part of \x91.
    QCOMPARE(DocumentRig::readFile(dir->filePath("w.txt")), QByteArray("\xC5\x91"
                                                                       "caf\xC3\xA9\n"));
}

void TestDocumentTabs::reloadPrompt()
{
    TMyTab *tab = openText("r.txt", "old\n");
    QVERIFY(tab && tab->Editor);
    const QString path = dir->filePath("r.txt");
    // The counter isn't reset between tests, so the checks compare with this starting value.
    const int shown = MessageBox::shownCount();
    rig->docs->CheckReload();
    // An unchanged file raises no question.
    QCOMPARE(MessageBox::shownCount(), shown);

    QVERIFY(DocumentRig::writeFile(path, "new\n"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // The time is set two minutes ahead because a write this soon after loading could get the same
    // time stamp and go unnoticed.
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(120),
                          QFileDevice::FileModificationTime));
    f.close();

    MessageBox::setNextAnswer(QMessageBox::No);
    rig->docs->CheckReload();
    QCOMPARE(MessageBox::shownCount(), shown + 1);
    QCOMPARE(MessageBox::lastText(),
             QString("r.txt has been modified.\nDo you want to reload this file?"));
    // No keeps the editor's text.
    QCOMPARE(tab->Editor->DocumentText(), QString("old\n"));

    MessageBox::setNextAnswer(QMessageBox::Yes);
    // The file hasn't changed since the last question, yet it is asked about again: No does not
    // record the new time as seen.
    rig->docs->CheckReload();
    QCOMPARE(MessageBox::shownCount(), shown + 2);
    QCOMPARE(tab->Editor->DocumentText(), QString("new\n"));
    // After Yes the new time is the known one, so the third check stays quiet.
    rig->docs->CheckReload();
    QCOMPARE(MessageBox::shownCount(), shown + 2);

    // A remote document's copy is never checked.
    tab->IsRemote = true;
    QVERIFY(f.open(QIODevice::ReadWrite));
    // Later than the 120 seconds already taken over by the reload, so a check that looked at this
    // file would ask.
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(600),
                          QFileDevice::FileModificationTime));
    f.close();
    rig->docs->CheckReload();
    QCOMPARE(MessageBox::shownCount(), shown + 2);
}

void TestDocumentTabs::pictureZoom()
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = dir->filePath("pic.png");
    QVERIFY(image.save(path));
    const int shown = MessageBox::shownCount();
    TMyTab *tab = rig->docs->OpenLocalFile(path);
    // A picture tab has a viewer in place of an editor, so code that walks over tabs must test
    // Editor before using it.
    QVERIFY(tab && tab->IsPicture && tab->PictureViewer);
    QVERIFY(!tab->Editor);
    QCOMPARE(rig->docs->pictureSizeText(), QString("40 x 20"));
    QCOMPARE(rig->docs->pictureZoomText(), QString("100 %"));
    // Checking for reloads with a picture tab in front must neither ask nor fail for want of an
    // editor.
    rig->docs->CheckReload();
    QCOMPARE(MessageBox::shownCount(), shown);
    QVERIFY(!tab->IsModified());

    // A left click goes up by 50, from 100 to 150. The right button leaves the zoom alone.
    tab->ViewerMouseDown(Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(tab->PictureViewer->Zoom(), 150);
    tab->ViewerMouseDown(Qt::RightButton, Qt::NoModifier);
    QCOMPARE(tab->PictureViewer->Zoom(), 150);
    tab->PictureViewer->setZoom(60);
    // With Ctrl a left click goes down by 50: 60 becomes 10.
    tab->ViewerMouseDown(Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(tab->PictureViewer->Zoom(), 10);
    tab->PictureViewer->setZoom(20);
    // 20 less 50 would be negative, so the zoom stops at its lower limit of 10, and at 10 a
    // further click changes nothing.
    tab->ViewerMouseDown(Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(tab->PictureViewer->Zoom(), 10);
    tab->ViewerMouseDown(Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(tab->PictureViewer->Zoom(), 10);
    QVERIFY(!rig->docs->zoomInCursor().pixmap().isNull());
    QVERIFY(!rig->docs->zoomOutCursor().pixmap().isNull());
}

void TestDocumentTabs::closeAllStopsAtCancel()
{
    TMyTab *a = openText("a.txt", "a\n");
    TMyTab *b = openText("b.txt", "b\n");
    TMyTab *c = openText("c.txt", "c\n");
    // Nothing is selected, so this inserts at the caret and makes all three documents modified.
    for (TMyTab *t : {a, b, c})
        t->Editor->ReplaceSelection("edit ");
    // Becomes null when its tab is deleted; the plain pointers would dangle after CloseAll.
    QPointer<TMyTab> pa(a), pb(b), pc(c);
    // Close All starts with the active document (c), then its left neighbour.
    MessageBox::setNextAnswer(QMessageBox::No);
    // Answers are used in order: No goes to c.txt, Cancel to b.txt. a.txt is never asked about, or
    // its box would have no answer.
    MessageBox::setNextAnswer(QMessageBox::Cancel);
    QVERIFY(!rig->docs->CloseAll());
    // Deferred deletions wait for an event loop, which the test doesn't enter, so they are carried
    // out here before the pointers are looked at.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(pc.isNull());
    QVERIFY(!pb.isNull());
    QVERIFY(!pa.isNull());
    // The explorer page, a.txt and b.txt.
    QCOMPARE(rig->pages->count(), 3);
    QCOMPARE(MessageBox::lastText(), QString("Save changes to b.txt ?"));
    // No closed the tab without writing "edit " to the file.
    QCOMPARE(DocumentRig::readFile(dir->filePath("c.txt")), QByteArray("c\n"));
}

void TestDocumentTabs::closingLocalAsksSave()
{
    TMyTab *a = openText("a.txt", "a\n");
    a->Editor->ReplaceSelection("x");
    MessageBox::setNextAnswer(QMessageBox::Yes);
    QVERIFY(rig->docs->CloseCurrentDocument());
    QCOMPARE(MessageBox::lastText(), QString("Save changes to a.txt ?"));
    // Yes saved before closing; the x stands in front because the caret was at the start.
    QCOMPARE(DocumentRig::readFile(dir->filePath("a.txt")), QByteArray("xa\n"));
    QCOMPARE(rig->pages->count(), 1);
    // The explorer page is never closed; closing there moves on.
    QVERIFY(rig->docs->CloseCurrentDocument());
    QCOMPARE(rig->pages->count(), 1);
}

void TestDocumentTabs::closingRemoteWhileDisconnected()
{
    // A document of the server: its local copy is in the temporary folder.
    const QString copy = rig->docs->TempDir + "remote.html";
    QVERIFY(DocumentRig::writeFile(copy, "<p>x</p>\n"));
    TMyTab *tab = rig->docs->OpenLocalFile(copy);
    // Opened as a local file and then marked, the tab stands for a document fetched from the
    // server, without needing one.
    tab->IsRemote = true;
    tab->RemoteFolder = "/www";
    tab->Editor->ReplaceSelection("changed");
    // No declines the local save, so the edit is given up and the temporary copy goes with the
    // tab.
    MessageBox::setNextAnswer(QMessageBox::No);
    QVERIFY(rig->docs->CloseCurrentDocument());
    QVERIFY(MessageBox::lastText().startsWith(
        "This file has been modified, but can't be saved to the server - no connection.\n"
        "Do you want to save it locally instead ?"));
    QVERIFY(!QFile::exists(copy));
    QVERIFY(rig->log.contains("Delete: " + copy));
}

void TestDocumentTabs::savedWhileDisconnectedKeepsCopy()
{
    const QString copy = rig->docs->TempDir + "kept.html";
    QVERIFY(DocumentRig::writeFile(copy, "<p>x</p>\n"));
    TMyTab *tab = rig->docs->OpenLocalFile(copy);
    tab->IsRemote = true;
    tab->RemoteFolder = "/www";
    tab->Editor->ReplaceSelection("new ");
    // The text gets into the local copy but not to the server. The tab is therefore unmodified and
    // at the same time ServerOutdated; closing has to look at both.
    rig->docs->mSaveClick();
    QVERIFY(!tab->IsModified());
    QVERIFY(tab->ServerOutdated);
    QVERIFY(!rig->errors.isEmpty());
    QVERIFY(rig->pages->tabToolTip(rig->pages->indexOf(tab)).contains("latest version"));
    QCOMPARE(DocumentRig::readFile(copy), QByteArray("new <p>x</p>\n"));

    // Closing asks before the only up-to-date copy goes; No keeps it.
    MessageBox::setNextAnswer(QMessageBox::No);
    // Unlike in closingRemoteWhileDisconnected the copy holds saved text, so No closes the tab but
    // leaves the file.
    QVERIFY(rig->docs->CloseCurrentDocument());
    QVERIFY(MessageBox::lastText().contains("does not have the latest version of kept.html"));
    QVERIFY(QFile::exists(copy));

    // Shutdown asks too.
    TMyTab *again = rig->docs->OpenLocalFile(copy);
    again->IsRemote = true;
    // Set by hand, since a freshly opened tab knows nothing of the earlier failed upload.
    again->setServerOutdated(true);
    MessageBox::setNextAnswer(QMessageBox::No);
    // False means that the shutdown must not go on: here No stops the program from closing.
    QVERIFY(!rig->docs->AskSaveChangesForClose());
}

void TestDocumentTabs::saveAsLocal()
{
    TMyTab *tab = rig->docs->NewDocument();
    tab->Editor->ReplaceSelection("text\n");
    const QString target = dir->filePath("saved.txt");
    // Queued for the file dialog, as the prompt answers are for message boxes.
    DocumentFileDialogs::setNextSaveFileName(target);
    rig->docs->mSaveClick(); // no file yet, so Save As; not connected: the save dialog
    QCOMPARE(DocumentRig::readFile(target), QByteArray("text\n"));
    QCOMPARE(tab->FileName, QString("saved.txt"));
    // LocalFolder ends with a slash, so a path is made by simply adding the file name.
    QCOMPARE(tab->LocalFolder, dir->path() + "/");
    QVERIFY(!tab->IsRemote);
    QVERIFY(tab->HasFile);
    QVERIFY(!tab->IsModified());
    QVERIFY(!rig->pages->tabIcon(rig->pages->indexOf(tab)).isNull());
    QCOMPARE(rig->docs->locationText(), target);
}

void TestDocumentTabs::templatesAndEditorSettings()
{
    // Nothing in the user data folder yet: the installed copy is read.
    QVERIFY(TCodeTemplates::readPath().startsWith(QCoreApplication::applicationDirPath()));
    rig->docs->CodeTemplates.Items = {{"p", "paragraph", "<p>\r\n</p>"}};
    // Saving goes to the user's own copy, and from then on reading uses that copy instead of the
    // installed one.
    QVERIFY(rig->docs->SaveTemplates());
    QCOMPARE(TCodeTemplates::readPath(), TCodeTemplates::writePath());
    // A template is a header line with name and description, then the body and a closing line end.
    QCOMPARE(DocumentRig::readFile(TCodeTemplates::writePath()),
             QByteArray("[p | paragraph]\r\n<p>\r\n</p>\r\n"));
    rig->docs->CodeTemplates.Items.clear();
    QVERIFY(rig->docs->LoadTemplates());
    QCOMPARE(rig->docs->CodeTemplates.Items.size(), 1);
    // The closing line end belongs to the file format and is taken off again; otherwise bodies
    // would grow with each save and load.
    QCOMPARE(rig->docs->CodeTemplates.Items.first().Body, QString("<p>\r\n</p>"));
    // New editors get a copy.
    QCOMPARE(rig->docs->NewDocument()->Editor->CodeTemplates.Items.size(), 1);

    rig->docs->HTMLSyntaxParser->setTabWidth(7);
    rig->docs->SaveEditorSettings();
    {
        // The block ends the test's own hold on the settings before the second rig reads them.
        auto settings = OpenSettingsFile();
        QCOMPARE(settings->value("Editor/HTMLSyntaxParser/TabWidth").toInt(), 7);
    }
    DocumentRig other;
    // A new rig starts with the default of 4; the saved 7 arrives with LoadEditorSettings, not
    // with construction.
    QCOMPARE(other.docs->HTMLSyntaxParser->tabWidth(), 4);
    other.docs->LoadEditorSettings();
    QCOMPARE(other.docs->HTMLSyntaxParser->tabWidth(), 7);
}

void TestDocumentTabs::propertiesDialogAppliesToKind()
{
    TMyTab *a = openText("a.html", "<p>a</p>");
    TMyTab *b = openText("b.htm", "<p>b</p>");
    TMyTab *t = openText("c.txt", "c");
    // Opened for the editor of a.html, but apply reaches the open editors of the same kind: b.htm
    // follows and c.txt keeps its width of 4.
    EditorPropertiesDialog dialog(a->Editor, EditorPropertiesDialog::OptionsPage |
                                                 EditorPropertiesDialog::HighlightingPage);
    QCOMPARE(dialog.Pages->count(), 2);
    QVERIFY(dialog.StyleList && dialog.StyleList->count() > 0);
    dialog.setTabWidthValue(8);
    dialog.setStyleColour(QsciLexerHTML::Tag, Qt::red, Qt::white);
    dialog.apply();
    QCOMPARE(a->Editor->tabWidth(), 8);
    QCOMPARE(b->Editor->tabWidth(), 8);
    QCOMPARE(t->Editor->tabWidth(), 4);
    QCOMPARE(b->Editor->lexer()->color(QsciLexerHTML::Tag), QColor(Qt::red));
    // Plain text has no lexer to style, so the highlighting page is left out although it is asked
    // for.
    EditorPropertiesDialog plain(t->Editor, EditorPropertiesDialog::OptionsPage |
                                                EditorPropertiesDialog::HighlightingPage);
    QCOMPARE(plain.Pages->count(), 1);
}

void TestDocumentTabs::droppedFilesOpen()
{
    QVERIFY(DocumentRig::writeFile(dir->filePath("one.txt"), "1"));
    QVERIFY(DocumentRig::writeFile(dir->filePath("two.zip"), "2"));
    rig->docs->editorFilesDropped({dir->filePath("one.txt"), dir->filePath("two.zip")});
    // The explorer page and both files: the .zip is not refused, and the file dropped last ends up
    // in front.
    QCOMPARE(rig->pages->count(), 3);
    QCOMPARE(rig->docs->activeTab()->FileName, QString("two.zip"));
}

void TestDocumentTabs::tabStripMenu()
{
    TMyTab *a = openText("a.txt", "a");
    openText("b.png.txt", "b");
    QTabBar *bar = rig->pages->tabBar();
    // b.png.txt was opened last and is in front, so the right click must first bring the tab under
    // the mouse forward.
    rig->docs->PageControlContextPopup(bar->tabRect(1).center());
    QCOMPARE(rig->pages->currentWidget(), a);
    QVERIFY(rig->docs->PagePopup()->isVisible());
    // Hidden here so that the next visibility check can't see this popup still open.
    rig->docs->PagePopup()->hide();
    // The explorer page opens no document menu.
    rig->docs->PageControlContextPopup(bar->tabRect(0).center());
    QCOMPARE(rig->pages->currentIndex(), 0);
    QVERIFY(!rig->docs->PagePopup()->isVisible());
    // With the explorer tab hidden the tab under the mouse still counts.
    rig->pages->setTabVisible(0, false);
    // tabRect takes the real index, hidden tabs included. Counting visible tabs instead would pick
    // page 1 for this point.
    rig->docs->PageControlContextPopup(bar->tabRect(2).center());
    QCOMPARE(rig->pages->currentIndex(), 2);
    rig->docs->PagePopup()->hide();
}

// Widgets need a QApplication. The .moc include has to follow because the Q_OBJECT class is
// defined in a .cpp.
HB_TEST_MAIN(TestDocumentTabs, QApplication)
#include "tst_documenttabs.moc"
