/*
 * Builds a fixed-size dialog with a General page of plain facts about a remote entry and a
 * Privileges page that turns listing permissions into nine check boxes and three octal digits. The
 * constructor creates every widget but leaves the permission parts hidden and the value labels
 * empty. ShowAttributes then fills the boxes from the listing text. User clicks pass through
 * AttribClick, which refreshes the digits and raises the changed flag. Because exec lowers that
 * flag before anything is shown, changed() afterwards speaks of that run alone.
 */
#include "remote/tpropdlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Shared by all instances and holding something only between setNextHandler and the exec that
// takes it.
std::function<int(TPropDlg &)> s_nextHandler;
}

TPropDlg::TPropDlg(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("PropDlg"));
    setWindowTitle(tr("Properties"));
    setAccessibleName(tr("Properties"));

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setAccessibleName(tr("Properties pages"));

    tabGeneral = new QWidget;
    tabGeneral->setObjectName(QStringLiteral("tabGeneral"));
    InfoBox = new QGroupBox(tr("File Information:"), tabGeneral);
    InfoBox->setObjectName(QStringLiteral("InfoBox"));
    auto *form = new QFormLayout(InfoBox);
    // The label starts as a child of the dialog; adding it to the form layout moves it under
    // InfoBox.
    auto value = [this](const char *objectName, const QString &accessible) {
        auto *label = new QLabel(this);
        label->setObjectName(QLatin1String(objectName));
        label->setAccessibleName(accessible);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    Name = value("Name", tr("Name"));
    Size = value("Size", tr("Size"));
    Date = value("Date", tr("Date"));
    Typ = value("Typ", tr("Type"));
    OwnerName = value("OwnerName", tr("Owner"));
    Group = value("Group", tr("Group"));
    TypeLabel = new QLabel(tr("Type:"), InfoBox);
    TypeLabel->setObjectName(QStringLiteral("TypeLabel"));
    form->addRow(tr("Name: "), Name);
    form->addRow(tr("Size: "), Size);
    form->addRow(tr("Date: "), Date);
    form->addRow(TypeLabel, Typ);
    form->addRow(tr("Owner:"), OwnerName);
    form->addRow(tr("Group:"), Group);
    auto *generalLayout = new QVBoxLayout(tabGeneral);
    generalLayout->addWidget(InfoBox);
    generalLayout->addStretch();
    PageControl->addTab(tabGeneral, tr("General"));

    tabPrivileges = new QWidget;
    tabPrivileges->setObjectName(QStringLiteral("tabPrivileges"));
    AttribNr = new QLabel(tabPrivileges);
    AttribNr->setObjectName(QStringLiteral("AttribNr"));
    AttribNr->setAccessibleName(tr("Permission digits"));
    QFont bold = AttribNr->font();
    bold.setBold(true);
    AttribNr->setFont(bold);
    // n counts from 1: it is the suffix of the object names (Read1, Read2, ...), while row n - 1
    // of m_boxes takes the same pointers. The named members and the matrix must stay in step,
    // since the digits are computed from the matrix alone.
    auto box = [this](const char *objectName, const QString &title, QCheckBox **read,
                      QCheckBox **write, QCheckBox **execute, int n) {
        auto *group = new QGroupBox(title, tabPrivileges);
        group->setObjectName(QLatin1String(objectName));
        auto *layout = new QVBoxLayout(group);
        auto check = [&](const QString &text, const char *prefix) {
            auto *c = new QCheckBox(text, group);
            c->setObjectName(QLatin1String(prefix) + QString::number(n));
            c->setAccessibleName(title + QLatin1Char(' ') + text);
            // clicked comes from the user, not from setChecked, so ShowAttributes can fill the
            // boxes without marking the dialog as changed.
            connect(c, &QCheckBox::clicked, this, &TPropDlg::AttribClick);
            layout->addWidget(c);
            return c;
        };
        *read = check(tr("Read"), "Read");
        *write = check(tr("Write"), "Write");
        *execute = check(tr("Execute"), "Execute");
        m_boxes[n - 1][0] = *read;
        m_boxes[n - 1][1] = *write;
        m_boxes[n - 1][2] = *execute;
        group->setVisible(false);
        return group;
    };
    OwnerBox = box("OwnerBox", tr("Owner"), &Read1, &Write1, &Execute1, 1);
    GroupBox = box("GroupBox", tr("Group"), &Read2, &Write2, &Execute2, 2);
    WorldBox = box("WorldBox", tr("World"), &Read3, &Write3, &Execute3, 3);
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(OwnerBox);
    boxes->addWidget(GroupBox);
    boxes->addWidget(WorldBox);
    auto *privLayout = new QVBoxLayout(tabPrivileges);
    privLayout->addWidget(AttribNr);
    privLayout->addLayout(boxes);
    privLayout->addStretch();
    PageControl->addTab(tabPrivileges, tr("Privileges"));
    // Index 1 is the page added just above; a page inserted before it would shift this number.
    // ShowAttributes shows and hides widgets inside the page and does not touch the tab itself.
    PageControl->setTabVisible(1, false);

    OKBtn = new QPushButton(tr("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setAccessibleName(tr("OK"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(tr("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAccessibleName(tr("Cancel"));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttons);
    setFixedSize(307, 272);

    setTabOrder(PageControl, Read1);
    // Each call links one neighbour to the next, so the pairs must run from front to back. Both
    // widgets must already belong to this window, which is why this comes after the pages and
    // layouts are in place.
    QWidget *order[] = {Read1, Write1, Execute1, Read2, Write2,   Execute2,
                        Read3, Write3, Execute3, OKBtn, CancelBtn};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Character 0 is the entry type, followed by three groups of three. "drwxr-x--x" gives a directory
// with owner rwx, group r-x and world --x, so AttribNr reads 751. An empty text only hides the
// widgets: the boxes and digits keep their former state.
void TPropDlg::ShowAttributes(const QString &a)
{
    const bool shown = !a.isEmpty();
    for (QWidget *w : {static_cast<QWidget *>(OwnerBox), static_cast<QWidget *>(GroupBox),
                       static_cast<QWidget *>(WorldBox), static_cast<QWidget *>(AttribNr),
                       static_cast<QWidget *>(TypeLabel), static_cast<QWidget *>(Typ)})
        w->setVisible(shown);
    if (!shown)
        return;
    switch (a.at(0).unicode()) {
    case '-':
        Typ->setText(tr("Remote file"));
        break;
    case 'd':
        Typ->setText(tr("Remote directory"));
        break;
    case 'l':
        Typ->setText(tr("Remote symbolic link"));
        break;
    default:
        Typ->clear();
        break;
    }
    // Positions past the end yield a null character, which matches no letter, so a short text such
    // as "-rw" leaves the remaining boxes unchecked and gives 600.
    auto at = [&a](int i) { return i < a.size() ? a.at(i) : QChar(); };
    for (int t = 0; t < 3; ++t) {
        m_boxes[t][0]->setChecked(at(1 + 3 * t) == QLatin1Char('r'));
        m_boxes[t][1]->setChecked(at(2 + 3 * t) == QLatin1Char('w'));
        // Set-id and sticky letters (s, S, t, T) leave Execute unchecked.
        m_boxes[t][2]->setChecked(at(3 + 3 * t) == QLatin1Char('x'));
    }
    // Needed here because setChecked does not reach AttribClick.
    UpdateModeDigits();
}

void TPropDlg::UpdateModeDigits()
{
    QString digits;
    for (const auto &triple : m_boxes) {
        // The weights add up to 7 at most, so each group stays a single digit: r-x is 4 + 0 + 1 =
        // 5.
        const int d = (triple[0]->isChecked() ? 4 : 0) + (triple[1]->isChecked() ? 2 : 0) +
                      (triple[2]->isChecked() ? 1 : 0);
        digits += QLatin1Char(char('0' + d));
    }
    AttribNr->setText(digits);
}

// The box has already toggled when this runs, so the digits show the new state. The flag stays set
// even if the user clicks back to the original permissions.
void TPropDlg::AttribClick()
{
    UpdateModeDigits();
    m_changed = true;
}

void TPropDlg::FormActivate()
{
    m_changed = false;
}

void TPropDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // rect().center() is half the dialog's size, about (153, 135), so subtracting it puts the
    // middle of the dialog on the middle of the usable screen area. This happens on every show, so
    // an earlier position is not kept.
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

int TPropDlg::exec()
{
    FormActivate();
    if (s_nextHandler) {
        // The handler is taken out before it is called, so it serves one exec only, and a handler
        // that installs a successor does not have it wiped afterwards.
        const auto handler = std::move(s_nextHandler);
        // A moved-from std::function has no specified content, so it is emptied explicitly.
        s_nextHandler = nullptr;
        const int r = handler(*this);
        // Keeps result() in agreement with the returned value, as after a real run.
        setResult(r);
        return r;
    }
    return QDialog::exec();
}

void TPropDlg::setNextHandler(std::function<int(TPropDlg &)> handler)
{
    s_nextHandler = std::move(handler);
}
