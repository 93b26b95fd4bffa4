/*
 * Asks for a search text and options and runs the search in the editor given to StartFind or
 * SetEditor. Opening goes from StartFind through showEvent to FormShow, which fills the boxes from
 * SearchOptions; OKButtonClick reads them back, moves the editor's cursor, searches and selects
 * the hit. SearchAgain and SearchFor use that same method without needing the dialog on screen, so
 * the widgets hold the search state even while hidden. Fresh separates the first run, which sets
 * its own starting point, from later runs, which go on from the editor's selection.
 */
#include "documents/tfinddialog.h"

#include "documents/tsyntaxmemo.h"
#include "ui/messagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

template<typename T> T *named(T *w, const char *name, const QString &accessible)
{
    w->setObjectName(QLatin1String(name));
    w->setAccessibleName(accessible);
    return w;
}

// The layout makes the box the parent of both buttons. Radio buttons exclude each other among
// siblings, so a box of its own keeps each pair independent.
QGroupBox *radioGroup(const QString &title, QRadioButton *a, QRadioButton *b, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(a);
    layout->addWidget(b);
    return box;
}

} // namespace

TFindDialog::TFindDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(tr("Find Text"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(false);

    FindHistoryBox = named(new QComboBox(this), "FindHistoryBox", tr("Text to find"));
    FindHistoryBox->setEditable(true);
    // Return must not add entries by itself; OKButtonClick and FormShow fill the history and keep
    // out duplicates.
    FindHistoryBox->setInsertPolicy(QComboBox::NoInsert);
    FindHistoryBox->setMinimumWidth(260);
    auto *label = new QLabel(tr("&Text to find:"), this);
    label->setBuddy(FindHistoryBox);

    UseCaseBox =
        named(new QCheckBox(tr("&Case sensitive"), this), "UseCaseBox", tr("Case sensitive"));
    WholeWordBox =
        named(new QCheckBox(tr("&Whole words"), this), "WholeWordBox", tr("Whole words"));
    RegExBox = named(new QCheckBox(tr("&Regular expressions"), this), "RegExBox",
                     tr("Regular expressions"));
    auto *options = new QGroupBox(tr("Options"), this);
    auto *optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(UseCaseBox);
    optionsLayout->addWidget(WholeWordBox);
    optionsLayout->addWidget(RegExBox);

    FwdDirection = named(new QRadioButton(tr("Forwar&d")), "FwdDirection", tr("Forward"));
    BackDirection = named(new QRadioButton(tr("&Back")), "BackDirection", tr("Back"));
    GlobalScope = named(new QRadioButton(tr("&Global")), "GlobalScope", tr("Global"));
    SelectedScope =
        named(new QRadioButton(tr("&Selected text")), "SelectedScope", tr("Selected text"));
    CursorOrigin = named(new QRadioButton(tr("&From cursor")), "CursorOrigin", tr("From cursor"));
    EntireOrigin = named(new QRadioButton(tr("&Entire scope")), "EntireOrigin", tr("Entire scope"));
    // Scope and origin get their defaults here, while the direction is set by OptionsToBoxes when
    // the dialog is shown.
    GlobalScope->setChecked(true);
    CursorOrigin->setChecked(true);

    OKButton = named(new QPushButton(tr("OK"), this), "OKButton", tr("OK"));
    CancelButton = named(new QPushButton(tr("Cancel"), this), "CancelButton", tr("Cancel"));
    OKButton->setDefault(true);
    OKButton->setEnabled(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(FindHistoryBox, 0, 1, 1, 2);
    grid->addWidget(options, 1, 0);
    grid->addWidget(radioGroup(tr("Direction"), FwdDirection, BackDirection, this), 1, 1);
    grid->addWidget(radioGroup(tr("Scope"), GlobalScope, SelectedScope, this), 2, 0);
    grid->addWidget(radioGroup(tr("Origin"), CursorOrigin, EntireOrigin, this), 2, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    grid->addLayout(buttons, 1, 2, 2, 1);

    // Each call places the second widget after the first, so the chain has to be built from front
    // to back.
    setTabOrder(FindHistoryBox, UseCaseBox);
    setTabOrder(UseCaseBox, WholeWordBox);
    setTabOrder(WholeWordBox, RegExBox);
    setTabOrder(RegExBox, FwdDirection);
    setTabOrder(FwdDirection, BackDirection);
    setTabOrder(BackDirection, GlobalScope);
    setTabOrder(GlobalScope, SelectedScope);
    setTabOrder(SelectedScope, CursorOrigin);
    setTabOrder(CursorOrigin, EntireOrigin);
    setTabOrder(EntireOrigin, OKButton);
    setTabOrder(OKButton, CancelButton);

    connect(FindHistoryBox, &QComboBox::editTextChanged, this, &TFindDialog::FindHistoryBoxChange);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The selection is noted now as the scope, because the search itself moves it: 5 characters
// selected at 10 give a scope from 10 to 15. A null editor leaves the former scope in place.
void TFindDialog::StartFind(const QString &text, quint16 options, TSyntaxMemo *editor)
{
    SearchText = text;
    SearchOptions = options;
    TargetEditor = editor;
    if (editor) {
        const int a = editor->SelStart();
        ScopeStart = a;
        ScopeEnd = a + editor->SelLength();
        // Keeps the selection visible while the dialog has the focus; FormClose turns this back.
        editor->setHideSelection(false);
    }
    Fresh = true;
    // A window already on screen gets no show event from show, so the fields are refreshed
    // directly.
    if (isVisible())
        FormShow();
    else
        show();
    raise();
    activateWindow();
}

void TFindDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFindDialog::FormShow()
{
    // An empty SearchText leaves the last needle in the field.
    if (!SearchText.isEmpty()) {
        // Compared with case, so "Text" and "text" are separate history entries.
        if (FindHistoryBox->findText(SearchText, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
            FindHistoryBox->addItem(SearchText);
        FindHistoryBox->setEditText(SearchText);
    }
    OptionsToBoxes();
    FindHistoryBoxChange();
    FindHistoryBox->setFocus();
}

void TFindDialog::OptionsToBoxes()
{
    UseCaseBox->setChecked(SearchOptions & TSyntaxMemo::soMatchCase);
    RegExBox->setChecked(SearchOptions & TSyntaxMemo::soRegEx);
    WholeWordBox->setChecked(SearchOptions & TSyntaxMemo::soWholeWords);
    const bool back = SearchOptions & TSyntaxMemo::soBackwards;
    // Qt ignores unchecking the checked button of an exclusive pair; the call that passes true
    // does the switch. Which one that is depends on the direction, so both are needed.
    FwdDirection->setChecked(!back);
    BackDirection->setChecked(back);
}

void TFindDialog::BoxesToOptions()
{
    // Starts from zero, so flags without a box do not survive from the options passed to
    // StartFind.
    quint16 o = 0;
    if (UseCaseBox->isChecked())
        o |= TSyntaxMemo::soMatchCase;
    if (RegExBox->isChecked())
        o |= TSyntaxMemo::soRegEx;
    if (WholeWordBox->isChecked())
        o |= TSyntaxMemo::soWholeWords;
    if (BackDirection->isChecked())
        o |= TSyntaxMemo::soBackwards;
    SearchOptions = o;
}

void TFindDialog::FindHistoryBoxChange()
{
    OKButton->setEnabled(!FindHistoryBox->currentText().isEmpty());
}

bool TFindDialog::CanFindNext() const
{
    // Tests the text only; OKButtonClick still returns false when there is no editor.
    return !FindHistoryBox->currentText().isEmpty();
}

void TFindDialog::SetEditor(TSyntaxMemo *editor)
{
    // Fresh stays as it is, so after an earlier search the next one starts at the new editor's own
    // selection.
    TargetEditor = editor;
}

bool TFindDialog::OKButtonClick()
{
    TSyntaxMemo *editor = TargetEditor;
    const QString needle = FindHistoryBox->currentText();
    if (!editor || needle.isEmpty())
        return false;
    BoxesToOptions();
    const bool back = SearchOptions & TSyntaxMemo::soBackwards;
    const bool selected = SelectedScope->isChecked();
    if (Fresh) {
        if (!selected)
            SearchPos = 0;
        else if (CursorOrigin->isChecked())
            SearchPos = ScopeStart;
        else
            SearchPos = back ? ScopeEnd : ScopeStart;
        editor->setSelStart(SearchPos);
    } else {
        SearchPos = editor->SelStart();
    }
    Fresh = false;
    const QString sel = editor->SelectedText();
    if (!(SearchOptions & TSyntaxMemo::soRegEx)) {
        // A selection that already is the needle would be found again, so the start moves by one:
        // forwards from a hit at 10 the search goes on at 11. The comparison follows the case box,
        // as the search does.
        const bool same =
            UseCaseBox->isChecked() ? sel == needle : sel.toLower() == needle.toLower();
        if (same)
            SearchPos += back ? -1 : 1;
    } else if (!sel.isEmpty()) {
        // The last hit of a pattern is stepped over as a whole, or Search
        // Again would find it, or a part of it, again.
        SearchPos = back ? SearchPos - 1 : SearchPos + int(sel.size());
    }
    // Stepping back from position 0 gives -1, which is held at 0.
    editor->setSelStart(qMax(0, SearchPos));
    if (FindHistoryBox->findText(needle, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0) {
        FindHistoryBox->insertItem(0, needle);
        FindHistoryBox->setEditText(needle);
    }
    int offset = -1;
    // The extra flag is for this call only and is not kept in SearchOptions.
    bool found = editor->FindText(needle, SearchOptions | TSyntaxMemo::soSearchAtOnce, &offset);
    // FindText is not given the scope, so the hit is checked afterwards: with a scope from 10 to
    // 15 a hit at 25 counts as not found.
    if (found && selected && (offset < ScopeStart || offset > ScopeEnd))
        found = false;
    if (found) {
        // A pattern's hit can be longer or shorter than the pattern, so its ends come from the
        // editor; a plain hit is as long as the needle.
        if (SearchOptions & TSyntaxMemo::soRegEx)
            editor->SetSelection(editor->MatchStart(), editor->MatchEnd());
        else
            editor->SetSelection(offset, offset + int(needle.size()));
        SearchPos = offset;
    } else {
        MessageBox::information(parentWidget(), tr("Search string '%1' not found").arg(needle));
    }
    // Skipped when the search was started without the dialog on screen.
    if (isVisible())
        close();
    return found;
}

bool TFindDialog::SearchAgain()
{
    // After a first run Fresh is false, so this continues from the selected hit with the text and
    // boxes as last left.
    return OKButtonClick();
}

bool TFindDialog::SearchFor(const QString &text)
{
    FindHistoryBox->setEditText(text);
    Fresh = true;
    // OKButtonClick takes its options from the boxes, so they are reset to the stored ones first;
    // ticks changed but never searched with are dropped.
    OptionsToBoxes();
    return OKButtonClick();
}

void TFindDialog::closeEvent(QCloseEvent *event)
{
    FormClose();
    QDialog::closeEvent(event);
}

// Cancel and Escape end here by way of reject, without a close event of their own.
void TFindDialog::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TFindDialog::FormClose()
{
    // May run twice for one closing, since QDialog's closeEvent calls reject and that leads to
    // done; the second call passes the same value.
    if (TargetEditor)
        TargetEditor->setHideSelection(true);
}
