#include "LineCheck.h"

#include "cMld.h"

qint16 CheckLine(const cMld& line, bool silent)
{
    Q_UNUSED(line);
    Q_UNUSED(silent);
    return 0;
}
