/*
 * Keeps the last converted second for each thread, so no lock is needed.
 */
#include "LocalClock.h"

#include <limits>

namespace LocalClock {

QDateTime now()
{
    // No real time equals this start value, so the first call converts.
    thread_local qint64 second = std::numeric_limits<qint64>::min();
    thread_local QDateTime local;
    const qint64 current = QDateTime::currentSecsSinceEpoch();
    if (current != second) {
        local = QDateTime::fromSecsSinceEpoch(current);
        second = current;
    }
    return local;
}

}
