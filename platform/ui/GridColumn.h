#pragma once

#include "NumberFormat.h"

#include <QString>
#include <QStringList>

// One column of an unbound grid. A non-empty drop-down list makes its cells
// editable by choosing one of the texts.
struct GridColumn {
    QString name;
    QString caption;
    NumberFormat numberFormat;
    QStringList dropDownList;
};
