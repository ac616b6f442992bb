#pragma once

// How the program presents itself to Qt and to the desktop, set once on the application object before any
// window is made.
namespace ApplicationIdentity {

// The name "Kvelta" and the organisation's domain. No display name is set: Qt would append it to every
// window title the window system shows ("Vorlagen — Kvelta"), while each window's title is its own. The
// window system still shows the name for a box without a title of its own. The program ends through its
// main window or a quit command, never because the last window of a prompt or the assistant closed.
void apply();

} // namespace ApplicationIdentity
