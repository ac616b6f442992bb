#include "core/BackupCheck.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLocale>

// The start of the suites below the widgets: a QGuiApplication, so that they link no widget library.
int main(int argc, char** argv)
{
    // The tests restore backups through this executable, as the program does through its own.
    if (const std::optional<int> checked = BackupCheck::runIfRequested(argc, argv))
        return *checked;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Tests compare exact texts; run them in one known locale unless a test sets its own.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QGuiApplication application(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
