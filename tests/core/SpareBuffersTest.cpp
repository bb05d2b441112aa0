// Kept buffers are handed out by size: a text that fits a kept buffer gets one it fits in, so making objects
// with names and paths of mixed lengths stops reaching the heap once warm.
#include "engine/core/SpareBuffers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::SpareBuffers;

namespace {

// A type of its own, so the buffers other tests leave behind play no part.
struct Cell {
  int value = 0;
};
using Cells = SpareBuffers<std::vector<Cell>>;

std::vector<Cell> WithCapacity(size_t capacity) {
  std::vector<Cell> buffer;
  buffer.reserve(capacity);
  return buffer;
}

void Drain() {
  while (Cells::Count() > 0) Cells::Take();
}

TEST(SpareBuffersTest, HandsOutABufferTheRequestFitsIn) {
  Drain();
  for (size_t capacity : {4, 40, 9, 300}) {
    std::vector<Cell> buffer = WithCapacity(capacity);
    Cells::Give(buffer);
    EXPECT_EQ(buffer.capacity(), 0u) << "only the memory moves on";
  }
  struct Case {
    size_t atLeast;
    size_t expectedCapacity;
  };
  // In turn, so each takes what the earlier ones left: the smallest class that fits, else a larger one.
  for (const Case& request : {Case{8, 9}, Case{33, 40}, Case{5, 300}, Case{2, 4}}) {
    const std::vector<Cell> taken = Cells::Take(request.atLeast);
    EXPECT_TRUE(taken.empty());
    EXPECT_EQ(taken.capacity(), request.expectedCapacity) << "asked for " << request.atLeast;
  }
  EXPECT_EQ(Cells::Count(), 0u);
}

TEST(SpareBuffersTest, AnAskTooLargeForEveryKeptBufferLeavesThemKept) {
  Drain();
  std::vector<Cell> small = WithCapacity(12);
  Cells::Give(small);
  EXPECT_GE(Cells::Take(20).capacity(), 20u) << "a new buffer with the room asked for";
  EXPECT_GE(Cells::Count(), 1u);
  EXPECT_EQ(Cells::Take(12).capacity(), 12u);
}

// Objects made one after another, none destroyed yet (a fight filling its fronts): the buffers come in
// batches, so most of them are found kept rather than made one by one.
TEST(SpareBuffersTest, AGrowingPopulationFindsMostOfItsBuffersKept) {
  Drain();
  constexpr int kPopulation = 400;
  std::vector<std::vector<Cell>> held;
  int foundNoneKept = 0;
  for (int i = 0; i < kPopulation; ++i) {
    foundNoneKept += Cells::Count() == 0;
    held.push_back(Cells::Take(20));
    ASSERT_GE(held.back().capacity(), 20u);
  }
  EXPECT_LT(foundNoneKept, kPopulation / 4);
  for (std::vector<Cell>& buffer : held) Cells::Give(buffer);
  const size_t kept = Cells::Count();
  for (int i = 0; i < kPopulation; ++i) held[static_cast<size_t>(i)] = Cells::Take(20);
  EXPECT_EQ(Cells::Count(), kept - kPopulation) << "the same population again: every buffer found kept";
}

TEST(SpareBuffersTest, WithoutASizeTheRoomiestComesFirst) {
  Drain();
  for (size_t capacity : {16, 64, 2}) {
    std::vector<Cell> buffer = WithCapacity(capacity);
    Cells::Give(buffer);
  }
  EXPECT_EQ(Cells::Take().capacity(), 64u);
  EXPECT_EQ(Cells::Take().capacity(), 16u);
  EXPECT_EQ(Cells::Take().capacity(), 2u);
  EXPECT_EQ(Cells::Count(), 0u);
}

TEST(SpareBuffersTest, ShortTextsHoldNothingWorthKeeping) {
  const size_t kept = SpareBuffers<std::string>::Count();
  std::string shortText = "DamageEffect";
  SpareBuffers<std::string>::Give(shortText);
  EXPECT_EQ(SpareBuffers<std::string>::Count(), kept);
  std::string longText(64, 'x');
  SpareBuffers<std::string>::Give(longText);
  EXPECT_EQ(SpareBuffers<std::string>::Count(), kept + 1);
  const std::string taken = engine::SpareString(std::string(50, 'y'));
  EXPECT_EQ(taken, std::string(50, 'y'));
  EXPECT_GE(taken.capacity(), 64u) << "the long text's buffer";
}

}  // namespace
