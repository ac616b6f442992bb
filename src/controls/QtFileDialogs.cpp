#include "controls/QtFileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace {

QString caption(const FileDialogRequest& request)
{
    if (request.prompt.isEmpty())
        return request.title;
    return request.title + QStringLiteral(" - ") + request.prompt;
}

QString startPath(const FileDialogRequest& request)
{
    if (request.suggestedName.isEmpty())
        return request.folder;
    return QDir(request.folder).filePath(request.suggestedName);
}

} // namespace

QtFileDialogs::~QtFileDialogs() = default;

QString QtFileDialogs::saveFile(const FileDialogRequest& request)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption(request), startPath(request),
                                        request.filter);
}

QString QtFileDialogs::openFile(const FileDialogRequest& request)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption(request), startPath(request),
                                        request.filter);
}
