#pragma once

class ApplicationControl;
class Clock;
class Dialogs;
class FileDialogs;
class Notifier;
class SpecialFolders;
class SystemInformation;
class UrlOpener;

// The desktop's side effects as one bundle of seams. The program fills it with the Qt implementations,
// tests with their fakes; whoever builds it owns the objects it points to.
struct Platform
{
    Dialogs& dialogs;
    FileDialogs& fileDialogs;
    UrlOpener& urlOpener;
    SpecialFolders& folders;
    Clock& clock;
    ApplicationControl& application;
    Notifier& notifier;
    SystemInformation& systemInformation;
};
