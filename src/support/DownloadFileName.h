#pragma once

#include <QString>

// The name under which a downloaded update image is stored: the last segment of the address's path
// (query and fragment left out), percent-decoded. A name that could reach outside the folder, that
// would be hidden, that holds control characters or is not valid UTF-8, or that is too long for the
// file system together with the ".part" ending of the unfinished download, becomes fallback().
class DownloadFileName
{
public:
    [[nodiscard]] static QString fromAddress(const QString& address);
    [[nodiscard]] static QString fallback();
    // The ending of the file while it is being written.
    [[nodiscard]] static QString partSuffix();
};
