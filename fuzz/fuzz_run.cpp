#include "fuzz/harness.h"
#include "fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Every run works in one private directory, made once per process and
  // removed with the process's normal exit.
  static const testing_support::TempDir dir;
  fuzz_targets::require(fuzz_targets::run_input(data, size, dir.path()));
  return 0;
}
