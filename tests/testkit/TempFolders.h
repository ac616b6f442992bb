#pragma once

#include "platform/SpecialFolders.h"

#include <QTemporaryDir>

// Preferences, Documents and Desktop as folders inside one temporary folder, removed afterwards.
class TempFolders : public SpecialFolders
{
public:
    TempFolders();
    ~TempFolders() override;

    [[nodiscard]] QString preferences() const override;
    [[nodiscard]] QString documents() const override;
    [[nodiscard]] QString desktop() const override;
    [[nodiscard]] QString root() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
