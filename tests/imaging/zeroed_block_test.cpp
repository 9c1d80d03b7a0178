#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "imaging/zeroed_block.h"

namespace talvik {
namespace {

// Small heap blocks, both sides of the size from which blocks are mapped,
// and a block spanning several huge pages.
TEST(ZeroedBlock, EverySizeIsZeroWritableAndReleased) {
  for (const size_t size : {size_t{1}, size_t{4095}, (size_t{256} << 10) - 65, size_t{256} << 10,
                            (size_t{6} << 20) + 5}) {
    SCOPED_TRACE(size);
    auto* block = static_cast<uint8_t*>(AllocateZeroedBlock(size));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u);
    EXPECT_TRUE(std::all_of(block, block + size, [](uint8_t b) { return b == 0; }));
    block[0] = 1;
    block[size - 1] = 2;
    FreeZeroedBlock(block);
  }
  EXPECT_EQ(AllocateZeroedBlock(0), nullptr);
  FreeZeroedBlock(nullptr);
}

// A block handed out again after a release is zero once more.
TEST(ZeroedBlock, ReusedMemoryComesBackZero) {
  constexpr size_t kSize = size_t{3} << 20;
  for (int round = 0; round < 3; ++round) {
    auto* block = static_cast<uint8_t*>(AllocateZeroedBlock(kSize));
    EXPECT_TRUE(std::all_of(block, block + kSize, [](uint8_t b) { return b == 0; })) << round;
    std::fill(block, block + kSize, uint8_t{0xA5});
    FreeZeroedBlock(block);
  }
}

}  // namespace
}  // namespace talvik
