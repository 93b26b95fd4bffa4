/*
 * Shows the document and the server's text side by side and copies single changes from the
 * server's side into the document. refresh() compares the two texts and fills both views with one
 * line per diff row, so a row has the same line number left and right and follow() can align them
 * by copying scroll positions. The buttons and shortcuts move m_current or call takeChange(),
 * which edits the document itself and not the view. Edits of the document start a timer that leads
 * back to refresh().
 */
#include "documents/comparewidget.h"
#include "documents/tsyntaxmemo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

namespace {
// Markers of their own, clear of the editors' caret-line marker.
constexpr int ChangedMarker = 20;
constexpr int OnlyHereMarker = 21;
constexpr int FillMarker = 22;
constexpr int CurrentMarker = 23;

// Moves each channel of base towards hue by the share amount. On a white base, a hue with red 0x30
// and amount 0.22 gives red 255 - 207 * 0.22, about 209. Starting from the palette's base keeps
// the tint close to the view's own background.
QColor tint(const QColor &base, const QColor &hue, qreal amount)
{
    return QColor::fromRgbF(float(base.redF() + (hue.redF() - base.redF()) * amount),
                            float(base.greenF() + (hue.greenF() - base.greenF()) * amount),
                            float(base.blueF() + (hue.blueF() - base.blueF()) * amount));
}

QsciScintilla *makeView(QWidget *parent, const QString &name, const QString &accessible)
{
    // The document's own editor class: the same highlighter and look.
    auto *view = new TSyntaxMemo(parent);
    view->setObjectName(name);
    view->setAccessibleName(accessible);
    view->setUtf8(true);
    view->setReadOnly(true);
    view->setFrameShape(QFrame::NoFrame);
    // A text margin instead of automatic numbers, because a view's rows include fill lines and so
    // do not match the line numbers of the text.
    view->setMarginType(0, QsciScintilla::TextMargin);
    view->setMarginWidth(0, QStringLiteral("000000"));
    view->setMarginWidth(1, 14);
    // Starts at the smallest width and lets tracking widen it to the longest line shown, so the
    // horizontal scroll range fits the text.
    view->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTH, 1);
    view->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, 1);
    // Margin 1 shows the arrow of the current change alone. The background markers stay out of
    // both masks, so that they colour the lines and do not appear as margin symbols.
    view->setMarginMarkerMask(1, 1 << CurrentMarker);
    view->setMarginMarkerMask(0, 0);
    const QColor base = view->palette().color(QPalette::Base);
    view->markerDefine(QsciScintilla::Background, ChangedMarker);
    view->setMarkerBackgroundColor(tint(base, QColor(0x30, 0x80, 0xf0), 0.22), ChangedMarker);
    view->markerDefine(QsciScintilla::Background, OnlyHereMarker);
    view->setMarkerBackgroundColor(tint(base, QColor(0x20, 0xb0, 0x40), 0.25), OnlyHereMarker);
    view->markerDefine(QsciScintilla::Background, FillMarker);
    view->setMarkerBackgroundColor(tint(base, QColor(0x80, 0x80, 0x80), 0.30), FillMarker);
    view->markerDefine(QsciScintilla::RightArrow, CurrentMarker);
    view->setMarkerBackgroundColor(view->palette().color(QPalette::Highlight), CurrentMarker);
    return view;
}
} // namespace

CompareWidget::CompareWidget(QsciScintilla *document, const QString &theirs, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_theirsText(theirs)
{
    setObjectName(QStringLiteral("CompareView"));
    setAccessibleName(tr("Compare with the server"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    auto *mineTitle = new QLabel(tr("Yours"), this);
    mineTitle->setObjectName(QStringLiteral("compareMineTitle"));
    m_previous = new QPushButton(tr("&Previous change"), this);
    m_previous->setObjectName(QStringLiteral("comparePrevious"));
    m_previous->setAccessibleName(tr("Previous change"));
    m_previous->setToolTip(tr("Previous change (Alt+Up)"));
    m_next = new QPushButton(tr("&Next change"), this);
    m_next->setObjectName(QStringLiteral("compareNext"));
    m_next->setAccessibleName(tr("Next change"));
    m_next->setToolTip(tr("Next change (Alt+Down)"));
    m_take = new QPushButton(tr("&Take the server's lines"), this);
    m_take->setObjectName(QStringLiteral("compareTake"));
    m_take->setAccessibleName(tr("Take the server's lines"));
    m_take->setToolTip(tr("Replace your lines of this change by the server's (Alt+Left); "
                          "Undo in your document takes it back"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("compareStatus"));
    m_status->setAccessibleName(tr("Compare status"));
    auto *theirsTitle = new QLabel(tr("On the server"), this);
    theirsTitle->setObjectName(QStringLiteral("compareTheirsTitle"));
    bar->addWidget(mineTitle);
    bar->addStretch(1);
    bar->addWidget(m_previous);
    bar->addWidget(m_next);
    bar->addWidget(m_take);
    bar->addWidget(m_status);
    bar->addStretch(1);
    bar->addWidget(theirsTitle);
    layout->addLayout(bar);

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("compareSplitter"));
    m_mine = makeView(split, QStringLiteral("compareMine"), tr("Your version"));
    m_theirs = makeView(split, QStringLiteral("compareTheirs"), tr("The server's version"));
    if (document) {
        m_mine->setFont(document->font());
        m_theirs->setFont(document->font());
        m_mine->setTabWidth(document->tabWidth());
        m_theirs->setTabWidth(document->tabWidth());
    }
    split->addWidget(m_mine);
    split->addWidget(m_theirs);
    layout->addWidget(split, 1);
    setTabOrder(m_previous, m_next);
    setTabOrder(m_next, m_take);
    setTabOrder(m_take, m_mine);
    setTabOrder(m_mine, m_theirs);

    connect(m_previous, &QPushButton::clicked, this, &CompareWidget::previousChange);
    connect(m_next, &QPushButton::clicked, this, &CompareWidget::nextChange);
    connect(m_take, &QPushButton::clicked, this, &CompareWidget::takeChange);
    auto shortcut = [this](const QKeySequence &keys, void (CompareWidget::*slot)()) {
        auto *s = new QShortcut(keys, this);
        // The keys work while the focus is in this widget or one of its children, and stay free
        // for other uses elsewhere in the window.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Down), &CompareWidget::nextChange);
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Up), &CompareWidget::previousChange);
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Left), &CompareWidget::takeChange);

    // Scintilla sends this after scrolling, among other changes. Either view can lead; follow()
    // keeps the two from driving each other in a circle.
    connect(m_mine, &QsciScintillaBase::SCN_UPDATEUI, this, [this] { follow(m_mine, m_theirs); });
    connect(m_theirs, &QsciScintillaBase::SCN_UPDATEUI, this, [this] { follow(m_theirs, m_mine); });
    // Typing in the document shows in the compare once it pauses.
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setSingleShot(true);
    // Each textChanged restarts the interval, so a burst of typing costs one comparison, 150 ms
    // after the last change.
    m_refreshTimer->setInterval(150);
    connect(m_refreshTimer, &QTimer::timeout, this, &CompareWidget::refresh);
    if (document)
        connect(document, &QsciScintilla::textChanged, m_refreshTimer, qOverload<>(&QTimer::start));
    // Uses the views, the buttons and the timer, so it must come after all of them are made. It
    // does not scroll to a change, which is why showChange() follows.
    refresh();
    if (!m_diff.blocks.isEmpty())
        showChange(0);
}

void CompareWidget::setParser(TSyntaxMemoParser *parser)
{
    // The cast holds because makeView() creates both views as TSyntaxMemo.
    for (QsciScintilla *view : {m_mine, m_theirs})
        static_cast<TSyntaxMemo *>(view)->setParser1(parser);
}

void CompareWidget::setTheirs(const QString &theirs)
{
    m_theirsText = theirs;
    refresh();
}

// A negative line index means that this side has no line in the row and shows an empty one to keep
// the sides level.
bool CompareWidget::isFillRow(const LineDiffRow &row, bool mineSide)
{
    return (mineSide ? row.mine : row.theirs) < 0;
}

void CompareWidget::fill(QsciScintilla *view, const QStringList &lines, bool mineSide)
{
    QStringList shown;
    shown.reserve(m_diff.rows.size());
    for (const LineDiffRow &row : m_diff.rows) {
        const int line = mineSide ? row.mine : row.theirs;
        shown << (line >= 0 ? lines.at(line) : QString());
    }
    // Replacing the whole text loses the scroll position, so it is kept here and restored at the
    // end.
    const int first = int(view->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
    view->setReadOnly(false);
    view->setText(shown.join(QLatin1Char('\n')));
    view->setReadOnly(true);
    view->clearMarginText();
    view->markerDeleteAll();
    for (int r = 0; r < m_diff.rows.size(); ++r) {
        const LineDiffRow &row = m_diff.rows.at(r);
        const int line = mineSide ? row.mine : row.theirs;
        if (line >= 0)
            view->setMarginText(r, QString::number(line + 1), QsciScintillaBase::STYLE_LINENUMBER);
        // Rows outside any change get a number but no tint.
        if (row.block < 0)
            continue;
        const int other = mineSide ? row.theirs : row.mine;
        // With a line only in the document, the left view marks the row as OnlyHereMarker and the
        // right one as FillMarker; with lines on both sides, both use ChangedMarker.
        view->markerAdd(r, line < 0 ? FillMarker : other < 0 ? OnlyHereMarker : ChangedMarker);
    }
    view->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, first);
}

void CompareWidget::refresh()
{
    // A timer still running would only repeat this work, and takeChange() reads a running timer as
    // a sign that the diff is out of date.
    m_refreshTimer->stop();
    const QString mineText = m_document ? m_document->text() : QString();
    m_mineLines = SplitTextLines(mineText);
    m_theirsLines = SplitTextLines(m_theirsText);
    m_diff = DiffTexts(mineText, m_theirsText);
    // Until both views are filled their rows do not match, so follow() has to ignore any update
    // they report.
    m_following = true;
    fill(m_mine, m_mineLines, true);
    fill(m_theirs, m_theirsLines, false);
    m_following = false;
    // Keeps the number of the current change where it can. If the last of three changes (index 2)
    // disappears, two blocks remain and the index becomes 1; with no blocks left it becomes -1.
    if (m_current >= m_diff.blocks.size())
        m_current = int(m_diff.blocks.size()) - 1;
    if (m_current < 0 && !m_diff.blocks.isEmpty())
        m_current = 0;
    // Typing in the document must not make the views jump.
    if (m_current >= 0)
        showChange(m_current, false);
    // showChange() updates the buttons as well, but it is not reached when there are no changes.
    updateButtons();
}

QString CompareWidget::statusText() const
{
    // Texts can differ in their line ends and still have no blocks, so that case gets its own
    // message.
    if (m_diff.blocks.isEmpty())
        return m_diff.lineEndsDiffer ? tr("Only the line ends differ") : tr("No differences");
    return tr("Change %1 of %2").arg(m_current + 1).arg(m_diff.blocks.size());
}

void CompareWidget::updateButtons()
{
    // Without changes count is 0 and m_current is -1, which disables all three buttons.
    const int count = int(m_diff.blocks.size());
    m_previous->setEnabled(m_current > 0);
    m_next->setEnabled(m_current + 1 < count);
    m_take->setEnabled(m_current >= 0 && m_document && !m_document->isReadOnly());
    m_status->setText(statusText());
}

// Makes block the current change; a number out of range changes nothing. Without scroll only the
// arrow and the buttons are updated, and the caret and the visible lines stay where they are.
void CompareWidget::showChange(int block, bool scroll)
{
    if (block < 0 || block >= m_diff.blocks.size())
        return;
    m_current = block;
    int row = 0;
    // Stops at the first row of the block, which is where the arrow goes.
    while (row < m_diff.rows.size() && m_diff.rows.at(row).block != block)
        ++row;
    for (QsciScintilla *view : {m_mine, m_theirs}) {
        // Removes the arrow alone; the tints set by fill() stay.
        view->markerDeleteAll(CurrentMarker);
        view->markerAdd(row, CurrentMarker);
        if (!scroll)
            continue;
        // A few lines of context above the change.
        view->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, qMax(0, row - 3));
        view->setCursorPosition(row, 0);
    }
    updateButtons();
}

void CompareWidget::nextChange()
{
    // There is no wrapping round. The test is needed besides the disabled button, because the
    // shortcut calls this directly.
    if (m_current + 1 < m_diff.blocks.size())
        showChange(m_current + 1);
}

void CompareWidget::previousChange()
{
    if (m_current > 0)
        showChange(m_current - 1);
}

// Replaces the document's lines of the current change by the server's, as a single undo step.
void CompareWidget::takeChange()
{
    // The document has changed since the last comparison, so the block's line numbers may no
    // longer fit it. Refreshing can also move m_current or set it to -1, so the checks come
    // afterwards.
    if (m_refreshTimer->isActive())
        refresh();
    if (!m_document || m_document->isReadOnly() || m_current < 0 ||
        m_current >= m_diff.blocks.size())
        return;
    const LineDiffBlock block = m_diff.blocks.at(m_current);
    // Inserted lines get the document's own kind of line end; if it has fewer than two lines, the
    // server's text decides.
    QString lineEnd = FirstLineEnd(m_document->text());
    if (m_mineLines.size() < 2)
        lineEnd = FirstLineEnd(m_theirsText);
    const LineEdit edit = TakeBlockEdit(int(m_mineLines.size()), block, m_theirsLines, lineEnd);
    // Turns a line and a flag into a byte position. The end of a line lies before its line-end
    // characters, so a range from the end of one line to the end of the next takes in the break
    // between them.
    auto position = [this](int line, bool atEnd) {
        return atEnd ? m_document->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line)
                     : m_document->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    };
    const long from = position(edit.fromLine, edit.fromEnd);
    // Both positions are worked out before the text changes, as the replacement shifts everything
    // behind it.
    const long to = position(edit.toLine, edit.toEnd);
    // Scintilla counts in bytes, so the length passed on must be that of the UTF-8 form: "ä" is
    // one QChar but two bytes.
    const QByteArray bytes = edit.text.toUtf8();
    m_document->beginUndoAction();
    // Replacing a target range leaves the selection out of it, so nothing has to be selected in
    // the document first.
    m_document->SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, from);
    m_document->SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, to);
    m_document->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, bytes.size(),
                              bytes.constData());
    m_document->endUndoAction();
    // The edit may have started the timer through textChanged; refreshing now shows the result at
    // once and stops it.
    refresh();
    // Once the taken block is gone, the same index stands for the change after it, or for the last
    // one, and the views scroll there. With -1 the call does nothing.
    showChange(m_current);
}

void CompareWidget::follow(QsciScintilla *from, QsciScintilla *to)
{
    if (m_following)
        return;
    // Scrolling the other view can make it report an update of its own, which would call this
    // again in the opposite direction.
    m_following = true;
    const long first = from->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    // Positions are sent only if they differ, so an update that arrives after m_following is
    // cleared finds equal values and the exchange ends.
    if (to->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE) != first)
        to->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, first);
    const long x = from->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET);
    if (to->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET) != x)
        to->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, x);
    m_following = false;
}
