#include "ui/messagebox.h"

#include <QQueue>

namespace {
QQueue<QMessageBox::StandardButton> s_answers;
QString s_lastText;
QString s_title = QStringLiteral("Harbelune");
int s_count = 0;
} // namespace

namespace MessageBox {

QMessageBox::StandardButton show(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
                                 const QString &text, QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton defaultButton)
{
    s_lastText = text;
    ++s_count;
    if (!s_answers.isEmpty())
        return s_answers.dequeue();
    QMessageBox box(icon, caption, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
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

int pendingAnswers()
{
    return s_answers.size();
}

QString lastText()
{
    return s_lastText;
}

int shownCount()
{
    return s_count;
}

} // namespace MessageBox
