/*
 * Opens files with known bytes, switches their encoding through the menu actions or
 * ReopenWithEncoding(), saves, and compares the bytes on disk with what is expected. Three things
 * are watched together: the decoded text in the editor, the format string the rig receives for the
 * status bar, and the check mark in the encoding menu. Local files live in a temporary folder that
 * openFile() fills; the last test does the same through an FTP server. Message box answers are
 * queued before the step that asks.
 */
#include "documents/documentcodec.h"
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "documenttestkit.h"
#include "ftpserverfixture.h"
#include "testenvironment.h"
#include "ui/messagebox.h"

#include <QAction>
#include <QDateTime>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Reopening a document in another encoding, what the status bar shows of
// it, and saves that keep the file's bytes.
class TestDocumentEncoding : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    // Qt Test calls the function ending in _data first and then runs the test once per row, with
    // init() and cleanup() around each row.
    void uneditedSaveUnderEveryChoice_data();
    void uneditedSaveUnderEveryChoice();
    void mixedFileShowsItsUtf8();
    void editedMixedFileKeepsStrayBytes();
    void typedCharacterInChosenEncoding();
    void modifiedDocumentAsksFirst();
    void reloadKeepsChosenEncoding();
    void formatFollowsActiveTab();
    void menuFollowsDocument();
    void remoteDocumentSavesInChosenEncoding();

private:
    TMyTab *openFile(const QString &name, const QByteArray &bytes);
    std::unique_ptr<DocumentRig> rig;
    // Replaced in init() and not cleared in cleanup(), so the files are still there while the rig
    // and its tabs are taken down.
    std::unique_ptr<QTemporaryDir> dir;
};

namespace {

// Types text at the end of the document, as key presses do.
void typeAtEnd(TSyntaxMemo *editor, const QString &text)
{
    editor->setFocus();
    // Ctrl+End moves the caret behind the last character, because an opened document starts with
    // the caret at the top.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    // QTest's key helpers start from a key or a plain char, so characters such as U+20AC are sent
    // as hand-built events that carry them as text. sendEvent() delivers at once, and the document
    // has changed when this function returns.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &release);
}

} // namespace

// Returns null when the file cannot be written, so the tests check the tab before they use its
// editor.
TMyTab *TestDocumentEncoding::openFile(const QString &name, const QByteArray &bytes)
{
    const QString path = dir->filePath(name);
    if (!DocumentRig::writeFile(path, bytes))
        return nullptr;
    return rig->docs->OpenLocalFile(path);
}

void TestDocumentEncoding::init()
{
    rig = std::make_unique<DocumentRig>();
    dir = std::make_unique<QTemporaryDir>();
    QCOMPARE(MessageBox::pendingAnswers(), 0);
}

void TestDocumentEncoding::cleanup()
{
    // Each box shown here uses up one leftover answer. Otherwise an answer queued by a test that
    // stopped early would be given to a box of the next test.
    while (MessageBox::pendingAnswers() > 0)
        MessageBox::show(nullptr, QMessageBox::NoIcon, QString(), QString());
    const QStringList closed = rig->closedBoxes;
    rig.reset();
    QVERIFY2(closed.isEmpty(), qPrintable(closed.join(" | ")));
}

void TestDocumentEncoding::uneditedSaveUnderEveryChoice_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("found"); // the format shown on opening

    // The letter e is written as \x65 after a hex escape, since a plain e would be read as one
    // more hex digit of that escape.
    QTest::newRow("ascii") << QByteArray("<p>hi</p>\n") << "UTF-8 | LF";
    QTest::newRow("utf8 CR LF") << QByteArray("Gr\xC3\xBC\xC3\x9F\x65\r\n\xE2\x82\xAC\r\n")
                                << "UTF-8 | CR LF";
    QTest::newRow("utf8 BOM CR") << QByteArray("\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F\x65\rx\r")
                                 << "UTF-8 with BOM | CR";
    // 0xFC and 0xDF are not valid UTF-8 in this place, so the file is taken as Windows-1252. That
    // code page assigns no character to 0x81, yet the byte must come back unchanged on saving.
    QTest::newRow("1252") << QByteArray("Gr\xFC\xDF\x65 \x80\x81\r\n") << "Windows-1252 | CR LF";
    // 0xC3 0xBC and 0xE2 0x82 0xAC are valid UTF-8, while 0xDF before an ASCII letter and the lone
    // 0x80 are not. Two lines end in CR LF and one in LF, which shows as "CR LF, mixed".
    QTest::newRow("mixed") << QByteArray("Gr\xC3\xBC\xDF\x65\r\n\x80\n\xE2\x82\xAC\r\n")
                           << "UTF-8 and Windows-1252 | CR LF, mixed";
    // The length is given because the text contains zero bytes, at which the constructor would
    // otherwise stop counting.
    QTest::newRow("utf16le") << QByteArray("\xFF\xFEG\0\xFC\0\r\0\n\0", 10)
                             << "UTF-16 LE with BOM | CR LF";
    QTest::newRow("utf16be") << QByteArray("\xFE\xFF\0G\0\xFC\0\n", 8) << "UTF-16 BE with BOM | LF";
}

void TestDocumentEncoding::uneditedSaveUnderEveryChoice()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, found);

    TMyTab *tab = openFile("doc.txt", bytes);
    QVERIFY(tab && tab->Editor);
    QCOMPARE(rig->format, found);
    const QString path = tab->localPath();
    // All choices are tried one after another on the same tab. Since each save must write the same
    // bytes again, the original bytes stay a valid reference for the next choice.
    for (const EncodingChoice choice : DocumentCodec::choices()) {
        const QString name = DocumentCodec::choiceName(choice);
        // Asks the codec itself whether these bytes can be read that way, which decides whether
        // the reopen below must succeed or be refused.
        const bool decodes = DocumentCodec::decodeAs(bytes, choice).has_value();
        const QString before = tab->Editor->DocumentText();
        // An answer is queued only where a refusal is expected. An unexpected box would stay
        // unanswered and make cleanup() fail.
        if (!decodes)
            MessageBox::setNextAnswer(QMessageBox::Ok);
        rig->docs->encodingAction(choice)->trigger();
        if (!decodes) {
            // Refused with a message; the document stays as it was.
            QVERIFY2(MessageBox::lastText().contains(name), qPrintable(MessageBox::lastText()));
            QCOMPARE(tab->Editor->DocumentText(), before);
            // Triggering a checkable action sets its mark at once, so after a refusal the mark has
            // to be taken back.
            QVERIFY(!rig->docs->encodingAction(choice)->isChecked());
            continue;
        }
        // More than one encoding can belong to a choice: a file that mixes UTF-8 with stray bytes
        // also counts as the UTF-8 choice. That is why the choice is compared and not the
        // encoding.
        QCOMPARE(DocumentCodec::choiceOf(tab->Editor->encoding()), choice);
        QVERIFY2(rig->docs->encodingAction(choice)->isChecked(), qPrintable(name));
        QVERIFY(rig->format.startsWith(DocumentCodec::encodingName(tab->Editor->encoding())));
        QVERIFY(!tab->IsModified());
        rig->docs->mSaveClick();
        QVERIFY2(DocumentRig::readFile(path) == bytes, qPrintable(name));
        QCOMPARE(tab->ChosenEncoding, std::optional<EncodingChoice>(choice));
    }
}

void TestDocumentEncoding::mixedFileShowsItsUtf8()
{
    TMyTab *tab = openFile("mixed.txt", QByteArray("Gr\xC3\xBC\xC3\x9F\x65, caf\xE9\n"));
    QVERIFY(tab && tab->Editor);
    // 0xE9 before a line end starts no valid UTF-8 sequence and is shown as its Windows-1252
    // character, while the pairs before it are decoded as UTF-8.
    QCOMPARE(tab->Editor->DocumentText(), QStringLiteral("Gr\u00FC\u00DFe, caf\u00E9\n"));
    QCOMPARE(rig->format, QStringLiteral("UTF-8 and Windows-1252 | LF"));
    QVERIFY(rig->docs->encodingAction(EncodingChoice::Utf8)->isChecked());

    // The same bytes read as Windows-1252 show what such a file used to.
    rig->docs->ReopenWithEncoding(EncodingChoice::Windows1252);
    // Every byte is now one character: 0xC3 0xBC gives U+00C3 and U+00BC, and 0x9F gives U+0178.
    QCOMPARE(tab->Editor->DocumentText(),
             QStringLiteral("Gr\u00C3\u00BC\u00C3\u0178e, caf\u00E9\n"));
    QCOMPARE(rig->format, QStringLiteral("Windows-1252 | LF"));
}

void TestDocumentEncoding::editedMixedFileKeepsStrayBytes()
{
    TMyTab *tab = openFile("edit.txt", QByteArray("caf\xE9\nGr\xC3\xBC\xC3\x9F\x65\n"));
    QVERIFY(tab && tab->Editor);
    typeAtEnd(tab->Editor, QStringLiteral("\u20AC"));
    QVERIFY(tab->IsModified());
    rig->docs->mSaveClick();
    // The new character is written as the three bytes of UTF-8, while the stray 0xE9 remains a
    // single byte and is not turned into 0xC3 0xA9.
    QCOMPARE(DocumentRig::readFile(tab->localPath()),
             QByteArray("caf\xE9\nGr\xC3\xBC\xC3\x9F\x65\n\xE2\x82\xAC"));
    // And the next unedited save writes the same again.
    rig->docs->mSaveClick();
    QCOMPARE(DocumentRig::readFile(tab->localPath()),
             QByteArray("caf\xE9\nGr\xC3\xBC\xC3\x9F\x65\n\xE2\x82\xAC"));
}

void TestDocumentEncoding::typedCharacterInChosenEncoding()
{
    TMyTab *tab = openFile("euro.txt", QByteArray("price \xA4\n"));
    QVERIFY(tab && tab->Editor);
    QCOMPARE(tab->Editor->encoding(), TextEncoding::Windows1252);
    rig->docs->ReopenWithEncoding(EncodingChoice::Latin9);
    // 0xA4 is the currency sign in Windows-1252 but the euro sign in ISO-8859-15, so the text
    // shows that the file was really decoded anew.
    QCOMPARE(tab->Editor->DocumentText(), QStringLiteral("price \u20AC\n"));
    typeAtEnd(tab->Editor, QStringLiteral("\u0160"));
    rig->docs->mSaveClick();
    // U+0160 is the single byte 0xA6 in ISO-8859-15, and the euro sign goes back to 0xA4.
    QCOMPARE(DocumentRig::readFile(tab->localPath()), QByteArray("price \xA4\n\xA6"));

    // A character the encoding lacks makes the file UTF-8 rather than lose it.
    typeAtEnd(tab->Editor, QStringLiteral("\u0151"));
    rig->docs->mSaveClick();
    // U+0151 has no place in ISO-8859-15, so the whole document is encoded again: 0xA4 becomes
    // 0xE2 0x82 0xAC, and 0xA6 becomes 0xC5 0xA0.
    QCOMPARE(DocumentRig::readFile(tab->localPath()),
             QByteArray("price \xE2\x82\xAC\n\xC5\xA0\xC5\x91"));
    QCOMPARE(rig->format, QStringLiteral("UTF-8 | LF"));
}

void TestDocumentEncoding::modifiedDocumentAsksFirst()
{
    TMyTab *tab = openFile("ask.txt", QByteArray("caf\xE9\n"));
    QVERIFY(tab && tab->Editor);
    tab->Editor->setFocus();
    QTest::keyClicks(tab->Editor, "x");
    QVERIFY(tab->IsModified());

    MessageBox::setNextAnswer(QMessageBox::No);
    rig->docs->encodingAction(EncodingChoice::Latin1)->trigger();
    QCOMPARE(MessageBox::lastText(),
             QStringLiteral("ask.txt has been modified.\nReopen it as ISO-8859-1 and lose the "
                            "changes?"));
    // After No everything stays: the typed x, the encoding and the menu mark, although another
    // action was triggered.
    QCOMPARE(tab->Editor->DocumentText(), QStringLiteral("xcaf\u00E9\n"));
    QCOMPARE(tab->Editor->encoding(), TextEncoding::Windows1252);
    QVERIFY(rig->docs->encodingAction(EncodingChoice::Windows1252)->isChecked());

    MessageBox::setNextAnswer(QMessageBox::Yes);
    rig->docs->encodingAction(EncodingChoice::Latin1)->trigger();
    // The file is read again from disk, which drops the x. 0xE9 is the same letter in both
    // encodings, so the text alone would not show the switch and the encoding is checked as well.
    QCOMPARE(tab->Editor->DocumentText(), QStringLiteral("caf\u00E9\n"));
    QCOMPARE(tab->Editor->encoding(), TextEncoding::Latin1);
    QVERIFY(!tab->IsModified());
    QCOMPARE(rig->pages->tabText(rig->pages->indexOf(tab)), QStringLiteral("ask.txt"));
}

void TestDocumentEncoding::reloadKeepsChosenEncoding()
{
    TMyTab *tab = openFile("reload.txt", QByteArray("\xA4\n"));
    QVERIFY(tab && tab->Editor);
    rig->docs->ReopenWithEncoding(EncodingChoice::Latin9);
    QCOMPARE(tab->Editor->DocumentText(), QStringLiteral("\u20AC\n"));

    QVERIFY(DocumentRig::writeFile(tab->localPath(), QByteArray("\xA4\xBD\n")));
    QFile f(tab->localPath());
    QVERIFY(f.open(QIODevice::ReadWrite));
    // Moves the time two minutes ahead, so the change is noticed even if both writes fall into the
    // same clock tick. setFileTime() needs an open file.
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(120),
                          QFileDevice::FileModificationTime));
    f.close();
    MessageBox::setNextAnswer(QMessageBox::Yes);
    rig->docs->CheckReload();
    // 0xBD is U+0153 in ISO-8859-15 but a one-half sign in Windows-1252, so a reload that guessed
    // the encoding afresh would show here.
    QCOMPARE(tab->Editor->DocumentText(), QStringLiteral("\u20AC\u0153\n"));
    QCOMPARE(tab->Editor->encoding(), TextEncoding::Latin9);
}

void TestDocumentEncoding::formatFollowsActiveTab()
{
    TMyTab *first = openFile("one.txt", QByteArray("a\r\nb\r\n"));
    TMyTab *second = openFile("two.txt", QByteArray("\xFF\xFEh\0", 4));
    QVERIFY(first && second);
    // The file has no line end at all, and LF is shown for it, as for a new document further down.
    QCOMPARE(rig->format, QStringLiteral("UTF-16 LE with BOM | LF"));
    rig->pages->setCurrentWidget(first);
    QCOMPARE(rig->format, QStringLiteral("UTF-8 | CR LF"));
    rig->pages->setCurrentIndex(0); // the Explorer page
    QCOMPARE(rig->format, QString());
    TMyTab *untitled = rig->docs->NewDocument();
    QVERIFY(untitled);
    QCOMPARE(rig->format, QStringLiteral("UTF-8 | LF"));
}

void TestDocumentEncoding::menuFollowsDocument()
{
    QMenu *menu = rig->docs->encodingMenu();
    QCOMPARE(menu->objectName(), QStringLiteral("mReopenEncoding"));
    QCOMPARE(menu->accessibleName(), QStringLiteral("Reopen with Encoding"));
    const QStringList names = {"mEncodingUtf8", "mEncodingWindows1252", "mEncodingLatin1",
                               "mEncodingLatin9", "mEncodingUtf16"};
    QStringList texts;
    for (int i = 0; i < names.size(); ++i) {
        QAction *a = menu->actions().at(i);
        QCOMPARE(a->objectName(), names.at(i));
        // The manager's lookup by name must give the very action that sits in the menu, not a
        // second one of the same name.
        QCOMPARE(rig->docs->action(names.at(i)), a);
        texts << a->text();
    }
    QCOMPARE(texts, QStringList(
                        {"UTF-8", "Windows-1252", "ISO-8859-1", "ISO-8859-15", "UTF-16 with BOM"}));
    QVERIFY(!menu->isEnabled()); // only the Explorer page

    // An untitled document has no bytes on disk to decode again, so the menu stays disabled for
    // it.
    rig->docs->NewDocument(); // no file to read again
    QVERIFY(!menu->isEnabled());
    TMyTab *tab = openFile("m.txt", QByteArray("x\n"));
    QVERIFY(tab);
    QVERIFY(menu->isEnabled());
    QVERIFY(rig->docs->encodingAction(EncodingChoice::Utf8)->isChecked());
}

void TestDocumentEncoding::remoteDocumentSavesInChosenEncoding()
{
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QVERIFY(DocumentRig::writeFile(server.filePath("price.txt"), QByteArray("price \xA4\n")));
    TFtpClient &ftp = rig->ftp;
    ftp.setHostName(server.host());
    ftp.setPort(QString::number(server.port()));
    ftp.setUserName("bob");
    ftp.setPassWord("secret");
    ftp.setTimeout(10);
    // The spy has to exist before the request starts, or a quick answer would be missed.
    QSignalSpy done(&ftp, &TFtpClient::OnRequestDone);
    QVERIFY(ftp.ConnectAsync() && done.wait(10000));
    // The test connects the client directly, so the connection state and the folder are set by
    // hand before a remote document is opened.
    rig->state.setConnected(true);
    rig->state.setCurrentRemoteDir("/");

    TMyTab *tab = rig->docs->OpenDocument("/", "price.txt", true);
    QVERIFY(tab && tab->Editor);
    rig->docs->ReopenWithEncoding(EncodingChoice::Latin9);
    QCOMPARE(tab->Editor->DocumentText(), QStringLiteral("price \u20AC\n"));
    typeAtEnd(tab->Editor, QStringLiteral("\u0160"));
    QSignalSpy finished(rig->docs.get(), &DocumentManager::uploadFinished);
    rig->docs->mSaveClick();
    // The upload may be over before the click returns, in which case waiting for another signal
    // would run into the timeout.
    QVERIFY(!finished.isEmpty() || finished.wait(15000));
    QCOMPARE(DocumentRig::readFile(server.filePath("price.txt")), QByteArray("price \xA4\n\xA6"));
    // The server is local to this test and is destroyed at its end, before cleanup() releases the
    // client, so the session is closed first.
    ftp.AbortSession();
}

HB_TEST_MAIN(TestDocumentEncoding, QApplication)
#include "tst_documentencoding.moc"
