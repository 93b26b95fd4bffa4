/*
 * Builds the modal question about an unknown SSH host key and returns the choice. The constructor
 * lays out the labels and buttons and records the shown text; ask() then either takes a prepared
 * answer from a queue or runs the dialog. The two trust buttons store their answer before
 * accepting, while any other way out gives Cancel. The queue, the counter and the last text belong
 * to the whole process, not to one dialog, so a test can set an answer before the dialog exists
 * and read the text after it is gone.
 */
#include "sftp/hostkeydialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// A list inside a function is built on first use, so it does not depend on the order in which
// globals are set up. Answers leave in the order they were queued.
QList<THostKeyDialog::Answer> &nextAnswers()
{
    static QList<THostKeyDialog::Answer> answers;
    return answers;
}

// Neither this counter nor the text has a lock; use them on the GUI thread, where the widgets
// live.
int g_shown = 0;
QString g_lastText;

QLabel *valueLabel(QWidget *parent, const char *name, const QString &accessibleName,
                   const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAccessibleName(accessibleName);
    label->setAccessibleDescription(text);
    // Plain text keeps Qt from guessing at rich text: a "<" in a host name or key type is shown as
    // it is instead of being taken as markup.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setWordWrap(true);
    return label;
}

} // namespace

THostKeyDialog::THostKeyDialog(const QString &host, quint16 port, const QString &keyType,
                               const QString &fingerprint, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("THostKeyDialog"));
    const QString title = tr("Unknown host key");
    setWindowTitle(title);
    setAccessibleName(title);
    setMinimumWidth(520);

    // An IPv6 address in brackets, so that the port stays apart from it.
    const QString hostText =
        port == 22 || port == 0
            ? host
            : (host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']')
                                               : host) +
                  QLatin1Char(':') + QString::number(port);
    // By now hostText carries the port only when it is neither 22 nor 0: "::1" with port 2222
    // reads "[::1]:2222", with port 22 just "::1".
    const QString explanation =
        tr("This is the first connection to %1: the program does not know its host key yet, so "
           "it cannot tell whether it is talking to the real server. Compare the fingerprint "
           "below with the one the server's administrator gives you (ssh-keygen -l -f on the "
           "server's key). If they differ, cancel: someone may be in between.")
            .arg(hostText);
    labelExplanation = valueLabel(this, "labelExplanation", tr("Explanation"), explanation);
    labelIcon = new QLabel(this);
    labelIcon->setObjectName(QStringLiteral("labelIcon"));
    labelIcon->setAccessibleName(tr("Question"));
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    labelIcon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(iconSize));
    labelIcon->setAlignment(Qt::AlignTop);

    labelHost = valueLabel(this, "labelHost", tr("Server"), hostText);
    labelKeyType = valueLabel(this, "labelKeyType", tr("Key type"), keyType);
    labelFingerprint = valueLabel(this, "labelFingerprint", tr("SHA-256 fingerprint"), fingerprint);
    labelFingerprint->setFont(QFont(QStringLiteral("monospace")));

    auto *form = new QFormLayout;
    form->addRow(tr("Server:"), labelHost);
    form->addRow(tr("Key type:"), labelKeyType);
    form->addRow(tr("Fingerprint:"), labelFingerprint);

    auto *buttons = new QDialogButtonBox(this);
    btnTrustOnce = buttons->addButton(tr("Trust &once"), QDialogButtonBox::AcceptRole);
    btnTrustOnce->setObjectName(QStringLiteral("btnTrustOnce"));
    btnTrustOnce->setAccessibleName(tr("Trust once"));
    btnTrustOnce->setToolTip(tr("Connect now; the next connection asks again."));
    btnAlwaysTrust = buttons->addButton(tr("&Always trust"), QDialogButtonBox::AcceptRole);
    btnAlwaysTrust->setObjectName(QStringLiteral("btnAlwaysTrust"));
    btnAlwaysTrust->setAccessibleName(tr("Always trust"));
    btnAlwaysTrust->setToolTip(tr("Connect and keep the key in the program's own known hosts."));
    btnCancel = buttons->addButton(QDialogButtonBox::Cancel);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAccessibleName(tr("Cancel"));
    // Going on must be a choice: Enter alone cancels, as Escape does.
    for (QPushButton *button : {btnTrustOnce, btnAlwaysTrust})
        button->setAutoDefault(false);
    // Buttons in a QDialog are auto-default, so a focused trust button would become the default;
    // that is why it was switched off above before Cancel is made the default here.
    btnCancel->setDefault(true);
    btnCancel->setFocus();
    // m_answer must be set before accept(), because ask() reads it as soon as exec() returns.
    connect(btnTrustOnce, &QPushButton::clicked, this, [this] {
        m_answer = TrustOnce;
        accept();
    });
    connect(btnAlwaysTrust, &QPushButton::clicked, this, [this] {
        m_answer = AlwaysTrust;
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(labelIcon);
    top->addWidget(labelExplanation, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setTabOrder(btnCancel, btnTrustOnce);
    setTabOrder(btnTrustOnce, btnAlwaysTrust);

    // Recorded on construction, not in ask(), so lastText() describes the dialog built last,
    // whether or not it was asked.
    g_lastText = hostText + QLatin1Char('\n') + keyType + QLatin1Char('\n') + fingerprint;
}

THostKeyDialog::Answer THostKeyDialog::ask()
{
    ++g_shown;
    // A prepared answer is used up here and exec() is not reached, so no event loop blocks a test.
    if (!nextAnswers().isEmpty())
        return nextAnswers().takeFirst();
    // Reset so that a second ask() on the same dialog cannot return the choice of the first.
    m_answer = Cancel;
    if (exec() != QDialog::Accepted)
        return Cancel;
    return m_answer;
}

void THostKeyDialog::setNextAnswer(Answer answer)
{
    nextAnswers().append(answer);
}

int THostKeyDialog::pendingAnswers()
{
    // A count above zero after a test means that a prepared answer was never asked for.
    return int(nextAnswers().size());
}

int THostKeyDialog::shownCount()
{
    return g_shown;
}

QString THostKeyDialog::lastText()
{
    return g_lastText;
}
