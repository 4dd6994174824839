#pragma once

#include <QString>

// Opening a document or web address with the user's default program.
class IShell {
public:
    virtual ~IShell() = default;
    virtual void open(const QString& verb, const QString& target) = 0;
};
