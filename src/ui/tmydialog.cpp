/*
 * Implements a small modal dialog with one prompt and one text field, which can be reused. A
 * caller runs Prepare(), may then put a text into Edit, calls exec() and reads Edit afterwards.
 * exec() records what the dialog would show and takes a queued answer if there is one, otherwise
 * it opens the dialog. The queue and the records are static, so all instances share them.
 */
#include "ui/tmydialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QQueue>
#include <QVBoxLayout>

namespace {
// text is used only when accepted is true; a rejected answer leaves the field as it was.
struct Answer
{
    bool accepted;
    QString text;
};
QQueue<Answer> s_answers;
QString s_lastCaption;
QString s_lastPrompt;
QString s_lastText;
} // namespace

TmyDialog::TmyDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("myDialog"));
    setWindowTitle(tr("Dialog"));
    Header = new QLabel(tr("Header"), this);
    Header->setObjectName(QStringLiteral("Header"));
    // A prompt that names a long user and host wraps instead of being cut.
    Header->setWordWrap(true);
    Edit = new QLineEdit(this);
    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->setFixedWidth(281);
    Header->setBuddy(Edit);
    OKBtn = new QPushButton(tr("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(tr("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Header);
    layout->addWidget(Edit);
    layout->addStretch();
    layout->addLayout(buttons);
    setFixedSize(320, 100);
    setTabOrder(Edit, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
}

void TmyDialog::Prepare(const QString &caption, const QString &prompt)
{
    setWindowTitle(caption);
    Header->setText(prompt);
    Edit->clear();
    // 320 x 100, taller only when the prompt needs more than one line.
    layout()->activate();
    // The layout was activated above so that its height accounts for the new prompt. A needed
    // height of 84 gives 100, one of 130 gives 130; a later short prompt brings it back to 100.
    setFixedSize(320, qMax(100, layout()->totalHeightForWidth(320)));
    setAccessibleName(caption);
    Edit->setAccessibleName(prompt);
    OKBtn->setAccessibleName(OKBtn->text());
    CancelBtn->setAccessibleName(CancelBtn->text());
}

int TmyDialog::exec()
{
    s_lastCaption = windowTitle();
    s_lastPrompt = Header->text();
    // Read before a queued answer overwrites the field, so lastText() gives the text offered, not
    // the one entered.
    s_lastText = Edit->text();
    if (!s_answers.isEmpty()) {
        const Answer answer = s_answers.dequeue();
        if (answer.accepted)
            Edit->setText(answer.text);
        // setResult() only stores the code: accepted(), rejected() and finished() are not emitted
        // on this path, so callers have to go by the return value.
        setResult(answer.accepted ? Accepted : Rejected);
        return result();
    }
    // A reused dialog would otherwise start with the focus on the button pressed last time.
    Edit->setFocus();
    return QDialog::exec();
}

void TmyDialog::setNextResult(bool accepted, const QString &text)
{
    s_answers.enqueue({accepted, text});
}

int TmyDialog::pendingResults()
{
    return s_answers.size();
}

QString TmyDialog::lastCaption()
{
    return s_lastCaption;
}

QString TmyDialog::lastPrompt()
{
    return s_lastPrompt;
}

QString TmyDialog::lastText()
{
    return s_lastText;
}
