#pragma once

#include <optional>

// A start of the program reduced to its single-instance part, run by the test executable in a process
// of its own: `--single-instance-peer <socket> <number>`. It hands the number over and ends with 0,
// or becomes the running instance: then it writes "listening" and every number it receives on lines
// of their own, until its standard input closes.
namespace SingleInstancePeer {

constexpr const char* modeArgument = "--single-instance-peer";

// When the arguments ask for it, runs the peer and gives its exit code; nothing otherwise.
[[nodiscard]] std::optional<int> runIfRequested(int argc, char** argv);

} // namespace SingleInstancePeer
