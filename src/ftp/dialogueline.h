#pragma once

#include <QString>

// Colour class of one line of the server dialogue log.
enum class LogColour { Navy, Green, Red, Black, Grey, KeepPrevious };

// What the log makes of one dialogue message ("> command", "< reply",
// "! note", "> 999status").
struct DialogueLine
{
    QString text; // what to show
    LogColour colour = LogColour::KeepPrevious;
    bool write = false;          // false: nothing is written
    bool setsRemoteDir = false;  // a "257 " reply
    QString remoteDir;           // text between its first pair of quotes, or empty
    bool sessionDropped = false; // a "421 " reply
};

// Pure form of the log's line rules. timeText is appended to keep-alive
// replies; a password of four characters or more is masked in reply lines
// and in error lines that repeat a reply, so a server echoing it cannot put
// it in the log.
DialogueLine ParseDialogueLine(const QString &msg, const QString &timeText,
                               const QString &password = QString());
