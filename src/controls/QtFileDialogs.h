#pragma once

#include "platform/FileDialogs.h"

class SpecialFolders;

// Real file dialogs, captioned with the request's title alone.
class QtFileDialogs : public FileDialogs
{
public:
    explicit QtFileDialogs(const SpecialFolders& folders);
    ~QtFileDialogs() override;

    [[nodiscard]] QString saveFile(const FileDialogRequest& request) override;
    [[nodiscard]] QString openFile(const FileDialogRequest& request) override;

    // Where the dialog opens: the folder the request names, or Documents where it names none; the home
    // folder where that folder does not exist (a new account has no Documents yet). Never the working
    // directory, which Qt would take and which is wherever the program happened to be started.
    [[nodiscard]] QString startFolder(const FileDialogRequest& request) const;

private:
    [[nodiscard]] QString startPath(const FileDialogRequest& request) const;

    const SpecialFolders& m_folders;
};
