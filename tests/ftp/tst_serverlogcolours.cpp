/*
 * Switches the application palette to dark and back while a TServerLog is showing, and compares
 * the colour of its lines with colourFor() for the set in force. Lines written before a switch
 * must be recoloured along with it, and later lines must start out in the new set.
 */
#include "ftp/logcolours.h"
#include "ftp/serverlog.h"

#include "testenvironment.h"

#include <QApplication>
#include <QTextBlock>
#include <QtTest>

using ThemeColours::Set;

// The log's lines take the colour set of the window background, also the
// lines written before the desktop's palette changed.
class TestServerLogColours : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void linesFollowThePalette();

private:
    static QList<QColor> lineColours(const TServerLog &log);
};

QList<QColor> TestServerLogColours::lineColours(const TServerLog &log)
{
    QList<QColor> colours;
    // One text block is one log line, and the colour of its first fragment stands for the whole
    // line.
    for (QTextBlock b = log.document()->begin(); b.isValid(); b = b.next())
        colours << b.begin().fragment().charFormat().foreground().color();
    return colours;
}

void TestServerLogColours::linesFollowThePalette()
{
    const QPalette original = QApplication::palette();
    TServerLog log;
    log.show();
    log.FTPDisplay("> USER anna");
    log.FTPDisplay("< 331 Password required");
    log.FTPDisplay("< 230 Logged in");
    log.FTPDisplay("< 550 No such file");
    log.FTPDisplay("> 999Connected");
    QCoreApplication::processEvents();
    // The last four entries belong to the replies 331, 230 and 550 and to the 999 status line.
    auto expected = [](Set set) {
        QList<QColor> c;
        for (LogColour l : {LogColour::Black, LogColour::Black, LogColour::Navy, LogColour::Green,
                            LogColour::Red, LogColour::Grey})
            c << TServerLog::colourFor(l, set);
        return c;
    };
    QCOMPARE(log.colourSet(), Set::Light);
    QCOMPARE(lineColours(log), expected(Set::Light));
    QCOMPARE(TServerLog::colourFor(LogColour::Navy), QColor(0, 0, 128)); // the log's own

    QPalette dark(QColor(0x35, 0x35, 0x35));
    QApplication::setPalette(dark);
    // Lets the log handle the palette change before its colours are read.
    QCoreApplication::processEvents();
    QCOMPARE(log.colourSet(), Set::Dark);
    QCOMPARE(lineColours(log), expected(Set::Dark));
    // rgb() carries the alpha in its top byte, which the mask removes before the comparison.
    QCOMPARE(log.palette().color(QPalette::Base).rgb() & 0xFFFFFF,
             LogColours::background(Set::Dark));
    log.FTPDisplay("< 226 Transfer complete");
    QCOMPARE(lineColours(log).last(), TServerLog::colourFor(LogColour::Green, Set::Dark));

    // The palette belongs to the whole application, so the original has to be put back.
    QApplication::setPalette(original);
    QCoreApplication::processEvents();
    QCOMPARE(log.colourSet(), Set::Light);
    // Leaves out the 226 line, which was added while the palette was dark.
    QCOMPARE(lineColours(log).mid(0, 6), expected(Set::Light));
    QCOMPARE(log.palette().color(QPalette::Base), QColor(Qt::white));
}

HB_TEST_MAIN(TestServerLogColours, QApplication)
#include "tst_serverlogcolours.moc"
