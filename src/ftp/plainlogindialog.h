#pragma once

#include <QMessageBox>

class QCheckBox;

// Asks before a password goes to a server that offered no encryption:
// "<host> offers no encryption. Send the password in the clear?", Yes or No
// (the default), and "Always allow for this server". Tests answer it through
// setNextAnswer().
class TPlainLoginDialog : public QMessageBox
{
    Q_OBJECT
public:
    enum Answer { Refuse = 0, SendOnce = 1, SendAlways = 2 };

    explicit TPlainLoginDialog(const QString &host, QWidget *parent = nullptr);

    // The user's answer; Refuse also when the box is closed.
    Answer ask();

    QCheckBox *checkAlways;

    // Test seam: the next ask() returns this at once.
    static void setNextAnswer(Answer answer);
    static int pendingAnswers();
    static int shownCount();   // questions asked since the start (seam included)
    static QString lastText(); // the text of the last one
};
