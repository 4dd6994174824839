/*
 * Opens nothing; appends "verb target" to a list in call order.
 */
#pragma once

#include "IShell.h"

#include <QStringList>

class RecordingShell : public IShell {
public:
    void open(const QString& verb, const QString& target) override { opened << verb + QLatin1Char(' ') + target; }

    QStringList opened;
};
