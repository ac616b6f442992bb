#pragma once

#include "platform/SpecialFolders.h"

// The XDG folders: the configuration folder (~/.config) for preferences, Documents and Desktop.
class StandardFolders : public SpecialFolders
{
public:
    StandardFolders() = default;
    ~StandardFolders() override;

    [[nodiscard]] QString preferences() const override;
    [[nodiscard]] QString documents() const override;
    [[nodiscard]] QString desktop() const override;
};
