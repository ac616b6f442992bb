#pragma once

#include <optional>

// The program's windows as the window system gets them, run by the test executable in a process of its own
// on an X server (`--window-frames-peer`, with QT_QPA_PLATFORM=xcb): it sets the application up as the
// program does, opens every window and a message box on a fresh database, and writes one line per window:
// its object name, a tab, and what xprop reads of the window's _NET_WM_NAME and _MOTIF_WM_HINTS.
namespace WindowFramesPeer {

constexpr const char* modeArgument = "--window-frames-peer";

// When the arguments ask for it, runs the peer and gives its exit code; nothing otherwise.
[[nodiscard]] std::optional<int> runIfRequested(int argc, char** argv);

} // namespace WindowFramesPeer
