/*
 * Hands the typed texts to its listeners through two signals and changes no document itself.
 */
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// Find-and-replace dialog, shown without blocking the main window.
class TReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TReplaceDialog(QWidget *parent = nullptr);

    QLineEdit *FindEdit;
    QLineEdit *ReplaceEdit;
    // Neither signal carries these options; listeners read the boxes directly.
    QCheckBox *MatchCaseBox;
    QCheckBox *WholeWordBox;
    QPushButton *FindNextButton;
    QPushButton *ReplaceButton;
    QPushButton *ReplaceAllButton;
    QPushButton *CancelButton;

signals:
    void findNext(const QString &findText);
    // all is false for one replacement, true for Replace All.
    void replace(const QString &findText, const QString &replaceText, bool all);
};
