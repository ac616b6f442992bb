#pragma once

class QWindow;

// Brings a window of the program to the front at the user's request from outside the window (a later start of the
// program), through the window system's own activation: on X11 the window manager is asked on behalf of the user, as
// a taskbar asks it, since one that prevents focus stealing refuses a program's own request (Qt's) whose last input
// lies back in time. Elsewhere the window asks Qt.
namespace WindowActivation {

void activate(QWindow* window);

} // namespace WindowActivation
