#pragma once

#include "documents/linediff.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QsciScintilla;

// Two versions of a document side by side: the user's on the left (a view
// of the document's own editor, which it follows), the server's on the
// right. Changed lines are marked, fill lines keep equal lines beside each
// other, both sides scroll together; next and previous change, and taking
// the current change of the server's side into the document (one undo step
// there).
class CompareWidget : public QWidget
{
    Q_OBJECT
public:
    CompareWidget(QsciScintilla *document, const QString &theirs, QWidget *parent = nullptr);

    QsciScintilla *mineView() const { return m_mine; }
    QsciScintilla *theirsView() const { return m_theirs; }
    const LineDiff &diff() const { return m_diff; }
    int currentChange() const { return m_current; } // -1: none
    QString statusText() const;

    void setTheirs(const QString &theirs);
    // Both sides coloured as the document is.
    void setParser(class TSyntaxMemoParser *parser);
    void refresh(); // compares the document's text again
    void nextChange();
    void previousChange();
    void takeChange(); // the current block of the server's side into the document

    // The row a line of a view is; the views' line numbers are rows.
    static bool isFillRow(const LineDiffRow &row, bool mineSide);

private:
    void showChange(int block, bool scroll = true);
    void updateButtons();
    void follow(QsciScintilla *from, QsciScintilla *to);
    void fill(QsciScintilla *view, const QStringList &lines, bool mineSide);

    QPointer<QsciScintilla> m_document;
    QString m_theirsText;
    QStringList m_mineLines;
    QStringList m_theirsLines;
    LineDiff m_diff;
    int m_current = -1;
    bool m_following = false;
    QsciScintilla *m_mine = nullptr;
    QsciScintilla *m_theirs = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_take = nullptr;
    QLabel *m_status = nullptr;
    class QTimer *m_refreshTimer = nullptr;
};
