#pragma once

#include "sftp/sftpprompts.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <optional>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The questions of an SFTP login. Each has OK (the default) and Cancel
// (no answer; Escape too), and a test seam that answers the next ask() at
// once. What is typed is never written anywhere: not into lastText(), the
// log or the settings file.

// The password of "user@host", masked; "Save password" only when the
// caller offers it (a profile is in use).
class TSftpPasswordDialog : public QDialog
{
    Q_OBJECT
public:
    TSftpPasswordDialog(const QString &userAtHost, bool offerSave, QWidget *parent = nullptr);

    std::optional<QString> ask();
    bool saveChosen() const; // after ask(): the box was offered and ticked

    QLabel *labelQuestion;
    QLineEdit *edPassword;
    QCheckBox *cbSavePassword; // hidden unless offered
    QPushButton *btnOk;
    QPushButton *btnCancel;

    static void setNextAnswer(const std::optional<QString> &password, bool save = false);
    static int pendingAnswers();
    static int shownCount();
    static QString lastText(); // the question of the last one

private:
    bool m_offerSave;
    bool m_save = false;
};

// The passphrase of a key file, masked; names the file.
class TSftpPassphraseDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TSftpPassphraseDialog(const QString &keyFile, QWidget *parent = nullptr);

    std::optional<QString> ask();

    QLabel *labelQuestion;
    QLineEdit *edPassphrase;
    QPushButton *btnOk;
    QPushButton *btnCancel;

    static void setNextAnswer(const std::optional<QString> &passphrase);
    static int pendingAnswers();
    static int shownCount();
    static QString lastText();
};

// One round of keyboard-interactive authentication: the server's name and
// instruction, then each prompt exactly as the server worded it with a
// field of its own (plain where the server lets the answer be seen, else
// masked), so that one-time codes and other questions can be answered.
class TSftpInteractiveDialog : public QDialog
{
    Q_OBJECT
public:
    TSftpInteractiveDialog(const QString &server, const QString &name, const QString &instruction,
                           const QList<SftpInteractivePrompt> &prompts, QWidget *parent = nullptr);

    std::optional<QStringList> ask();

    QLabel *labelName;        // hidden when the server gives no name
    QLabel *labelInstruction; // hidden when it gives no instruction
    QList<QLabel *> promptLabels;
    QList<QLineEdit *> answerEdits; // "edAnswer0", "edAnswer1", ...
    QPushButton *btnOk;
    QPushButton *btnCancel;

    static void setNextAnswer(const std::optional<QStringList> &answers);
    static int pendingAnswers();
    static int shownCount();
    // The name, instruction and prompts of the last one, a line each.
    static QString lastText();
};
