#include "engine/core/StaticResets.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int>& Calls() {
  static std::vector<int> calls;
  return calls;
}

// Registered the way every store registers: once, while the program starts.
const engine::StaticResets::Registrar kFirst{[] { Calls().push_back(1); }};
const engine::StaticResets::Registrar kSecond{[] { Calls().push_back(2); }};

TEST(StaticResetsTest, RunAllCallsEveryRegisteredResetOnceInRegistrationOrder) {
  const std::size_t registered = engine::StaticResets::Count();
  engine::StaticResets::Register(nullptr);  // ignored, so RunAll never calls through it
  EXPECT_EQ(engine::StaticResets::Count(), registered);
  Calls().clear();
  engine::StaticResets::RunAll();
  EXPECT_EQ(Calls(), (std::vector<int>{1, 2}));
  engine::StaticResets::RunAll();
  EXPECT_EQ(Calls(), (std::vector<int>{1, 2, 1, 2}));
}

}  // namespace
