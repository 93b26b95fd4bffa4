#pragma once

#include <QDialog>

class CheckGroupBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
struct RuntimeSettings;

// The options dialog. One instance lives for the whole run; many of its
// controls are themselves the live value of a setting and are read directly
// by the rest of the program (BatchDownload, Idle, PassiveMode, ...).
class TOptionDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TOptionDlg(QWidget *parent = nullptr);

    // The toolbar's host field whose list "Delete FTP server history" empties.
    void setHostHistoryBox(QComboBox *box) { m_hostBox = box; }
    QComboBox *hostHistoryBox() const { return m_hostBox; }

    // Prepares the dialog from rt, shows it modally and, on OK, applies it to
    // rt. Returns true when the dialog ended with OK and every step applied; a
    // bad number stops the applying part-way (the steps before it stay
    // applied) and gives false. On true the caller switches the local
    // explorer's show-hidden option off and refreshes it.
    bool Run(RuntimeSettings &rt);
    // The applying half of Run, on its own: false when a field that must be a
    // whole number is not one (the steps before it stay applied).
    bool Apply(RuntimeSettings &rt);

    int exec() override;
    // Test seam: the next exec() returns at once with this result.
    static void setNextExecResult(bool accepted);
    static int pendingExecResults();

    QTabWidget *PageControl;
    QWidget *tabGeneral;
    QWidget *tabFTP;
    QWidget *tabSyntax;

    // General.
    QCheckBox *TrayBox;
    QCheckBox *BatchDownload;
    QCheckBox *SiteManagerAutostart;
    // "" (system default), "en" or "de" as item data; read at the next start.
    QComboBox *LanguageBox;
    QCheckBox *WatchServerFiles;
    CheckGroupBox *ImageLinkBox;
    QCheckBox *ImageBox;
    QLineEdit *ImageExt;
    QPlainTextEdit *ExclMemo;
    QPlainTextEdit *TextMemo; // "TextFiles": ASCII toward Windows servers in Auto mode
    // FTP.
    QLineEdit *Port;
    QLineEdit *Idle;
    QLineEdit *TimeOut;
    CheckGroupBox *ProxyGroupBox;
    QCheckBox *UseProxyBox;
    QLineEdit *Proxy;
    QLineEdit *ProxyPort;
    QCheckBox *PassiveMode;
    QSpinBox *seSessions; // "Transfers/Sessions"
    QPushButton *DeleteFTPHistory;
    // Syntax highlighting (never shown; its values stay at their defaults).
    QCheckBox *SyntaxBox;
    QLineEdit *HTML;
    QLineEdit *PHP;

    QPushButton *OKBtn;
    QPushButton *CancelBtn;

public slots:
    void UseProxyBoxClick();
    void ProxyGroupBoxClick();
    void ImageBoxClick();
    void ImageLinkBoxClick();
    void DeleteFTPHistoryClick();
    void CancelBtnClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *createGeneralPage();
    QWidget *createFtpPage();
    QWidget *createSyntaxPage();

    QComboBox *m_hostBox = nullptr;
};
