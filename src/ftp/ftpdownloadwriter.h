#pragma once

#include "ftp/ftpascii.h"

#include <QBuffer>
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Takes a download's bytes in place of a file, in order, block by block: on
// the writer's thread, the first FtpDownloadWriter::InlineBytes on the
// receiving side. begin() runs before the first byte of every attempt (a
// retry starts again from the first byte).
struct FtpDownloadSink
{
    std::function<void()> begin;
    std::function<void(QByteArrayView block)> take;
};

// Writes a download's blocks into its local file on a thread of its own, so
// that receiving the next block and writing the last one overlap. The first
// InlineBytes are written at once by the receiving side: a small file is
// whole before a thread would have started, and a folder of thousands of
// them would spend more on starting threads than on writing. The
// receiving side hands over filled blocks in order; ASCII line ends are
// converted here, in the same order, so a CR LF split across blocks still
// becomes one LF. Nothing here knows the socket: any connection that
// delivers blocks can feed it.
class FtpDownloadWriter
{
public:
    FtpDownloadWriter() = default;
    ~FtpDownloadWriter(); // stops the thread and closes the file (abort)

    FtpDownloadWriter(const FtpDownloadWriter &) = delete;
    FtpDownloadWriter &operator=(const FtpDownloadWriter &) = delete;

    // Opens the file (appended to when `append`, else truncated); the
    // thread starts with the first block past InlineBytes. `wake` runs on
    // the writer thread whenever the queue has fallen below the low mark
    // after being full, or when writing failed.
    bool open(const QString &path, bool append, bool ascii, std::function<void()> wake,
              QString *error);
    // The same into memory: `target` is emptied and receives the bytes.
    void openBuffer(QByteArray *target, std::function<void()> wake);
    // Or handed to a sink as they come (a listing parsed while it arrives).
    void openSink(const FtpDownloadSink &sink, std::function<void()> wake);
    bool isOpen() const { return m_open; }

    // Receiving side. A block taken with takeBlock() is filled, cut to its
    // length and handed back with push().
    QByteArray takeBlock(qsizetype size);
    void push(QByteArray block);
    bool isFull() const; // stop receiving until woken
    bool failed() const;
    QString errorString() const;

    // Writes what is queued, the held-back CR of ASCII mode too, and closes
    // the file. False when any write failed.
    bool finish(QString *error);
    void abort(); // drops what is queued and closes the file

private:
    void begin(bool ascii, std::function<void()> wake);
    void run();
    bool write(const char *data, qsizetype size);
    void stopThread(bool dropQueued);

    static constexpr qsizetype HighMark = 32 * 1024 * 1024;
    static constexpr qsizetype LowMark = 8 * 1024 * 1024;
    static constexpr qsizetype InlineBytes = 256 * 1024;

    mutable std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_idle;
    std::deque<QByteArray> m_queue;
    std::deque<QByteArray> m_spare; // written blocks, reused by takeBlock()
    qsizetype m_queued = 0;
    bool m_full = false;
    bool m_stop = false;
    bool m_busy = false; // a block is being written
    QString m_error;
    bool m_open = false;
    qsizetype m_inlineWritten = 0; // by the receiving side, before any thread

    std::function<void()> m_wake;
    std::thread m_thread;
    QFile m_file;     // used by the writer thread only while it runs
    QBuffer m_buffer; // in place of the file for a download into memory
    QIODevice *m_device = &m_file;
    FtpDownloadSink m_sink; // in place of a device when set
    bool m_ascii = false;
    FtpAsciiDecoder m_decoder;
    QByteArray m_converted;
};
