#pragma once

#include <QString>

// What an open or save dialog shows. The filter is a Qt name filter such as "pref (*.pref)". The title is the
// dialog's whole caption: the desktop's file dialogs have no line for a prompt.
struct FileDialogRequest
{
    QString title;
    QString folder;
    QString suggestedName;
    QString filter;
};

// Open and save dialogs. An empty result means the user cancelled.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;

    [[nodiscard]] virtual QString saveFile(const FileDialogRequest& request) = 0;
    [[nodiscard]] virtual QString openFile(const FileDialogRequest& request) = 0;
};
