/*
 * Measures colours by the WCAG contrast ratio, first checking the arithmetic against known values
 * and then applying it to the log and editor colours of the light and the dark set. The _data()
 * functions fill a table, and Qt Test runs the function of the same name once per row. The later
 * tests rest on contrastRatio(), so when arithmetic() fails, their results mean little.
 */
#include "base/themecolours.h"
#include "ftp/logcolours.h"

#include "testenvironment.h"

#include <QtTest>

using ThemeColours::Set;

// Every colour of the two sets against the background it is shown on.
class TestColourContrast : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void arithmetic_data();
    void arithmetic();
    void setForWindow_data();
    void setForWindow();
    void everyColourReads_data();
    void everyColourReads();
    void withContrastReachesTheRatio_data();
    void withContrastReachesTheRatio();
    void darkPapersStayDark();
};

void TestColourContrast::arithmetic_data()
{
    QTest::addColumn<quint32>("a");
    QTest::addColumn<quint32>("b");
    QTest::addColumn<double>("ratio");
    // The ratio is (lighter luminance + 0.05) / (darker luminance + 0.05): white on black gives
    // 1.05 / 0.05 = 21, and a colour on itself gives 1.
    QTest::newRow("black on white") << 0x000000u << 0xFFFFFFu << 21.0;
    QTest::newRow("same colour") << 0x336699u << 0x336699u << 1.0;
    QTest::newRow("order does not matter") << 0xFFFFFFu << 0x000000u << 21.0;
    // The familiar limit cases of the WCAG tables.
    QTest::newRow("#767676 on white") << 0x767676u << 0xFFFFFFu << 4.54;
    QTest::newRow("#777777 on white") << 0x777777u << 0xFFFFFFu << 4.48;
    // Pure red has the luminance 0.2126, so white on it gives 1.05 / 0.2626, just under 4.00.
    QTest::newRow("red on white") << 0xFF0000u << 0xFFFFFFu << 4.00;
}

void TestColourContrast::arithmetic()
{
    QFETCH(quint32, a);
    QFETCH(quint32, b);
    QFETCH(double, ratio);
    // The expected ratios are rounded to two decimals, hence the tolerance of 0.01.
    QVERIFY2(qAbs(ThemeColours::contrastRatio(a, b) - ratio) < 0.01,
             qPrintable(QString::number(ThemeColours::contrastRatio(a, b))));
}

void TestColourContrast::setForWindow_data()
{
    QTest::addColumn<quint32>("window");
    QTest::addColumn<bool>("dark");
    QTest::newRow("Fusion light") << 0xEFEFEFu << false;
    QTest::newRow("white") << 0xFFFFFFu << false;
    QTest::newRow("Breeze dark") << 0x31363Bu << true;
    QTest::newRow("Adwaita dark") << 0x353535u << true;
    QTest::newRow("black") << 0x000000u << true;
    // The relative luminance of this grey is only about 0.22, yet it has to count as light; a cut
    // at luminance 0.5 would fail here.
    QTest::newRow("mid grey") << 0x808080u << false;
    QTest::newRow("dark blue") << 0x1A2B4Cu << true;
}

void TestColourContrast::setForWindow()
{
    QFETCH(quint32, window);
    QFETCH(bool, dark);
    QCOMPARE(ThemeColours::setForWindow(window) == Set::Dark, dark);
}

namespace {

void addRow(const char *set, const char *name, quint32 fore, quint32 back, double minimum)
{
    // The set's name in front keeps the row names of the two sets apart, as in "light: log 2xx"
    // and "dark: log 2xx".
    QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(set), QLatin1String(name))))
        << fore << back << minimum;
}

} // namespace

void TestColourContrast::everyColourReads_data()
{
    QTest::addColumn<quint32>("fore");
    QTest::addColumn<quint32>("back");
    QTest::addColumn<double>("minimum");
    const double min = ThemeColours::MinimumContrast;
    for (Set set : {Set::Light, Set::Dark}) {
        const char *setName = set == Set::Light ? "light" : "dark";
        const bool light = set == Set::Light;
        const quint32 log = LogColours::background(set);
        addRow(setName, "log command/note", LogColours::colour(LogColour::Black, set), log, min);
        addRow(setName, "log 1xx/3xx", LogColours::colour(LogColour::Navy, set), log, min);
        addRow(setName, "log 2xx", LogColours::colour(LogColour::Green, set), log, min);
        // The log's own red and grey stay in the light set although they
        // fall short of 4.5 on white (4.00 and 3.95): both read well at the
        // log's size, and users know them.
        addRow(setName, "log 4xx/5xx", LogColours::colour(LogColour::Red, set), log,
               light ? 3.99 : min);
        // As with red, the lower limit sits 0.01 below the ratio quoted above: rounding cannot
        // fail it, but a paler shade does.
        addRow(setName, "log status", LogColours::colour(LogColour::Grey, set), log,
               light ? 3.94 : min);
        const ThemeColours::EditorColours e = ThemeColours::editorColours(set);
        addRow(setName, "text on paper", e.text, e.paper, min);
        // The current line has a background of its own, so text that reads on the paper is not
        // thereby proven to read here.
        addRow(setName, "text on current line", e.text, e.currentLine, min);
        addRow(setName, "line numbers", e.marginText, e.marginPaper, min);
        addRow(setName, "fold markers", e.marginText, e.foldMargin, min);
        addRow(setName, "selected text", e.selectionText, e.selectionPaper, min);
    }
}

void TestColourContrast::everyColourReads()
{
    QFETCH(quint32, fore);
    QFETCH(quint32, back);
    QFETCH(double, minimum);
    const double ratio = ThemeColours::contrastRatio(fore, back);
    // The ratio is printed for passing rows too, which shows how much room a colour has left.
    qInfo("%s: #%06X on #%06X = %.2f:1", QTest::currentDataTag(), fore, back, ratio);
    QVERIFY2(ratio >= minimum, qPrintable(QString::number(ratio, 'f', 2)));
}

void TestColourContrast::withContrastReachesTheRatio_data()
{
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<quint32>("background");
    QTest::newRow("yellow on white") << 0xFFFF00u << 0xFFFFFFu;
    // Yellow on white has to get darker and navy on a dark ground lighter, so the correction must
    // work in both directions.
    QTest::newRow("navy on dark") << 0x000080u << 0x1E1F22u;
    QTest::newRow("grey on white") << 0x808080u << 0xFFFFFFu;
    QTest::newRow("already fine") << 0x000000u << 0xFFFFFFu;
    QTest::newRow("black on black") << 0x000000u << 0x000000u;
}

void TestColourContrast::withContrastReachesTheRatio()
{
    QFETCH(quint32, colour);
    QFETCH(quint32, background);
    const quint32 out = ThemeColours::withContrast(colour, background, 4.5);
    QVERIFY(ThemeColours::contrastRatio(out, background) >= 4.5);
    if (ThemeColours::contrastRatio(colour, background) >= 4.5)
        QCOMPARE(out, colour); // a readable colour is left alone
    // The row's background plays no part here: its colour is turned into one for the fixed dark
    // ground 0x1E1F22.
    const quint32 dark = ThemeColours::darkCounterpart(colour, 0x1E1F22, 4.5);
    QVERIFY(ThemeColours::contrastRatio(dark, 0x1E1F22) >= 4.5);
}

void TestColourContrast::darkPapersStayDark()
{
    const quint32 paper = ThemeColours::editorColours(Set::Dark).paper;
    // White stands for the plain paper and must give exactly the dark set's paper; other tints
    // need only stay dark.
    QCOMPARE(ThemeColours::darkPaperFor(0xFFFFFF), paper);
    for (quint32 tint : {0xFFF8F8u, 0xE0C0E0u, 0xFFFFE0u, 0xC0C0C0u, 0x000000u}) {
        const quint32 out = ThemeColours::darkPaperFor(tint);
        // White text on a luminance of 0.1 still reaches 1.05 / 0.15 = 7:1.
        QVERIFY2(ThemeColours::relativeLuminance(out) < 0.1, qPrintable(QString::number(out, 16)));
    }
}

HB_TEST_MAIN(TestColourContrast, QCoreApplication)
#include "tst_colourcontrast.moc"
