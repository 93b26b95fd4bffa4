#pragma once

#include <QString>
#include <QtGlobal>

// The progress panels of a data transfer (percentage, amount, rate) as a
// plain state machine: counts and millisecond ticks come in as arguments.
class TransferProgress
{
public:
    struct Update
    {
        bool changed = false;    // false: leave the panels as they are
        bool hasPercent = false; // false: percentage panel unchanged (size unknown)
        QString percent;
        QString amount;
        bool hasRate = false;
        QString rate;
    };

    void start(quint32 now);
    void stop();
    bool isActive() const { return m_active; }

    // One progress event with count bytes so far of size expected bytes.
    Update progress(qint64 count, qint64 size, quint32 now);

    static QString percentText(qint64 count, qint64 size);
    static QString amountText(qint64 count, qint64 size);
    static QString rateText(qint64 bytes, quint32 elapsedMs);

private:
    bool m_active = false;
    quint32 m_tick = 0; // start of the current rate window
    qint64 m_bytes = 0; // count at that moment
};
