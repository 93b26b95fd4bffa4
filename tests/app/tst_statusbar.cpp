/*
 * Checks that text set on a status panel reaches assistive tools and that the transfer panels
 * widen to fit it. Both larger tests run from data rows, each with a fresh bar whose panels are
 * found by the object name StatusPanel plus their number. For the accessibility checks, a handler
 * installed once at the start collects events in a global list, which is cleared just before the
 * change under test. The width test sets a long text, a short one and then none, and the order
 * matters because the width depends on what was shown before.
 */
#include "app/statusbar.h"
#include "testenvironment.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {
// Shared by all data rows, so a test must clear it before the change whose events it wants to see.
QList<QPair<QObject *, QAccessible::Event>> g_events;
void record(QAccessibleEvent *event)
{
    // The event is only on loan during the call, so its object and type are copied out instead of
    // keeping the pointer.
    g_events.append({event->object(), event->type()});
}
} // namespace

// What an assistive tool reads of the status bar.
class TestStatusBar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The handler is in place before accessibility is switched on, so no event can be missed
        // in between.
        QAccessible::installUpdateHandler(record);
        QAccessible::setActive(true);
    }

    void panelTextsReachTheAccessibilityTree_data()
    {
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("connection") << 0 << "Connected"
                                    << "Connection: Connected"
                                    << "Connected";
        // The trailing blanks tell the two fields apart: the name drops them, while the value
        // keeps the panel text exactly as it was set.
        QTest::newRow("caret") << 1 << "12: 5  "
                               << "Caret position: 12: 5"
                               << "12: 5  ";
        QTest::newRow("message") << 2 << "Downloading index.html"
                                 << "Status message: Downloading index.html"
                                 << "Downloading index.html";
        // The panel is given the bare number 45, and both the name and the value must add the
        // percent sign.
        QTest::newRow("progress") << 3 << "45"
                                  << "Transfer progress: 45%"
                                  << "45%";
        QTest::newRow("amount") << 4 << "1.2 KB"
                                << "Transfer amount: 1.2 KB"
                                << "1.2 KB";
        QTest::newRow("rate") << 5 << "3 KB/s"
                              << "Transfer rate: 3 KB/s"
                              << "3 KB/s";
        QTest::newRow("queue") << 6 << "2/5"
                               << "Queue progress: 2/5"
                               << "2/5";
        // With no text the name is the caption alone, without a colon left hanging, and the value
        // is empty.
        QTest::newRow("emptied") << 0 << ""
                                 << "Connection"
                                 << "";
    }
    void panelTextsReachTheAccessibilityTree()
    {
        QFETCH(int, panel);
        QFETCH(QString, text);
        TStatusBar bar;
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // Sets a different text first, so that the text of the row is a real change. For the
        // emptied row a fresh panel could already be empty, and nothing would be announced.
        bar.setPanelText(panel, QStringLiteral("something else"));
        QWidget *widget = bar.findChild<QWidget *>(QStringLiteral("StatusPanel%1").arg(panel));
        QVERIFY(widget);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(iface);
        // Drops the events of showing the bar and of the first text, so that those found below
        // belong to the second call.
        g_events.clear();
        bar.setPanelText(panel, text);
        // QTEST compares with the column of that name in the current data row.
        QTEST(iface->text(QAccessible::Name), "name");
        QTEST(iface->text(QAccessible::Description), "value");
        // The change is announced, so a screen reader hears it without polling
        // (only where the platform has an accessibility bridge: not offscreen).
        if (QAccessible::isActive()) {
            QVERIFY(g_events.contains({widget, QAccessible::NameChanged}));
            QVERIFY(g_events.contains({widget, QAccessible::DescriptionChanged}));
        }
        // Reached from the bar, as a tool walking the tree finds it.
        QAccessibleInterface *barIface = QAccessible::queryAccessibleInterface(&bar);
        // Looks only at the direct children of the bar, so a panel nested deeper in the tree would
        // count as not reachable.
        bool reachable = false;
        for (int i = 0; i < barIface->childCount(); ++i)
            reachable = reachable || barIface->child(i)->object() == widget;
        QVERIFY(reachable);
        QCOMPARE(bar.panelCaption(panel).isEmpty(), false);
    }

    void transferPanelsFitTheirTexts_data()
    {
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("text");
        // Each panel gets texts of different length, such as 168.5 and 11234.5 KB/s for the rate,
        // so a fixed width that suits only the usual case fails.
        QTest::newRow("amount") << 4 << "123456/987654 KB ";
        QTest::newRow("rate") << 5 << "168.5 KB/s ";
        QTest::newRow("fast rate") << 5 << "11234.5 KB/s ";
        QTest::newRow("queue") << 6 << "1/5 files transfered";
        QTest::newRow("long queue") << 6 << "1234/5678 files transfered";
        QTest::newRow("failures") << 6 << "3 of 120 files failed";
    }
    // The amount, rate and queue panels show their whole text; the message
    // panel gives way, and both go back when the text goes.
    void transferPanelsFitTheirTexts()
    {
        QFETCH(int, panel);
        QFETCH(QString, text);
        TStatusBar bar;
        bar.resize(1000, 30);
        bar.updateMessageWidth(1000);
        // The widths before any text are the reference to which both panels must return at the
        // end.
        const int base = bar.panelWidth(panel);
        const int message = bar.panelWidth(2);
        bar.setPanelText(panel, text);
        auto *label = bar.findChild<QLabel *>(QStringLiteral("StatusPanel%1").arg(panel));
        QVERIFY(label);
        QVERIFY(label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(text));
        // Holds exactly when the width now is at least the base width: a short text must not make
        // the panel narrower than it was.
        QCOMPARE(bar.panelWidth(panel), qMax(base, bar.panelWidth(panel)));
        // What the panel gains the message panel loses. If the panel grows from 80 to 110, the
        // message panel must be 30 narrower, so the total stays the same.
        QCOMPARE(bar.panelWidth(2), message - (bar.panelWidth(panel) - base));
        // A shorter text of the same transfer keeps the width: no jumping.
        const int grown = bar.panelWidth(panel);
        bar.setPanelText(panel, QStringLiteral("1"));
        QCOMPARE(bar.panelWidth(panel), grown);
        // An empty text marks the end of the transfer and is what releases the width; the short
        // text before it did not.
        bar.setPanelText(panel, QString());
        QCOMPARE(bar.panelWidth(panel), base);
        QCOMPARE(bar.panelWidth(2), message);
    }

    void growingPanelsAnnounceToo()
    {
        TStatusBar bar;
        // This is a second way to set a text, so it needs its own check that the accessible name
        // follows, again without the trailing blanks.
        bar.setPanelTextGrowing(1, QStringLiteral("1234: 56  "));
        auto *label = bar.findChild<QLabel *>(QStringLiteral("StatusPanel1"));
        QCOMPARE(label->accessibleName(), QStringLiteral("Caret position: 1234: 56"));
    }
};

HB_TEST_MAIN(TestStatusBar, QApplication)
#include "tst_statusbar.moc"
