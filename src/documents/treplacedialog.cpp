/*
 * Builds the replace dialog and turns its buttons into signals; it does no searching or replacing
 * of its own. Find Next and the two replace buttons emit the current texts, while the state of the
 * check boxes is not passed along and has to be read from MatchCaseBox and WholeWordBox. These
 * three buttons stay disabled while the search text is empty.
 */
#include "documents/treplacedialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TReplaceDialog::TReplaceDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ReplaceDialog"));
    setWindowTitle(tr("Replace"));
    // Not modal, so the document can be edited while the dialog is open.
    setModal(false);
    // The accessible name is given apart from the visible text so that it carries no & marker.
    auto named = [](auto *w, const char *name, const QString &accessible) {
        w->setObjectName(QLatin1String(name));
        w->setAccessibleName(accessible);
        return w;
    };
    FindEdit = named(new QLineEdit(this), "FindEdit", tr("Find what"));
    ReplaceEdit = named(new QLineEdit(this), "ReplaceEdit", tr("Replace with"));
    MatchCaseBox = named(new QCheckBox(tr("Match &case"), this), "MatchCaseBox", tr("Match case"));
    WholeWordBox = named(new QCheckBox(tr("Match &whole word only"), this), "WholeWordBox",
                         tr("Match whole word only"));
    FindNextButton =
        named(new QPushButton(tr("&Find Next"), this), "FindNextButton", tr("Find Next"));
    ReplaceButton = named(new QPushButton(tr("&Replace"), this), "ReplaceButton", tr("Replace"));
    ReplaceAllButton =
        named(new QPushButton(tr("Replace &All"), this), "ReplaceAllButton", tr("Replace All"));
    CancelButton = named(new QPushButton(tr("Cancel"), this), "CancelButton", tr("Cancel"));
    // Enter in either text field then acts as Find Next.
    FindNextButton->setDefault(true);

    auto *findLabel = new QLabel(tr("Fi&nd what:"), this);
    // A line edit has no caption of its own, so the shortcuts Alt+N and Alt+P reach the fields
    // through their buddy labels.
    findLabel->setBuddy(FindEdit);
    auto *replaceLabel = new QLabel(tr("Re&place with:"), this);
    replaceLabel->setBuddy(ReplaceEdit);
    auto *grid = new QGridLayout(this);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(FindEdit, 0, 1);
    grid->addWidget(replaceLabel, 1, 0);
    grid->addWidget(ReplaceEdit, 1, 1);
    grid->addWidget(MatchCaseBox, 2, 0, 1, 2);
    grid->addWidget(WholeWordBox, 3, 0, 1, 2);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(FindNextButton);
    buttons->addWidget(ReplaceButton);
    buttons->addWidget(ReplaceAllButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 4, 1);

    auto enable = [this] {
        const bool any = !FindEdit->text().isEmpty();
        FindNextButton->setEnabled(any);
        ReplaceButton->setEnabled(any);
        ReplaceAllButton->setEnabled(any);
    };
    // Run once by hand, since textChanged has not fired for the empty field yet.
    enable();
    connect(FindEdit, &QLineEdit::textChanged, this, enable);
    connect(FindNextButton, &QPushButton::clicked, this,
            [this] { emit findNext(FindEdit->text()); });
    // The last argument tells the two replace buttons apart: false comes from Replace, true from
    // Replace All.
    connect(ReplaceButton, &QPushButton::clicked, this,
            [this] { emit replace(FindEdit->text(), ReplaceEdit->text(), false); });
    connect(ReplaceAllButton, &QPushButton::clicked, this,
            [this] { emit replace(FindEdit->text(), ReplaceEdit->text(), true); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}
