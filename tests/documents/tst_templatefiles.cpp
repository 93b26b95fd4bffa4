/*
 * Checks the order in which places are searched for the templates file, and that the shipped file
 * survives being read and written again. The first test creates the candidates one after another,
 * from the least to the most preferred, and asks for the path after each.
 */
#include "documents/codetemplates.h"
#include "testenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Where the templates are read from, installed or not, and the shipped copy.
class TestTemplateFiles : public QObject
{
    Q_OBJECT
private:
    static void write(const QString &path, const QByteArray &data)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

private Q_SLOTS:
    void installedCopyIsFoundFromTheProgramFolder()
    {
        QTemporaryDir prefix;
        const QString bin = prefix.filePath("bin");
        QDir().mkpath(bin);
        // The file at writePath wins over the other places, so one left by an earlier run would
        // hide the results below.
        QFile::remove(TCodeTemplates::writePath());
        // Nothing anywhere: the name beside the program (the historical place).
        QCOMPARE(TCodeTemplates::readPath(bin), bin + "/templates.inc");

        const QString installed = prefix.filePath("share/harbelune/templates.inc");
        write(installed, "[a | b]\r\n");
        QCOMPARE(TCodeTemplates::readPath(bin), installed);

        // The file under share stays in place, so this result shows precedence and not just
        // presence.
        write(bin + "/templates.inc", "[c | d]\r\n");
        QCOMPARE(TCodeTemplates::readPath(bin), bin + "/templates.inc");

        write(TCodeTemplates::writePath(), "[mine | own]\r\n");
        QCOMPARE(TCodeTemplates::readPath(bin), TCodeTemplates::writePath());
        // This path does not depend on the temporary prefix, which deletes itself, so the file is
        // removed by hand.
        QFile::remove(TCodeTemplates::writePath());
    }

    void shippedTemplatesReadAndRoundTrip()
    {
        QFile file(QStringLiteral(HARBELUNE_SOURCE_DIR "/src/documents/templates.inc"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        const QList<CodeTemplate> items = TCodeTemplates::parse(data);
        QVERIFY(items.size() >= 5);
        for (const CodeTemplate &t : items) {
            QVERIFY2(!t.Name.isEmpty() && !t.Name.contains(' '), qPrintable(t.Name));
            QVERIFY2(!t.Description.isEmpty(), qPrintable(t.Name));
        }
        // The comparison is byte for byte, so line ends, spacing and order must all come back
        // unchanged.
        QCOMPARE(TCodeTemplates::format(items), data);
    }
};

HB_TEST_MAIN(TestTemplateFiles, QCoreApplication)
#include "tst_templatefiles.moc"
