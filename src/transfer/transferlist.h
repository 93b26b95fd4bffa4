#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One queued file transfer.
struct TransferItem
{
    QString Source;      // download: remote path or name; upload: local path
    QString Destination; // download: local path; upload: remote path
    QString Direction;   // "download" or "upload"
    QString SizeText;    // download: size digits as listed; upload: empty
    // Download: the remote name's bytes as listed, sent instead of Source
    // when set (names that are not valid UTF-8 go back to the server as is).
    QByteArray RawSource;
    // Why the last attempt failed: the server's own words ("Permission
    // denied."), or what went wrong here. Empty while it has not failed.
    QString Reason;
    // A folder that could not be walked: nothing in it was queued, and a
    // retry walks it again.
    bool IsFolder = false;

    bool isDownload() const { return Direction == QLatin1String("download"); }
};

// The pending transfers, first in first out. Plain bookkeeping: the list
// view and the remote work live elsewhere.
class TransferList
{
public:
    void append(const TransferItem &item);
    bool isEmpty() const { return m_items.isEmpty(); }
    int count() const { return int(m_items.size()); }
    const TransferItem &first() const { return m_items.first(); }
    void removeFirst();
    void clear() { m_items.clear(); }
    const QList<TransferItem> &items() const { return m_items; }

private:
    QList<TransferItem> m_items;
};

TransferItem MakeTransferItem(const QString &source, const QString &destination, bool isDownload,
                              const QString &sizeText);

// "1/3 files transfered": finished items of the run over its total.
QString QueueCounterText(int finished, int total);

// "3 of 120 files failed": the end of a run that did not transfer everything.
QString FailedFilesText(int failed, int total);

// The notice at the end of such a run: that line, then one line per failed
// file (its source and the reason; a folder's source ends with "/"), at most
// `shown` of them and a last line for the rest.
QString FailureNoticeText(const QList<TransferItem> &failed, int total, int shown = 20);

// Remote path of an upload: spaces in the file-name part (after the last "/")
// become "_", the directory part stays as it is.
QString UploadHostFileName(const QString &destination);

// Expected byte count of a download from its listed size digits; 0 when they
// are not a number.
qint64 DownloadTransferSize(const QString &sizeText);

// A name from the server that may become a file name inside a chosen local
// folder: not empty, not "." or "..", no "/" and no NUL, so the path cannot
// leave that folder.
bool IsSafeLocalFileName(const QString &name);
