/*
 * Asks the user for SFTP login secrets in three modal dialogs: a password, a key passphrase, and
 * the answers to a server's list of prompts. Each constructor builds the widgets and records the
 * question text; ask then takes a queued answer if there is one, or else runs the dialog, empties
 * the fields and returns what was typed. Cancel is reported as an empty optional, which differs
 * from an accepted but blank answer. Queues, counters and recorded texts belong to the file and
 * are shared by all instances of a dialog class, so an answer can be queued before its dialog
 * exists.
 */
#include "sftp/credentialdialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One queued reply to the password dialog. No password stands for Cancel, and save then has no
// effect.
struct PasswordAnswer
{
    std::optional<QString> password;
    bool save = false;
};

// The list is created on first use, so it is ready however early setNextAnswer is called. Callers
// get a reference and work on the one shared list.
QList<PasswordAnswer> &nextPasswords()
{
    static QList<PasswordAnswer> answers;
    return answers;
}

// An entry without a value stands for Cancel, so an empty entry is not the same as an empty list.
QList<std::optional<QString>> &nextPassphrases()
{
    static QList<std::optional<QString>> answers;
    return answers;
}

// Each entry is the full set of answers for one ask, or no value for Cancel.
QList<std::optional<QStringList>> &nextInteractive()
{
    static QList<std::optional<QStringList>> answers;
    return answers;
}

// These count calls of ask, including those answered from a queue without a window.
int g_passwordShown = 0;
int g_passphraseShown = 0;
int g_interactiveShown = 0;
// Written by the constructors, so they describe the dialog built last, even if ask was not called.
// They hold the questions, not what was typed.
QString g_passwordText;
QString g_passphraseText;
QString g_interactiveText;

QLabel *textLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAccessibleName(text);
    // The server's words are shown as they are, never read as markup.
    label->setTextFormat(Qt::PlainText);
    // Long server texts wrap instead of widening the dialog. The interactive dialog turns this off
    // again for its prompts.
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLineEdit *answerEdit(QWidget *parent, const QString &name, const QString &accessibleName,
                      bool masked)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(accessibleName);
    // In Password mode Qt also refuses to copy or cut from the field.
    edit->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    // Masked answers stay out of the clipboard and of input-method history.
    if (masked)
        edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                  Qt::ImhNoPredictiveText);
    return edit;
}

// OK (the default) and Cancel, named; returns the box to add to a layout.
QDialogButtonBox *okCancel(QDialog *dialog, QPushButton **ok, QPushButton **cancel)
{
    // Button texts may contain an ampersand that marks the shortcut letter. It is removed for the
    // accessible name, so "&Cancel" is read as "Cancel".
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    *ok = buttons->button(QDialogButtonBox::Ok);
    *cancel = buttons->button(QDialogButtonBox::Cancel);
    (*ok)->setObjectName(QStringLiteral("btnOk"));
    (*ok)->setAccessibleName((*ok)->text().remove(QLatin1Char('&')));
    (*ok)->setDefault(true);
    (*cancel)->setObjectName(QStringLiteral("btnCancel"));
    (*cancel)->setAccessibleName((*cancel)->text().remove(QLatin1Char('&')));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

TSftpPasswordDialog::TSftpPasswordDialog(const QString &userAtHost, bool offerSave, QWidget *parent)
    : QDialog(parent)
    , m_offerSave(offerSave)
{
    setObjectName(QStringLiteral("TSftpPasswordDialog"));
    const QString title = tr("SFTP password");
    setWindowTitle(title);
    setAccessibleName(title);
    const QString question = tr("Password for %1:").arg(userAtHost);
    labelQuestion = textLabel(this, "labelQuestion", question);
    edPassword = answerEdit(this, QStringLiteral("edPassword"), tr("Password"), true);
    labelQuestion->setBuddy(edPassword);
    cbSavePassword = new QCheckBox(tr("&Save password"), this);
    cbSavePassword->setObjectName(QStringLiteral("cbSavePassword"));
    cbSavePassword->setAccessibleName(tr("Save password"));
    cbSavePassword->setToolTip(tr("Kept in the system keyring with the site's profile."));
    // The box is created even when saving is not offered, so the layout, the tab order and ask can
    // use it without a null check.
    cbSavePassword->setVisible(offerSave);
    QDialogButtonBox *buttons = okCancel(this, &btnOk, &btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(labelQuestion);
    layout->addWidget(edPassword);
    layout->addWidget(cbSavePassword);
    layout->addWidget(buttons);
    // Needs btnOk and btnCancel, which okCancel has filled in above.
    setTabOrder(edPassword, cbSavePassword);
    setTabOrder(cbSavePassword, btnOk);
    setTabOrder(btnOk, btnCancel);
    edPassword->setFocus();
    setMinimumWidth(360);
    g_passwordText = question;
}

std::optional<QString> TSftpPasswordDialog::ask()
{
    ++g_passwordShown;
    // Reset first, so a dialog that is asked twice does not report the earlier choice after a
    // Cancel.
    m_save = false;
    if (!nextPasswords().isEmpty()) {
        const PasswordAnswer answer = nextPasswords().takeFirst();
        // Saving needs an offer, a password and the wish to save. A queued answer without a
        // password therefore gives false even if its save is true.
        m_save = m_offerSave && answer.password && answer.save;
        return answer.password;
    }
    edPassword->clear();
    const bool accepted = exec() == QDialog::Accepted;
    // The field is emptied so that the text does not stay in the widget.
    const QString text = edPassword->text();
    // text is a separate value and survives the clearing. This comes before the check for Cancel,
    // so rejected input is removed from the field as well.
    edPassword->clear();
    if (!accepted)
        return std::nullopt;
    m_save = m_offerSave && cbSavePassword->isChecked();
    return text;
}

// Tells about the latest ask, so read it after that call.
bool TSftpPasswordDialog::saveChosen() const
{
    return m_save;
}

// Answers are used in the order they were added, one per ask.
void TSftpPasswordDialog::setNextAnswer(const std::optional<QString> &password, bool save)
{
    nextPasswords().append({password, save});
}

int TSftpPasswordDialog::pendingAnswers()
{
    return int(nextPasswords().size());
}

int TSftpPasswordDialog::shownCount()
{
    return g_passwordShown;
}

QString TSftpPasswordDialog::lastText()
{
    return g_passwordText;
}

TSftpPassphraseDialog::TSftpPassphraseDialog(const QString &keyFile, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TSftpPassphraseDialog"));
    const QString title = tr("Key passphrase");
    setWindowTitle(title);
    setAccessibleName(title);
    const QString question = tr("Passphrase for the key %1:").arg(keyFile);
    labelQuestion = textLabel(this, "labelQuestion", question);
    edPassphrase = answerEdit(this, QStringLiteral("edPassphrase"), tr("Passphrase"), true);
    labelQuestion->setBuddy(edPassphrase);
    QDialogButtonBox *buttons = okCancel(this, &btnOk, &btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(labelQuestion);
    layout->addWidget(edPassphrase);
    layout->addWidget(buttons);
    setTabOrder(edPassphrase, btnOk);
    setTabOrder(btnOk, btnCancel);
    edPassphrase->setFocus();
    setMinimumWidth(360);
    g_passphraseText = question;
}

// Follows the password dialog's ask without the save choice: the field is cleared before the run
// and again after it, whichever button was used. An empty passphrase confirmed with OK comes back
// as an empty string, not as Cancel.
std::optional<QString> TSftpPassphraseDialog::ask()
{
    ++g_passphraseShown;
    if (!nextPassphrases().isEmpty())
        return nextPassphrases().takeFirst();
    edPassphrase->clear();
    const bool accepted = exec() == QDialog::Accepted;
    const QString text = edPassphrase->text();
    edPassphrase->clear();
    if (!accepted)
        return std::nullopt;
    return text;
}

void TSftpPassphraseDialog::setNextAnswer(const std::optional<QString> &passphrase)
{
    nextPassphrases().append(passphrase);
}

int TSftpPassphraseDialog::pendingAnswers()
{
    return int(nextPassphrases().size());
}

int TSftpPassphraseDialog::shownCount()
{
    return g_passphraseShown;
}

QString TSftpPassphraseDialog::lastText()
{
    return g_passphraseText;
}

// Builds one label and one field per prompt. answerEdits keeps the order of prompts, and ask
// relies on that to return the answers in the order the questions came.
TSftpInteractiveDialog::TSftpInteractiveDialog(const QString &server, const QString &name,
                                               const QString &instruction,
                                               const QList<SftpInteractivePrompt> &prompts,
                                               QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TSftpInteractiveDialog"));
    const QString title = tr("Login to %1").arg(server);
    setWindowTitle(title);
    setAccessibleName(title);
    labelName = textLabel(this, "labelName", name);
    labelName->setVisible(!name.isEmpty());
    QFont bold = labelName->font();
    bold.setBold(true);
    labelName->setFont(bold);
    labelInstruction = textLabel(this, "labelInstruction", instruction);
    labelInstruction->setVisible(!instruction.isEmpty());

    auto *form = new QFormLayout;
    // Name and instruction are recorded even when empty and hidden, so the prompts start at the
    // third entry. An empty name, "Token" and the prompt "Code:" are joined as an empty line,
    // "Token" and "Code:".
    QStringList shown{name, instruction};
    for (qsizetype i = 0; i < prompts.size(); ++i) {
        const SftpInteractivePrompt &prompt = prompts.at(i);
        auto *label = textLabel(this, "", prompt.text);
        label->setObjectName(QStringLiteral("labelPrompt%1").arg(i));
        label->setWordWrap(false);
        // The accessible name is the question without the trailing colon
        // and blanks screen readers would read out.
        QString spoken = prompt.text.trimmed();
        // "Password: " is trimmed to "Password:" and then becomes "Password". A prompt of nothing
        // but colons ends up empty and is named "Answer 1", "Answer 2" and so on, counted from 1
        // while the object names count from 0.
        while (spoken.endsWith(QLatin1Char(':')))
            spoken.chop(1);
        QLineEdit *edit =
            answerEdit(this, QStringLiteral("edAnswer%1").arg(i),
                       spoken.isEmpty() ? tr("Answer %1").arg(i + 1) : spoken, !prompt.echo);
        label->setBuddy(edit);
        form->addRow(label, edit);
        promptLabels.append(label);
        answerEdits.append(edit);
        shown << prompt.text;
    }
    QDialogButtonBox *buttons = okCancel(this, &btnOk, &btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(labelName);
    layout->addWidget(labelInstruction);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Links the fields in prompt order and then the last one to OK. With no prompts previous stays
    // null, and the chain consists of the two buttons.
    QWidget *previous = nullptr;
    for (QLineEdit *edit : std::as_const(answerEdits)) {
        if (previous)
            setTabOrder(previous, edit);
        previous = edit;
    }
    if (previous)
        setTabOrder(previous, btnOk);
    setTabOrder(btnOk, btnCancel);
    if (!answerEdits.isEmpty())
        answerEdits.first()->setFocus();
    setMinimumWidth(380);
    g_interactiveText = shown.join(QLatin1Char('\n'));
}

std::optional<QStringList> TSftpInteractiveDialog::ask()
{
    ++g_interactiveShown;
    // A queued list is returned as given; its length is not compared with the number of prompts.
    if (!nextInteractive().isEmpty())
        return nextInteractive().takeFirst();
    const bool accepted = exec() == QDialog::Accepted;
    QStringList answers;
    // Reads and empties the fields in one pass, before the check for Cancel, so cancelled answers
    // do not stay in the widgets. With no prompts, OK gives an empty list.
    for (QLineEdit *edit : std::as_const(answerEdits)) {
        answers << edit->text();
        edit->clear();
    }
    if (!accepted)
        return std::nullopt;
    return answers;
}

void TSftpInteractiveDialog::setNextAnswer(const std::optional<QStringList> &answers)
{
    nextInteractive().append(answers);
}

int TSftpInteractiveDialog::pendingAnswers()
{
    return int(nextInteractive().size());
}

int TSftpInteractiveDialog::shownCount()
{
    return g_interactiveShown;
}

QString TSftpInteractiveDialog::lastText()
{
    return g_interactiveText;
}
