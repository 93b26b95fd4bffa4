/*
 * Exercises LocalFileOps against real files in a temporary directory, checking both the values it
 * returns and what is left on disk. Qt Test runs init() before each test function and each data
 * row, so every case starts in an empty directory and none depends on another's files. The tests
 * set up files through write(), call the operation, then compare contents through read().
 */
#include "testenvironment.h"

#include "transfer/localfileops.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The Explorer's file operations as values: what they did and what they say.
class TestLocalFileOps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void copyAndMoveNeverReplace();
    void refusalsAreValues();
    void renameRefusal_data();
    void renameRefusal();
    void newEntriesTakeFreeNames();

private:
    bool write(const QString &relative, const QByteArray &bytes);
    QByteArray read(const QString &relative) const;
    // Holds the current case's directory; replacing or destroying it also removes the files on
    // disk, QTemporaryDir's default.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestLocalFileOps::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Creates parent folders first, so "from/sub/b.bin" works in an empty directory. A failed mkpath
// shows up as a failed open, and the bool lets the caller's QVERIFY stop the test.
bool TestLocalFileOps::write(const QString &relative, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray TestLocalFileOps::read(const QString &relative) const
{
    QFile file(m_dir->filePath(relative));
    // The marker keeps an absent file distinct from an empty one, which reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void TestLocalFileOps::copyAndMoveNeverReplace()
{
    QVERIFY(write("from/a.txt", "new a"));
    QVERIFY(write("from/sub/b.bin", "b"));
    QVERIFY(write("to/a.txt", "old a"));
    const QString to = m_dir->filePath("to");

    LocalFileOps::Outcome copied = LocalFileOps::CopyInto(
        {m_dir->filePath("from/a.txt"), m_dir->filePath("from/sub")}, to, false);
    QVERIFY(copied.ok());
    QCOMPARE(read("to/a.txt"), QByteArray("old a"));
    QCOMPARE(read("to/a (2).txt"), QByteArray("new a"));
    QCOMPARE(read("to/sub/b.bin"), QByteArray("b"));
    QCOMPARE(read("from/a.txt"), QByteArray("new a"));

    // The earlier copy left the source in place, so it can now be moved. With a.txt and a (2).txt
    // both taken, it lands as a (3).txt.
    LocalFileOps::Outcome moved = LocalFileOps::CopyInto({m_dir->filePath("from/a.txt")}, to, true);
    QVERIFY(moved.ok());
    QCOMPARE(read("to/a (3).txt"), QByteArray("new a"));
    QVERIFY(!QFile::exists(m_dir->filePath("from/a.txt")));
}

void TestLocalFileOps::refusalsAreValues()
{
    QVERIFY(write("tree/x.txt", "x"));
    const LocalFileOps::Outcome missing =
        LocalFileOps::CopyInto({m_dir->filePath("tree/x.txt")}, m_dir->filePath("nowhere"), false);
    QVERIFY(!missing.ok());
    QVERIFY(missing.refusal.contains(m_dir->filePath("nowhere")));
    QCOMPARE(missing.failed, QStringList{m_dir->filePath("tree/x.txt")});

    // Each source fails for its own reason, and the second is still reported after the first. The
    // checks below rely on failed and errors following the order of the sources.
    const LocalFileOps::Outcome itself = LocalFileOps::CopyInto(
        {m_dir->filePath("tree"), m_dir->filePath("gone.txt")}, m_dir->filePath("tree"), true);
    // The extra parentheses stop the preprocessor from splitting the braced list at its comma.
    QCOMPARE(itself.failed, (QStringList{m_dir->filePath("tree"), m_dir->filePath("gone.txt")}));
    QCOMPARE(itself.errors.size(), 2);
    QVERIFY(itself.errors.at(0).endsWith(QStringLiteral("a folder cannot go into itself")));
    QVERIFY(itself.errors.at(1).endsWith(QStringLiteral("it no longer exists")));
    QCOMPARE(read("tree/x.txt"), QByteArray("x"));
}

void TestLocalFileOps::renameRefusal_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("refused");
    QTest::newRow("free name") << QStringLiteral("c.txt") << false;
    // Keeping the current name is accepted even though that file exists; only another entry's
    // name, such as b.txt, counts as taken.
    QTest::newRow("same name") << QStringLiteral("a.txt") << false;
    QTest::newRow("taken") << QStringLiteral("b.txt") << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("slash") << QStringLiteral("x/y") << true;
    QTest::newRow("dots") << QStringLiteral("..") << true;
}

void TestLocalFileOps::renameRefusal()
{
    QFETCH(QString, newName);
    QFETCH(bool, refused);
    QVERIFY(write("a.txt", "a"));
    QVERIFY(write("b.txt", "b"));
    // An empty string means the rename is allowed, so the test checks only whether there is a
    // refusal, not its wording.
    QCOMPARE(!LocalFileOps::RenameRefusal(m_dir->filePath("a.txt"), newName).isEmpty(), refused);
}

void TestLocalFileOps::newEntriesTakeFreeNames()
{
    QVERIFY(write("New Textfile.txt", "kept"));
    const LocalFileOps::Made text = LocalFileOps::NewTextFile(m_dir->path(), "New Textfile.txt");
    QVERIFY(text.ok());
    QCOMPARE(text.path, m_dir->filePath("New Textfile (2).txt"));
    // Passes only if the file exists and is empty, since a missing one would read as "<missing>".
    QCOMPARE(read("New Textfile (2).txt"), QByteArray());
    QCOMPARE(read("New Textfile.txt"), QByteArray("kept"));

    const LocalFileOps::Made first = LocalFileOps::NewFolder(m_dir->path(), "New Folder");
    const LocalFileOps::Made second = LocalFileOps::NewFolder(m_dir->path(), "New Folder");
    QVERIFY(first.ok() && second.ok());
    QCOMPARE(second.path, m_dir->filePath("New Folder (2)"));
    QVERIFY(QFileInfo(second.path).isDir());

    // The parent folder does not exist, and the call must report that path rather than create it.
    const LocalFileOps::Made refused =
        LocalFileOps::NewFolder(m_dir->filePath("missing/deeper"), "New Folder");
    QVERIFY(!refused.ok());
    QVERIFY(refused.error.contains(QStringLiteral("missing/deeper")));
}

HB_TEST_MAIN(TestLocalFileOps, QCoreApplication)
#include "tst_localfileops.moc"
