#include "ftp/dialogueline.h"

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

} // namespace

DialogueLine ParseDialogueLine(const QString &msg, const QString &timeText, const QString &password)
{
    DialogueLine result;
    QString line = msg.mid(1).trimmed();

    if (line.startsWith(QLatin1String("257 "))) {
        result.setsRemoteDir = true;
        result.remoteDir = remoteDirOf257(line);
    }
    // Only the server's own reply counts: the program's error line for the cut
    // request repeats the text and must not start a second reconnect.
    result.sessionDropped =
        msg.startsWith(QLatin1Char('<')) && line.startsWith(QLatin1String("421 "));

    if (line.contains(QLatin1String("PASS")))
        line = line.left(5) + QString(qMax(0, int(msg.size()) - 7), QLatin1Char('x'));
    if (!password.isEmpty())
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
