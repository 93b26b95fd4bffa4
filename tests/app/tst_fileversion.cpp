#include "app/fileversion.h"
#include "testenvironment.h"

#include <QTest>

class TestFileVersion : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void versionText_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("release");
        QTest::addColumn<int>("build");
        QTest::addColumn<QString>("text");
        QTest::newRow("no release letter") << 2 << 5 << 0 << 7 << "2.5";
        QTest::newRow("release 1 is a") << 2 << 5 << 1 << 0 << "2.5a";
        QTest::newRow("release 2 is b") << 2 << 5 << 2 << 0 << "2.5b";
        QTest::newRow("release 26 is z") << 3 << 0 << 26 << 0 << "3.0z";
        QTest::newRow("two-digit minor") << 2 << 10 << 0 << 0 << "2.10";
        QTest::newRow("nothing readable") << 0 << 0 << 0 << 0 << "";
        QTest::newRow("build alone still counts") << 0 << 0 << 0 << 3 << "0.0";
    }
    void versionText()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, release);
        QFETCH(int, build);
        QFETCH(QString, text);
        QCOMPARE(TrsFileVersion(major, minor, release, build).versionText(), text);
    }

    void compiledInVersionHasText()
    {
        const TrsFileVersion version;
        QVERIFY(!version.versionText().isEmpty());
        QVERIFY(version.versionText().startsWith(QString::number(version.major()) + '.'));
    }
};

HB_TEST_MAIN(TestFileVersion, QCoreApplication)
#include "tst_fileversion.moc"
