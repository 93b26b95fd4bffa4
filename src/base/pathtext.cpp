/*
 * Cuts extension lists into lower-case entries with a leading dot, and completes paths with a
 * final slash.
 */
#include "base/pathtext.h"

QStringList SplitExtensionList(const QString &text)
{
    QStringList result;
    // Without this return the appended blank would give an empty text the entry ".", as it does
    // for a text of blanks alone.
    if (text.isEmpty())
        return result;
    const QString work = text.trimmed() + QLatin1Char(' ');
    qsizetype start = 0;
    for (qsizetype i = 0; i < work.size(); ++i) {
        if (work.at(i) != QLatin1Char(' '))
            continue;
        const QString piece = work.mid(start, i - start);
        result.append(QLatin1Char('.') + piece.toLower().trimmed());
        start = i + 1;
    }
    return result;
}

QString AddSlash(const QString &text)
{
    if (text.isEmpty() || text.endsWith(QLatin1Char('/')))
        return text;
    return text + QLatin1Char('/');
}

QString AddBackslash(const QString &text)
{
    // Local paths use "/" on this platform.
    return AddSlash(text);
}
