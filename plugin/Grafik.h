#pragma once

#include <QImage>
#include <QString>

// Never shown: carries the menu icon and the menu caption that the
// initialisation hands to the host.
class Grafik {
public:
    static QImage Image1();
    static QString Bezeichnung() { return QStringLiteral("INTRASTAT Meldungen"); }
};
