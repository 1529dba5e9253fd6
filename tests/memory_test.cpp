// Running out of memory anywhere in a run ends it with a diagnostic and
// status 1. The test replaces the global operator new of the test program
// with one that can be told to fail once; the sanitizers bring their own
// allocator, so under them the test is skipped.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "hbond/zelvorant.h"
#include "support.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZELVORANT_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define ZELVORANT_SANITIZED 1
#endif
#endif

#ifndef ZELVORANT_SANITIZED
namespace {

// Allocations left before the one that fails; -1 while none is to fail.
std::atomic<long> g_allocations_left{-1};
// Allocations made since the counter was last set.
std::atomic<long> g_allocations{0};

}  // namespace

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (g_allocations_left.load(std::memory_order_relaxed) >= 0 &&
      g_allocations_left.fetch_sub(1, std::memory_order_relaxed) == 0) {
    g_allocations_left.store(-1, std::memory_order_relaxed);
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(n != 0 ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

using testing_support::read_file;
using testing_support::TempDir;

// An output stream into a fixed buffer, so that writing to it allocates
// nothing and only the run itself meets the failing allocation.
class FixedStream : public std::ostream {
 public:
  FixedStream() : std::ostream(&buf_) {}
  std::string str() const { return buf_.str(); }

 private:
  struct Buf : std::streambuf {
    Buf() : space(1 << 16) { setp(space.data(), space.data() + space.size()); }
    std::string str() const { return std::string(pbase(), pptr()); }
    std::vector<char> space;
  } buf_;
};

#ifndef ZELVORANT_SANITIZED
struct Outcome {
  int status;
  std::string out, err;
};

// One in-process run whose allocation number `fail_at` fails (-1: none);
// also tells how many allocations the run made.
Outcome run_failing_at(const std::vector<std::string>& args, long fail_at, long* made = nullptr) {
  FixedStream out, err;
  g_allocations.store(0);
  g_allocations_left.store(fail_at);
  const int status = hbond::zelvorant(args, out, err);
  g_allocations_left.store(-1);
  if (made != nullptr) *made = g_allocations.load();
  return {status, out.str(), err.str()};
}

TEST(OutOfMemory, EveryFailingAllocationEndsTheRunWithStatus1) {
  TempDir dir;
  const std::string input = dir.file("x.pdb");
  testing_support::write_file(input,
                              read_file(std::string(ZELVORANT_SOURCE_DIR) + "/examples/1a1f.pdb"));
  const std::vector<std::string> args = {input};
  long made = 0;
  const Outcome normal = run_failing_at(args, -1, &made);
  ASSERT_EQ(normal.status, 0);
  ASSERT_GT(made, 100);
  // Each allocation of the run fails once in turn.
  for (long k = 0; k < made; ++k) {
    SCOPED_TRACE("allocation " + std::to_string(k) + " of " + std::to_string(made));
    const Outcome r = run_failing_at(args, k);
    ASSERT_EQ(r.status, 1);
    ASSERT_EQ(r.err, "memory: Cannot allocate memory\n");
    // Standard output holds what the run wrote before, and nothing else.
    ASSERT_EQ(normal.out.compare(0, r.out.size(), r.out), 0) << r.out;
  }
}
#else
TEST(OutOfMemory, EveryFailingAllocationEndsTheRunWithStatus1) {
  GTEST_SKIP() << "the sanitizers replace operator new themselves";
}
#endif

TEST(RunBoundary, OtherExceptionsAreReportedWithTheirText) {
  // Nothing in a run throws anything but FatalError and bad_alloc; a stream
  // whose writes throw shows what any other exception would give.
  struct Throwing : std::streambuf {
    int overflow(int) override { throw std::length_error("too long"); }
  } buf;
  std::ostream out(&buf);
  out.exceptions(std::ios::badbit);
  FixedStream err;
  EXPECT_EQ(hbond::zelvorant({}, out, err), 1);
  EXPECT_EQ(err.str(), "error: too long\n");
}

}  // namespace
