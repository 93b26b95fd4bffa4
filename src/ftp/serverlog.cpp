#include "ftp/serverlog.h"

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
    , m_colour(Qt::black)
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

    addHeaderLine();
}

DialogueLine TServerLog::FTPDisplay(const QString &msg)
{
    const bool stampable = msg.contains(QLatin1String("NOOP"), Qt::CaseInsensitive);
    const DialogueLine line =
        ParseDialogueLine(msg, stampable ? currentTimeText() : QString(), m_secret);
    if (line.colour != LogColour::KeepPrevious)
        m_colour = colourFor(line.colour);
    if (line.write)
        appendColoured(line.text, m_colour);
    // The caret and the scroll position follow at the end of the turn.
    scheduleFollow();
    return line;
}

void TServerLog::Clear()
{
    m_kept.clear();
    closeBatch();
    clear();
}

void TServerLog::addHeaderLine()
{
    appendColoured(QStringLiteral("Harbelune") + QLatin1String(" log file - ") +
                       QLocale().toString(QDate::currentDate(), QLocale::ShortFormat),
                   QColor(Qt::black));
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
    writeKept();
    closeBatch();
    selectAll();
    copy();
}

void TServerLog::popSelectAllClick()
{
    m_kept.clear();
    closeBatch();
    clear();
}

void TServerLog::appendColoured(const QString &text, const QColor &colour)
{
    if (m_followHeld) {
        m_kept.append({text, colour});
        // Into the document at the next turn of the event loop, while the
        // server works on the command that has just gone out.
        if (!m_keptChunkPending) {
            m_keptChunkPending = true;
            QMetaObject::invokeMethod(this, &TServerLog::writeSomeKept, Qt::QueuedConnection);
        }
        return;
    }
    insertLines(text, colour);
}

// Lines of one colour, separated by line breaks, at the end of the log.
void TServerLog::insertLines(const QString &text, const QColor &colour)
{
    QTextCharFormat format;
    format.setForeground(colour);
    // Lines written in one turn of the event loop share one edit block, so the
    // document is laid out (and trimmed to MaximumLines) once per turn rather
    // than once per line; its text is complete at once all the same.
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

// The first `limit` kept lines (all by default), each run of one colour in
// one insertion.
void TServerLog::writeKept(qsizetype limit)
{
    const qsizetype end = qMin(limit, m_kept.size());
    qsizetype i = 0;
    while (i < end) {
        const QColor colour = m_kept.at(i).colour;
        QString run = m_kept.at(i).text;
        for (++i; i < end && m_kept.at(i).colour == colour; ++i)
            run += QLatin1Char('\n') + m_kept.at(i).text;
        insertLines(run, colour);
    }
    m_kept.remove(0, end);
}

// Held lines go into the document a few at a time, one batch per turn of
// the event loop, all in the one edit block that the follow timer closes ten
// times a second. Inserting a line costs a couple of microseconds and fits
// in the time the server takes to answer; closing the edit block (layout,
// trimming) costs as much for a few lines as for a thousand, so it is done
// once per tick.
void TServerLog::writeSomeKept()
{
    constexpr qsizetype LinesPerTurn = 16;
    m_keptChunkPending = false;
    if (!m_followHeld)
        return; // released: everything was written at once
    writeKept(LinesPerTurn);
    if (!m_kept.isEmpty()) {
        m_keptChunkPending = true;
        QMetaObject::invokeMethod(this, &TServerLog::writeSomeKept, Qt::QueuedConnection);
    }
}

// A tick of the held log: what was inserted is laid out and followed.
void TServerLog::followHeldLines()
{
    if (!m_batchOpen)
        return;
    closeBatch();
    moveCursor(QTextCursor::End);
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->maximum());
}

void TServerLog::followEnd()
{
    m_followPending = false;
    writeKept();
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
