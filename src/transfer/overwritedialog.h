#pragma once

#include "transfer/overwritecheck.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

// What the overwrite question shows: the target that exists, both sides'
// facts and how they compare.
struct OverwriteQuestion
{
    QString targetPath; // local path (download) or remote path (upload)
    bool download = true;
    TransferFileFacts source; // the file being transferred
    TransferFileFacts target; // the one it would replace
    OverwriteCase which = OverwriteCase::NoExactTime;
};

// Asked before a transfer replaces a file that differs: "Overwrite",
// "Overwrite if newer" (only where both times are exact), "Skip" and
// "Keep both", with "for the rest of this transfer". Closing it skips the
// file. Tests answer it through setNextAnswer().
class TOverwriteDialog : public QDialog
{
    Q_OBJECT
public:
    struct Answer
    {
        OverwriteChoice choice = OverwriteChoice::Skip;
        bool forRest = false;
    };

    explicit TOverwriteDialog(const OverwriteQuestion &question, QWidget *parent = nullptr);

    Answer ask();

    QLabel *labelQuestion;
    QLabel *labelCompare;
    QLabel *labelSource;
    QLabel *labelTarget;
    QCheckBox *chkForRest;
    QPushButton *btnOverwrite;
    QPushButton *btnOverwriteIfNewer; // hidden without exact times
    QPushButton *btnSkip;
    QPushButton *btnKeepBoth;

    // Test seam: the next ask() returns this at once. An "if newer" answer
    // to a question that does not offer it skips, as a user could not give it.
    static void setNextAnswer(OverwriteChoice choice, bool forRest = false);
    static int pendingAnswers();
    static int shownCount();          // questions asked since the start (seam included)
    static QString lastText();        // the texts of the last one, one per line
    static bool lastOfferedIfNewer(); // whether it offered "Overwrite if newer"

    // The line that says how the two files compare.
    static QString compareText(OverwriteCase which);

private:
    Answer m_answer;
    bool m_offersIfNewer = false;
};
