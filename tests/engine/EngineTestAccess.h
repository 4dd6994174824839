/*
 * Lets tests call single steps of cIntraStat without going through its public methods. Each
 * function passes its arguments straight on and returns the engine's result, adding no checks or
 * state. Reaching private members this way works only while cIntraStat names this struct as a
 * friend.
 */
#pragma once

#include "cIntraStat.h"

// The engine's private steps, for the tests that drive them directly.
struct EngineTestAccess {
    // Needs no engine object, because the step is static.
    static bool LngValueInRange(qint32 value, qint32 low, qint32 high)
    {
        return cIntraStat::LngValueInRange(value, low, high);
    }
    // number and description are modifiable references, so what the engine writes there reaches
    // the test.
    static bool FindSovaValues(cIntraStat& engine, QString& number, QString& description, const QVariant& vehicleType,
                               const QVariant& vehicleState, const QVariant& fuel, const QVariant& seats,
                               const QVariant& ccm, const QVariant& maxWeight, const QVariant& kW)
    {
        return engine.FindSovaValues(number, description, vehicleType, vehicleState, fuel, seats, ccm, maxWeight, kW);
    }
    // country is a modifiable reference too, beside the returned verdict.
    static bool UStIDOk(cIntraStat& engine, const QVariant& vatId, QString& country, const QDate& dealDate)
    {
        return engine.UStIDOk(vatId, country, dealDate);
    }
    static QString MakeArticleDescr(cIntraStat& engine, const QVariant& manufacturer, const QVariant& type,
                                    const QVariant& model, const QVariant& chassisNumber)
    {
        return engine.MakeArticleDescr(manufacturer, type, model, chassisNumber);
    }
    static QString MakeClientInfo(cIntraStat& engine, const QVariant& firstName, const QVariant& name,
                                  const QVariant& postcode, const QVariant& town)
    {
        return engine.MakeClientInfo(firstName, name, postcode, town);
    }
};
