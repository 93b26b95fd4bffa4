#include "remote/texthelpers.h"

QStringList SplitExtensionList(const QString &text)
{
    QStringList result;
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
