/*
 * Shows a server certificate that could not be verified and returns the user's decision. The
 * constructor fills in all the texts and chooses between two layouts, depending on whether a
 * fingerprint trusted earlier was passed in. ask() then runs the dialog, and the clicked button
 * leaves its answer in m_answer before closing it. The decision is only returned, not stored, so
 * remembering a trusted certificate is up to the caller. Queued answers, the count of questions
 * and the last text are shared by all dialogs of the process.
 */
#include "ftp/certificatedialog.h"

#include "ftp/certificatetrust.h"

#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// A static inside the function is built on first use, so the queue is ready even if called during
// the start of the program.
QList<TCertificateDialog::Answer> &nextAnswers()
{
    static QList<TCertificateDialog::Answer> answers;
    return answers;
}

int g_shown = 0;
QString g_lastText;

QString nameOf(const QSslCertificate &certificate, bool issuer)
{
    const QStringList parts = issuer ? QStringList{certificate.issuerDisplayName()}
                                     : QStringList{certificate.subjectDisplayName()};
    QStringList details;
    const auto attribute = [&](QSslCertificate::SubjectInfo info) {
        const QStringList values =
            issuer ? certificate.issuerInfo(info) : certificate.subjectInfo(info);
        return values.join(QStringLiteral(", "));
    };
    const QString organisation = attribute(QSslCertificate::Organization);
    // The display name falls back to the organisation when there is no common name; this check
    // keeps it from appearing twice.
    if (!organisation.isEmpty() && !parts.contains(organisation))
        details << organisation;
    QString text = parts.join(QString());
    if (!details.isEmpty())
        text += QStringLiteral(" (") + details.join(QStringLiteral(", ")) + QLatin1Char(')');
    return text;
}

// Builds a read-only value that can still be selected by mouse or keyboard, so that a fingerprint
// can be copied and compared. The text doubles as the accessible description, because the
// accessible name takes the place of the text for screen readers.
QLabel *valueLabel(QWidget *parent, const char *name, const QString &accessibleName,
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

TCertificateDialog::TCertificateDialog(const QString &hostPort, const QSslCertificate &certificate,
                                       const QList<QSslError> &errors,
                                       const QByteArray &previousSha256, QWidget *parent)
    : QDialog(parent)
{
    // An empty previous fingerprint means that no other certificate was trusted for this host.
    // This flag decides the title, the warning's style and the form of the "always" button.
    const bool changed = !previousSha256.isEmpty();
    setObjectName(QStringLiteral("TCertificateDialog"));
    const QString title =
        changed ? tr("The certificate of %1 has changed").arg(hostPort) : tr("Server certificate");
    setWindowTitle(title);
    setAccessibleName(title);
    setMinimumWidth(520);

    // The raw hash is turned into text by the same function as the previous one below, so the two
    // can be compared by eye.
    const QByteArray sha256 = CertificateTrustStore::fingerprintOf(certificate);
    const QString fingerprint = CertificateTrustStore::fingerprintText(sha256);
    QString warning;
    if (!previousSha256.isEmpty()) {
        warning = tr("WARNING: the certificate of %1 has CHANGED since you trusted it. "
                     "This can mean that someone is intercepting the connection. "
                     "The certificate trusted before had the fingerprint %2.")
                      .arg(hostPort, CertificateTrustStore::fingerprintText(previousSha256));
    } else {
        warning = tr("The certificate of %1 could not be verified. Check its fingerprint with "
                     "the server's administrator before you trust it.")
                      .arg(hostPort);
    }
    labelWarning = valueLabel(this, "labelWarning", tr("Warning"), warning);
    if (changed)
        labelWarning->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    labelIcon = new QLabel(this);
    labelIcon->setObjectName(QStringLiteral("labelIcon"));
    labelIcon->setAccessibleName(tr("Warning"));
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    labelIcon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));
    labelIcon->setAlignment(Qt::AlignTop);

    labelSubject = valueLabel(this, "labelSubject", tr("Subject"), nameOf(certificate, false));
    labelIssuer = valueLabel(this, "labelIssuer", tr("Issuer"), nameOf(certificate, true));
    // Certificate times are converted to local time and written in the user's own format.
    const QString validity =
        tr("%1 to %2")
            .arg(
                QLocale().toString(certificate.effectiveDate().toLocalTime(), QLocale::ShortFormat),
                QLocale().toString(certificate.expiryDate().toLocalTime(), QLocale::ShortFormat));
    labelValidity = valueLabel(this, "labelValidity", tr("Valid"), validity);
    labelFingerprint = valueLabel(this, "labelFingerprint", tr("SHA-256 fingerprint"), fingerprint);
    labelFingerprint->setFont(QFont(QStringLiteral("monospace")));

    memoErrors = new QPlainTextEdit(this);
    memoErrors->setObjectName(QStringLiteral("memoErrors"));
    memoErrors->setAccessibleName(tr("Reasons"));
    memoErrors->setReadOnly(true);
    // Tab would otherwise be taken by the text field and hold keyboard users in it.
    memoErrors->setTabChangesFocus(true);
    QStringList reasons;
    for (const QSslError &error : errors)
        reasons << error.errorString();
    // Several errors can share one text, for instance when they concern different certificates of
    // a chain; each reason is listed once.
    reasons.removeDuplicates();
    memoErrors->setPlainText(reasons.join(QLatin1Char('\n')));
    // Room for about four lines, the 12 pixels being for frame and margins: a line spacing of 17
    // gives 80. Longer lists scroll.
    memoErrors->setMaximumHeight(memoErrors->fontMetrics().lineSpacing() * 4 + 12);

    auto *form = new QFormLayout;
    form->addRow(tr("Subject:"), labelSubject);
    form->addRow(tr("Issuer:"), labelIssuer);
    form->addRow(tr("Valid:"), labelValidity);
    form->addRow(tr("SHA-256:"), labelFingerprint);
    form->addRow(tr("Reasons:"), memoErrors);

    // The box's own accepted and rejected signals are not connected; each button's clicked signal
    // is handled below instead.
    auto *buttons = new QDialogButtonBox(this);
    btnTrustOnce = buttons->addButton(tr("Trust &once"), QDialogButtonBox::AcceptRole);
    btnTrustOnce->setObjectName(QStringLiteral("btnTrustOnce"));
    btnTrustOnce->setAccessibleName(tr("Trust once"));
    if (changed) {
        // Trusting a replaced certificate for good takes a button of its own
        // that names what is trusted, and no mnemonic to hit by chance.
        btnTrustAlways =
            new QPushButton(tr("Always trust the new certificate %1").arg(fingerprint), this);
        btnTrustAlways->setAccessibleName(btnTrustAlways->text());
    } else {
        // With no earlier certificate the button goes into the box beside the others, which also
        // places it; the separate one above is added to the layout by hand.
        btnTrustAlways =
            buttons->addButton(tr("&Always trust this certificate"), QDialogButtonBox::AcceptRole);
        btnTrustAlways->setAccessibleName(tr("Always trust this certificate"));
    }
    btnTrustAlways->setObjectName(QStringLiteral("btnTrustAlways"));
    btnCancel = buttons->addButton(QDialogButtonBox::Cancel);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAccessibleName(tr("Cancel"));
    // Going on must be a choice: Enter alone cancels.
    for (QPushButton *button : {btnTrustOnce, btnTrustAlways})
        button->setAutoDefault(false);
    // Push buttons in a dialog are auto-default, so one with the focus would take over Enter; with
    // that turned off for the two trust buttons, Cancel keeps it. The focus on Cancel makes the
    // space bar cancel as well.
    btnCancel->setDefault(true);
    btnCancel->setFocus();
    // The answer must be set before accept(), which ends the exec() in ask().
    connect(btnTrustOnce, &QPushButton::clicked, this, [this] {
        m_answer = TrustOnce;
        accept();
    });
    connect(btnTrustAlways, &QPushButton::clicked, this, [this] {
        m_answer = TrustAlways;
        accept();
    });
    // Rejecting leaves m_answer alone; ask() returns Cancel for every result other than Accepted.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(labelIcon);
    top->addWidget(labelWarning, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(form);
    // Stands in a row of its own above the box, away from "Trust once" and Cancel; its long text
    // with the fingerprint needs the width too.
    if (changed)
        layout->addWidget(btnTrustAlways, 0, Qt::AlignRight);
    layout->addWidget(buttons);
    // The order is set by hand so that Cancel comes before both trust buttons and "always" comes
    // last, even where it is placed above the box.
    setTabOrder(memoErrors, btnCancel);
    setTabOrder(btnCancel, btnTrustOnce);
    setTabOrder(btnTrustOnce, btnTrustAlways);

    // Recorded when the dialog is built, not when it is asked, so lastText() describes the newest
    // dialog even if ask() was not called.
    g_lastText = warning + QLatin1Char('\n') + labelFingerprint->text();
}

// Can be called again on the same dialog, as the answer is reset before it is shown.
TCertificateDialog::Answer TCertificateDialog::ask()
{
    // Counted before the queue is looked at, so questions answered from it are included.
    ++g_shown;
    if (!nextAnswers().isEmpty())
        return nextAnswers().takeFirst();
    m_answer = Cancel;
    if (exec() != QDialog::Accepted)
        return Cancel;
    return m_answer;
}

// Answers queue up, and each ask() takes the oldest, whichever dialog it belongs to.
void TCertificateDialog::setNextAnswer(Answer answer)
{
    nextAnswers().append(answer);
}

// Lets a test see whether all the answers it prepared were used; one left over would answer a
// later dialog.
int TCertificateDialog::pendingAnswers()
{
    return int(nextAnswers().size());
}

int TCertificateDialog::shownCount()
{
    return g_shown;
}

// Holds the warning, a line break and the fingerprint; empty until a first dialog is built.
QString TCertificateDialog::lastText()
{
    return g_lastText;
}
