#include "Intrastat_Main.h"

Intrastat_Main::Intrastat_Main(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Intrastat"));
    setWindowModality(Qt::ApplicationModal);
    resize(900, 640);
}
