/*
 * Opens real files from a temporary folder through a DocumentRig and checks which lexer a file
 * name selects, what the margins show, and which colours the light and dark sets give. init()
 * makes a fresh rig and folder for each test function and each data row. The application palette
 * is state that the tests share: some replace it, run the event loop and then look at the editors,
 * and cleanup() puts it back. Colours are compared both in the parsers' own tables and as
 * Scintilla reports them, so a set that changes in the table but not on the screen is noticed.
 */
#include "documents/editorpropertiesdialog.h"
#include "documents/tmytab.h"
#include "documents/tsyntaxmemo.h"
#include "documents/tsyntaxmemoparser.h"
#include "documenttestkit.h"
#include "settings/settingsfile.h"
#include "testenvironment.h"

#include <QFileInfo>
#include <QPalette>
#include <QSettings>
#include <QTemporaryDir>
#include <Qsci/qscilexer.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciprinter.h>
#include <QtTest>

using ThemeColours::Set;

namespace {

// QColor::rgb() puts the alpha in the top byte, so QColor(0x12, 0x34, 0x56) gives 0xFF123456. The
// mask leaves 0x123456, which compares equal to plain literals and to what fromBgr() returns.
quint32 rgbOf(const QColor &c)
{
    return c.rgb() & 0xFFFFFF;
}

// Scintilla answers colours as blue-green-red.
quint32 fromBgr(long bgr)
{
    // The outer bytes change places and green stays: 0x563412 becomes 0x120000 | 0x3400 | 0x56,
    // that is 0x123456.
    return quint32(((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF));
}

// Qt derives the remaining roles from the one colour given to the constructor. Base and the two
// text roles are set by hand, so the palette has light text on a dark base whatever Qt would
// derive.
QPalette darkPalette()
{
    QPalette p(QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    p.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    p.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    return p;
}

} // namespace

// The editor's highlighters by extension, its margins, and its colour sets.
class TestEditorThemes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void lexerByExtension_data();
    void lexerByExtension();
    void lineNumbersToggle();
    void everyStyleReads_data();
    void everyStyleReads();
    void paletteChangeSwitchesTheSet();
    void chosenColoursStayChosen();
    void setsDoNotDependOnThePaletteAtStart();

private:
    TMyTab *openText(const QString &name, const QByteArray &bytes);
    // Made anew by init() and destroyed in cleanup(), while the folder below still exists; the
    // folder lasts until the next init() replaces it.
    std::unique_ptr<DocumentRig> rig;
    std::unique_ptr<QTemporaryDir> dir;
    // The palette found at the start of the test. Tests also use it themselves to go back to the
    // light set.
    QPalette m_original;
};

void TestEditorThemes::init()
{
    m_original = QApplication::palette();
    // Removed before the rig is made, so that colours saved by an earlier test, as
    // chosenColoursStayChosen() does, are not there to be read.
    QFile::remove(SettingsFilePath());
    rig = std::make_unique<DocumentRig>();
    dir = std::make_unique<QTemporaryDir>();
}

void TestEditorThemes::cleanup()
{
    // Copied out because the rig is destroyed on the next line. The check itself comes last: a
    // failing QVERIFY2 returns at once and would leave a replaced palette to the next test.
    const QStringList closed = rig->closedBoxes;
    rig.reset();
    QApplication::setPalette(m_original);
    QVERIFY2(closed.isEmpty(), qPrintable("unanswered: " + closed.join(" | ")));
}

// Writes the bytes under the given name in the test's folder and opens that file. Null means that
// the file could not be written; otherwise the result is OpenLocalFile()'s own.
TMyTab *TestEditorThemes::openText(const QString &name, const QByteArray &bytes)
{
    const QString path = dir->filePath(name);
    if (!DocumentRig::writeFile(path, bytes))
        return nullptr;
    return rig->docs->OpenLocalFile(path);
}

void TestEditorThemes::lexerByExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("lexerClass"); // empty: no lexer
    QTest::addColumn<bool>("folds");
    // Held as int because QTest wants each value of a row in exactly the type its column was
    // declared with, and "kind" is an int column.
    const int css = TSyntaxMemoParser::Css, js = TSyntaxMemoParser::JavaScript,
              json = TSyntaxMemoParser::Json, xml = TSyntaxMemoParser::Xml,
              py = TSyntaxMemoParser::Python, sql = TSyntaxMemoParser::Sql,
              sh = TSyntaxMemoParser::Shell, md = TSyntaxMemoParser::Markdown,
              ini = TSyntaxMemoParser::Ini;
    QTest::newRow("style.css") << "style.css" << css << "QsciLexerCSS" << true;
    // The extension is matched without regard to case.
    QTest::newRow("THEME.CSS") << "THEME.CSS" << css << "QsciLexerCSS" << true;
    QTest::newRow("app.js") << "app.js" << js << "QsciLexerJavaScript" << true;
    QTest::newRow("module.mjs") << "module.mjs" << js << "QsciLexerJavaScript" << true;
    QTest::newRow("composer.json") << "composer.json" << json << "QsciLexerJSON" << true;
    QTest::newRow("logo.svg") << "logo.svg" << xml << "QsciLexerXML" << true;
    QTest::newRow("feed.rss") << "feed.rss" << xml << "QsciLexerXML" << true;
    QTest::newRow("manage.py") << "manage.py" << py << "QsciLexerPython" << true;
    QTest::newRow("dump.sql") << "dump.sql" << sql << "QsciLexerSQL" << true;
    QTest::newRow("deploy.sh") << "deploy.sh" << sh << "QsciLexerBash" << true;
    QTest::newRow("README.md") << "README.md" << md << "QsciLexerMarkdown" << false;
    QTest::newRow("php.ini") << "php.ini" << ini << "QsciLexerProperties" << true;
    QTest::newRow("site.conf") << "site.conf" << ini << "QsciLexerProperties" << true;
    // A name whose one dot comes first is still looked up, with "htaccess" as its extension.
    QTest::newRow(".htaccess") << ".htaccess" << ini << "QsciLexerProperties" << true;
    // The options' HTML and PHP lists come first, as they always have.
    QTest::newRow("index.html") << "index.html" << 1 << "QsciLexerHTML" << true;
    // The same lexer class as for index.html, so the kind is what tells these two rows apart.
    QTest::newRow("page.php") << "page.php" << 7 << "QsciLexerHTML" << true;
    // Without the HTML list coming first, this name would be a case for the XML lexer, like
    // logo.svg above.
    QTest::newRow("data.xml (HTML list)") << "data.xml" << 1 << "QsciLexerHTML" << true;
    QTest::newRow("notes.txt") << "notes.txt" << 0 << "" << false;
    QTest::newRow("Makefile") << "Makefile" << 0 << "" << false;
    // The last extension decides: "bak" is unknown, and the "css" before it does not count.
    QTest::newRow("archive.css.bak") << "archive.css.bak" << 0 << "" << false;
}

void TestEditorThemes::lexerByExtension()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QString, lexerClass);
    QFETCH(bool, folds);
    // All rows write the same bytes, so a different lexer can come from the name alone.
    TMyTab *tab = openText(name, "a {\n  b: c;\n}\n");
    QVERIFY(tab && tab->Editor);
    QCOMPARE(int(tab->HighlighterKind), kind);
    QCOMPARE(int(tab->Editor->Parser1()->kind()), kind);
    QsciLexer *lexer = tab->Editor->lexer();
    // A missing lexer gives a null QString, which Qt compares as equal to the table's "".
    QCOMPARE(lexer ? QString::fromLatin1(lexer->metaObject()->className()) : QString(), lexerClass);
    QCOMPARE(tab->Editor->foldMarginVisible(), folds);
    // The flag and the real width of the margin are checked apart, so that one can't change
    // without the other.
    QCOMPARE(tab->Editor->marginWidth(2) > 0, folds);
    QVERIFY(tab->Editor->marginWidth(0) > 0); // line numbers, on by default
}

void TestEditorThemes::lineNumbersToggle()
{
    TMyTab *a = openText("a.css", "a{}\n");
    QVERIFY(a && a->Editor->lineNumbersVisible());
    // Kept so that switching the numbers off and on again must bring back this very width, not
    // just some width.
    const int width = a->Editor->marginWidth(0);
    QVERIFY(width > 0);
    rig->docs->setLineNumbersVisible(false);
    QCOMPARE(a->Editor->marginWidth(0), 0);
    TMyTab *b = openText("b.txt", "b\n"); // a new editor follows the setting
    QCOMPARE(b->Editor->marginWidth(0), 0);
    rig->docs->setLineNumbersVisible(true);
    QCOMPARE(a->Editor->marginWidth(0), width);
    // This editor was opened while the numbers were off, so it has no earlier width to compare
    // with.
    QVERIFY(b->Editor->marginWidth(0) > 0);
    // The margin widens with the number of digits.
    QByteArray many;
    // With the empty line after the last "\n" this makes 100001 lines, six digits, against the two
    // lines of b.txt.
    for (int i = 0; i < 100000; ++i)
        many += "x\n";
    TMyTab *c = openText("c.txt", many);
    QVERIFY(c->Editor->marginWidth(0) > b->Editor->marginWidth(0));
}

void TestEditorThemes::everyStyleReads_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("style");
    QTest::addColumn<double>("minimum");
    // QTest runs a data function before init(), so the member rig is null here. This one ends with
    // the function, which is why the rows carry the parser's kind and not a pointer.
    DocumentRig probe;
    for (TSyntaxMemoParser *parser : probe.docs->allParsers()) {
        QsciLexer *lexer = parser->masterLexer();
        if (!lexer)
            continue;
        const bool seed =
            parser->kind() == TSyntaxMemoParser::Html || parser->kind() == TSyntaxMemoParser::Php;
        for (Set set : {Set::Light, Set::Dark}) {
            // A lexer uses part of this range and returns an empty description for the numbers it
            // has no style for; those get no row.
            for (int style = 0; style <= QsciScintillaBase::STYLE_MAX; ++style) {
                if (lexer->description(style).isEmpty())
                    continue;
                // The HTML lexer's light colours are QScintilla's own, as
                // they have always been; those between 3:1 and 4.5:1 on
                // their background are kept (the test's output lists them).
                const double min = seed && set == Set::Light ? 3.0 : ThemeColours::MinimumContrast;
                // The style number keeps row names apart where two styles have the same
                // description. QTest copies the name, so the temporary string behind qPrintable()
                // may go.
                QTest::newRow(
                    qPrintable(QStringLiteral("%1 %2 %3 %4")
                                   .arg(parser->name(), set == Set::Light ? QStringLiteral("light")
                                                                          : QStringLiteral("dark"))
                                   .arg(style)
                                   .arg(lexer->description(style))))
                    << int(parser->kind()) << int(set) << style << min;
            }
        }
    }
}

void TestEditorThemes::everyStyleReads()
{
    QFETCH(int, kind);
    QFETCH(int, set);
    QFETCH(int, style);
    QFETCH(double, minimum);
    TSyntaxMemoParser *parser = rig->docs->parserFor(quint8(kind));
    const quint32 fore = rgbOf(parser->styleColour(style, Set(set)));
    const quint32 back = rgbOf(parser->stylePaper(style, Set(set)));
    const double ratio = ThemeColours::contrastRatio(fore, back);
    // Two limits apply. At a ratio of 3.6 an HTML style in the light set is listed here and still
    // passes, while a style whose minimum is MinimumContrast is listed and then fails below.
    if (ratio < ThemeColours::MinimumContrast)
        qInfo("below 4.5: %s: #%06X on #%06X = %.2f:1", QTest::currentDataTag(), fore, back, ratio);
    QVERIFY2(ratio >= minimum, qPrintable(QString::number(ratio, 'f', 2)));
}

// Takes two open editors from light to dark, prints one of them, and returns it to light, asking
// Scintilla for its colours at each stage.
void TestEditorThemes::paletteChangeSwitchesTheSet()
{
    TMyTab *css = openText("a.css", "a { color: red; }\n");
    TMyTab *text = openText("b.txt", "plain\n");
    QCOMPARE(css->Editor->colourSet(), Set::Light);
    const long lightPaper = css->Editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, 0L);
    QCOMPARE(fromBgr(lightPaper), 0xFFFFFFu);

    QApplication::setPalette(darkPalette());
    // Widgets learn of a new palette through events, so these are run before the editors are
    // asked.
    QCoreApplication::processEvents();
    const ThemeColours::EditorColours dark = ThemeColours::editorColours(Set::Dark);
    // One editor has a lexer and the other has none; both have to follow the palette.
    for (TMyTab *tab : {css, text}) {
        QCOMPARE(tab->Editor->colourSet(), Set::Dark);
        QCOMPARE(fromBgr(tab->Editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK,
                                                    QsciScintillaBase::STYLE_DEFAULT)),
                 dark.paper);
    }
    TSyntaxMemoParser *parser = css->Editor->Parser1();
    // Compares what Scintilla draws with the parser's table for the dark set, so an editor that
    // was not restyled is found.
    for (int style : {int(QsciLexerCSS::Tag), int(QsciLexerCSS::Comment)}) {
        QCOMPARE(fromBgr(css->Editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, style)),
                 rgbOf(parser->styleColour(style, Set::Dark)));
    }
    // Printed on white in the light set's colours; the screen stays dark.
    {
        // The block ends the printer's life before the size of its file is read.
        QsciPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir->filePath("out.pdf"));
        css->Editor->Print(&printer);
    }
    QVERIFY(QFileInfo(dir->filePath("out.pdf")).size() > 0);
    // Finds a print that put the light colours into the editor and left them there.
    QCOMPARE(css->Editor->colourSet(), Set::Dark);
    QCOMPARE(fromBgr(css->Editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK,
                                                QsciScintillaBase::STYLE_DEFAULT)),
             dark.paper);

    // And back to the light set.
    QApplication::setPalette(m_original);
    QCoreApplication::processEvents();
    QCOMPARE(css->Editor->colourSet(), Set::Light);
    QCOMPARE(fromBgr(css->Editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, 0L)),
             0xFFFFFFu);
}

// Follows three CSS styles through the dialog, a palette change, the settings file and a second
// rig. Tag is chosen under the light set, Value under the dark one, and Comment is left alone. A
// chosen colour has to hold in both sets, a default one has to change with the set.
void TestEditorThemes::chosenColoursStayChosen()
{
    TMyTab *tab = openText("a.css", "a { color: red; }\n");
    TSyntaxMemoParser *parser = tab->Editor->Parser1();
    // Read before anything is changed, so this is the light default that the file is expected to
    // hold later.
    const QColor lightComment = parser->masterLexer()->color(QsciLexerCSS::Comment);
    // The user gives tags a colour of their own through Editor Properties.
    EditorPropertiesDialog dialog(tab->Editor, EditorPropertiesDialog::HighlightingPage);
    // The paper passed is the one the style already has, so the text colour is the one real
    // change.
    dialog.setStyleColour(QsciLexerCSS::Tag, QColor(0x12, 0x34, 0x56),
                          parser->stylePaper(QsciLexerCSS::Tag, Set::Light));
    dialog.apply();

    QApplication::setPalette(darkPalette());
    QCoreApplication::processEvents();
    QCOMPARE(fromBgr(tab->Editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE,
                                                long(QsciLexerCSS::Tag))),
             0x123456u);
    // A default colour follows the set.
    QVERIFY(parser->styleColour(QsciLexerCSS::Comment, Set::Dark) != lightComment);
    QCOMPARE(fromBgr(tab->Editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE,
                                                long(QsciLexerCSS::Comment))),
             rgbOf(parser->styleColour(QsciLexerCSS::Comment, Set::Dark)));

    // Chosen in the dark set: a dark-set colour the user picks is stored as is,
    // the untouched ones as the light set's.
    EditorPropertiesDialog darkDialog(tab->Editor, EditorPropertiesDialog::HighlightingPage);
    // The paper passed here is the dark default, merely what is on show. It must not be taken for
    // a choice: the stored paper is checked below against the light set's.
    darkDialog.setStyleColour(QsciLexerCSS::Value, QColor(0xAB, 0xCD, 0xEF),
                              parser->stylePaper(QsciLexerCSS::Value, Set::Dark));
    darkDialog.apply();
    rig->docs->SaveEditorSettings();

    // Stored as QScintilla has always stored them, under Editor/<parser>/Styles.
    {
        // The block lets go of this settings object before the second rig loads from the same
        // file.
        auto settings = OpenSettingsFile();
        const QString prefix = "Editor/CSSSyntaxParser/Styles/CSS/style";
        // The colour is stored as one red-green-blue number, here 0x123456 or 1193046 in decimal,
        // so it needs no fromBgr().
        QCOMPARE(settings->value(prefix + QString::number(QsciLexerCSS::Tag) + "/color").toInt(),
                 0x123456);
        QCOMPARE(
            settings->value(prefix + QString::number(QsciLexerCSS::Comment) + "/color").toInt(),
            int(rgbOf(lightComment))); // the light set's, not the dark one shown
        QCOMPARE(settings->value(prefix + QString::number(QsciLexerCSS::Value) + "/color").toInt(),
                 0xABCDEF);
        QCOMPARE(settings->value(prefix + QString::number(QsciLexerCSS::Value) + "/paper").toInt(),
                 int(rgbOf(parser->stylePaper(QsciLexerCSS::Value, Set::Light))));
    }
    QApplication::setPalette(m_original);
    QCoreApplication::processEvents();
    // Stands for a later start of the program: it shares no parser with the first rig and can know
    // the choices through the settings file alone.
    DocumentRig other;
    other.docs->LoadEditorSettings();
    TSyntaxMemoParser *again = other.docs->parserFor(TSyntaxMemoParser::Css);
    // Read crosswise: Tag was chosen in the light set and is asked for in the dark one, Value the
    // other way round.
    QCOMPARE(again->styleColour(QsciLexerCSS::Tag, Set::Dark), QColor(0x12, 0x34, 0x56));
    QCOMPARE(again->styleColour(QsciLexerCSS::Value, Set::Light), QColor(0xAB, 0xCD, 0xEF));
    QCOMPARE(again->styleColour(QsciLexerCSS::Comment, Set::Light), lightComment);
    // The file holds a colour for this style too, but it equals the light default. Were it loaded
    // as a choice, the dark set would show the light colour.
    QCOMPARE(again->styleColour(QsciLexerCSS::Comment, Set::Dark),
             parser->styleColour(QsciLexerCSS::Comment, Set::Dark));
}

void TestEditorThemes::setsDoNotDependOnThePaletteAtStart()
{
    // QScintilla's lexers take their default paper from the palette they
    // are made under; the sets must not.
    QApplication::setPalette(darkPalette());
    // Has to be built between the two setPalette() calls, since the palette in force while the
    // lexers are made is what is being tested. The member rig was built in init(), under the
    // original palette.
    DocumentRig dark;
    QApplication::setPalette(m_original);
    for (TSyntaxMemoParser *made : dark.docs->allParsers()) {
        // Paired by kind, so the order of allParsers() does not matter.
        TSyntaxMemoParser *light = rig->docs->parserFor(made->kind());
        QsciLexer *lexer = made->masterLexer();
        if (!lexer)
            continue;
        for (int style = 0; style <= QsciScintillaBase::STYLE_MAX; ++style) {
            if (lexer->description(style).isEmpty())
                continue;
            for (Set set : {Set::Light, Set::Dark}) {
                QCOMPARE(made->styleColour(style, set), light->styleColour(style, set));
                QCOMPARE(made->stylePaper(style, set), light->stylePaper(style, set));
            }
        }
        // Asked of the lexer itself, because equal colours in both sets would not show a dark
        // default paper left behind in it.
        QCOMPARE(lexer->defaultPaper(), QColor(Qt::white));
    }
}

// The editors are widgets and the palette belongs to QApplication, so a QCoreApplication would not
// do here.
HB_TEST_MAIN(TestEditorThemes, QApplication)
#include "tst_editorthemes.moc"
