#pragma once

#include <QDialog>
#include <QList>
#include <QSslCertificate>
#include <QSslError>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Asks whether to go on with a server certificate that did not verify:
// subject, issuer, validity, SHA-256 fingerprint and the reasons, with
// "Trust once", "Always trust this certificate" and "Cancel" (the default).
// When the host had another certificate trusted before, the title and the
// first line say so, and trusting the new one for good is a button of its
// own that names its fingerprint. Tests answer it through setNextAnswer().
class TCertificateDialog : public QDialog
{
    Q_OBJECT
public:
    enum Answer { Cancel = 0, TrustOnce = 1, TrustAlways = 2 };

    TCertificateDialog(const QString &hostPort, const QSslCertificate &certificate,
                       const QList<QSslError> &errors, const QByteArray &previousSha256 = {},
                       QWidget *parent = nullptr);

    // The user's answer; Cancel also when the dialog is closed.
    Answer ask();

    QLabel *labelIcon;
    QLabel *labelWarning;
    QLabel *labelSubject;
    QLabel *labelIssuer;
    QLabel *labelValidity;
    QLabel *labelFingerprint;
    QPlainTextEdit *memoErrors;
    QPushButton *btnTrustOnce;
    QPushButton *btnTrustAlways;
    QPushButton *btnCancel;

    // Test seam: the next ask() returns this at once.
    static void setNextAnswer(Answer answer);
    static int pendingAnswers();
    static int shownCount();   // dialogs asked since the start (seam included)
    static QString lastText(); // the fingerprint and warning of the last one

private:
    Answer m_answer = Cancel;
};
