/*
 * Supplies the millisecond ticks that idle timing compares.
 */
#include "ftp/sessionclock.h"

#include <QElapsedTimer>

quint32 SessionTickCount()
{
    QElapsedTimer timer;
    timer.start();
    // The cast wraps every 2^32 ms, about 49.7 days.
    return static_cast<quint32>(timer.msecsSinceReference());
}
