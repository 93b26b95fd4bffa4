/*
 * Builds a Yes/No warning with a checkbox and reduces the outcome to one of three answers. Queued
 * answers are used up first, and the box opens only when none is left. The queue, the counter and
 * the last text are shared by all instances.
 */
#include "ftp/plainlogindialog.h"

#include "ui/messagebox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QList>

namespace {

QList<TPlainLoginDialog::Answer> &nextAnswers()
{
    static QList<TPlainLoginDialog::Answer> answers;
    return answers;
}

int g_shown = 0;
QString g_lastText;

} // namespace

TPlainLoginDialog::TPlainLoginDialog(const QString &host, QWidget *parent)
    : QMessageBox(parent)
{
    setObjectName(QStringLiteral("TPlainLoginDialog"));
    setIcon(QMessageBox::Warning);
    setWindowTitle(MessageBox::applicationTitle());
    const QString question =
        tr("%1 offers no encryption. Send the password in the clear?").arg(host);
    setText(question);
    setAccessibleName(question);
    setInformativeText(tr("Anyone on the way can read it, and every file of the session."));
    setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // Going on in the clear must be a choice: Enter and Escape alone refuse.
    setDefaultButton(QMessageBox::No);
    setEscapeButton(QMessageBox::No);
    // The buttons exist only once setStandardButtons() has run, so they are named after it.
    for (QAbstractButton *b : buttons()) {
        const bool yes = standardButton(b) == QMessageBox::Yes;
        b->setObjectName(yes ? QStringLiteral("btnYes") : QStringLiteral("btnNo"));
        // Drops the mnemonic marker, so "&Yes" is announced as "Yes".
        b->setAccessibleName(QString(b->text()).remove(QLatin1Char('&')));
    }
    checkAlways = new QCheckBox(tr("Always allow for this server"), this);
    checkAlways->setObjectName(QStringLiteral("checkAlways"));
    checkAlways->setAccessibleName(tr("Always allow for this server"));
    setCheckBox(checkAlways);
    // Recorded on construction, even if ask() is never called.
    g_lastText = question;
}

TPlainLoginDialog::Answer TPlainLoginDialog::ask()
{
    ++g_shown;
    // Oldest first: after queuing SendOnce, then Refuse, two calls return them in that order.
    if (!nextAnswers().isEmpty())
        return nextAnswers().takeFirst();
    // A ticked checkbox counts only with Yes; with No the result is still Refuse.
    if (exec() != QMessageBox::Yes)
        return Refuse;
    return checkAlways->isChecked() ? SendAlways : SendOnce;
}

void TPlainLoginDialog::setNextAnswer(Answer answer)
{
    nextAnswers().append(answer);
}

int TPlainLoginDialog::pendingAnswers()
{
    return int(nextAnswers().size());
}

int TPlainLoginDialog::shownCount()
{
    return g_shown;
}

QString TPlainLoginDialog::lastText()
{
    return g_lastText;
}
