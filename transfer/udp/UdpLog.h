#pragma once
// The transport's log lines: the "udpLog" logger of the signed-in user by default. Programs
// without a user (the relay) send the lines elsewhere.

#include <functional>

namespace udplog {

using Sink = std::function<void(int level, const char* line)>;

// An empty sink restores the default.
void setSink(Sink sink);
void print(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace udplog
