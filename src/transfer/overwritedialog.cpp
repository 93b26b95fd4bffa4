/*
 * Builds and runs the question shown before a transfer replaces a file. The constructor fills in
 * the texts and buttons from an OverwriteQuestion; a clicked button stores its choice in m_answer
 * and closes the dialog, and ask() turns that into the result. Answers queued by setNextAnswer()
 * take the place of the user, first in, first out. The queue, the counter and the last texts are
 * shared by the whole program, so they outlive each dialog and can be read after it is gone.
 */
#include "transfer/overwritedialog.h"

#include "remote/texthelpers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QList>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A static inside the function is built at first use, so the queue is ready whenever it is asked
// for, whatever the order in which other statics are set up.
QList<TOverwriteDialog::Answer> &nextAnswers()
{
    static QList<TOverwriteDialog::Answer> answers;
    return answers;
}

int g_shown = 0;
QString g_lastText;
bool g_lastOfferedIfNewer = false;

// An unknown size is left out, while a missing time is spelled out: size -1 with no valid time
// reads just "no exact time". Times are kept in UTC and shown in the user's zone.
QString factsText(const TransferFileFacts &facts)
{
    QStringList parts;
    if (facts.size >= 0)
        parts << SizeToText(facts.size, true);
    if (facts.utc.isValid())
        parts << QLocale().toString(facts.utc.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    else
        parts << TOverwriteDialog::tr("no exact time");
    return parts.join(QStringLiteral(", "));
}

// The text doubles as the accessible description and can be selected by keyboard, so it can be
// reached without a mouse.
QLabel *textLabel(QWidget *parent, const char *name, const QString &accessibleName,
                  const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAccessibleName(accessibleName);
    label->setAccessibleDescription(text);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setWordWrap(true);
    return label;
}

} // namespace

QString TOverwriteDialog::compareText(OverwriteCase which)
{
    switch (which) {
    case OverwriteCase::SourceNewer:
        return tr("The file being transferred is newer.");
    case OverwriteCase::SourceOlder:
        return tr("The file being transferred is OLDER than the one it would replace.");
    case OverwriteCase::Differs:
        return tr("Both files have the same time but not the same size.");
    case OverwriteCase::NoExactTime:
        return tr("The server gives no exact time for this file, so which one is newer "
                  "cannot be told.");
    // Missing and Same have no line: guardTarget settles both without asking.
    default:
        return QString();
    }
}

TOverwriteDialog::TOverwriteDialog(const OverwriteQuestion &question, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TOverwriteDialog"));
    setWindowTitle(tr("File exists"));
    setAccessibleName(tr("File exists"));
    setMinimumWidth(460);
    // Without exact times "if newer" could not be decided. The button is hidden by this flag, and
    // ask() checks it again for queued answers.
    m_offersIfNewer = question.which != OverwriteCase::NoExactTime;

    // The direction decides which side gets which text: in a download the source is on the server
    // and the target on this computer, in an upload the other way round.
    const QString server = tr("On the server: %1");
    const QString local = tr("On this computer: %1");
    labelQuestion = textLabel(this, "labelQuestion", tr("Question"),
                              tr("\"%1\" already exists. Replace it?").arg(question.targetPath));
    labelCompare = textLabel(this, "labelCompare", tr("Comparison"), compareText(question.which));
    if (question.which == OverwriteCase::SourceOlder)
        labelCompare->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // The file being transferred first, the one it would replace after it.
    labelSource = textLabel(this, "labelSource", tr("File being transferred"),
                            (question.download ? server : local).arg(factsText(question.source)));
    labelTarget = textLabel(this, "labelTarget", tr("File it would replace"),
                            (question.download ? local : server).arg(factsText(question.target)));

    chkForRest = new QCheckBox(tr("for the rest of this transfer"), this);
    chkForRest->setObjectName(QStringLiteral("chkForRest"));
    chkForRest->setAccessibleName(tr("for the rest of this transfer"));

    auto *buttons = new QDialogButtonBox(this);
    // The click handler copies choice, because the parameter is gone by the time the button is
    // clicked. It reads the check box at the click, so ticking it late still counts.
    const auto addButton = [&](const char *name, const QString &text, const QString &accessible,
                               OverwriteChoice choice) {
        // A button with ActionRole does not close the dialog by itself; the handler below calls
        // accept().
        QPushButton *button = buttons->addButton(text, QDialogButtonBox::ActionRole);
        button->setObjectName(QLatin1String(name));
        button->setAccessibleName(accessible);
        // With auto-default on, Enter would press whichever button has the focus. Off, it goes to
        // the default button, which is Skip.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, choice] {
            // Must be set before accept(), as ask() reads m_answer once exec() returns.
            m_answer = {choice, chkForRest->isChecked()};
            accept();
        });
        return button;
    };
    btnOverwrite =
        addButton("btnOverwrite", tr("&Overwrite"), tr("Overwrite"), OverwriteChoice::Overwrite);
    btnOverwriteIfNewer = addButton("btnOverwriteIfNewer", tr("Overwrite if &newer"),
                                    tr("Overwrite if newer"), OverwriteChoice::OverwriteIfNewer);
    btnSkip = addButton("btnSkip", tr("&Skip"), tr("Skip"), OverwriteChoice::Skip);
    btnKeepBoth =
        addButton("btnKeepBoth", tr("&Keep both"), tr("Keep both"), OverwriteChoice::KeepBoth);
    btnOverwriteIfNewer->setVisible(m_offersIfNewer);
    // Enter alone must not replace anything.
    btnSkip->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(labelQuestion);
    layout->addWidget(labelCompare);
    layout->addWidget(labelSource);
    layout->addWidget(labelTarget);
    layout->addWidget(chkForRest);
    layout->addWidget(buttons);
    // The order starts at the check box, so that it can be ticked before an answer is chosen. Tab
    // passes over the hidden button.
    setTabOrder(chkForRest, btnOverwrite);
    setTabOrder(btnOverwrite, btnOverwriteIfNewer);
    setTabOrder(btnOverwriteIfNewer, btnSkip);
    setTabOrder(btnSkip, btnKeepBoth);
    btnSkip->setFocus();

    // Recorded at construction, so the texts are available even if ask() is never called;
    // shownCount() grows only in ask().
    g_lastText = QStringList{labelQuestion->text(), labelCompare->text(), labelSource->text(),
                             labelTarget->text()}
                     .join(QLatin1Char('\n'));
    g_lastOfferedIfNewer = m_offersIfNewer;
}

TOverwriteDialog::Answer TOverwriteDialog::ask()
{
    ++g_shown;
    Answer answer;
    // A queued answer returns without exec(), so no window opens and no event loop runs.
    if (!nextAnswers().isEmpty()) {
        answer = nextAnswers().takeFirst();
    } else {
        // Clears what an earlier ask() on the same dialog may have left.
        m_answer = Answer();
        // Closing the dialog gives the default answer, Skip with forRest false, even if the box
        // was ticked: it skips this one file and keeps nothing for the rest.
        answer = exec() == QDialog::Accepted ? m_answer : Answer();
    }
    // Only the choice changes; forRest stays as it was given.
    if (answer.choice == OverwriteChoice::OverwriteIfNewer && !m_offersIfNewer)
        answer.choice = OverwriteChoice::Skip;
    // Ask is not an answer, so a queued one becomes Skip and the caller does not get it back.
    if (answer.choice == OverwriteChoice::Ask)
        answer.choice = OverwriteChoice::Skip;
    return answer;
}

void TOverwriteDialog::setNextAnswer(OverwriteChoice choice, bool forRest)
{
    // Answers pile up rather than replace each other: two calls serve the next two questions. An
    // answer left unused stays for a later dialog, which pendingAnswers() shows.
    nextAnswers().append({choice, forRest});
}

int TOverwriteDialog::pendingAnswers()
{
    return int(nextAnswers().size());
}

int TOverwriteDialog::shownCount()
{
    return g_shown;
}

QString TOverwriteDialog::lastText()
{
    return g_lastText;
}

bool TOverwriteDialog::lastOfferedIfNewer()
{
    return g_lastOfferedIfNewer;
}
