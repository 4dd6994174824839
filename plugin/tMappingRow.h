#pragma once

#include <QString>

// One row of the vehicle-to-commodity-number mapping table. A pair of bounds
// of 0 and 0 accepts any value; a high bound of 0 alone leaves the range open
// upwards.
struct tMappingRow {
    qint32 VehType = 0;
    qint32 CCMLow = 0;
    qint32 CCMHigh = 0;
    qint32 Fueltype = 0;
    qint32 SeatsLow = 0;
    qint32 SeatsHigh = 0;
    qint32 MaxWeightLow = 0;
    qint32 MaxWeightHigh = 0;
    qint32 KWLow = 0;
    qint32 KWHigh = 0;
    QString KeyNew;
    QString KeyUsed;
    // Set only in the backup copy taken while the grid deletes rows.
    QString DeleteMark;
};
