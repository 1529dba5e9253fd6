// Replays, through the fuzz targets' own entry points, every input that ever
// made a target fail (fuzz/regressions/<target>/) and the seed corpora
// (fuzz/seeds/<target>/), so that a fixed fault stays fixed in every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "fuzz/targets.h"
#include "support.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

using Entry = std::string (*)(const std::uint8_t*, std::size_t, const std::string&);

// A target's name selects both its seed and regression directories and becomes the test's name;
// the entry is the adapter that feeds it one input.
struct Target {
  const char* name;
  Entry entry;
};
// gtest uses PrintTo to show the parameter in its output, so a failure names the target instead of
// dumping the struct's bytes.
void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

// These adapters give all four targets one signature; fields, value_word and reader ignore the
// directory argument, and only run passes it on.
std::string fields(const std::uint8_t* d, std::size_t n, const std::string&) {
  return fuzz_targets::fields_input(d, n);
}
std::string value_word(const std::uint8_t* d, std::size_t n, const std::string&) {
  return fuzz_targets::value_word_input(d, n);
}
std::string reader(const std::uint8_t* d, std::size_t n, const std::string&) {
  return fuzz_targets::reader_input(d, n);
}
std::string run(const std::uint8_t* d, std::size_t n, const std::string& dir) {
  return fuzz_targets::run_input(d, n, dir);
}

// Lists only the regular files directly inside dir, without recursing, sorted by path so the
// replay order is the same in every build; a missing directory gives an empty list.
std::vector<fs::path> inputs_in(const fs::path& dir) {
  std::vector<fs::path> files;
  if (fs::is_directory(dir))
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

class FuzzInputs : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzInputs, ReplayCleanly) {
  const Target& t = GetParam();
  const fs::path fuzz = fs::path(ZELVORANT_SOURCE_DIR) / "fuzz";
  std::vector<fs::path> inputs = inputs_in(fuzz / "seeds" / t.name);
  // Seeds are required, so a wrong path or an empty corpus fails loudly; regressions may be
  // absent.
  ASSERT_FALSE(inputs.empty()) << "no seeds in " << (fuzz / "seeds" / t.name);
  const std::vector<fs::path> regressions = inputs_in(fuzz / "regressions" / t.name);
  // Seeds run first, then regressions, each group in sorted order.
  inputs.insert(inputs.end(), regressions.begin(), regressions.end());

  // One temporary directory serves every input of this target; only run uses it, so state left by
  // one input can reach the next.
  TempDir dir;
  for (const fs::path& path : inputs) {
    const std::string bytes = read_file(path.string());
    // An empty returned string means the input replayed cleanly; any other string is the target's
    // failure text, shown with the offending file's path.
    EXPECT_EQ(
        t.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), dir.path()), "")
        << path;
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs,
                         ::testing::Values(Target{"fields", fields},
                                           Target{"value_word", value_word},
                                           Target{"reader", reader}, Target{"run", run}),
                         [](const ::testing::TestParamInfo<Target>& p) {
                           // Test names come from the target names, for example
                           // Targets/FuzzInputs.ReplayCleanly/value_word.
                           return std::string(p.param.name);
                         });

}  // namespace
