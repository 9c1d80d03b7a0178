#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "imaging/block_cache.h"
#include "imaging/memory_block.h"

namespace talvik {
namespace {

// Small heap blocks, both sides of the size from which blocks are mapped,
// and a block spanning several huge pages.
TEST(MemoryBlock, EverySizeIsZeroWritableAndReleased) {
  for (const size_t size : {size_t{1}, size_t{4095}, (size_t{256} << 10) - 65, size_t{256} << 10,
                            (size_t{6} << 20) + 5}) {
    SCOPED_TRACE(size);
    auto* block = static_cast<uint8_t*>(AllocateZeroedBlock(size));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u);
    EXPECT_TRUE(std::all_of(block, block + size, [](uint8_t b) { return b == 0; }));
    block[0] = 1;
    block[size - 1] = 2;
    FreeBlock(block);
  }
  EXPECT_EQ(AllocateZeroedBlock(0), nullptr);
  FreeBlock(nullptr);
}

// A block handed out again after a release is zero once more when zeros
// are asked for; a block without zeros is still all writable.
TEST(MemoryBlock, ReusedMemoryComesBackZero) {
  constexpr size_t kSize = size_t{3} << 20;
  for (int round = 0; round < 3; ++round) {
    auto* block = static_cast<uint8_t*>(AllocateZeroedBlock(kSize));
    EXPECT_TRUE(std::all_of(block, block + kSize, [](uint8_t b) { return b == 0; })) << round;
    std::fill(block, block + kSize, uint8_t{0xA5});
    FreeBlock(block);
    auto* undefined = static_cast<uint8_t*>(AllocateBlock(kSize));
    std::fill(undefined, undefined + kSize, uint8_t{0x5A});
    FreeBlock(undefined);
  }
}

int Marker(int i) { return i; }

// Blocks stand for themselves by address here; the cache only keeps books.
CachedBlock Fake(int& marker, size_t length) { return CachedBlock{&marker, length}; }

TEST(BlockCache, HandsOutTheSmallestFittingBlockNoMoreThanTwiceTheSize) {
  int a = Marker(1), b = Marker(2), c = Marker(3);
  BlockCache cache(size_t{1} << 30);
  ASSERT_TRUE(cache.Keep(Fake(a, 100)));
  ASSERT_TRUE(cache.Keep(Fake(b, 60)));
  ASSERT_TRUE(cache.Keep(Fake(c, 300)));
  CachedBlock got;
  ASSERT_TRUE(cache.Take(55, got));  // 60 fits best
  EXPECT_EQ(got.base, &b);
  EXPECT_FALSE(cache.Take(40, got));  // 100 and 300 are more than twice 40
  ASSERT_TRUE(cache.Take(90, got));
  EXPECT_EQ(got.base, &a);
  EXPECT_FALSE(cache.Take(301, got));
  ASSERT_TRUE(cache.Take(300, got));
  EXPECT_EQ(got.base, &c);
  EXPECT_FALSE(cache.Take(1, got));  // empty again
}

TEST(BlockCache, RefusesBlocksPastItsLimits) {
  int marker = Marker(0);
  BlockCache bytes(1000);
  EXPECT_TRUE(bytes.Keep(Fake(marker, 600)));
  EXPECT_FALSE(bytes.Keep(Fake(marker, 401)));
  EXPECT_TRUE(bytes.Keep(Fake(marker, 400)));
  CachedBlock got;
  ASSERT_TRUE(bytes.Take(600, got));
  EXPECT_TRUE(bytes.Keep(Fake(marker, 600)));  // room again once taken out

  BlockCache count(size_t{1} << 30);
  for (size_t i = 0; i < BlockCache::kMaxBlocks; ++i) EXPECT_TRUE(count.Keep(Fake(marker, 10)));
  EXPECT_FALSE(count.Keep(Fake(marker, 10)));
}

}  // namespace
}  // namespace talvik
