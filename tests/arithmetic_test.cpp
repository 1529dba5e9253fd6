// The build's own arithmetic, whatever flags the user configured with.
#include <gtest/gtest.h>

#include <limits>

#include "support_core.h"

// Compared as bits: with subnormals read as zero, 2^-127 == 0.0f holds too.
using testing_support::bits;

// -ffast-math on a link line brings in start-up code that makes the processor
// flush subnormal results to zero and read subnormal operands as zero.
TEST(Arithmetic, KeepsSubnormalNumbers) {
  volatile float smallest_normal = std::numeric_limits<float>::min();  // 2^-126
  volatile float smallest = std::numeric_limits<float>::denorm_min();  // 2^-149
  EXPECT_EQ(bits(smallest_normal / 2.0f), 0x00400000u) << "subnormal result flushed to zero";
  EXPECT_EQ(bits(smallest * 2.0f), 0x00000002u) << "subnormal operand read as zero";
}
