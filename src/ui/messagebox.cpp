/*
 * Shows the program's modal boxes, or answers them from a queue without opening one. show() serves
 * boxes with standard buttons and chooseWithDetails() those with custom labels; the other forms
 * pass through one of these two. Both first record the texts and raise the count, then take a
 * queued answer if there is one, and only otherwise run a real QMessageBox. The queues and records
 * are shared by the whole process and are not locked.
 */
#include "ui/messagebox.h"

#include <QPushButton>
#include <QQueue>

namespace {
// Answers for show() and indexes for the choose forms wait in separate queues, each first in,
// first out. An answer put into the wrong one stays there and a real box opens.
QQueue<QMessageBox::StandardButton> s_answers;
QQueue<int> s_choices;
QString s_lastText;
QString s_lastCaption;
QString s_lastDetails;
QString s_title = QStringLiteral("Harbelune");
int s_count = 0;
} // namespace

namespace MessageBox {

QMessageBox::StandardButton show(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
                                 const QString &text, QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton defaultButton)
{
    s_lastText = text;
    s_lastCaption = caption;
    // A plain box has no details, so those of an earlier choice must not linger in lastDetails().
    s_lastDetails.clear();
    ++s_count;
    if (!s_answers.isEmpty())
        return s_answers.dequeue();
    QMessageBox box(icon, caption, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

int choose(QWidget *parent, QMessageBox::Icon icon, const QString &caption, const QString &text,
           const QStringList &buttons, int defaultIndex, int escapeIndex)
{
    return chooseWithDetails(parent, icon, caption, text, QString(), buttons, defaultIndex,
                             escapeIndex);
}

int chooseWithDetails(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
                      const QString &text, const QString &details, const QStringList &buttons,
                      int defaultIndex, int escapeIndex)
{
    s_lastText = text;
    s_lastCaption = caption;
    s_lastDetails = details;
    // Counted before the queue is looked at, so boxes answered without being opened count too.
    ++s_count;
    if (!s_choices.isEmpty())
        return s_choices.dequeue();
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, parent);
    if (!details.isEmpty())
        box.setInformativeText(details);
    QList<QPushButton *> pushButtons;
    for (const QString &label : buttons) {
        QPushButton *button = box.addButton(label, QMessageBox::ActionRole);
        // The name drops the mnemonic mark, so a button labelled "&Compare" is found as "Compare".
        button->setObjectName(QString(label).remove(QLatin1Char('&')));
        button->setAccessibleName(QString(label).remove(QLatin1Char('&')));
        pushButtons << button;
    }
    // An index outside the list, such as -1, leaves the choice of default button to Qt.
    if (defaultIndex >= 0 && defaultIndex < pushButtons.size())
        box.setDefaultButton(pushButtons.at(defaultIndex));
    if (escapeIndex >= 0 && escapeIndex < pushButtons.size())
        box.setEscapeButton(pushButtons.at(escapeIndex));
    box.exec();
    // The index follows the order of buttons. A clicked button that is not in the list, or none at
    // all, gives -1, which becomes escapeIndex.
    const int chosen = int(pushButtons.indexOf(static_cast<QPushButton *>(box.clickedButton())));
    return chosen < 0 ? escapeIndex : chosen;
}

void setApplicationTitle(const QString &title)
{
    s_title = title;
}

QString applicationTitle()
{
    return s_title;
}

void error(QWidget *parent, const QString &text)
{
    show(parent, QMessageBox::Critical, s_title, text);
}

void information(QWidget *parent, const QString &text)
{
    show(parent, QMessageBox::Information, s_title, text);
}

QMessageBox::StandardButton question(QWidget *parent, const QString &text,
                                     QMessageBox::StandardButtons buttons)
{
    return show(parent, QMessageBox::Question, s_title, text, buttons);
}

void setNextAnswer(QMessageBox::StandardButton answer)
{
    s_answers.enqueue(answer);
}

void setNextChoice(int index)
{
    s_choices.enqueue(index);
}

int pendingAnswers()
{
    return int(s_answers.size());
}

int pendingChoices()
{
    return int(s_choices.size());
}

QString lastText()
{
    return s_lastText;
}

QString lastCaption()
{
    return s_lastCaption;
}

QString lastDetails()
{
    return s_lastDetails;
}

int shownCount()
{
    return s_count;
}

} // namespace MessageBox
