// The libFuzzer side of a target: a fault found by an entry point is a crash.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz_targets {

inline void require(const std::string& problem) {
  if (problem.empty()) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", problem.c_str());
  std::abort();
}

}  // namespace fuzz_targets
