#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The one-line input dialog used for passwords, folder names, "Save as" and
// "Go to line". Tests answer it through setNextResult().
class TmyDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TmyDialog(QWidget *parent = nullptr);

    // Sets caption and prompt and empties the text field.
    void Prepare(const QString &caption, const QString &prompt);

    QLabel *Header;
    QLineEdit *Edit;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

    int exec() override;

    // Test seam: the next exec() returns at once with this result and text.
    static void setNextResult(bool accepted, const QString &text = QString());
    static int pendingResults();
    // Caption and prompt of the last dialog run (also when answered by the seam).
    static QString lastCaption();
    static QString lastPrompt();
    // What the field held when that dialog opened (a text offered to edit).
    static QString lastText();
};
