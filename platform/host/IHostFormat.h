#pragma once

#include <QString>

// The host main window's format object "ZUB_Translate1": the host's number and
// date formats, used as they come.
class IHostFormat {
public:
    virtual ~IHostFormat() = default;
    virtual QString Format_Currency2US() const = 0;
    virtual QString Character_Currency2() const = 0;
    virtual QString Format_TDBNumber_Currency2() const = 0;
    virtual QString Format_Date() const = 0;
};
