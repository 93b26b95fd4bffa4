/*
 * Feeds single raw lines of the FTP dialogue to ParseDialogueLine() and checks the text shown, its
 * colour, whether it is written, and what it says about the session. The first character tells the
 * source: "<" a server reply, ">" a command, status or error line of the program, "!" a note. The
 * same digits can therefore mean different things, and many rows come in pairs that differ in that
 * sign alone. Later tests pass the log-in password as a third argument and check where it is
 * masked.
 */
#include "ftp/dialogueline.h"

#include "testenvironment.h"

#include <QtTest>

// Lets LogColour serve as a test data column, since addColumn() and QFETCH go through Qt's meta
// types.
Q_DECLARE_METATYPE(LogColour)

class TestDialogueLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lines_data();
    void lines();
    void remoteDir_data();
    void remoteDir();
    void passwordNeverShown_data();
    void passwordNeverShown();
    void passwordMaskedOnlyInReplies_data();
    void passwordMaskedOnlyInReplies();
};

void TestDialogueLine::lines_data()
{
    QTest::addColumn<QString>("msg");
    QTest::addColumn<QString>("text");
    QTest::addColumn<LogColour>("colour");
    QTest::addColumn<bool>("write");
    QTest::addColumn<bool>("dropped");

    // The first digit of a reply picks the colour: 2 green, 1 and 3 navy, 4 and 5 red, 6 black.
    QTest::newRow("greeting green") << "< 220 pyftpdlib ready."
                                    << "220 pyftpdlib ready." << LogColour::Green << true << false;
    QTest::newRow("command black") << "> USER bob"
                                   << "USER bob" << LogColour::Black << true << false;
    QTest::newRow("331 navy") << "< 331 Username ok, send password."
                              << "331 Username ok, send password." << LogColour::Navy << true
                              << false;
    QTest::newRow("150 navy") << "< 150 File status okay."
                              << "150 File status okay." << LogColour::Navy << true << false;
    QTest::newRow("550 red") << "< 550 No such file or directory."
                             << "550 No such file or directory." << LogColour::Red << true << false;
    // An error line carries the sign of a command, but its leading digits still make it red.
    QTest::newRow("error line red") << "> 599 Error: 12"
                                    << "599 Error: 12" << LogColour::Red << true << false;
    // A dropped session needs all of this: the "<" of a reply, the code 421 and a blank after it.
    // The next two rows each take one part away and stay red without counting as a drop.
    QTest::newRow("421 red and dropped") << "< 421 Timeout."
                                         << "421 Timeout." << LogColour::Red << true << true;
    QTest::newRow("421 error line of the program is no drop")
        << "> 421 Timeout."
        << "421 Timeout." << LogColour::Red << true << false;
    QTest::newRow("421 without blank is no drop") << "< 421-multi"
                                                  << "421-multi" << LogColour::Red << true << false;
    // No password is passed in this table, so the masking here comes from the word PASS alone.
    QTest::newRow("PASS masked") << "> PASS secret"
                                 << "PASS xxxxxx" << LogColour::Black << true << false;
    QTest::newRow("PASS short message") << "> PASS"
                                        << "PASS" << LogColour::Black << true << false;
    // The mask is longer than the three letters of abc because the blanks count: the raw message
    // has 13 characters, and taking off the 7 of "> PASS " leaves six x.
    QTest::newRow("PASS with blanks around") << ">  PASS abc  "
                                             << "PASS xxxxxx" << LogColour::Black << true << false;
    QTest::newRow("reply naming PASS keeps its words")
        << "< 530 Please login with USER and PASS."
        << "530 Please login with USER and PASS." << LogColour::Red << true << false;
    // Masking runs from PASS to the next blank. The closing quote goes with it, so hunter2'
    // becomes eight x and "here" survives.
    QTest::newRow("reply echoing PASS hides what followed")
        << "< 500 Unknown command 'PASS hunter2' here"
        << "500 Unknown command 'PASS xxxxxxxx here" << LogColour::Red << true << false;
    QTest::newRow("lower-case pass is no command")
        << "< 331 password required"
        << "331 password required" << LogColour::Navy << true << false;
    // The time goes behind replies that name noop, in either case, and not behind the command
    // itself.
    QTest::newRow("noop command not stamped") << "> noop"
                                              << "noop" << LogColour::Black << true << false;
    QTest::newRow("noop reply stamped")
        << "< 200 I successfully done nothin'. NOOP ok"
        << "200 I successfully done nothin'. NOOP ok 12:34:56" << LogColour::Green << true << false;
    QTest::newRow("lower noop reply stamped")
        << "< 200 noop ok"
        << "200 noop ok 12:34:56" << LogColour::Green << true << false;
    QTest::newRow("note black") << "! Abort requested"
                                << "Abort requested" << LogColour::Black << true << false;
    // A note is black whatever it starts with; read as a reply, the 5 would have made it red.
    QTest::newRow("note starting with digit stays black")
        << "! 5 bytes received in 0 seconds"
        << "5 bytes received in 0 seconds" << LogColour::Black << true << false;
    // Nothing but blanks leaves an empty text, which is not written to the log.
    QTest::newRow("empty note") << "!   "
                                << "" << LogColour::Black << false << false;
    // The digits 999 mark a status line: they choose grey and are cut off before the text is
    // shown.
    QTest::newRow("status grey without 999")
        << "> 999Connecting to: ftp.example.com"
        << "Connecting to: ftp.example.com" << LogColour::Grey << true << false;
    QTest::newRow("6 black") << "< 631 protected"
                             << "631 protected" << LogColour::Black << true << false;
    // One character is too short for a reply code, so the line takes the colour of the line before
    // it.
    QTest::newRow("one character keeps colour") << "< x"
                                                << "x" << LogColour::KeepPrevious << true << false;
    QTest::newRow("empty line not written") << "<   "
                                            << "" << LogColour::KeepPrevious << false << false;
    QTest::newRow("other character black") << "<  Welcome text"
                                           << "Welcome text" << LogColour::Black << true << false;
}

void TestDialogueLine::lines()
{
    QFETCH(QString, msg);
    QFETCH(QString, text);
    QFETCH(LogColour, colour);
    QFETCH(bool, write);
    QFETCH(bool, dropped);
    // The time is handed in, not read from the clock, so the stamped rows have a fixed result.
    const DialogueLine line = ParseDialogueLine(msg, QStringLiteral("12:34:56"));
    QCOMPARE(line.text, text);
    QCOMPARE(line.colour, colour);
    QCOMPARE(line.write, write);
    QCOMPARE(line.sessionDropped, dropped);
}

void TestDialogueLine::remoteDir_data()
{
    QTest::addColumn<QString>("msg");
    QTest::addColumn<bool>("sets");
    QTest::addColumn<QString>("dir");
    QTest::newRow("quoted") << "< 257 \"/home/web\" is the current directory." << true
                            << "/home/web";
    QTest::newRow("root") << "< 257 \"/\" is current." << true << "/";
    // A 257 reply without a complete quoted path still sets the folder, to an empty string.
    // Whoever uses remoteDir has to handle empty as well as setsRemoteDir being false.
    QTest::newRow("no quotes") << "< 257 MKD command successful." << true << "";
    QTest::newRow("one quote only") << "< 257 \"/half" << true << "";
    QTest::newRow("with blanks") << "< 257 \"/my docs\" created." << true << "/my docs";
    // A hyphen after the code opens a reply of several lines, and such a line does not set the
    // folder.
    QTest::newRow("257 continuation") << "< 257-\"/x\"" << false << "";
    QTest::newRow("other reply") << "< 250 \"/x\" ok" << false << "";
    // The number matches, but the "!" makes this a byte count and not a reply.
    QTest::newRow("transfer note") << "! 257 bytes received in 0 seconds" << false << "";
}

void TestDialogueLine::remoteDir()
{
    QFETCH(QString, msg);
    QFETCH(bool, sets);
    QFETCH(QString, dir);
    const DialogueLine line = ParseDialogueLine(msg, QString());
    QCOMPARE(line.setsRemoteDir, sets);
    QCOMPARE(line.remoteDir, dir);
}

void TestDialogueLine::passwordNeverShown_data()
{
    QTest::addColumn<QString>("msg");
    QTest::addColumn<QString>("text");
    // The password s3cr3t! has seven characters, so each place it appeared shows seven x.
    QTest::newRow("PASS command") << "> PASS s3cr3t!"
                                  << "PASS xxxxxxx";
    QTest::newRow("echoed in reply") << "< 530 Wrong password s3cr3t! for bob"
                                     << "530 Wrong password xxxxxxx for bob";
    QTest::newRow("echoed twice") << "< 230 s3cr3t! s3cr3t!"
                                  << "230 xxxxxxx xxxxxxx";
    QTest::newRow("error text") << "> 530 s3cr3t!"
                                << "530 xxxxxxx";
}

void TestDialogueLine::passwordNeverShown()
{
    QFETCH(QString, msg);
    QFETCH(QString, text);
    const DialogueLine line = ParseDialogueLine(msg, QString(), QStringLiteral("s3cr3t!"));
    QCOMPARE(line.text, text);
    // Catches a row whose expected text itself contains the password, which the comparison above
    // would let pass.
    QVERIFY(!line.text.contains(QLatin1String("s3cr3t!")));
}

// The password is masked beyond the PASS command only where a server can echo
// it: its replies, and the error line that repeats a failing reply. Commands,
// notes and status lines keep their text, and so does everything when the
// password is too short to be told from ordinary text.
void TestDialogueLine::passwordMaskedOnlyInReplies_data()
{
    QTest::addColumn<QString>("msg");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("text");
    // Three letters are too short to mask: this reply would otherwise lose part of its path and
    // read /pub/xxx.
    QTest::newRow("short password in reply") << "< 250 CWD /pub/ftp ok"
                                             << "ftp"
                                             << "250 CWD /pub/ftp ok";
    QTest::newRow("one-letter password") << "< 226 Transfer complete."
                                         << "a"
                                         << "226 Transfer complete.";
    QTest::newRow("short password in error line") << "> 550 a.txt: no such file"
                                                  << "a"
                                                  << "550 a.txt: no such file";
    // With four characters masking sets in, so the limit lies between this row and the three
    // letters of ftp.
    QTest::newRow("four characters in reply") << "< 530 bad pw abcd"
                                              << "abcd"
                                              << "530 bad pw xxxx";
    QTest::newRow("command keeps file name") << "> RETR s3cr3t!.txt"
                                             << "s3cr3t!"
                                             << "RETR s3cr3t!.txt";
    QTest::newRow("status line keeps text") << "> 999Connecting to: s3cr3t!.example.com"
                                            << "s3cr3t!"
                                            << "Connecting to: s3cr3t!.example.com";
    // The word bytes is long enough to be masked in a reply; it stays because this is a note.
    QTest::newRow("note keeps text") << "! 12 bytes received in 0 seconds"
                                     << "bytes"
                                     << "12 bytes received in 0 seconds";
    QTest::newRow("anonymous text in command") << "> CWD /harbelune@example.com"
                                               << "harbelune@example.com"
                                               << "CWD /harbelune@example.com";
    // The PASS command is masked even for a password of one letter, which the rule for replies
    // would leave alone.
    QTest::newRow("PASS rule whatever the length") << "> PASS a"
                                                   << "a"
                                                   << "PASS x";
}

void TestDialogueLine::passwordMaskedOnlyInReplies()
{
    QFETCH(QString, msg);
    QFETCH(QString, password);
    QFETCH(QString, text);
    QCOMPARE(ParseDialogueLine(msg, QString(), password).text, text);
}

HB_TEST_MAIN(TestDialogueLine, QCoreApplication)
#include "tst_dialogueline.moc"
