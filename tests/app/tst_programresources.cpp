/*
 * Checks that the resources the program names can be loaded, that the list of names is complete,
 * and that the main window finds what it needs. The first test walks ProgramResourceNames(), and
 * the second scans the sources for quoted resource names absent from that list, so together they
 * cover names written in code. The third builds the real window while collect() gathers Qt's
 * warnings in g_warnings. initTestCase() has to run before them.
 */
#include "app/mainform.h"
#include "app/programresources.h"
#include "testenvironment.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Debug and info messages are passed on but not kept, so only warnings and worse can fail the
    // test.
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings.append(text);
    if (g_previous)
        g_previous(type, context, text);
}
} // namespace

// The resources compiled into the static libraries are there once the
// program has started.
class TestProgramResources : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { InitProgramResources(); }

    void everyNamedResourceExists()
    {
        for (const QString &name : ProgramResourceNames())
            QVERIFY2(QFile::exists(name), qPrintable(name));
        // Existence alone does not prove that the data can be decoded, so one bitmap and one
        // vector icon are really loaded.
        QVERIFY(!QPixmap(QStringLiteral(":/cursors/CURSOR_1")).isNull());
        QVERIFY(!QIcon(QStringLiteral(":/harbelune/harbelune.svg")).pixmap(32).isNull());
    }

    void everyResourceTheSourcesNameIsListed()
    {
        // A ":/" name written anywhere in the sources must be in the list
        // above (and so be checked there).
        static const QRegularExpression pattern(QStringLiteral("\":(/[^\"/][^\"]*)\""));
        const QStringList names = ProgramResourceNames();
        const QSet<QString> listed(names.cbegin(), names.cend());
        QDirIterator it(QStringLiteral(HARBELUNE_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        int found = 0;
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = pattern.globalMatch(text); match.hasNext();) {
                // The pattern captures from the slash on, so the colon is put back: a quoted
                // :/cursors/CURSOR_1 captures /cursors/CURSOR_1.
                const QString name = QLatin1Char(':') + match.next().captured(1);
                ++found;
                QVERIFY2(listed.contains(name),
                         qPrintable(name + " in " + file.fileName() + " is not listed"));
            }
        }
        // Without a minimum, a wrong source directory or a pattern that matches nothing would pass
        // unnoticed.
        QVERIFY(found >= 3);
    }

    void windowStartsWithItsIconAndWithoutMissingResources()
    {
        g_warnings.clear();
        g_previous = qInstallMessageHandler(collect);
        {
            // The inner scope destroys the window while the collector is still installed, so
            // warnings from its destruction count too.
            TMainForm form({});
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QVERIFY(!form.windowIcon().pixmap(32).isNull());
        }
        qInstallMessageHandler(g_previous);
        for (const QString &warning : std::as_const(g_warnings))
            QVERIFY2(!warning.contains(QLatin1String(":/")), qPrintable(warning));
    }
};

HB_TEST_MAIN(TestProgramResources, QApplication)
#include "tst_programresources.moc"
