#include "ftp/serverlog.h"

#include "ftp/logcolours.h"

#include <QAction>
#include <QDate>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTime>
#include <QTimer>

TServerLog::TServerLog(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("log"));
    setAccessibleName(tr("FTP log"));
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    document()->setMaximumBlockCount(MaximumLines);

    LogPopup = new QMenu(this);
    LogPopup->setObjectName(QStringLiteral("LogPopup"));
    QAction *copy = LogPopup->addAction(tr("&Copy Log to Clipboard"));
    copy->setObjectName(QStringLiteral("popLogCopy"));
    connect(copy, &QAction::triggered, this, &TServerLog::popLogCopyClick);
    QAction *clear = LogPopup->addAction(tr("Clear Log"));
    clear->setObjectName(QStringLiteral("popSelectAll"));
    connect(clear, &QAction::triggered, this, &TServerLog::popSelectAllClick);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { LogPopup->popup(mapToGlobal(pos)); });

    applyColourSet();
    addHeaderLine();
}

DialogueLine TServerLog::FTPDisplay(const QString &msg)
{
    const bool stampable = msg.contains(QLatin1String("NOOP"), Qt::CaseInsensitive);
    const DialogueLine line =
        ParseDialogueLine(msg, stampable ? currentTimeText() : QString(), m_secret);
    if (line.colour != LogColour::KeepPrevious)
        m_colour = line.colour;
    if (line.write)
        insertLines(line.text, m_colour);
    // The caret and the scroll position follow at the end of the turn.
    scheduleFollow();
    return line;
}

void TServerLog::Clear()
{
    closeBatch();
    clear();
}

void TServerLog::addHeaderLine()
{
    insertLines(tr("Harbelune log file - %1")
                    .arg(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)),
                LogColour::Black);
}

namespace {

// The colour class of a line, kept in its characters' format so that a change
// of palette can colour it again.
constexpr int ColourClassProperty = QTextFormat::UserProperty + 1;

QColor fromRgb(quint32 rgb)
{
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

} // namespace

QColor TServerLog::colourFor(LogColour colour, ThemeColours::Set set)
{
    return fromRgb(LogColours::colour(colour, set));
}

void TServerLog::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColourSet();
}

void TServerLog::applyColourSet()
{
    const ThemeColours::Set set =
        ThemeColours::setForWindow(palette().color(QPalette::Window).rgb() & 0xFFFFFF);
    if (m_setApplied && set == m_set)
        return;
    m_set = set;
    m_setApplied = true;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, fromRgb(LogColours::background(set)));
    pal.setColor(QPalette::Text, colourFor(LogColour::Black, set));
    setPalette(pal); // Window stays the desktop's, so this comes back unchanged
    closeBatch();
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block.length() <= 1)
            continue;
        QTextCharFormat format;
        const QVariant cls = block.begin().fragment().charFormat().property(ColourClassProperty);
        const LogColour colour = cls.isValid() ? LogColour(cls.toInt()) : LogColour::Black;
        format.setForeground(colourFor(colour, set));
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
}

QColor TServerLog::colourFor(LogColour colour)
{
    switch (colour) {
    case LogColour::Navy:
        return QColor(0, 0, 128);
    case LogColour::Green:
        return QColor(0, 128, 0);
    case LogColour::Red:
        return QColor(255, 0, 0);
    case LogColour::Grey:
        return QColor(128, 128, 128);
    case LogColour::Black:
    case LogColour::KeepPrevious:
        break;
    }
    return QColor(Qt::black);
}

void TServerLog::popLogCopyClick()
{
    closeBatch();
    selectAll();
    copy();
}

void TServerLog::popSelectAllClick()
{
    closeBatch();
    clear();
}

// Lines of one colour, separated by line breaks, at the end of the log.
void TServerLog::insertLines(const QString &text, LogColour colour)
{
    QTextCharFormat format;
    format.setForeground(colourFor(colour, m_set));
    format.setProperty(ColourClassProperty, int(colour));
    // Lines written in one turn of the event loop (held: in a tenth of a
    // second) share one edit block, so the document is laid out and trimmed
    // to MaximumLines once for them all: closing an edit block costs as much
    // for a few lines as for a thousand, inserting a line a couple of
    // microseconds. The text is complete at once all the same.
    if (!m_batchOpen) {
        m_batch = QTextCursor(document());
        m_batch.beginEditBlock();
        m_batchOpen = true;
        scheduleFollow();
    }
    // Straight to the end: moving there line by line would lay the text out.
    m_batch.setPosition(document()->characterCount() - 1);
    m_batch.insertText(document()->isEmpty() ? text : QLatin1Char('\n') + text, format);
}

void TServerLog::holdFollow(bool hold)
{
    if (hold == m_followHeld)
        return;
    m_followHeld = hold;
    if (hold) {
        if (!m_followTimer) {
            m_followTimer = new QTimer(this);
            m_followTimer->setInterval(100);
            connect(m_followTimer, &QTimer::timeout, this, &TServerLog::followHeldLines);
        }
        m_followTimer->start();
        return;
    }
    m_followTimer->stop();
    followEnd();
}

void TServerLog::scheduleFollow()
{
    if (m_followPending || m_followHeld)
        return;
    m_followPending = true;
    QMetaObject::invokeMethod(this, &TServerLog::followEnd, Qt::QueuedConnection);
}

void TServerLog::closeBatch()
{
    if (!m_batchOpen)
        return;
    m_batchOpen = false;
    m_batch.endEditBlock();
}

// A tick of the held log: what came since the last is laid out and followed.
void TServerLog::followHeldLines()
{
    if (m_batchOpen)
        followEnd();
}

void TServerLog::followEnd()
{
    m_followPending = false;
    closeBatch();
    moveCursor(QTextCursor::End);
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->maximum());
}

QString TServerLog::currentTimeText()
{
    // The locale's long time format names the time zone; a log stamp needs
    // only the clock time.
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return QLocale().toString(QTime::currentTime(), format.trimmed());
}
