/*
 * Turns byte counts and ticks into panel texts at two paces, both measured from the start of the
 * rate window. After more than 500 ms percentage and amount are renewed; after more than 2000 ms
 * the rate is too, and a new window opens. Without a start(), progress() reports no change.
 */
#include "ftp/transferprogress.h"

void TransferProgress::start(quint32 now)
{
    m_active = true;
    m_tick = now;
    m_bytes = 0;
}

void TransferProgress::stop()
{
    m_active = false;
}

TransferProgress::Update TransferProgress::progress(qint64 count, qint64 size, quint32 now)
{
    Update update;
    // Unsigned difference: right across a wrap of the 32-bit tick.
    const quint32 elapsed = now - m_tick;
    if (!m_active || elapsed <= 500 || count <= 0)
        return update;
    update.changed = true;
    if (size > 0) {
        update.hasPercent = true;
        update.percent = percentText(count, size);
    }
    update.amount = amountText(count, size);
    if (elapsed > 2000) {
        update.hasRate = true;
        // Only the bytes of this window count: 3072000 in 2500 ms are 3000 KB / 2.5 s, shown as
        // "1200.0 KB/s".
        update.rate = rateText(count - m_bytes, elapsed);
        m_tick = now;
        m_bytes = count;
    }
    return update;
}

QString TransferProgress::percentText(qint64 count, qint64 size)
{
    if (size <= 0)
        return QString();
    // count * 100 would overflow only beyond 92 PB; split anyway to stay exact.
    const qint64 percent = (count / size) * 100 + (count % size) * 100 / size;
    return QString::number(percent);
}

QString TransferProgress::amountText(qint64 count, qint64 size)
{
    return QString::number(count / 1024) + QLatin1Char('/') + QString::number(size / 1024) +
           QLatin1String(" KB ");
}

QString TransferProgress::rateText(qint64 bytes, quint32 elapsedMs)
{
    const double seconds = elapsedMs / 1000.0;
    const double rate = seconds > 0 ? double(bytes / 1024) / seconds : 0.0;
    return QString::number(rate, 'f', 1) + QLatin1String(" KB/s ");
}
