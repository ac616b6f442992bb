#pragma once

#include <QString>

// The user's folders the program reads and writes.
class SpecialFolders
{
public:
    virtual ~SpecialFolders() = default;

    // Where the live database lives; created when missing.
    [[nodiscard]] virtual QString preferences() const = 0;
    [[nodiscard]] virtual QString documents() const = 0;
    [[nodiscard]] virtual QString desktop() const = 0;
};
