#pragma once

#include "base/themecolours.h"
#include "ftp/dialogueline.h"

#include <QColor>
#include <QPlainTextEdit>
#include <QTextCursor>

class QTimer;

class QMenu;

// The read-only, coloured log of the dialogue with the FTP server.
class TServerLog : public QPlainTextEdit
{
    Q_OBJECT
public:
    // Older lines are dropped beyond this many, so that a long session stays fast.
    static constexpr int MaximumLines = 20000;

    explicit TServerLog(QWidget *parent = nullptr);

    // Writes one dialogue message with the line rules of the log and returns
    // what they made of it (the caller acts on 257 and 421 replies).
    DialogueLine FTPDisplay(const QString &msg);

    // Occurrences of this text are masked in every line written from now on.
    void setSecret(const QString &secret) { m_secret = secret; }

    // Empties the log and writes its first line.
    void Clear();
    // While held (a run of many small transfers), lines are laid out and
    // followed ten times a second, not once per turn of the event loop;
    // releasing the hold lays out and follows at once.
    void holdFollow(bool hold);
    void addHeaderLine();

    // The light set's colour (the log's own); the themed one for a set.
    static QColor colourFor(LogColour colour);
    static QColor colourFor(LogColour colour, ThemeColours::Set set);
    ThemeColours::Set colourSet() const { return m_set; }

    QMenu *LogPopup = nullptr;

public Q_SLOTS:
    void popLogCopyClick();
    void popSelectAllClick();

protected:
    void changeEvent(QEvent *event) override;

private:
    void insertLines(const QString &text, LogColour colour);
    // The set follows the window background, and the lines already written
    // take its colours.
    void applyColourSet();
    void followHeldLines();
    static QString currentTimeText();
    void scheduleFollow();
    void closeBatch();
    void followEnd();

    QString m_secret;
    LogColour m_colour = LogColour::Black;
    ThemeColours::Set m_set = ThemeColours::Set::Light;
    bool m_setApplied = false;
    bool m_followPending = false;
    bool m_followHeld = false;
    QTimer *m_followTimer = nullptr;
    QTextCursor m_batch;
    bool m_batchOpen = false;
};
