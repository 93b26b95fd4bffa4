#include "ftp/ftpdownloadwriter.h"

FtpDownloadWriter::~FtpDownloadWriter()
{
    abort();
}

bool FtpDownloadWriter::open(const QString &path, bool append, bool ascii,
                             std::function<void()> wake, QString *error)
{
    m_device = &m_file;
    m_sink = {};
    m_file.setFileName(path);
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered |
                                     (append ? QIODevice::Append : QIODevice::Truncate);
    if (!m_file.open(mode)) {
        if (error)
            *error = m_file.errorString();
        return false;
    }
    begin(ascii, std::move(wake));
    return true;
}

void FtpDownloadWriter::openBuffer(QByteArray *target, std::function<void()> wake)
{
    target->clear();
    m_sink = {};
    m_device = &m_buffer;
    m_buffer.setBuffer(target);
    m_buffer.open(QIODevice::WriteOnly);
    begin(false, std::move(wake));
}

void FtpDownloadWriter::openSink(const FtpDownloadSink &sink, std::function<void()> wake)
{
    m_sink = sink;
    if (m_sink.begin)
        m_sink.begin();
    begin(false, std::move(wake));
}

// The state of a fresh download, once its target is open.
void FtpDownloadWriter::begin(bool ascii, std::function<void()> wake)
{
    m_ascii = ascii;
    m_wake = std::move(wake);
    // Still true after an earlier stopThread(): left so, a new thread would end the first time its
    // queue ran empty.
    m_stop = false;
    m_error.clear();
    m_inlineWritten = 0;
    m_open = true;
}

QByteArray FtpDownloadWriter::takeBlock(qsizetype size)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_spare.empty()) {
            QByteArray block = std::move(m_spare.front());
            m_spare.pop_front();
            // A spare that is too small is dropped here, so 64 KiB blocks leave the list one by
            // one once larger ones are asked for.
            if (block.capacity() >= size) {
                block.resize(size);
                return block;
            }
        }
    }
    return QByteArray(size, Qt::Uninitialized);
}

void FtpDownloadWriter::push(QByteArray block)
{
    if (block.isEmpty() || !m_open)
        return;
    if (!m_thread.joinable()) {
        // Four blocks of 64 KiB reach exactly 256 KiB and are written here; the fifth starts the
        // thread, and every later block is queued behind it, which keeps the order.
        if (m_inlineWritten + block.size() <= InlineBytes) {
            m_inlineWritten += block.size();
            // failed() locks m_mutex itself, so it has to run before the lock below. After a first
            // failure nothing more is written and that error stays.
            const bool ok = failed() || write(block.constData(), block.size());
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!ok)
                m_error = m_device->errorString();
            if (m_spare.size() < 8)
                m_spare.push_back(std::move(block));
            return;
        }
        m_thread = std::thread([this] { run(); });
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queued += block.size();
    if (m_queued >= HighMark)
        m_full = true;
    m_queue.push_back(std::move(block));
    m_work.notify_one();
}

bool FtpDownloadWriter::isFull() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_full;
}

bool FtpDownloadWriter::failed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_error.isEmpty();
}

QString FtpDownloadWriter::errorString() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}

void FtpDownloadWriter::run()
{
    for (;;) {
        QByteArray block;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_work.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_queue.empty()) // stopping with nothing left
                return;
            block = std::move(m_queue.front());
            m_queue.pop_front();
            m_busy = true;
        }
        // No other thread changes m_error while this one runs, so it is read without the lock.
        // After a failure the remaining blocks are only drained.
        const bool ok = m_error.isEmpty() && write(block.constData(), block.size());
        bool wake = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_busy = false;
            // Subtracted only after the write, so m_queued includes the block being written.
            m_queued -= block.size();
            if (!ok && m_error.isEmpty()) {
                m_error = m_device->errorString();
                wake = true;
            }
            // The gap between the marks avoids a wake per block: with 1 MiB blocks, m_full is set
            // at 32 waiting and cleared at 8.
            if (m_full && m_queued <= LowMark) {
                m_full = false;
                wake = true;
            }
            if (m_spare.size() < 8)
                m_spare.push_back(std::move(block));
            if (m_queue.empty())
                m_idle.notify_all();
        }
        // Called without the lock: a callback that asks isFull() or failed() would otherwise block
        // on m_mutex forever.
        if (wake && m_wake)
            m_wake();
    }
}

bool FtpDownloadWriter::write(const char *data, qsizetype size)
{
    if (m_ascii) {
        m_decoder.convert(data, size, m_converted);
        data = m_converted.constData();
        size = m_converted.size();
    }
    if (m_sink.take) {
        m_sink.take(QByteArrayView(data, size));
        return true;
    }
    return size == 0 || m_device->write(data, size) == size;
}

// Ends the thread, if one was started; with dropQueued, unwritten blocks go.
void FtpDownloadWriter::stopThread(bool dropQueued)
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (dropQueued) {
            m_queue.clear();
            m_queued = 0;
        }
        m_stop = true;
        m_work.notify_one();
    }
    m_thread.join(); // writes everything still queued first
}

bool FtpDownloadWriter::finish(QString *error)
{
    if (!isOpen())
        return false;
    stopThread(false);
    m_open = false;
    bool ok = m_error.isEmpty();
    if (ok && m_ascii) {
        m_decoder.finish(m_converted);
        ok = m_converted.isEmpty() || m_device->write(m_converted) == m_converted.size();
        if (!ok)
            m_error = m_device->errorString();
    }
    if (!m_sink.take)
        m_device->close();
    if (!ok && error)
        *error = m_error;
    return ok;
}

void FtpDownloadWriter::abort()
{
    stopThread(true);
    m_open = false;
    if (!m_sink.take && m_device->isOpen())
        m_device->close();
}
