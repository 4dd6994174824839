/*
 * Implements IShell by passing targets on to the desktop.
 */
#pragma once

#include "IShell.h"

class DesktopShell : public IShell {
public:
    void open(const QString& verb, const QString& target) override;
};
