/*
 * Asks the user for a file name through Qt's static file dialogs, parented to the active window.
 * Both dialogs get their opening path from startPath, which joins the folder checked by
 * startFolder with the suggested name. The folders object is held by reference and must outlive
 * this one.
 */
#include "controls/QtFileDialogs.h"

#include "platform/SpecialFolders.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

QtFileDialogs::QtFileDialogs(const SpecialFolders& folders) : m_folders(folders) {}

QtFileDialogs::~QtFileDialogs() = default;

QString QtFileDialogs::saveFile(const FileDialogRequest& request)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), request.title, startPath(request),
                                        request.filter);
}

QString QtFileDialogs::openFile(const FileDialogRequest& request)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), request.title, startPath(request),
                                        request.filter);
}

QString QtFileDialogs::startFolder(const FileDialogRequest& request) const
{
    const QString wanted = request.folder.isEmpty() ? m_folders.documents() : request.folder;
    if (!wanted.isEmpty() && QFileInfo(wanted).isDir())
        return QDir(wanted).absolutePath();
    return QDir::homePath();
}

QString QtFileDialogs::startPath(const FileDialogRequest& request) const
{
    const QString folder = startFolder(request);
    if (request.suggestedName.isEmpty())
        return folder;
    // A folder /data and the name list.txt give /data/list.txt, so the dialog opens in /data with
    // the name filled in.
    return QDir(folder).filePath(request.suggestedName);
}
