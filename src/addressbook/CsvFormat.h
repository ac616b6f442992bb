#pragma once

#include <QChar>
#include <QString>

// How an import file is read, as chosen on the wizard's first page.
struct CsvFormat
{
    enum class Encoding
    {
        // Windows-1252, the pop-up's row "Windows".
        Windows,
        Utf8,
    };

    QString path;
    Encoding encoding = Encoding::Windows;
    QChar delimiter = QLatin1Char(';');
    // Deleted from every line before it is split; empty when no qualifier is used.
    QString qualifier;

    // The pop-up's row text: "UTF-8" reads UTF-8, anything else Windows-1252.
    [[nodiscard]] static Encoding encodingFor(const QString& popupText)
    {
        return popupText == QLatin1String("UTF-8") ? Encoding::Utf8 : Encoding::Windows;
    }
};
