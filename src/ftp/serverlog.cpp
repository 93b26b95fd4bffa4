#include "ftp/serverlog.h"

#include <QAction>
#include <QDate>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTime>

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
    const DialogueLine line = ParseDialogueLine(msg, currentTimeText(), m_secret);
    if (line.colour != LogColour::KeepPrevious)
        m_colour = colourFor(line.colour);
    if (line.write)
        appendColoured(line.text, m_colour);
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->maximum());
    return line;
}

void TServerLog::Clear()
{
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
    selectAll();
    copy();
}

void TServerLog::popSelectAllClick()
{
    clear();
}

void TServerLog::appendColoured(const QString &text, const QColor &colour)
{
    QTextCharFormat format;
    format.setForeground(colour);
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (!document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text, format);
    moveCursor(QTextCursor::End);
}

QString TServerLog::currentTimeText()
{
    // The locale's long time format names the time zone; a log stamp needs
    // only the clock time.
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return QLocale().toString(QTime::currentTime(), format.trimmed());
}
