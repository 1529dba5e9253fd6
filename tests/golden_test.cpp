// Runs on examples/1a1f.pdb against what tests/golden/ keeps, with no data
// from outside the repository. Two comparisons, since they catch different
// changes:
// - the whole run's outputs, byte for byte, catch a change that moves a
//   printed digit of 1a1f's, such as a*b+c fused into a multiply-add
//   wherever it stands (g++ -ffp-contract=fast -mfma, or clang's default of
//   fusing within a statement);
// - the records of the five tables (records.h), every real by its bits,
//   catch a change of a last bit that the printed digits round away, and
//   1a1f's outputs stay as they were under each of these: one sum
//   reassociated in the distance, the dot product or the hydrogen's
//   placement, one product fused, division by reciprocals
//   (-freciprocal-math; the GuardedAcos tests catch that build too).
// Neither sees what 1a1f never meets: the tests with infinite values
// (RunOutputs.ValueBeyondSinglePrecision among them) catch finite-only
// arithmetic. tests/golden/regenerate writes the kept files again when a
// change of the results is meant; this test never does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "records.h"
#include "support.h"

using namespace testing_support;

namespace {

const std::string kGolden = std::string(ZELVORANT_SOURCE_DIR) + "/tests/golden/";

// The case folders of tests/golden/; GoldenCases checks the list against them.
const std::vector<std::string> kGoldenCases = {"1a1f", "1a1f-PP"};

// Lines as separated by '\n', so that a missing final line feed is an empty
// last line short.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const auto lf = text.find('\n', start);
    lines.push_back(text.substr(start, lf == std::string::npos ? std::string::npos : lf - start));
    if (lf == std::string::npos) return lines;
    start = lf + 1;
  }
}

// The first line (1-based) where `got` differs from `want`, as "line N:
// expected ... got ..."; nothing when equal.
std::optional<std::string> first_difference(const std::string& want, const std::string& got) {
  const std::vector<std::string> w = lines_of(want), g = lines_of(got);
  for (std::size_t i = 0; i < std::max(w.size(), g.size()); ++i) {
    if (i < w.size() && i < g.size() && w[i] == g[i]) continue;
    const auto show = [i](const std::vector<std::string>& v) {
      return i < v.size() ? testing::PrintToString(v[i]) : std::string("(end of file)");
    };
    return "line " + std::to_string(i + 1) + ":\n  expected " + show(w) + "\n  got      " + show(g);
  }
  return std::nullopt;
}

}  // namespace

TEST(GoldenComparison, FindsTheFirstDifferingLine) {
  struct Case {
    const char* what;
    std::string want, got;
    std::optional<std::string> diff;
  };
  const std::vector<Case> cases = {
      {"equal", "a\nb\n", "a\nb\n", std::nullopt},
      {"last digit", "x\n  174.526\ny\n", "x\n  174.527\ny\n",
       "line 2:\n  expected \"  174.526\"\n  got      \"  174.527\""},
      {"trailing blank", "a \n", "a\n", "line 1:\n  expected \"a \"\n  got      \"a\""},
      {"no final line feed", "a\n", "a", "line 2:\n  expected \"\"\n  got      (end of file)"},
      {"one line more", "a\n", "a\nb\n", "line 2:\n  expected \"\"\n  got      \"b\""},
      {"empty output", "a\n", "", "line 1:\n  expected \"a\"\n  got      \"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(first_difference(c.want, c.got), c.diff);
  }
}

TEST(GoldenComparison, ReportMaskKeepsEveryOtherByte) {
  // Lines 2 and 3 of two runs' reports differ; a difference anywhere else,
  // a missing last line feed too, still shows.
  const std::string kMasked = "h\n(masked: user and host)\n(masked: date)\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"h\nuser\ndate\nz\n", kMasked + "z\n"},
      {"h\nuser\ndate\nz", kMasked + "z"},
      {"h\nuser\n", "h\n(masked: user and host)\n"},
      {"h\n", "h\n"},
      {"", ""},
  };
  for (const auto& [report, masked] : cases) {
    SCOPED_TRACE(testing::PrintToString(report));
    EXPECT_EQ(masked_report(report), masked);
  }
}

// Each case folder of tests/golden/ holds the arguments (one per line) and the
// standard output, report, model file and records of that run.
class Golden : public testing::TestWithParam<std::string> {
 protected:
  std::string folder() const { return kGolden + GetParam() + "/"; }

  std::vector<std::string> args() const {
    const std::string path = folder() + "args";
    if (!file_exists(path)) ADD_FAILURE() << "missing golden file " << path;
    return split_lines(read_file(path));
  }

  // A failure, showing the first differing line, unless `got` is the kept file `name`.
  void expect_kept(const std::string& name, const std::string& got) const {
    const std::string want = folder() + name;
    ASSERT_TRUE(file_exists(want)) << "missing golden file " << want;
    if (const auto diff = first_difference(read_file(want), got)) {
      ADD_FAILURE() << GetParam() << "/" << name << " differs from tests/golden at " << *diff;
    }
  }
};

TEST_P(Golden, RunWritesExactlyTheKeptOutputs) {
  const std::vector<std::string> args = this->args();
  ASSERT_FALSE(args.empty());
  TempDir dir;
  write_file(dir.file("1a1f.pdb"),
             read_file(std::string(ZELVORANT_SOURCE_DIR) + "/examples/1a1f.pdb"));
  const RunResult r = run_program(dir.path(), args);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");

  expect_kept("stdout", r.out);
  for (const std::string name : {"1a1f_HB.out", "1a1f_HB.pdb"}) {
    ASSERT_TRUE(file_exists(dir.file(name))) << name << " not written";
    const std::string got = read_file(dir.file(name));
    expect_kept(name, name == "1a1f_HB.out" ? masked_report(got) : got);
  }
}

TEST_P(Golden, PassFilesExactlyTheKeptRecords) {
  const std::vector<std::string> args = this->args();
  ASSERT_FALSE(args.empty());
  const hbond::Tables t = record_tables(args, std::string(ZELVORANT_SOURCE_DIR) + "/examples");
  expect_kept("records", records_text(t));
}

INSTANTIATE_TEST_SUITE_P(Sample, Golden, testing::ValuesIn(kGoldenCases),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// Every subdirectory of tests/golden/ is a case that regenerate writes again
// (its glob skips hidden ones, and so does this); the list above must name
// each of them and no other, or a case would go unchecked or be missing.
TEST(GoldenCases, ListNamesEveryCaseFolder) {
  std::vector<std::string> folders;
  for (const auto& e : std::filesystem::directory_iterator(kGolden)) {
    const std::string name = e.path().filename().string();
    if (e.is_directory() && name[0] != '.') folders.push_back(name);
  }
  std::sort(folders.begin(), folders.end());
  std::vector<std::string> listed = kGoldenCases;
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(folders, listed);
}
