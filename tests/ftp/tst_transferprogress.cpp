/*
 * Checks the figures shown during a transfer: percent, kilobytes done and speed. Three static
 * functions turn numbers into text and are tested by tables. The object adds the timing: start()
 * opens a window, progress() reports nothing until more than 500 ms of it have passed, and a rate
 * comes only after more than 2000 ms, which also opens the next window. The time is passed in as a
 * tick count, so the tests run without waiting.
 */
#include "ftp/transferprogress.h"

#include "testenvironment.h"

#include <QtTest>

class TestTransferProgress : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void percent_data();
    void percent();
    void amount_data();
    void amount();
    void rate_data();
    void rate();
    void timing();
    void wrapOfTickCount();
    void inactiveOrEmpty();
};

// Percent is cut, not rounded, so 100 appears only when the last byte is in: 999 of 1000 gives 99.
void TestTransferProgress::percent_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("half") << qint64(50) << qint64(100) << "50";
    QTest::newRow("rounded down") << qint64(999) << qint64(1000) << "99";
    QTest::newRow("done") << qint64(1000) << qint64(1000) << "100";
    // 30000000 * 100 is 3000000000, more than a signed 32-bit number holds, so the product has to
    // be formed in 64 bits.
    QTest::newRow("above 21474836 bytes") << qint64(30000000) << qint64(40000000) << "75";
    QTest::newRow("2 GiB - 1") << qint64(2147483647) << qint64(2147483647) << "100";
    QTest::newRow("above 4 GiB") << qint64(5) * 1024 * 1024 * 1024
                                 << qint64(10) * 1024 * 1024 * 1024 << "50";
    QTest::newRow("above 4 GiB near end")
        << qint64(10) * 1024 * 1024 * 1024 - 1 << qint64(10) * 1024 * 1024 * 1024 << "99";
    // A size of zero means unknown and gives an empty text, which also avoids a division by zero.
    QTest::newRow("unknown size") << qint64(10) << qint64(0) << "";
}

void TestTransferProgress::percent()
{
    QFETCH(qint64, count);
    QFETCH(qint64, size);
    QFETCH(QString, text);
    QCOMPARE(TransferProgress::percentText(count, size), text);
}

void TestTransferProgress::amount_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("text");
    // Both figures are cut to whole kilobytes: 1023 bytes are still 0, and 51300 / 1024 = 50.1
    // becomes 50. The trailing blank is part of the text.
    QTest::newRow("small") << qint64(1023) << qint64(102400) << "0/100 KB ";
    QTest::newRow("whole kilobytes") << qint64(51300) << qint64(102400) << "50/100 KB ";
    QTest::newRow("above 4 GiB") << qint64(5) * 1024 * 1024 * 1024 << qint64(6) * 1024 * 1024 * 1024
                                 << "5242880/6291456 KB ";
}

void TestTransferProgress::amount()
{
    QFETCH(qint64, count);
    QFETCH(qint64, size);
    QFETCH(QString, text);
    QCOMPARE(TransferProgress::amountText(count, size), text);
}

void TestTransferProgress::rate_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<quint32>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("100 KB in 2.5 s") << qint64(102400) << quint32(2500) << "40.0 KB/s ";
    // Bytes are cut to kilobytes before dividing: 2047 bytes count as 1 KB, and 1 / 2.001 s gives
    // 0.5. Dividing the exact bytes would give 1.0.
    QTest::newRow("whole kilobytes first") << qint64(2047) << quint32(2001) << "0.5 KB/s ";
    QTest::newRow("one decimal") << qint64(10240) << quint32(3000) << "3.3 KB/s ";
    // 5 GiB are 5242880 KB, and over 2.048 s that makes 2560000.0.
    QTest::newRow("large") << qint64(5) * 1024 * 1024 * 1024 << quint32(2048) << "2560000.0 KB/s ";
}

void TestTransferProgress::rate()
{
    QFETCH(qint64, bytes);
    QFETCH(quint32, ms);
    QFETCH(QString, text);
    QCOMPARE(TransferProgress::rateText(bytes, ms), text);
}

// Follows one transfer of 100 KB through two windows, the first from 1000 and the second from
// 3500.
void TestTransferProgress::timing()
{
    TransferProgress progress;
    progress.start(1000);
    QVERIFY(!progress.progress(10240, 102400, 1500).changed); // exactly 500 ms: not yet

    // One millisecond past the limit, 501 ms in, the percent and amount appear, but it is too
    // early for a rate.
    TransferProgress::Update update = progress.progress(20480, 102400, 1501);
    QVERIFY(update.changed);
    QCOMPARE(update.percent, QStringLiteral("20"));
    QCOMPARE(update.amount, QStringLiteral("20/100 KB "));
    QVERIFY(!update.hasRate);

    update = progress.progress(40960, 102400, 3000); // 2000 ms: still no rate
    QVERIFY(update.changed);
    QVERIFY(!update.hasRate);

    update = progress.progress(61440, 102400, 3500); // 2500 ms since start
    QVERIFY(update.hasRate);
    // 60 KB in 2.5 s. This sample closes the window, and the next rate counts from its time and
    // bytes.
    QCOMPARE(update.rate, QStringLiteral("24.0 KB/s "));

    // A new window starts at the sample: nothing within the next 500 ms.
    QVERIFY(!progress.progress(71680, 102400, 3900).changed);
    // 600 ms into the second window: the figures are updated but there is no rate yet.
    update = progress.progress(81920, 102400, 4100);
    QVERIFY(update.changed);
    QCOMPARE(update.percent, QStringLiteral("80"));
    QVERIFY(!update.hasRate);
    update = progress.progress(102400, 102400, 5600); // 2100 ms, 40 KB since the sample
    QVERIFY(update.hasRate);
    // 40 / 2.1 = 19.0, the speed of this window alone. Over the whole transfer it would be 100 /
    // 4.6 = 21.7.
    QCOMPARE(update.rate, QStringLiteral("19.0 KB/s "));
}

void TestTransferProgress::wrapOfTickCount()
{
    TransferProgress progress;
    progress.start(0xFFFFFF00u);
    // The 32-bit tick count passes zero between the two calls. Unsigned subtraction still gives
    // 0x300 - 0xFFFFFF00 = 0x400, that is 1024 ms; a wider or signed comparison of the times would
    // see the clock run backwards.
    const TransferProgress::Update update = progress.progress(1024, 2048, 0x00000300u); // +1024 ms
    QVERIFY(update.changed);
    QCOMPARE(update.percent, QStringLiteral("50"));
}

void TestTransferProgress::inactiveOrEmpty()
{
    TransferProgress progress;
    // Without start() there is no window, so even a late tick count reports nothing.
    QVERIFY(!progress.progress(1024, 2048, 100000).changed);
    progress.start(0);
    // No bytes yet means nothing to show, although ten seconds have passed.
    QVERIFY(!progress.progress(0, 2048, 10000).changed);
    // With an unknown size the amount is still reported, but hasPercent is false, so callers must
    // check it before using the percent.
    const TransferProgress::Update unknown = progress.progress(4096, 0, 10000);
    QVERIFY(unknown.changed);
    QVERIFY(!unknown.hasPercent);
    QCOMPARE(unknown.amount, QStringLiteral("4/0 KB "));
    // After stop() late calls are ignored, even with more bytes and enough time.
    progress.stop();
    QVERIFY(!progress.progress(8192, 0, 20000).changed);
}

HB_TEST_MAIN(TestTransferProgress, QCoreApplication)
#include "tst_transferprogress.moc"
