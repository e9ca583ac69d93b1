#pragma once
// printf-style log to stderr. Tests install a sink to capture lines.
#include <functional>
#include <string>

namespace eng {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// A sink replaces stderr output; pass nullptr to restore stderr.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

}  // namespace eng
