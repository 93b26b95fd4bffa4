#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

// What the listing says about the selected remote entries, and their UNIX
// permission bits. Created for one use.
class TPropDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TPropDlg(QWidget *parent = nullptr);

    // Fills the Privileges page from "drwxr-xr-x"; an empty text hides it.
    void ShowAttributes(const QString &attributes);
    // AttribNr from the nine boxes: owner, group, world digits.
    void UpdateModeDigits();
    void AttribClick();
    void FormActivate();
    bool changed() const { return m_changed; }

    int exec() override;
    // Test seam: the next exec() calls this instead of showing the dialog
    // (after FormActivate) and returns its result.
    static void setNextHandler(std::function<int(TPropDlg &)> handler);

    QTabWidget *PageControl;
    QWidget *tabGeneral;
    QWidget *tabPrivileges;
    QGroupBox *InfoBox;
    QLabel *Name;
    QLabel *Size;
    QLabel *Date;
    QLabel *TypeLabel;
    QLabel *Typ;
    QLabel *OwnerName;
    QLabel *Group;
    QLabel *AttribNr;
    QGroupBox *OwnerBox;
    QGroupBox *GroupBox;
    QGroupBox *WorldBox;
    QCheckBox *Read1, *Write1, *Execute1;
    QCheckBox *Read2, *Write2, *Execute2;
    QCheckBox *Read3, *Write3, *Execute3;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_changed = false;
    QCheckBox *m_boxes[3][3] = {}; // [owner, group, world][read, write, execute]
};
