#pragma once

#include "app/WindowDirectory.h"
#include "core/App.h"

#include "platform/Platform.h"
#include "platform/StandardFolders.h"

#include "testkit/FakeApplicationControl.h"
#include "testkit/FakeClock.h"
#include "testkit/FakeDialogs.h"
#include "testkit/FakeFileDialogs.h"
#include "testkit/FakeNotifier.h"
#include "testkit/FakeSystemInformation.h"
#include "testkit/FakeUrlOpener.h"
#include "testkit/TestPlatform.h"

#include <QApplication>
#include <QUrl>

// The program on the test kit's seams, as a benchmark that drives its windows in its own process makes it: the
// application object, which no closed window ends, the App on a service address that leads nowhere, and its
// windows. Made after BenchKit::Runner, which takes its own options out of the arguments first.
struct BenchProgram
{
    BenchProgram(int& argc, char* argv[]) : application(argc, argv) { QApplication::setQuitOnLastWindowClosed(false); }

    QApplication application;
    TestPlatform platform;
    App app{platform.platform, QUrl(QStringLiteral("http://127.0.0.1:9"))};
    WindowDirectory windows{app};
};

// The program's seams as the tests fake them, but with the folders of the user, so that a benchmark and the children
// it starts find the same database through XDG_CONFIG_HOME.
struct UserFoldersPlatform
{
    FakeDialogs dialogs;
    FakeFileDialogs fileDialogs;
    FakeUrlOpener urlOpener;
    StandardFolders folders;
    FakeClock clock;
    FakeApplicationControl application;
    FakeNotifier notifier;
    FakeSystemInformation systemInformation;
    Platform platform{dialogs, fileDialogs, urlOpener, folders, clock, application, notifier, systemInformation};
};
