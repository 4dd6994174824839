#pragma once

#include <QDateTime>

// The local date and time to the second, as the audit columns of a row keep
// it. Working out the local time reads the system's time zone, which costs
// microseconds; within one second it is worked out once.
namespace LocalClock {
QDateTime now();
}
