/*
 * Feeds byte strings held in memory to the FTP client's reply parser, reply value readers, host
 * field splitter, ASCII converters and download writer, with no server running. A slot whose name
 * ends in _data fills a table, and Qt Test runs the slot of the same name once for each row. The
 * parser tests share one path: addData() hands over bytes and next() takes out what is complete,
 * with Incomplete meaning that more bytes are needed. Each test makes its own parser, converter or
 * writer, so no state passes from one to the next.
 */
#include "ftp/ftpascii.h"
#include "ftp/ftpdownloadwriter.h"
#include "ftp/ftpreply.h"
#include "ftp/hostfield.h"
#include "testenvironment.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QtTest>

#include <atomic>

// Qt Test finds the slots through the meta object and pairs a table with its test by name alone.
// Renaming replies() without replies_data() would leave the test without its rows, and QFETCH
// would then fail.
class TestFtpClientParsers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void replies_data();
    void replies();
    void replyFedByteByByte();
    void garbageLine();
    void replySizeLimits_data();
    void replySizeLimits();
    void lineLimitWhateverTheSplit_data();
    void lineLimitWhateverTheSplit();
    void longReplyFedLineByLine();
    void passiveAddress_data();
    void passiveAddress();
    void extendedPassivePort_data();
    void extendedPassivePort();
    void featureLines();
    void hostField_data();
    void hostField();
    void downloadWriterKeepsOrder();
    void asciiDownload_data();
    void asciiDownload();
    void asciiUpload_data();
    void asciiUpload();
};

using Codes = QList<int>;

// codes lists the code of every complete reply in order, while lastText and lineCount describe
// only the last one. The row with two replies therefore expects one line, not two.
void TestFtpClientParsers::replies_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<Codes>("codes");
    QTest::addColumn<QByteArray>("lastText");
    QTest::addColumn<int>("lineCount");

    QTest::newRow("single") << QByteArray("220 ready\r\n") << Codes{220} << QByteArray("220 ready")
                            << 1;
    QTest::newRow("bare LF") << QByteArray("230 in\n") << Codes{230} << QByteArray("230 in") << 1;
    QTest::newRow("code only") << QByteArray("200\r\n") << Codes{200} << QByteArray("200") << 1;
    // The hyphen after the code opens a multi-line reply and a blank after the same code ends it,
    // so these three lines make one reply with a single code.
    QTest::newRow("multi-line") << QByteArray("220-Welcome\r\n220-more\r\n220 ready\r\n")
                                << Codes{220} << QByteArray("220 ready") << 3;
    // Neither " 550 not an end" nor "211-x" ends the reply: the first starts with a blank and the
    // second has a hyphen after the code. Both count as content, which gives four lines.
    QTest::newRow("multi-line with other codes inside")
        << QByteArray("211-Features\r\n 550 not an end\r\n211-x\r\n211 End\r\n") << Codes{211}
        << QByteArray("211 End") << 4;
    QTest::newRow("two replies") << QByteArray("120 wait\r\n220 ready\r\n") << Codes{120, 220}
                                 << QByteArray("220 ready") << 1;
    // "150 Open" has no line end yet, so it must stay in the parser; only the 226 reply is
    // reported.
    QTest::newRow("incomplete tail")
        << QByteArray("226 done\r\n150 Open") << Codes{226} << QByteArray("226 done") << 1;
    // Nothing comes out, so the loop in replies() never assigns last, and the row expects the text
    // and line count of a default FtpReply.
    QTest::newRow("nothing complete") << QByteArray("257 \"/ho") << Codes{} << QByteArray() << 0;
}

void TestFtpClientParsers::replies()
{
    QFETCH(QByteArray, input);
    QFETCH(Codes, codes);
    QFETCH(QByteArray, lastText);
    QFETCH(int, lineCount);

    FtpReplyParser parser;
    parser.addData(input);
    Codes seen;
    FtpReply reply, last;
    // Any status but Ok ends the loop, an Error too. A reply wrongly refused would show up as a
    // code list that is too short.
    while (parser.next(reply) == FtpReplyParser::Status::Ok) {
        seen << reply.code;
        last = reply;
    }
    QCOMPARE(seen, codes);
    QCOMPARE(last.text(), lastText);
    QCOMPARE(int(last.lines.size()), lineCount);
}

void TestFtpClientParsers::replyFedByteByByte()
{
    const QByteArray input("250-first\r\n250 second\n");
    FtpReplyParser parser;
    FtpReply reply;
    // The input has 22 bytes and the loop feeds the first 21, leaving out the last LF. Incomplete
    // is expected after each of them, also after the CR LF that completes the first line, since
    // that line only opens the reply.
    for (qsizetype i = 0; i + 1 < input.size(); ++i) {
        parser.addData(input.mid(i, 1));
        QCOMPARE(parser.next(reply), FtpReplyParser::Status::Incomplete);
    }
    parser.addData(input.right(1));
    QCOMPARE(parser.next(reply), FtpReplyParser::Status::Ok);
    QCOMPARE(reply.code, 250);
    // The lines are stored without their line ends, whether those were CR LF, as on the first
    // line, or a bare LF, as on the second.
    QCOMPARE(reply.lines, (QList<QByteArray>{"250-first", "250 second"}));
    QVERIFY(!parser.hasPendingData());
}

void TestFtpClientParsers::garbageLine()
{
    FtpReplyParser parser;
    FtpReply reply;
    parser.addData("hello there\r\n200 ok\r\n");
    // A line with no reply code is an Error, but it is used up and handed back in reply.lines. The
    // next call therefore goes on with the 200 reply that came in the same read.
    QCOMPARE(parser.next(reply), FtpReplyParser::Status::Error);
    QCOMPARE(reply.lines, QList<QByteArray>{"hello there"});
    QCOMPARE(parser.next(reply), FtpReplyParser::Status::Ok);
    QCOMPARE(reply.code, 200);

    // 100 KiB without a line end is already over the 64 KiB line limit, so the Error has to come
    // now and not when the line ends. Otherwise a peer that sends no line end could fill the
    // memory.
    parser.addData(QByteArray(100 * 1024, 'x'));
    QCOMPARE(parser.next(reply), FtpReplyParser::Status::Error);
    // The rest of that line is skipped when it comes; the next line is read.
    parser.addData(QByteArray(10, 'x') + "\r\n200 ok\r\n");
    QCOMPARE(parser.next(reply), FtpReplyParser::Status::Ok);
    QCOMPARE(reply.lines, QList<QByteArray>{"200 ok"});
    QVERIFY(!parser.hasPendingData());
}

// A multi-line reply that never ends is given up at 10,000 lines or 1 MiB;
// the rest of it is skipped up to its final line, and a reply after it, even
// in the same read, comes out whole.
void TestFtpClientParsers::replySizeLimits_data()
{
    // continuationLines counts the "211-" lines only; the closing "211 End" comes on top.
    // lineCount is what the first result must hold: the whole reply if it is accepted, and 1 if it
    // is refused, as only the start of its first line is kept.
    QTest::addColumn<int>("continuationLines");
    QTest::addColumn<int>("lineLength");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<FtpReplyParser::Status>("status");
    QTest::addColumn<int>("lineCount");

    // 9,999 continuation lines and the final one make 10,000, the largest count accepted. The next
    // row has one line more and is refused.
    QTest::newRow("10,000 lines") << 9999 << 10 << true << FtpReplyParser::Status::Ok << 10000;
    QTest::newRow("10,001 lines") << 10000 << 10 << true << FtpReplyParser::Status::Error << 1;
    // 30,000 lines are three times the limit, yet a single Error is expected: the lines after the
    // refusal are skipped without a new report.
    QTest::newRow("never ends") << 30000 << 10 << false << FtpReplyParser::Status::Error << 1;
    // Each line has 4 + 60,000 bytes, which is below the 64 KiB line limit, so only the total
    // counts here. 16 lines make 960,064 bytes, under the 1,048,576 of 1 MiB; the 20 lines of the
    // next row make 1,200,080.
    QTest::newRow("under 1 MiB") << 16 << 60000 << true << FtpReplyParser::Status::Ok << 17;
    QTest::newRow("over 1 MiB") << 20 << 60000 << true << FtpReplyParser::Status::Error << 1;
}

void TestFtpClientParsers::replySizeLimits()
{
    QFETCH(int, continuationLines);
    QFETCH(int, lineLength);
    QFETCH(bool, ends);
    QFETCH(FtpReplyParser::Status, status);
    QFETCH(int, lineCount);

    const QByteArray line = "211-" + QByteArray(lineLength, 'x') + "\r\n";
    QByteArray input;
    for (int i = 0; i < continuationLines; ++i)
        input += line;
    if (ends)
        input += "211 End\r\n200 ok\r\n";

    // The same input goes in once in reads of 4,096 bytes and once as a single read. In the single
    // read the end of the refused reply and the 200 reply are already in the buffer when the limit
    // is hit, and must not be thrown away with it.
    for (const qsizetype chunk : {qsizetype(4096), input.size()}) {
        FtpReplyParser parser;
        FtpReply reply;
        QList<FtpReplyParser::Status> seen;
        QList<FtpReply> replies;
        // Collects every result up to Incomplete, which is the only way out. It ends only because
        // next() uses up input whenever it returns Ok or Error.
        auto take = [&] {
            for (;;) {
                const FtpReplyParser::Status st = parser.next(reply);
                if (st == FtpReplyParser::Status::Incomplete)
                    return;
                seen << st;
                replies << reply;
            }
        };
        for (qsizetype pos = 0; pos < input.size(); pos += chunk) {
            parser.addData(input.mid(pos, chunk));
            take();
        }
        // The refused reply must have been reported once by now. The final line sent here ends the
        // skipping without a result of its own, so that only the 200 reply is added.
        if (!ends) {
            QCOMPARE(seen, QList<FtpReplyParser::Status>{status});
            QVERIFY(parser.hasPendingData()); // still skipping the given-up reply
            parser.addData("211 End\r\n200 ok\r\n");
            take();
        }
        QCOMPARE(seen, (QList<FtpReplyParser::Status>{status, FtpReplyParser::Status::Ok}));
        QCOMPARE(int(replies.first().lines.size()), lineCount);
        if (status == FtpReplyParser::Status::Error) {
            // A refused reply carries the start of its first line in at most 80 bytes. The 14-byte
            // lines fit as they are; one of 60,004 bytes has to be cut.
            QVERIFY(replies.first().lines.constFirst().startsWith("211-xxx"));
            QVERIFY(replies.first().lines.constFirst().size() <= 80);
        }
        QCOMPARE(replies.last().lines, QList<QByteArray>{"200 ok"});
        QVERIFY(!parser.hasPendingData());
    }
}

// The 64 KiB line limit holds however the bytes are split into reads, and
// the reply after a refused line is kept.
void TestFtpClientParsers::lineLimitWhateverTheSplit_data()
{
    // The limit applies to the line without its line end. "200 " takes 4 bytes, so 64 * 1024 - 4
    // further bytes make exactly 65,536, which is accepted with CR LF as well as with LF; the rows
    // with - 3 reach 65,537 and are refused.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("accepted");
    const QByteArray next = "201 next\r\n";
    QTest::newRow("64 KiB with CR LF")
        << "200 " + QByteArray(64 * 1024 - 4, 'x') + "\r\n" + next << true;
    QTest::newRow("64 KiB with LF")
        << "200 " + QByteArray(64 * 1024 - 4, 'x') + "\n" + next << true;
    QTest::newRow("64 KiB + 1 with CR LF")
        << "200 " + QByteArray(64 * 1024 - 3, 'x') + "\r\n" + next << false;
    QTest::newRow("64 KiB + 1 with LF")
        << "200 " + QByteArray(64 * 1024 - 3, 'x') + "\n" + next << false;
    QTest::newRow("far over the limit")
        << "200 " + QByteArray(300 * 1024, 'x') + "\r\n" + next << false;
    // One over-long line refuses the whole reply. The rest is skipped up to "211 End", so "211-b"
    // must not be reported as a reply of its own.
    QTest::newRow("over-long line in a multi-line reply")
        << "211-a\r\n211-" + QByteArray(70000, 'x') + "\r\n211-b\r\n211 End\r\n" + next << false;
    // The code that ends the skipping has to come from the refused line itself. " 211 not the end"
    // begins with a blank and does not count; "211 End" does.
    QTest::newRow("over-long first line of a multi-line reply")
        << "211-" + QByteArray(70000, 'x') + "\r\n 211 not the end\r\n211 End\r\n" + next << false;
}

void TestFtpClientParsers::lineLimitWhateverTheSplit()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, accepted);
    // The sizes put the read boundary on each side of the limit. For an accepted line with CR LF,
    // a read of 65,536 ends before the CR, one of 65,537 between CR and LF, and one of 65,538
    // after the LF. The closing "201 next" line has 10 bytes, so size() - 12 stops just before the
    // CR LF in front of it.
    for (const qsizetype chunk :
         {qsizetype(7), qsizetype(4096), qsizetype(65535), qsizetype(65536), qsizetype(65537),
          qsizetype(65538), input.size() - 12, input.size()}) {
        FtpReplyParser parser;
        FtpReply reply;
        QList<FtpReplyParser::Status> seen;
        QList<int> codes;
        for (qsizetype pos = 0; pos < input.size(); pos += chunk) {
            parser.addData(input.mid(pos, chunk));
            for (;;) {
                const FtpReplyParser::Status st = parser.next(reply);
                if (st == FtpReplyParser::Status::Incomplete)
                    break;
                seen << st;
                codes << reply.code;
                if (st == FtpReplyParser::Status::Error)
                    QVERIFY(reply.lines.constFirst().size() <= 80);
            }
        }
        const FtpReplyParser::Status first =
            accepted ? FtpReplyParser::Status::Ok : FtpReplyParser::Status::Error;
        // Two results and no more: a refused line that spans many reads must not give an Error for
        // each of them.
        QCOMPARE(seen, (QList<FtpReplyParser::Status>{first, FtpReplyParser::Status::Ok}));
        QCOMPARE(codes.last(), 201);
        QVERIFY2(!parser.hasPendingData(), qPrintable(QString::number(chunk)));
    }
}

// One line per read, as a slow server sends them: the reply still comes out
// whole, once, with every line in order.
void TestFtpClientParsers::longReplyFedLineByLine()
{
    FtpReplyParser parser;
    FtpReply reply;
    for (int i = 0; i < 5000; ++i) {
        parser.addData("250-line " + QByteArray::number(i) + "\n");
        QCOMPARE(parser.next(reply), FtpReplyParser::Status::Incomplete);
        // Lines of an open reply count as pending data although each one is complete and has been
        // read.
        QVERIFY(parser.hasPendingData());
    }
    parser.addData("250 done\n");
    QCOMPARE(parser.next(reply), FtpReplyParser::Status::Ok);
    // 5,000 continuation lines and the final one, which is below the limit of 10,000. Index 4999
    // is the last continuation line.
    QCOMPARE(int(reply.lines.size()), 5001);
    QCOMPARE(reply.lines.at(4999), QByteArray("250-line 4999"));
    QVERIFY(!parser.hasPendingData());
}

// The first four fields are the address and the last two the port, high byte first: 189 * 256 +
// 100 = 48484. Rows that are refused leave address and port unused.
void TestFtpClientParsers::passiveAddress_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::newRow("usual") << QByteArray("227 Entering Passive Mode (127,0,0,1,189,100).") << true
                           << "127.0.0.1" << 189 * 256 + 100;
    QTest::newRow("no parentheses")
        << QByteArray("227 =10,1,2,3,4,5") << true << "10.1.2.3" << 4 * 256 + 5;
    // 189 * 256 + 1000 = 49384 would still fit into 16 bits, so the range check has to be made on
    // each field and not on the port.
    QTest::newRow("port field over 255")
        << QByteArray("227 Entering Passive Mode (127,0,0,1,189,1000)") << false << "" << 0;
    QTest::newRow("address field over 255")
        << QByteArray("227 Entering Passive Mode (127,0,0,256,1,2)") << false << "" << 0;
    // The value decides, not the number of digits: 0189 is read as decimal 189, which gives port
    // 48385.
    QTest::newRow("four-digit field under 256")
        << QByteArray("227 Entering Passive Mode (127,0,0,1,0189,1)") << true << "127.0.0.1"
        << 189 * 256 + 1;
    QTest::newRow("five fields") << QByteArray("227 (127,0,0,1,189)") << false << "" << 0;
    QTest::newRow("seven fields") << QByteArray("227 (127,0,0,1,189,1,2)") << false << "" << 0;
    QTest::newRow("no numbers") << QByteArray("227 Passive") << false << "" << 0;
}

void TestFtpClientParsers::passiveAddress()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(QString, address);
    QFETCH(int, port);
    quint32 ip = 0;
    quint16 p = 0;
    QCOMPARE(FtpReplyValues::passiveAddress(text, ip, p), ok);
    // The test sets no rule for what ip and p hold after a refusal, so callers should look at the
    // result first.
    if (ok) {
        QCOMPARE(QHostAddress(ip).toString(), address);
        QCOMPARE(int(p), port);
    }
}

// Port 0 in this table means that the reply is refused. Zero is never a usable port, so no
// separate column is needed.
void TestFtpClientParsers::extendedPassivePort_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("port");
    QTest::newRow("usual") << QByteArray("229 Entering Extended Passive Mode (|||6446|)") << 6446;
    // The delimiter is whatever character follows the opening parenthesis; it does not have to be
    // "|".
    QTest::newRow("other delimiter") << QByteArray("229 ok (!!!2121!)") << 2121;
    // 65536 would become 0 in a quint16, so the range must be checked before the value is
    // narrowed.
    QTest::newRow("port too big") << QByteArray("229 (|||65536|)") << 0;
    QTest::newRow("port zero") << QByteArray("229 (|||0|)") << 0;
    QTest::newRow("address given") << QByteArray("229 (|1|1.2.3.4|6446|)") << 0;
    QTest::newRow("no port") << QByteArray("229 (||||)") << 0;
    QTest::newRow("no parentheses") << QByteArray("229 |||6446|") << 0;
}

void TestFtpClientParsers::extendedPassivePort()
{
    QFETCH(QByteArray, text);
    QFETCH(int, port);
    quint16 p = 0;
    QCOMPARE(FtpReplyValues::extendedPassivePort(text, p), port != 0);
    // For the refused rows this also checks that p still holds the 0 it started with.
    QCOMPARE(int(p), port);
}

void TestFtpClientParsers::featureLines()
{
    FtpReplyParser parser;
    FtpReply reply;
    parser.addData("211-Extensions supported:\r\n EPRT\r\n  MLST type*;size*;modify*;\r\n"
                   " REST STREAM\r\n\r\n utf8\r\n211 End.\r\n");
    QCOMPARE(parser.next(reply), FtpReplyParser::Status::Ok);
    const QList<QByteArray> lines = FtpReplyValues::features(reply);
    // The first and last lines of the reply are dropped, leading blanks are removed however many
    // there are, and the empty line is left out. The case stays as sent; only featureName() turns
    // it into capitals and cuts off what follows the name.
    QCOMPARE(lines,
             (QList<QByteArray>{"EPRT", "MLST type*;size*;modify*;", "REST STREAM", "utf8"}));
    QCOMPARE(FtpReplyValues::featureName(lines.at(1)), QByteArray("MLST"));
    QCOMPARE(FtpReplyValues::featureName(lines.at(3)), QByteArray("UTF8"));
    // The lines are unchanged, so this shows that the code alone decides: a reply other than 211
    // lists no features.
    reply.code = 500;
    QVERIFY(FtpReplyValues::features(reply).isEmpty());

    // A star marks a fact that is already on. The result names the wanted facts that the server
    // offers, and leaves out perm and unique although they are on.
    QCOMPARE(FtpReplyValues::mlstFactsToEnable(
                 "MLST type*;perm*;size*;modify*;unique*;unix.mode;unix.uid;unix.gid;"),
             QByteArray("type;size;modify;unix.mode;unix.uid;unix.gid;"));
    // Every wanted fact is on already and Perm is not wanted, so the empty result means that
    // nothing has to be changed. In the next check size is off, and type is listed with it
    // although it is on.
    QCOMPARE(FtpReplyValues::mlstFactsToEnable("MLST Type*;Size*;Modify*;UNIX.mode*;Perm;"),
             QByteArray());
    QCOMPARE(FtpReplyValues::mlstFactsToEnable("MLST type*;size;"), QByteArray("type;size;"));
    QCOMPARE(FtpReplyValues::mlstFactsToEnable("MLST"), QByteArray());
}

void TestFtpClientParsers::hostField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::newRow("name") << "ftp.example.org" << true << "ftp.example.org"
                          << "";
    QTest::newRow("name and port") << "ftp.example.org:2121" << true << "ftp.example.org"
                                   << "2121";
    QTest::newRow("blanks around") << "  10.0.0.1:21 " << true << "10.0.0.1"
                                   << "21";
    // More than one colon without brackets makes the whole text an IPv6 address. In the next row
    // the 21 at the end therefore belongs to the address and is not a port.
    QTest::newRow("bare IPv6") << "::1" << true << "::1"
                               << "";
    QTest::newRow("bare IPv6, longer") << "2001:db8::21" << true << "2001:db8::21"
                                       << "";
    QTest::newRow("bracketed IPv6") << "[::1]" << true << "::1"
                                    << "";
    QTest::newRow("bracketed IPv6 and port") << "[::1]:2121" << true << "::1"
                                             << "2121";
    // A port must be a number from 1 to 65535; an empty one after the colon is refused as well,
    // rather than read as no port.
    QTest::newRow("port 0") << "host:0" << false << ""
                            << "";
    QTest::newRow("port too big") << "host:65536" << false << ""
                                  << "";
    QTest::newRow("port not a number") << "host:ftp" << false << ""
                                       << "";
    QTest::newRow("empty port") << "host:" << false << ""
                                << "";
    QTest::newRow("no host before the port") << ":21" << false << ""
                                             << "";
    QTest::newRow("bracket not closed") << "[::1:21" << false << ""
                                        << "";
    QTest::newRow("text after the bracket") << "[::1]21" << false << ""
                                            << "";
    // Brackets may hold an IPv6 address only, although the same name is accepted without them.
    QTest::newRow("name in brackets") << "[host]:21" << false << ""
                                      << "";
    QTest::newRow("blank inside") << "ftp example.org" << false << ""
                                  << "";
    QTest::newRow("a URL") << "ftp://host/" << false << ""
                           << "";
    QTest::newRow("user in the field") << "bob@host" << false << ""
                                       << "";
}

void TestFtpClientParsers::hostField()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, host);
    QFETCH(QString, port);
    const HostField field = SplitHostField(text);
    QCOMPARE(field.valid, valid);
    if (valid) {
        QCOMPARE(field.host, host);
        QCOMPARE(field.port, port);
        // What an opened address puts into the field reads back the same.
        const HostField again = SplitHostField(JoinHostField(host, port.toUShort()));
        // For a row without a port, toUShort() gives 0. JoinHostField() has to leave that out,
        // since "host:0" is refused when it is read back.
        QVERIFY(again.valid);
        QCOMPARE(again.host, host);
        QCOMPARE(again.port, port);
    }
}

// The writer thread writes the blocks in the order given, converts CR LF
// split across blocks, says when it is full and wakes the receiver again.
void TestFtpClientParsers::downloadWriterKeepsOrder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.txt"));
    // Atomic because the callback can run on the writer's thread while this one goes on. It is
    // declared before the writer, so it is still alive when the writer is destroyed.
    std::atomic<int> wakes{0};
    FtpDownloadWriter writer;
    QString error;
    QVERIFY(writer.open(
        path, false, true, [&] { ++wakes; }, &error));
    QByteArray expected;
    QList<QByteArray> blocks;
    for (int i = 0; i < 200; ++i) {
        // Each block ends with a CR whose LF starts the next one.
        QByteArray block(256 * 1024, char('a' + i % 26));
        block[0] = '\n';
        block[block.size() - 1] = '\r';
        // The leading LF of each block after the first belongs to the CR before it, so the pair
        // becomes one LF. The first LF and the last CR have no partner and stay. 200 blocks of
        // 262,144 bytes thus give 52,428,800 - 199 = 52,428,601 bytes.
        expected += (i == 0 ? block : block.mid(1)).chopped(1) + (i == 199 ? "\r" : "\n");
        blocks << block;
    }
    // Handed over much faster than a disk takes them: the writer fills up.
    bool wasFull = false;
    for (QByteArray &block : blocks) {
        writer.push(std::move(block));
        // isFull() only advises the caller to pause. The loop goes on pushing regardless, so a
        // block handed over while the writer is full must still be written.
        wasFull = wasFull || writer.isFull();
    }
    // The file is read only after finish() has returned, as blocks may be waiting until then, and
    // so may the CR held back at the end of the last one.
    QVERIFY(writer.finish(&error));
    QVERIFY(wasFull);
    QVERIFY(wakes > 0);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    QCOMPARE(written.size(), expected.size());
    QVERIFY(written == expected);

    // A folder that does not exist: the open fails with a reason.
    FtpDownloadWriter broken;
    QVERIFY(!broken.open(dir.filePath(QStringLiteral("no/such/file")), false, false, {}, &error));
    QVERIFY(!error.isEmpty());
}

// Input as chunks separated by "|".
static QByteArray decodeChunks(const QByteArray &input)
{
    // convert() must replace what is in out, not add to it, because the caller appends out to all
    // after every chunk. finish() hands out a CR that was held back at the end of the last chunk
    // while the decoder waited for an LF.
    FtpAsciiDecoder decoder;
    QByteArray out, all;
    for (const QByteArray &chunk : input.split('|')) {
        decoder.convert(chunk.constData(), chunk.size(), out);
        all += out;
    }
    decoder.finish(out);
    return all + out;
}

// The encoder gets no finish() call, so each convert() has to hand out all it owes for its chunk.
// All it needs to carry over is whether the last byte was a CR.
static QByteArray encodeChunks(const QByteArray &input)
{
    FtpAsciiEncoder encoder;
    QByteArray out, all;
    for (const QByteArray &chunk : input.split('|')) {
        encoder.convert(chunk.constData(), chunk.size(), out);
        all += out;
    }
    return all;
}

void TestFtpClientParsers::asciiDownload_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QByteArray>("local");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QByteArray("a\nb\n");
    QTest::newRow("bare LF kept") << QByteArray("a\nb") << QByteArray("a\nb");
    // Of the two CRs before the LF only the second belongs to it; the first stays in the result.
    QTest::newRow("lone CR kept") << QByteArray("a\rb\r\r\n") << QByteArray("a\rb\r\n");
    QTest::newRow("CR LF split over chunks") << QByteArray("abc\r|\ndef") << QByteArray("abc\ndef");
    QTest::newRow("CR at the very end") << QByteArray("abc\r") << QByteArray("abc\r");
    QTest::newRow("CR then other chunk") << QByteArray("a\r|b") << QByteArray("a\rb");
    // The two bars make an empty chunk, which must not make the decoder forget the CR it holds.
    QTest::newRow("empty chunk between") << QByteArray("a\r||\nb") << QByteArray("a\nb");
}

void TestFtpClientParsers::asciiDownload()
{
    QFETCH(QByteArray, wire);
    QFETCH(QByteArray, local);
    QCOMPARE(decodeChunks(wire), local);
}

void TestFtpClientParsers::asciiUpload_data()
{
    QTest::addColumn<QByteArray>("local");
    QTest::addColumn<QByteArray>("wire");
    QTest::newRow("LF") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("CR LF not doubled") << QByteArray("a\r\nb") << QByteArray("a\r\nb");
    // The LF opens the second chunk, so the encoder has to remember the CR from the first to avoid
    // writing another. In the next row the byte before the LF is an "a", and the CR is added.
    QTest::newRow("CR LF split over chunks") << QByteArray("a\r|\nb") << QByteArray("a\r\nb");
    QTest::newRow("LF first in chunk") << QByteArray("a|\nb") << QByteArray("a\r\nb");
    QTest::newRow("lone CR") << QByteArray("a\rb") << QByteArray("a\rb");
    QTest::newRow("empty lines") << QByteArray("\n\n") << QByteArray("\r\n\r\n");
}

void TestFtpClientParsers::asciiUpload()
{
    QFETCH(QByteArray, local);
    QFETCH(QByteArray, wire);
    QCOMPARE(encodeChunks(local), wire);
}

// The .moc include after this line is needed because a class with Q_OBJECT is defined in a source
// file and not in a header.
HB_TEST_MAIN(TestFtpClientParsers, QCoreApplication)
#include "tst_ftpclient_parsers.moc"
