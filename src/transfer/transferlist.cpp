/*
 * Keeps the pending transfers in order and supplies the helpers around them: building an item,
 * wording progress and failures, and checking or adapting names and sizes. The helpers hold no
 * state; their results depend on the arguments and, for the texts, on the installed translation.
 */
#include "transfer/transferlist.h"

#include <QCoreApplication>

void TransferList::append(const TransferItem &item)
{
    m_items.append(item);
}

void TransferList::removeFirst()
{
    // QList::removeFirst() must not be called on an empty list.
    if (!m_items.isEmpty())
        m_items.removeFirst();
}

TransferItem MakeTransferItem(const QString &source, const QString &destination, bool isDownload,
                              const QString &sizeText)
{
    // RawSource, Reason and IsFolder keep their defaults; AddToQueue() sets RawSource afterwards.
    TransferItem item;
    item.Source = source;
    item.Destination = destination;
    // Not translated, because isDownload() compares this very word.
    item.Direction = isDownload ? QStringLiteral("download") : QStringLiteral("upload");
    item.SizeText = sizeText;
    return item;
}

QString QueueCounterText(int finished, int total)
{
    return QCoreApplication::translate("TransferList", "%1/%2 files transfered")
        .arg(finished)
        .arg(total);
}

QString FailedFilesText(int failed, int total)
{
    return QCoreApplication::translate("TransferList", "%1 of %2 files failed")
        .arg(failed)
        .arg(total);
}

QString FailureNoticeText(const QList<TransferItem> &failed, int total, int shown)
{
    QString text = FailedFilesText(int(failed.size()), total) + QLatin1Char(':');
    // A negative limit counts as 0. With 25 failures and a limit of 20, 20 are listed and the last
    // line says 5 more.
    const int listed = qMin(int(failed.size()), qMax(0, shown));
    for (int i = 0; i < listed; ++i) {
        const TransferItem &item = failed.at(i);
        text += QLatin1Char('\n') + item.Source;
        if (item.IsFolder && !item.Source.endsWith(QLatin1Char('/')))
            text += QLatin1Char('/');
        if (!item.Reason.isEmpty())
            text += QStringLiteral(" (") + item.Reason + QLatin1Char(')');
    }
    if (failed.size() > listed)
        text += QCoreApplication::translate("TransferList",
                                            "\nand %1 more, listed in the transfer queue")
                    .arg(failed.size() - listed);
    return text;
}

QString UploadHostFileName(const QString &destination)
{
    // Without a "/" this is -1, so the whole text counts as the name. "/my dir/a b.txt" becomes
    // "/my dir/a_b.txt".
    const qsizetype slash = destination.lastIndexOf(QLatin1Char('/'));
    QString name = destination.mid(slash + 1);
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return destination.left(slash + 1) + name;
}

qint64 DownloadTransferSize(const QString &sizeText)
{
    bool ok = false;
    // "1024" gives 1024, but "0" and "12 KB" both give 0; runDownload() parses the text itself to
    // tell an unknown size from an empty file.
    const qint64 size = sizeText.trimmed().toLongLong(&ok);
    return ok ? size : 0;
}

bool IsSafeLocalFileName(const QString &name)
{
    // mDownloadClick() appends the name straight to the chosen folder, where ".." would mean its
    // parent and a "/" would start another path level.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}
