#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Asks whether to go on with an SSH host key that no known-hosts file has
// for the server: the host (and the port when not 22), the key's type and
// its SHA-256 fingerprint as OpenSSH shows it ("SHA256:..."), with "Trust
// once", "Always trust" and "Cancel" (the default; Escape cancels too). A
// key that changed is never asked about: the connect refuses it. Tests
// answer it through setNextAnswer().
class THostKeyDialog : public QDialog
{
    Q_OBJECT
public:
    enum Answer { Cancel = 0, TrustOnce = 1, AlwaysTrust = 2 };

    THostKeyDialog(const QString &host, quint16 port, const QString &keyType,
                   const QString &fingerprint, QWidget *parent = nullptr);

    // The user's answer; Cancel also when the dialog is closed.
    Answer ask();

    QLabel *labelIcon;
    QLabel *labelExplanation;
    QLabel *labelHost;
    QLabel *labelKeyType;
    QLabel *labelFingerprint;
    QPushButton *btnTrustOnce;
    QPushButton *btnAlwaysTrust;
    QPushButton *btnCancel;

    // Test seam: the next ask() returns this at once.
    static void setNextAnswer(Answer answer);
    static int pendingAnswers();
    static int shownCount();   // dialogs asked since the start (seam included)
    static QString lastText(); // host, key type and fingerprint of the last one

private:
    Answer m_answer = Cancel;
};
