/*
 * Checks, by tables of data, the rules that decide whether a file is transferred as binary or
 * ASCII. Three free functions are covered: one takes the extension from a name, one settles the
 * server's system from the user's choice and the detected one, and one combines mode, system, name
 * and two extension lists into the answer. They take what they need as arguments, so no session,
 * menu or server is involved. The lists are fixed here and do not depend on the user's settings.
 */
#include "ftp/transfermode.h"

#include "testenvironment.h"

#include <QtTest>

// Lets these enums be columns of test data, which are stored by meta type.
Q_DECLARE_METATYPE(TransferModeChoice)
Q_DECLARE_METATYPE(SystemTypeChoice)
Q_DECLARE_METATYPE(ServerSystem)

namespace {
// ".gif" is on both lists on purpose, to show which one wins. ".woff2" and ".webp" are on neither.
const QStringList kBinary{QStringLiteral(".zip"), QStringLiteral(".exe"), QStringLiteral(".gif")};
const QStringList kText{QStringLiteral(".txt"),     QStringLiteral(".html"), QStringLiteral(".php"),
                        QStringLiteral(".css"),     QStringLiteral(".gif"),  QStringLiteral(".cgi"),
                        QStringLiteral(".htaccess")};
} // namespace

class TestTransferMode : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void binaryTransfer_data();
    void binaryTransfer();
    void serverSystem_data();
    void serverSystem();
    void extension_data();
    void extension();
};

// Covers the modes against both systems. Under Auto the name matters only toward Windows; the UNIX
// rows are binary whatever the extension.
void TestTransferMode::binaryTransfer_data()
{
    QTest::addColumn<TransferModeChoice>("mode");
    QTest::addColumn<ServerSystem>("system");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("binary");
    const auto Auto = TransferModeChoice::Auto;
    const auto Unix = ServerSystem::Unix;
    const auto Windows = ServerSystem::Windows;
    // Toward UNIX, Auto never converts: both ends keep LF.
    QTest::newRow("auto unix html") << Auto << Unix << "index.html" << true;
    QTest::newRow("auto unix txt") << Auto << Unix << "readme.txt" << true;
    QTest::newRow("auto unix woff2") << Auto << Unix << "font.woff2" << true;
    // A name without an extension matches no list, and what matches no list goes binary.
    QTest::newRow("auto unix no extension") << Auto << Unix << "Makefile" << true;
    QTest::newRow("auto unix zip") << Auto << Unix << "files.zip" << true;
    // Toward Windows, only the text list goes ASCII.
    QTest::newRow("auto windows html") << Auto << Windows << "index.html" << false;
    QTest::newRow("auto windows upper HTML") << Auto << Windows << "INDEX.HTML" << false;
    // The whole name counts as the extension here, so it is found on the text list as ".htaccess".
    QTest::newRow("auto windows htaccess") << Auto << Windows << ".htaccess" << false;
    QTest::newRow("auto windows path") << Auto << Windows << "/web/cgi-bin/run.cgi" << false;
    QTest::newRow("auto windows woff2") << Auto << Windows << "font.woff2" << true;
    QTest::newRow("auto windows webp") << Auto << Windows << "photo.webp" << true;
    QTest::newRow("auto windows no extension") << Auto << Windows << "Makefile" << true;
    // Only the last extension counts: ".gz" is on neither list, so the ".txt" before it does not
    // make the file ASCII.
    QTest::newRow("auto windows last extension") << Auto << Windows << "a.txt.gz" << true;
    // The dot belongs to the folder. Searching the full path for the last dot would find
    // ".txt/readme" instead of no extension.
    QTest::newRow("auto windows dot in folder") << Auto << Windows << "dir.txt/readme" << true;
    QTest::newRow("auto windows zip") << Auto << Windows << "files.zip" << true;
    // The binary list wins over the text list.
    QTest::newRow("auto windows on both lists") << Auto << Windows << "logo.gif" << true;
    // Explicit choices hold whatever the server.
    QTest::newRow("ascii unix zip") << TransferModeChoice::Ascii << Unix << "files.zip" << false;
    QTest::newRow("ascii windows woff2")
        << TransferModeChoice::Ascii << Windows << "font.woff2" << false;
    QTest::newRow("binary windows html")
        << TransferModeChoice::Binary << Windows << "index.html" << true;
    // None is a value of its own, for a menu with nothing checked, and acts like Binary.
    QTest::newRow("none checked windows html")
        << TransferModeChoice::None << Windows << "index.html" << true;
}

void TestTransferMode::binaryTransfer()
{
    QFETCH(TransferModeChoice, mode);
    QFETCH(ServerSystem, system);
    QFETCH(QString, name);
    QFETCH(bool, binary);
    // The binary list is passed before the text list. Both have the same type, so the compiler
    // would not notice a swap.
    QCOMPARE(IsBinaryTransferFor(mode, system, name, kBinary, kText), binary);
}

// An explicit choice beats detection in both directions. Auto and None leave the decision to what
// was detected.
void TestTransferMode::serverSystem_data()
{
    QTest::addColumn<SystemTypeChoice>("choice");
    QTest::addColumn<bool>("detectedWindows");
    QTest::addColumn<ServerSystem>("system");
    QTest::newRow("auto detected unix") << SystemTypeChoice::Auto << false << ServerSystem::Unix;
    QTest::newRow("auto detected windows")
        << SystemTypeChoice::Auto << true << ServerSystem::Windows;
    QTest::newRow("none detected windows")
        << SystemTypeChoice::None << true << ServerSystem::Windows;
    QTest::newRow("unix chosen over windows listing")
        << SystemTypeChoice::Unix << true << ServerSystem::Unix;
    QTest::newRow("windows chosen over unix listing")
        << SystemTypeChoice::Windows << false << ServerSystem::Windows;
}

void TestTransferMode::serverSystem()
{
    QFETCH(SystemTypeChoice, choice);
    QFETCH(bool, detectedWindows);
    QFETCH(ServerSystem, system);
    QCOMPARE(EffectiveServerSystem(choice, detectedWindows), system);
}

void TestTransferMode::extension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ext");
    QTest::newRow("plain") << "a.zip"
                           << ".zip";
    // The result is in lower case, so the lists need only lower case entries to match "A.ZIP".
    QTest::newRow("upper") << "A.ZIP"
                           << ".zip";
    QTest::newRow("dot name") << ".htaccess"
                              << ".htaccess";
    // No extension gives an empty string, not a lone dot.
    QTest::newRow("none") << "Makefile" << QString();
    QTest::newRow("folder dot") << "x.d/run" << QString();
    // The dot is part of the result, as it is in the lists.
    QTest::newRow("two dots") << "a.tar.gz"
                              << ".gz";
}

void TestTransferMode::extension()
{
    QFETCH(QString, name);
    QFETCH(QString, ext);
    QCOMPARE(TransferExtension(name), ext);
}

// Nothing here needs a window, so a QCoreApplication is enough.
HB_TEST_MAIN(TestTransferMode, QCoreApplication)
#include "tst_transfermode.moc"
