/*
 * Runs each fuzzer input through the value-word check; any reported fault aborts the process.
 */
#include "fuzz/harness.h"
#include "fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_targets::require(fuzz_targets::value_word_input(data, size));
  return 0;
}
