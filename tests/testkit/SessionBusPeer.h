#pragma once

#include <optional>

// The program's first look at the session bus, as its start does it, run by the test executable in a process of
// its own, since a process connects to its session bus once: `--session-bus-peer`. It writes "started" as soon as the
// look is under way, then "available" or "unavailable" once the bus has answered or a second has passed, and ends.
// With `--session-bus-peer-waiting` it then goes on waiting, up to 30 seconds, for the notifications to become
// available, and writes "available" when they do. With `--session-bus-peer-children` it starts as the program does
// and writes the session bus address that a program it starts then sees ("unset" for none), and ends.
namespace SessionBusPeer {

constexpr const char* modeArgument = "--session-bus-peer";
constexpr const char* waitingModeArgument = "--session-bus-peer-waiting";
constexpr const char* childrenModeArgument = "--session-bus-peer-children";

// When the arguments ask for it, runs the peer and gives its exit code; nothing otherwise.
[[nodiscard]] std::optional<int> runIfRequested(int argc, char** argv);

} // namespace SessionBusPeer
