/*
 * Lists the documents that did not reach their server and lets the user choose one action for the
 * selected ones. The constructor builds one list row per record, and run() shows the dialog and
 * turns the selected rows back into record ids. The buttons store their action and close the
 * dialog; carrying the action out is left to the caller. Answers queued beforehand are shared by
 * all instances and make run() return without showing anything.
 */
#include "documents/tunsentdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QQueue>
#include <QVBoxLayout>

namespace {
QQueue<TUnsentDialog::Action> s_answers;
}

TUnsentDialog::TUnsentDialog(const QList<UnsentRecord> &records, QWidget *parent)
    : QDialog(parent)
    , m_records(records)
{
    setObjectName(QStringLiteral("UnsentDialog"));
    setWindowTitle(tr("Documents not on their server"));
    auto *layout = new QVBoxLayout(this);
    auto *label =
        new QLabel(tr("These documents were changed, but their newest text did not reach the "
                      "server before the program ended:"),
                   this);
    label->setWordWrap(true);
    layout->addWidget(label);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("UnsentList"));
    m_list->setAccessibleName(tr("Documents not on their server"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows are added in the order of m_records and must stay so: run() uses the row number as
    // index into that list.
    for (const UnsentRecord &record : records)
        m_list->addItem(describe(record));
    m_list->selectAll();
    label->setBuddy(m_list);
    layout->addWidget(m_list);

    auto *buttons = new QDialogButtonBox(this);
    // The lambda connected below outlives the constructor, so it copies action instead of
    // referring to it. The action is stored before accept(), which ends the exec() in run().
    auto add = [&](const QString &text, const char *name, Action action) {
        QPushButton *b = buttons->addButton(text, QDialogButtonBox::ActionRole);
        b->setObjectName(QLatin1String(name));
        b->setAccessibleName(QString(text).remove(QLatin1Char('&')));
        connect(b, &QPushButton::clicked, this, [this, action] {
            m_action = action;
            accept();
        });
        return b;
    };
    QPushButton *open = add(tr("&Open"), "UnsentOpen", Action::Open);
    QPushButton *retry = add(tr("&Retry upload"), "UnsentRetry", Action::Retry);
    QPushButton *discard = add(tr("&Discard"), "UnsentDiscard", Action::Discard);
    QPushButton *later = add(tr("&Later"), "UnsentLater", Action::Later);
    open->setDefault(true);
    layout->addWidget(buttons);
    setTabOrder(m_list, open);
    setTabOrder(open, retry);
    setTabOrder(retry, discard);
    setTabOrder(discard, later);
    resize(560, 300);
}

// Gives for example "ann@host:/www/a.html  (upload failed, ...)". The slash is added only where
// the folder lacks one, so "/" does not become "//".
QString TUnsentDialog::describe(const UnsentRecord &record)
{
    QString folder = record.folder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QString text =
        record.user + QLatin1Char('@') + record.server + QLatin1Char(':') + folder + record.name;
    text += record.uploadFailed ? tr("  (upload failed, ") : tr("  (unsaved typing, ");
    text += record.written.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
            QLatin1Char(')');
    return text;
}

// The ids are cleared first, so a closed dialog gives Later with an empty list. An action can also
// come with no ids, when the user deselected every row.
TUnsentDialog::Action TUnsentDialog::run(QStringList *ids)
{
    ids->clear();
    // A queued answer covers all records, whatever is selected in the list, and is used up by this
    // call.
    if (!s_answers.isEmpty()) {
        for (const UnsentRecord &record : std::as_const(m_records))
            *ids << record.id;
        return s_answers.dequeue();
    }
    // Drops the choice of an earlier run() on the same dialog.
    m_action = Action::Later;
    if (exec() != QDialog::Accepted)
        return Action::Later;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->isSelected())
            *ids << m_records.at(row).id;
    }
    return m_action;
}

// Answers are used first in, first out, one for each run().
void TUnsentDialog::setNextAnswer(Action action)
{
    s_answers.enqueue(action);
}

int TUnsentDialog::pendingAnswers()
{
    return int(s_answers.size());
}
