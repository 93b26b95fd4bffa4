#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class TSyntaxMemo;

// The find dialog: one for the whole run, shown without blocking the main
// window. It remembers the scope of the selection it was opened on and
// continues from the last hit for Search Again.
class TFindDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TFindDialog(QWidget *parent = nullptr);

    QComboBox *FindHistoryBox;
    QCheckBox *UseCaseBox;
    QCheckBox *WholeWordBox;
    QCheckBox *RegExBox;
    QRadioButton *FwdDirection;
    QRadioButton *BackDirection;
    QRadioButton *GlobalScope;
    QRadioButton *SelectedScope;
    QRadioButton *CursorOrigin;
    QRadioButton *EntireOrigin;
    QPushButton *OKButton;
    QPushButton *CancelButton;

    bool Fresh = false;
    qint32 SearchPos = 0;
    qint32 ScopeStart = 0;
    qint32 ScopeEnd = 0;
    QString SearchText;
    quint16 SearchOptions = 0;
    QPointer<TSyntaxMemo> TargetEditor;

    void StartFind(const QString &text, quint16 options, TSyntaxMemo *editor);
    void OptionsToBoxes();
    void BoxesToOptions();
    void FindHistoryBoxChange();
    bool OKButtonClick(); // true on a hit
    bool SearchAgain();
    bool SearchFor(const QString &text);
    void SetEditor(TSyntaxMemo *editor);
    bool CanFindNext() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void FormShow();
    void FormClose();
};
