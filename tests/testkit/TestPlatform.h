/*
 * Bundles the fakes with a Platform built from them, so a test can prepare or inspect a fake while
 * the code under test uses platform.
 */
#pragma once

#include "platform/Platform.h"
#include "testkit/FakeApplicationControl.h"
#include "testkit/FakeClock.h"
#include "testkit/FakeDialogs.h"
#include "testkit/FakeFileDialogs.h"
#include "testkit/FakeNotifier.h"
#include "testkit/FakeSystemInformation.h"
#include "testkit/FakeUrlOpener.h"
#include "testkit/TempFolders.h"

// Every seam replaced by its fake, with folders in a fresh temporary folder.
struct TestPlatform
{
    FakeDialogs dialogs;
    FakeFileDialogs fileDialogs;
    FakeUrlOpener urlOpener;
    TempFolders folders;
    FakeClock clock;
    FakeApplicationControl application;
    FakeNotifier notifier;
    FakeSystemInformation systemInformation;
    // Members are initialised in the order of their declaration, so this one has to stay below the
    // fakes it is built from.
    Platform platform{dialogs, fileDialogs, urlOpener, folders, clock, application, notifier, systemInformation};
};
