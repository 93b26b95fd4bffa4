#include "ftp/dialogueline.h"

#include <QRegularExpression>

namespace {

QString remoteDirOf257(const QString &line)
{
    const int first = line.indexOf(QLatin1Char('"'));
    if (first < 0)
        return QString();
    const int second = line.indexOf(QLatin1Char('"'), first + 1);
    if (second < 0)
        return QString();
    return line.mid(first + 1, second - first - 1);
}

LogColour colourOf(QChar first)
{
    switch (first.unicode()) {
    case '1':
    case '3':
        return LogColour::Navy;
    case '2':
        return LogColour::Green;
    case '4':
    case '5':
        return LogColour::Red;
    case '9':
        return LogColour::Grey;
    default:
        return LogColour::Black;
    }
}

// A server reply ("< 230 ..."), or the program's error line that repeats one
// ("> 530 ..."); status lines ("> 999...") and commands are not.
bool isReplyText(const QString &msg, const QString &line)
{
    if (msg.startsWith(QLatin1Char('<')))
        return true;
    if (!msg.startsWith(QLatin1Char('>')) || line.size() < 4 ||
        line.startsWith(QLatin1String("999")))
        return false;
    return line.at(0).isDigit() && line.at(1).isDigit() && line.at(2).isDigit() &&
           (line.at(3) == QLatin1Char(' ') || line.at(3) == QLatin1Char('-'));
}

} // namespace

DialogueLine ParseDialogueLine(const QString &msg, const QString &timeText, const QString &password)
{
    DialogueLine result;
    QString line = msg.mid(1).trimmed();

    // Only the server's reply names the directory: the client's own note of a
    // transfer ("! 257 bytes received ...") must not empty it.
    if (msg.startsWith(QLatin1Char('<')) && line.startsWith(QLatin1String("257 "))) {
        result.setsRemoteDir = true;
        result.remoteDir = remoteDirOf257(line);
    }
    // Only the server's own reply counts: the program's error line for the cut
    // request repeats the text and must not start a second reconnect.
    result.sessionDropped =
        msg.startsWith(QLatin1Char('<')) && line.startsWith(QLatin1String("421 "));

    if (line.startsWith(QLatin1String("PASS"))) {
        line = line.left(5) + QString(qMax(0, int(msg.size()) - 7), QLatin1Char('x'));
    } else if (line.contains(QLatin1String("PASS"))) {
        // A reply that names the command ("530 Please login with USER and
        // PASS.") keeps its words; one that echoes it loses what followed.
        static const QRegularExpression echoed(QStringLiteral("PASS(\\s+)(\\S+)"));
        QString masked;
        qsizetype from = 0;
        for (auto it = echoed.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            masked += QStringView(line).mid(from, m.capturedStart(2) - from);
            masked += QString(m.capturedLength(2), QLatin1Char('x'));
            from = m.capturedEnd(2);
        }
        line = masked + QStringView(line).mid(from);
    }
    // Some servers echo the password in a reply ("530 Wrong password ..."),
    // and the failing request's error line repeats that reply: mask it there.
    // Only there, and only when it is long enough to stand out: a short or
    // common password ("a", "ftp") would rewrite commands, file names and
    // status lines as well.
    if (password.size() >= 4 && isReplyText(msg, line))
        line.replace(password, QString(password.size(), QLatin1Char('x')));

    if (line.toUpper().indexOf(QLatin1String("NOOP")) > 0)
        line += QLatin1Char(' ') + timeText;

    if (msg.startsWith(QLatin1Char('!'))) {
        result.colour = LogColour::Black;
    } else if (line.size() >= 2) {
        result.colour = colourOf(line.at(0));
        if (result.colour == LogColour::Grey)
            line.remove(0, 3);
    }
    result.text = line;
    result.write = !line.isEmpty();
    return result;
}
