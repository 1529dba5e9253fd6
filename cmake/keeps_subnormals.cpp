// Built and run at configure time with the project's compile and link lines:
// says "flushed" when start-up code makes the processor flush subnormal
// results to zero or read subnormal operands as zero. Configure reads the
// word rather than the status, which a sanitizer's runtime may set.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

static std::uint32_t bits(float v) {
  std::uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

int main() {
  volatile float smallest_normal = std::numeric_limits<float>::min();  // 2^-126
  volatile float smallest = std::numeric_limits<float>::denorm_min();  // 2^-149
  const bool kept = bits(smallest_normal / 2.0f) == 0x00400000u && bits(smallest * 2.0f) == 2u;
  std::puts(kept ? "subnormal numbers kept" : "subnormal numbers flushed");
  return 0;
}
