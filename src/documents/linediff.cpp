/*
 * Compares two texts line by line and turns a differing block into an edit that brings the other
 * side's lines into mine. DiffTexts splits both texts with SplitTextLines and hands the lists to
 * DiffLines, which numbers the lines, runs the dtl diff over the numbers and gathers its steps
 * into blocks and rows. TakeBlockEdit then works on one such block. The block's line numbers hold
 * only for the texts that were compared, so mine needs a new diff once it has changed.
 */
#include "documents/linediff.h"

#include <QHash>
#include <QRegularExpression>
#include <dtl/dtl.hpp>
#include <vector>

QStringList SplitTextLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lines << text.mid(start, i - start);
        // CR LF counts as one end; without the skip "a\r\nb" would get an empty line between a and
        // b.
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Added even when empty, so the list has at least one line: an empty text gives one empty
    // line.
    lines << text.mid(start);
    return lines;
}

QString FirstLineEnd(const QString &text)
{
    const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (at < 0)
        return QStringLiteral("\n");
    if (text.at(at) == QLatin1Char('\r'))
        return at + 1 < text.size() && text.at(at + 1) == QLatin1Char('\n') ? QStringLiteral("\r\n")
                                                                            : QStringLiteral("\r");
    return QStringLiteral("\n");
}

LineDiff DiffLines(const QStringList &mine, const QStringList &theirs)
{
    QHash<QString, int> ids;
    // Lines become numbers first: the diff then compares integers, not texts.
    auto idOf = [&ids](const QString &line) {
        auto it = ids.constFind(line);
        if (it != ids.constEnd())
            return it.value();
        // The next number is the count so far, so a, b, a becomes 0, 1, 0. Both sides share the
        // table, which is what makes their numbers comparable.
        const int id = int(ids.size());
        ids.insert(line, id);
        return id;
    };
    std::vector<int> a, b;
    a.reserve(size_t(mine.size()));
    b.reserve(size_t(theirs.size()));
    for (const QString &line : mine)
        a.push_back(idOf(line));
    for (const QString &line : theirs)
        b.push_back(idOf(line));

    dtl::Diff<int, std::vector<int>> diff(a, b);
    diff.compose();

    LineDiff result;
    int i = 0; // next line of mine
    int j = 0; // next line of theirs
    LineDiffBlock open;
    bool inBlock = false;
    auto closeBlock = [&] {
        if (!inBlock)
            return;
        inBlock = false;
        const int block = int(result.blocks.size());
        result.blocks << open;
        // The shorter side is filled up with -1: three lines of mine against one of theirs give
        // three rows, the last two without a line of theirs.
        const int paired = std::max(open.mineCount, open.theirsCount);
        for (int k = 0; k < paired; ++k) {
            LineDiffRow row;
            row.block = block;
            row.mine = k < open.mineCount ? open.mineStart + k : -1;
            row.theirs = k < open.theirsCount ? open.theirsStart + k : -1;
            result.rows << row;
        }
    };
    for (const auto &step : diff.getSes().getSequence()) {
        const dtl::edit_t type = step.second.type;
        if (type == dtl::SES_COMMON) {
            closeBlock();
            result.rows << LineDiffRow{i++, j++, -1};
            continue;
        }
        if (!inBlock) {
            inBlock = true;
            // Both positions are kept with counts of zero, so a block that only adds lines still
            // knows its place in mine.
            open = LineDiffBlock{i, 0, j, 0};
        }
        if (type == dtl::SES_DELETE) {
            ++open.mineCount;
            ++i;
        } else {
            ++open.theirsCount;
            ++j;
        }
    }
    // A difference at the very end has no common step after it that would close it.
    closeBlock();
    return result;
}

LineDiff DiffTexts(const QString &mine, const QString &theirs)
{
    LineDiff result = DiffLines(SplitTextLines(mine), SplitTextLines(theirs));
    // Without blocks the line lists are equal, so texts that still differ can do so only in their
    // line ends.
    if (result.blocks.isEmpty()) {
        const bool mineHasEnds =
            mine.contains(QLatin1Char('\n')) || mine.contains(QLatin1Char('\r'));
        const bool theirsHasEnds =
            theirs.contains(QLatin1Char('\n')) || theirs.contains(QLatin1Char('\r'));
        result.lineEndsDiffer = (mineHasEnds || theirsHasEnds) && mine != theirs;
    }
    return result;
}

LineEdit TakeBlockEdit(int lineCount, const LineDiffBlock &block, const QStringList &theirs,
                       const QString &lineEnd)
{
    const QString text = theirs.mid(block.theirsStart, block.theirsCount).join(lineEnd);
    LineEdit edit;
    if (block.mineCount > 0 && block.theirsCount > 0) {
        edit.fromLine = block.mineStart;
        edit.toLine = block.mineStart + block.mineCount - 1;
        edit.toEnd = true;
        edit.text = text;
    } else if (block.mineCount == 0) {
        // New lines before mineStart, or after the last line.
        if (block.mineStart < lineCount) {
            edit.fromLine = edit.toLine = block.mineStart;
            edit.text = text + lineEnd;
        } else {
            edit.fromLine = edit.toLine = lineCount - 1;
            edit.fromEnd = edit.toEnd = true;
            edit.text = lineEnd + text;
        }
    } else {
        // Lines of mine the server does not have: with their line ends.
        const int after = block.mineStart + block.mineCount;
        if (after < lineCount) {
            edit.fromLine = block.mineStart;
            edit.toLine = after;
        } else if (block.mineStart > 0) {
            edit.fromLine = block.mineStart - 1;
            edit.fromEnd = true;
            edit.toLine = lineCount - 1;
            edit.toEnd = true;
        } else {
            edit.fromLine = 0;
            edit.toLine = lineCount - 1;
            edit.toEnd = true;
        }
    }
    return edit;
}
