#pragma once

// Ends the program: every open window is closed first (running its close handler), then the event
// loop returns the exit code.
class ApplicationControl
{
public:
    virtual ~ApplicationControl() = default;

    virtual void quit(int exitCode) = 0;
};
