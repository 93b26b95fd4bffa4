#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The line compare of a document and the server's copy of it: the blocks of
// lines that differ and the rows of a side-by-side view in which equal
// lines sit beside each other. Lines compare without their line ends, so a
// file that only changed from CR LF to LF shows no changed line
// (lineEndsDiffer says so instead).
struct LineDiffBlock
{
    int mineStart = 0; // first line of the block in mine (0-based)
    int mineCount = 0; // 0: the server's lines are missing from mine
    int theirsStart = 0;
    int theirsCount = 0; // 0: mine's lines are missing from the server's
};

struct LineDiffRow
{
    int mine = -1;   // line of mine shown in this row, -1: a fill line
    int theirs = -1; // line of the server's copy, -1: a fill line
    int block = -1;  // the block the row belongs to, -1: equal lines
};

struct LineDiff
{
    QList<LineDiffBlock> blocks;
    QList<LineDiffRow> rows;
    bool lineEndsDiffer = false;
};

// The lines of text as an editor shows them: "a\nb\n" is "a", "b", "";
// CR LF, LF and CR all end a line.
QStringList SplitTextLines(const QString &text);
// "\r\n", "\r" or "\n": the first line end of text, "\n" when it has none.
QString FirstLineEnd(const QString &text);

LineDiff DiffLines(const QStringList &mine, const QStringList &theirs);
LineDiff DiffTexts(const QString &mine, const QString &theirs);

// Where taking block from the server's side changes mine, in lines of mine:
// the range from (fromLine, its start or end) to (toLine, its start or
// end) is replaced by text. lineCount: the lines of mine.
struct LineEdit
{
    int fromLine = 0;
    bool fromEnd = false;
    int toLine = 0;
    bool toEnd = false;
    QString text;
};
LineEdit TakeBlockEdit(int lineCount, const LineDiffBlock &block, const QStringList &theirs,
                       const QString &lineEnd);
