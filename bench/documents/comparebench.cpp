// The compare of a 10,000-line document with a server copy that differs in
// 100 places (changed, inserted and deleted lines): the line diff alone,
// and the compare view from its creation until it is shown and painted.
// Prints the median of five runs of each.
#include "documents/comparewidget.h"
#include "documents/linediff.h"
#include "documents/tsyntaxmemo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double medianMs(const std::function<void()> &step)
{
    QList<double> runs;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer clock;
        clock.start();
        step();
        runs << clock.nsecsElapsed() / 1e6;
    }
    std::sort(runs.begin(), runs.end());
    return runs.at(runs.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = 10000;
    QStringList mine, theirs;
    for (int i = 0; i < lines; ++i)
        mine << QStringLiteral("    <li class=\"item\"><a href=\"/page/%1.html\">Entry %1</a></li>")
                    .arg(i);
    theirs = mine;
    // 100 changes spread over the file: a third changed lines, a third
    // inserted, a third deleted; from the end so the indexes stay right.
    for (int c = 99; c >= 0; --c) {
        const int at = 50 + c * 99;
        switch (c % 3) {
        case 0:
            theirs[at] = QStringLiteral("    <li class=\"item new\">changed %1</li>").arg(c);
            break;
        case 1:
            theirs.insert(at, QStringLiteral("    <li>inserted %1</li>").arg(c));
            break;
        default:
            theirs.removeAt(at);
            break;
        }
    }
    const QString mineText = mine.join(QLatin1Char('\n')) + QLatin1Char('\n');
    const QString theirsText = theirs.join(QLatin1Char('\n')) + QLatin1Char('\n');

    int blocks = 0;
    const double diffMs =
        medianMs([&] { blocks = int(DiffTexts(mineText, theirsText).blocks.size()); });
    std::printf("line diff, %d lines, %d changes: %6.1f ms\n", lines, blocks, diffMs);

    TSyntaxMemo document;
    document.setText(mineText);
    const double viewMs = medianMs([&] {
        CompareWidget compare(&document, theirsText);
        compare.resize(1200, 800);
        compare.show();
        QApplication::processEvents();
        compare.repaint();
        if (compare.diff().blocks.size() != blocks)
            std::printf("wrong number of changes\n");
    });
    std::printf("compare view shown and painted:        %6.1f ms (goal: 300 ms)\n", viewMs);
    return blocks == 100 && viewMs < 300 ? 0 : 1;
}
