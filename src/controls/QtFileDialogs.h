#pragma once

#include "platform/FileDialogs.h"

// Real file dialogs; the prompt becomes part of the caption since Qt's dialogs have no prompt line.
class QtFileDialogs : public FileDialogs
{
public:
    QtFileDialogs() = default;
    ~QtFileDialogs() override;

    [[nodiscard]] QString saveFile(const FileDialogRequest& request) override;
    [[nodiscard]] QString openFile(const FileDialogRequest& request) override;
};
