// The largest structure with wide cut-offs (-NH 10 -HB 10): an input of more
// than 100000 lines, acceptor lists far longer than ten entries and tens of
// thousands of bonds in every section. Every atom and every row must reach
// the output files, and the run must end normally.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "support.h"

using namespace testing_support;

namespace {

constexpr const char* kHeadings[5] = {
    "Hydrogen bonds with planar amino groups of protein",
    "Hydrogen bonds with planar amino groups of DNA",
    "Hydrogen bonds with nonplanar amino groups of protein",
    "Hydrogen bonds with nonplanar amino groups of DNA",
    "Hydrogen bonds with rotatable OH or NH3(+) groups of protein"};
constexpr const char* kCountTexts[5] = {
    "No of HB with planar amino groups of protein is",
    "No of HB with planar amino groups of DNA is",
    "No of HB with nonplanar amino groups of protein is",
    "No of HB with nonplanar amino groups of DNA is",
    "No of HB with rotatable OH or NH3(+) groups of protein is"};

struct Mode {
  const char* name;
  std::vector<std::string> args;
};
void PrintTo(const Mode& m, std::ostream* os) { *os << m.name; }

class LargestStructure : public ::testing::TestWithParam<Mode> {};

TEST_P(LargestStructure, WideCutoffsWriteEveryRow) {
  const std::string shared = shared_data_dir();
  if (shared.empty()) GTEST_SKIP() << "../shared is absent";
  const Mode& mode = GetParam();

  TempDir dir;
  const std::string input = read_file(shared + "/pdb/6zu5_lsu.pdb");
  write_file(dir.file("x.pdb"), input);
  const TakenInput in = taken_input(input);
  const auto natp = static_cast<long>(in.prot.size()), natn = static_cast<long>(in.nucl.size());
  // The figures of the data folder's README: the whole file, past its
  // 100000th line, is read.
  ASSERT_EQ(natp, 47476);
  ASSERT_EQ(natn, 55119);

  const RunResult r = run_program(dir.path(), mode.args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");

  // The report: the run header, then the five sections in their layout.
  const std::vector<std::string> rep = split_lines(read_file(dir.file("x_HB.out")));
  long rows[5] = {0, 0, 0, 0, 0};
  std::string counts[5];
  const std::string missing = "<missing line>";
  auto at = [&](std::size_t i) -> const std::string& { return i < rep.size() ? rep[i] : missing; };
  std::size_t k = 5, bad_rows = 0, longest_run = 0;
  for (int s = 0; s < 5; ++s) {
    EXPECT_EQ(at(k++), std::string(" ") + kHeadings[s]);
    if (s != 3) {
      EXPECT_EQ(at(k++), "  ");
    }
    // Consecutive rows of one hydrogen of one donor are its acceptors.
    std::string key;
    std::size_t run = 0;
    for (; k < rep.size() && !starts_with(rep[k], " No of HB with "); ++k) {
      const std::string& l = rep[k];
      if (l.size() != 77) ++bad_rows;
      const std::string donor = l.substr(std::min<std::size_t>(11, l.size()), 20);
      run = donor == key ? run + 1 : 1;
      key = donor;
      if (s == 2) longest_run = std::max(longest_run, run);
      ++rows[s];
    }
    counts[s] = at(k++);
    EXPECT_EQ(at(k++), " " + std::string(51, '='));
    if (s != 4) {
      EXPECT_EQ(at(k++), "  ");
    }
  }
  EXPECT_EQ(k, rep.size()) << "lines after the last section";
  EXPECT_EQ(bad_rows, 0u) << "bond lines that are not 77 characters";
  long total = 0;
  for (const long n : rows) total += n;
  EXPECT_EQ(static_cast<long>(rep.size()), 28 + total);
  for (int s = 0; s < 4; ++s)
    EXPECT_EQ(counts[s], std::string(" ") + kCountTexts[s] + " " + std::to_string(rows[s]));
  char field[16];
  std::snprintf(field, sizeof field, "%4ld", rows[4]);
  EXPECT_EQ(counts[4], std::string(" ") + kCountTexts[4] + (rows[4] > 9999 ? "****" : field));
  // The cut-offs put every section past 5000 rows and give single hydrogens
  // far more than ten acceptors, so a capped table or list would show here.
  for (int s = 0; s < 5; ++s) EXPECT_GT(rows[s], 5000) << "section " << s + 1;
  EXPECT_GT(longest_run, 10u);

  // Standard output: the parameter line, the arc-cosine messages, the five
  // count lines as in the report, and the chain count.
  const std::vector<std::string> out = split_lines(r.out);
  ASSERT_GE(out.size(), 7u);
  EXPECT_EQ(out[0], " HB dist10.00 HB angle  90.00 Heavy Atom Dist10.00 Input File x.pdb" +
                        std::string(45, ' '));
  const std::size_t first_count = out.size() - 6;
  for (std::size_t i = 1; i < first_count; ++i)
    EXPECT_EQ(out[i], "  Cos (Theta) is greater than 1 !") << "line " << i + 1;
  for (int s = 0; s < 5; ++s) EXPECT_EQ(out[first_count + static_cast<std::size_t>(s)], counts[s]);
  EXPECT_EQ(out.back(), " No of chains present in the file " + std::to_string(in.nchain));

  // The model file: every atom read, and the hydrogen of every row of
  // sections 3, 4 and 5.
  const std::vector<std::string> model = split_lines(read_file(dir.file("x_HB.pdb")));
  long atoms = 0, hydrogens = 0;
  for (const std::string& l : model) {
    if (starts_with(l, "ATOM  ")) ++atoms;
    if (starts_with(l, "HETATM")) ++hydrogens;
  }
  EXPECT_EQ(static_cast<long>(model.size()), natp + natn + rows[2] + rows[3] + rows[4]);
  EXPECT_EQ(atoms, natp + natn);
  EXPECT_EQ(hydrogens, rows[2] + rows[3] + rows[4]);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, LargestStructure,
    ::testing::Values(Mode{"ProteinNucleicAcid", {"-NH", "10", "-HB", "10", "x.pdb"}},
                      Mode{"ProteinProtein", {"-NH", "10", "-HB", "10", "x.pdb", "-PP"}}),
    [](const ::testing::TestParamInfo<Mode>& p) { return std::string(p.param.name); });

}  // namespace
