#pragma once

#include <QByteArray>

#include <optional>

class QProcess;

// A start of the program reduced to its single-instance part, run by the test executable in a process
// of its own: `--single-instance-peer <socket> <number>`. It hands the number over and ends with 0,
// or becomes the running instance: then it writes "listening" and every number it receives on lines
// of their own, until its standard input closes. With `--few-descriptors` after the number, the running
// instance has room for only a few more descriptors, and keeps silent connections for a minute; it hands
// the number "0" to itself before.
namespace SingleInstancePeer {

constexpr const char* modeArgument = "--single-instance-peer";
constexpr const char* fewDescriptorsArgument = "--few-descriptors";
// How many more descriptors the running instance may open with --few-descriptors.
constexpr int spareDescriptors = 4;

// When the arguments ask for it, runs the peer and gives its exit code; nothing otherwise.
[[nodiscard]] std::optional<int> runIfRequested(int argc, char** argv);

// What a running peer has written, read until it holds contained (or 30 seconds have passed).
[[nodiscard]] QByteArray outputUntil(QProcess& running, const QByteArray& contained);

} // namespace SingleInstancePeer
