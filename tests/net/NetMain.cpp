// The server link logs every step; keep test output readable unless asked.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Log.h"

namespace {
struct QuietLog : ::testing::Environment {
  void SetUp() override {
    if (!std::getenv("ZD_NET_LOG")) eng::setLogSink([](const std::string&) {});
  }
};
const auto* const kQuiet = ::testing::AddGlobalTestEnvironment(new QuietLog);
}  // namespace
