#pragma once

#include <QString>

// One row of the vehicle-to-commodity-number mapping table. A pair of bounds
// of 0 and 0 accepts any value.
struct tMappingRow {
    qint32 VehType = 0;
    qint32 ccmFrom = 0;
    qint32 ccmTo = 0;
    qint32 FuelType = 0;
    qint32 SeatsFrom = 0;
    qint32 SeatsTo = 0;
    qint32 WeightFrom = 0;
    qint32 WeightTo = 0;
    qint32 kWFrom = 0;
    qint32 kWTo = 0;
    QString SovaNumberNew;
    QString SovaNumberUsed;
};
