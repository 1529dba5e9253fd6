// The cell index must only narrow the candidates of the neighbour search:
// with it and with the plain pass over every atom, every acceptor list, every
// record and every output byte are the same.
#include "hbond/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "hbond/distcal.h"
#include "support.h"

using namespace testing_support;
using hbond::Acceptor;
using hbond::HbRow;
using hbond::Search;
using hbond::Tables;

namespace {

// ---------------------------------------------------------------------------
// Whole runs on the real structures.

struct RealCase {
  std::string file;
  std::vector<std::string> options;  // after the file name
};

// The structures of the shared data folder, named here rather than listed
// from it, so that the test program has the same cases whether the folder is
// there or not: a case whose data is gone reports itself skipped.
const std::vector<std::string> kRealStructures = {
    "1a1f.pdb",       "1asy.pdb", "1d66.pdb", "1igy.pdb",     "1kx5.pdb",
    "1kx5_gemmi.pdb", "1l2y.pdb", "1o1z.pdb", "1rb8.pdb",     "1tf6.pdb",
    "3j6r.pdb",       "3thy.pdb", "3wip.pdb", "4opj.pdb",     "4upy.pdb",
    "5ddr.pdb",       "5ugo.pdb", "6g99.pdb", "6zu5_lsu.pdb", "ngl_lowercase_resname.pdb"};

std::vector<RealCase> real_cases() {
  std::vector<RealCase> cases;
  for (const std::string& f : kRealStructures) {
    cases.push_back({f, {}});
    cases.push_back({f, {"-PP"}});
  }
  // Wider reaches give longer acceptor lists, where any change of order shows.
  cases.push_back({"1tf6.pdb", {"-NH", "6"}});
  cases.push_back({"3wip.pdb", {"-NH", "6", "-PP"}});
  return cases;
}

std::string real_case_name(const testing::TestParamInfo<RealCase>& info) {
  std::string name = info.param.file;
  for (const std::string& o : info.param.options) name += "_" + o;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

struct RunOutputs {
  RunResult run;
  std::string report, model;
};

RunOutputs run_with(const RealCase& c, Search search) {
  TempDir dir;
  write_file(dir.file(c.file), read_file(shared_data_dir() + "/pdb/" + c.file));
  std::vector<std::string> args{c.file};
  args.insert(args.end(), c.options.begin(), c.options.end());
  RunOutputs o;
  o.run = run_in_process(dir.path(), args, search);
  const std::string stem = c.file.substr(0, c.file.find('.'));
  o.report = read_file(dir.file(stem + "_HB.out"));
  o.model = read_file(dir.file(stem + "_HB.pdb"));
  return o;
}

void PrintTo(const RealCase& c, std::ostream* os) { *os << c.file; }

class SearchOnRealStructures : public testing::TestWithParam<RealCase> {};

TEST_P(SearchOnRealStructures, IndexGivesTheBytesOfThePlainPass) {
  const RealCase& c = GetParam();
  const std::string data = shared_data_dir();
  if (data.empty()) GTEST_SKIP() << "shared data folder absent";
  ASSERT_TRUE(file_exists(data + "/pdb/" + c.file)) << "not in the shared data folder";
  const RunOutputs plain = run_with(c, Search::plain);
  const RunOutputs grid = run_with(c, Search::grid);
  ASSERT_EQ(plain.run.status, 0) << plain.run.err;
  EXPECT_EQ(grid.run.status, plain.run.status);
  EXPECT_EQ(grid.run.err, plain.run.err);
  EXPECT_EQ(grid.run.out, plain.run.out);
  ASSERT_FALSE(plain.report.empty());
  EXPECT_TRUE(masked_report(grid.report) == masked_report(plain.report)) << "report differs";
  EXPECT_TRUE(grid.model == plain.model) << "model file differs";
}

INSTANTIATE_TEST_SUITE_P(All, SearchOnRealStructures, testing::ValuesIn(real_cases()),
                         real_case_name);

// The list above is the data folder's: a structure added there must join it.
TEST(SearchOnRealStructureList, NamesEveryStructureOfTheDataFolder) {
  const std::string data = shared_data_dir();
  if (data.empty()) GTEST_SKIP() << "shared data folder absent";
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(data + "/pdb"))
    if (e.path().extension() == ".pdb") files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, kRealStructures);
}

// ---------------------------------------------------------------------------
// distcal on generated atom sets, compared entry by entry.

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Portable uniform reals from the standard generator's exact output.
struct Rng {
  std::mt19937 g{20240611u};
  float uniform(float lo, float hi) {
    const double u = static_cast<double>(g()) / 4294967296.0;
    return static_cast<float>(lo + (hi - lo) * u);
  }
  std::size_t pick(std::size_t n) { return g() % n; }
};

struct BaseAtoms {
  const char* res;
  std::vector<const char*> names;
};

// Nucleotides with their donors, the donors' reference atoms, acceptors and
// atoms that are never listed (carbons, phosphorus, hydrogens).
const std::vector<BaseAtoms>& nucleotides() {
  static const std::vector<BaseAtoms> n = {
      {"DG ", {"P  ", "OP1", "O5'", "C1'", "N9 ", "N7 ", "O6 ", "N1 ", "C2 ", "N2 ", "N3 ", "H1'"}},
      {" G ", {"OP2", "O4'", "N1 ", "C2 ", "N2 ", "N3 ", "O6 "}},
      {"DT ", {"P  ", "O3'", "N1 ", "C2 ", "O2 ", "N3 ", "O4 "}},
      {" U ", {"O2'", "N1 ", "C2 ", "N3 ", "O4 "}},
      {"DC ", {"OP1", "N1 ", "O2 ", "N3 ", "C4 ", "N4 "}},
      {" C ", {"N3 ", "C4 ", "N4 ", "O2 "}},
      {"DA ", {"O5'", "N1 ", "N3 ", "N7 ", "C5 ", "C6 ", "N6 "}},
      {" A ", {"N6 ", "C5 ", "C6 ", "N9 "}},
  };
  return n;
}

struct ProteinName {
  const char* res;
  const char* atm;
};

// Donors, acceptor-only atoms and the names the protein-protein pass tests.
const std::vector<ProteinName>& protein_names() {
  static const std::vector<ProteinName> n = {
      {"GLY", "N  "}, {"GLY", "O  "}, {"SER", "OG "}, {"LYS", "NZ "}, {"HIS", "ND1"},
      {"HIS", "NE2"}, {"GLN", "NE2"}, {"MET", "SD "}, {"ALA", "CB "}, {"ASP", "OD1"},
  };
  return n;
}

// One nucleotide whose atoms lie within `spread` of (cx, cy, cz) in each axis.
void add_nucleotide(Tables& t, Rng& r, int nr, float cx, float cy, float cz, float spread = 2.5f) {
  const BaseAtoms& b = nucleotides()[r.pick(nucleotides().size())];
  for (const char* name : b.names)
    add_atom(t.nucl, name, b.res, 'X', nr, cx + r.uniform(-spread, spread),
             cy + r.uniform(-spread, spread), cz + r.uniform(-spread, spread),
             r.pick(8) == 0 ? 'H' : ' ');
}

void add_protein_atom(Tables& t, Rng& r, char chain, int nr, float x, float y, float z) {
  const ProteinName& p = protein_names()[r.pick(protein_names().size())];
  add_atom(t.prot, p.atm, p.res, chain, nr, x, y, z, r.pick(10) == 0 ? 'H' : ' ');
}

// `nres` nucleotides and `nprot` protein atoms of three chains in a box.
void add_random(Tables& t, Rng& r, int nres, int nprot, float lo, float hi) {
  const int first = t.nucl.count();
  for (int k = 0; k < nres; ++k)
    add_nucleotide(t, r, first + k + 1, r.uniform(lo, hi), r.uniform(lo, hi), r.uniform(lo, hi));
  for (int k = 0; k < nprot; ++k)
    add_protein_atom(t, r, "ABC"[k * 3 / nprot], k / 4 + 1, r.uniform(lo, hi), r.uniform(lo, hi),
                     r.uniform(lo, hi));
}

// Both sets at every point: acceptors and donors of both sets, of two chains.
void add_everywhere(Tables& t, Rng& r, float x, float y, float z, float spread = 2.5f) {
  add_nucleotide(t, r, t.nucl.count() + 1, x, y, z, spread);
  add_atom(t.nucl, "O4 ", "DT ", 'X', t.nucl.count() + 1, x, y, z);
  add_atom(t.prot, "OG ", "SER", 'A', t.prot.count() + 1, x, y, z);
  add_atom(t.prot, "NZ ", "LYS", 'B', t.prot.count() + 1, x, y, z);
}

void generate_random(Tables& t, Rng& r) { add_random(t, r, 60, 400, 0.0f, 25.0f); }

// Two clusters far apart and a lone atom: a sparse box of wide cells.
void generate_sparse(Tables& t, Rng& r) {
  add_random(t, r, 20, 150, 0.0f, 15.0f);
  add_random(t, r, 20, 150, 5000.0f, 5015.0f);
  add_everywhere(t, r, -3000.0f, 9999.0f, 12.0f);
}

// Atoms at exactly the reach of 5.0 from protein atoms, along the axes and
// on 3-4-5 triangles, and one float step beyond.
void generate_at_reach(Tables& t, Rng& r) {
  const float beyond = std::nextafter(5.0f, kInf);
  const float offsets[][3] = {{5, 0, 0},
                              {-5, 0, 0},
                              {0, 5, 0},
                              {0, 0, -5},
                              {3, 4, 0},
                              {0, -3, 4},
                              {4, 0, 3},
                              {-4, -3, 0},
                              {beyond, 0, 0},
                              {0, 0, -beyond},
                              {3, std::nextafter(4.0f, kInf), 0}};
  for (int k = 0; k < 12; ++k) {
    const float x = static_cast<float>(k % 3) * 20.0f, y = static_cast<float>(k / 3) * 20.0f;
    add_atom(t.prot, "NZ ", "LYS", 'A', k + 1, x, y, 7.0f);
    for (const auto& o : offsets) {
      add_atom(t.nucl, "O6 ", "DG ", 'X', k + 1, x + o[0], y + o[1], 7.0f + o[2]);
      add_atom(t.prot, "O  ", "GLY", 'B', 100 + k, x + o[0], y + o[1], 7.0f + o[2]);
    }
    add_nucleotide(t, r, 50 + k, x + 2.0f, y, 7.0f);
  }
}

// Pairs whose exact distance is a little beyond the reach of 3.5 but whose
// float distance rounds down to it, the far one on a cell boundary two cells
// of exactly the reach away from the near one (the lowest atom at -3.5).
void generate_rounded_to_reach(Tables& t, Rng&) {
  const float reach = 3.5f;
  int k = 0;
  for (const float tiny : {1e-8f, 5e-8f, 1e-7f, 1.1e-7f}) {
    const float y = static_cast<float>(k++) * 10.0f;
    add_atom(t.nucl, "O2 ", "DC ", 'X', k, -reach, y, 0.0f);
    add_atom(t.nucl, "O4 ", "DT ", 'X', k, -tiny, y, 0.0f);
    add_atom(t.prot, "O  ", "GLY", 'B', k, -reach, y, 0.0f);
    add_atom(t.prot, "OG ", "SER", 'B', k, -tiny, y, 0.0f);
    add_atom(t.prot, "NZ ", "LYS", 'A', k, reach, y, 0.0f);
    add_atom(t.nucl, "O4 ", "DT ", 'X', k, 0.0f, y + tiny, -reach);
    add_atom(t.prot, "N  ", "GLY", 'A', k, 0.0f, y, reach);
  }
}

// Coordinates at whole multiples of the cell edge that a reach of `reach`
// gives (counted from the lowest coordinate, 0), one float step either side
// of them, and a reach away from them.
void generate_on_boundaries(Tables& t, Rng& r, float reach) {
  const double edge = std::max(static_cast<double>(reach) * 1.001, 1.0);
  std::vector<float> coords;
  for (int k = 0; k <= 5; ++k) {
    const auto c = static_cast<float>(k * edge);
    for (float v : {c, std::nextafter(c, -kInf), std::nextafter(c, kInf), c + reach, c - reach})
      if (v >= 0.0f) coords.push_back(v);
  }
  auto any = [&] { return coords[r.pick(coords.size())]; };
  for (int k = 0; k < 250; ++k) add_everywhere(t, r, any(), any(), any(), 0.0f);
  for (int k = 0; k < 250; ++k) {
    add_atom(t.nucl, "OP1", "DC ", 'X', 900 + k, any(), any(), any());
    add_atom(t.prot, "O  ", "GLY", "AB"[k % 2], 900 + k, any(), any(), any());
  }
  // Bases with a real shape, for records, kept off the lowest coordinate.
  for (int k = 0; k < 30; ++k)
    add_nucleotide(t, r, 1500 + k, 2.6f + any(), 2.6f + any(), 2.6f + any());
}

void generate_boundaries_half(Tables& t, Rng& r) { generate_on_boundaries(t, r, 0.5f); }
void generate_boundaries_one(Tables& t, Rng& r) { generate_on_boundaries(t, r, 1.0f); }
void generate_boundaries_default(Tables& t, Rng& r) { generate_on_boundaries(t, r, 3.5f); }

// The same atoms several times over, some on the protein atoms themselves.
void generate_duplicates(Tables& t, Rng& r) {
  for (int k = 0; k < 20; ++k) {
    const float x = r.uniform(0, 12), y = r.uniform(0, 12), z = r.uniform(0, 12);
    for (int copy = 0; copy < 4; ++copy) add_everywhere(t, r, x, y, z);
    for (int copy = 0; copy < 3; ++copy)
      add_atom(t.nucl, "N7 ", "DA ", 'X', 500 + k, x + 0.7f, y, z);
  }
}

// Coincident atoms, atoms so close that the squares underflow to a distance
// of 0, and atoms a little apart.
void generate_coincident(Tables& t, Rng& r) {
  for (int k = 0; k < 10; ++k) {
    const float x = static_cast<float>(k) * 4.0f;
    add_everywhere(t, r, x, 1.0f, 1.0f);
    add_atom(t.nucl, "O2 ", "DC ", 'X', 300 + k, x + 1e-30f, 1.0f, 1.0f - 1e-30f);
    add_atom(t.nucl, "O2 ", "DC ", 'X', 400 + k, x + 1e-3f, 1.0f, 1.0f);
    add_atom(t.prot, "SD ", "MET", 'C', 300 + k, x, 1.0f + 1e-30f, 1.0f);
  }
}

// A dense cluster and, in both sets, atoms with infinite, undefined and huge
// coordinates, some of them close to each other at that scale.
void generate_outliers(Tables& t, Rng& r) {
  add_random(t, r, 15, 100, 0.0f, 12.0f);
  const float big = 1e7f, above = std::nextafter(1e7f, kInf);
  const float points[][3] = {
      {kInf, 0, 0},       {-kInf, 1, 1},  {kNaN, 2, 2},       {3, kNaN, kInf},
      {1e30f, 0, 0},      {-1e30f, 5, 5}, {1e8f, 0, 0},       {1e8f + 8.0f, 0, 0},
      {big, 0, 0},        {above, 0, 0},  {big - 1.0f, 0, 0}, {9.999e6f, 3, 3},
      {-big, -big, -big}, {5, 5, 1e30f},  {6, 6, 6},          {kInf, kInf, kInf}};
  for (const auto& p : points) add_everywhere(t, r, p[0], p[1], p[2]);
}

void generate_outliers_only(Tables& t, Rng& r) {
  for (const float v : {kInf, kNaN, 1e30f, -1e8f}) add_everywhere(t, r, v, v, 0.0f);
}

// The chain count the reader would give.
void count_chains(Tables& t) {
  t.dst.nchain = 0;
  char chold = ' ';
  for (const hbond::Atom& a : t.prot.atoms)
    if (a.chn != chold) {
      ++t.dst.nchain;
      chold = a.chn;
    }
}

struct Outcome {
  std::vector<std::vector<Acceptor>> lists;  // per protein atom
  std::vector<HbRow> na_pl, na_np;
  std::string log;
  std::size_t entries = 0;
};

Outcome run_distcal(Tables t, Search search) {
  t.search = search;
  hbond::SearchIndexes ix;
  hbond::build_indexes(t, ix);
  std::ostringstream log;
  Outcome o;
  for (int i = 1; i <= t.prot.count(); ++i) {
    int nfound = -1;
    hbond::distcal(t, ix, i, nfound, log);
    EXPECT_EQ(static_cast<std::size_t>(nfound), t.dna.size());
    o.lists.push_back(t.dna);
    o.entries += t.dna.size();
  }
  o.na_pl = t.na_pl;
  o.na_np = t.na_np;
  o.log = log.str();
  return o;
}

// Exact text of an entry: floats as their bit patterns.
std::string show(const Acceptor& e) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%a #%08x atom %d set %d)", static_cast<double>(e.accdst),
                static_cast<unsigned>(bits(e.accdst)), e.accatm, static_cast<int>(e.set));
  return buf;
}

std::string show(const std::vector<Acceptor>& list) {
  std::string s;
  for (const Acceptor& e : list) s += show(e) + " ";
  return s;
}

struct GeneratedCase {
  const char* name;
  std::function<void(Tables&, Rng&)> generate;
  float nhcut;
  int ippflg;
  std::size_t min_entries;  // so that no case passes by listing nothing
};

void PrintTo(const GeneratedCase& c, std::ostream* os) { *os << c.name; }

class SearchOnGeneratedAtoms : public testing::TestWithParam<GeneratedCase> {};

TEST_P(SearchOnGeneratedAtoms, IndexListsWhatThePlainPassLists) {
  const GeneratedCase& c = GetParam();
  Tables t;
  Rng r;
  c.generate(t, r);
  t.dst.nhcut = c.nhcut;
  t.dst.ippflg = c.ippflg;
  count_chains(t);

  const Outcome plain = run_distcal(t, Search::plain);
  const Outcome grid = run_distcal(t, Search::grid);
  EXPECT_GE(plain.entries, c.min_entries);
  ASSERT_EQ(grid.lists.size(), plain.lists.size());
  int shown = 0;
  for (std::size_t i = 0; i < plain.lists.size() && shown < 5; ++i) {
    const std::string a = show(plain.lists[i]), b = show(grid.lists[i]);
    if (a != b) {
      ADD_FAILURE() << "protein atom " << i + 1 << "\n plain: " << a << "\n grid:  " << b;
      ++shown;
    }
  }
  expect_same_rows(plain.na_pl, grid.na_pl, "planar nucleic-acid records");
  expect_same_rows(plain.na_np, grid.na_np, "non-planar nucleic-acid records");
  EXPECT_TRUE(grid.log == plain.log) << "diagnostics differ";
}

const GeneratedCase kGeneratedCases[] = {
    {"random", generate_random, 3.5f, 0, 200},
    {"random_pp", generate_random, 3.5f, 1, 200},
    {"random_long_lists", generate_random, 9.0f, 1, 5000},
    {"sparse_clusters", generate_sparse, 3.5f, 1, 100},
    {"exactly_at_reach", generate_at_reach, 5.0f, 1, 12 * 16},
    {"rounded_to_reach", generate_rounded_to_reach, 3.5f, 1, 12},
    {"cell_boundaries_reach_half", generate_boundaries_half, 0.5f, 1, 500},
    {"cell_boundaries_reach_one", generate_boundaries_one, 1.0f, 1, 500},
    {"cell_boundaries_default_reach", generate_boundaries_default, 3.5f, 1, 500},
    {"duplicated_atoms", generate_duplicates, 3.5f, 1, 1000},
    {"duplicated_atoms_zero_reach", generate_duplicates, 0.0f, 1, 500},
    {"coincident_zero_reach", generate_coincident, 0.0f, 1, 30},
    {"coincident_negative_zero_reach", generate_coincident, -0.0f, 1, 30},
    {"reach_beyond_structure", generate_random, 1000.0f, 1, 50000},
    {"reach_far_beyond_structure", generate_sparse, 2e6f, 1, 50000},
    {"infinite_reach", generate_sparse, kInf, 1, 50000},
    {"outliers", generate_outliers, 3.5f, 1, 50},
    {"outliers_infinite_reach", generate_outliers, kInf, 1, 5000},
    {"outliers_wide_reach", generate_outliers, 1e7f, 1, 5000},
    {"only_outliers", generate_outliers_only, 3.5f, 1, 4},
};

INSTANTIATE_TEST_SUITE_P(Cases, SearchOnGeneratedAtoms, testing::ValuesIn(kGeneratedCases),
                         [](const testing::TestParamInfo<GeneratedCase>& info) {
                           return std::string(info.param.name);
                         });

// The value word 1e40 overflows to an infinite reach; the whole run then lists
// every atom at a finite distance, with the index as without it.
TEST(SearchWholeRun, InfiniteReachFromTheCommandLine) {
  std::string pdb;
  int serial = 1;
  for (int k = 0; k < 6; ++k) {
    const double x = k * 40.0;
    pdb += atom_line(serial++, " N  ", "GLY", 'A', k + 1, x, 0, 0) + "\n";
    pdb += atom_line(serial++, " CA ", "GLY", 'A', k + 1, x + 1.4, 0.3, 0) + "\n";
    pdb += atom_line(serial++, " C  ", "GLY", 'A', k + 1, x + 2.0, 1.6, 0.2) + "\n";
    pdb += atom_line(serial++, " O  ", "GLY", 'A', k + 1, x + 3.1, 1.8, -0.4) + "\n";
    pdb += atom_line(serial++, " O6 ", " DG", 'B', k + 1, x - 1.0, -2.6, 0.5) + "\n";
    pdb += atom_line(serial++, " N1 ", " DG", 'B', k + 1, x + 0.4, -3.2, 0.9) + "\n";
  }
  pdb += atom_line(serial++, " OP1", " DG", 'B', 9, 9999.0, -999.0, 9999.0) + "\n";
  std::string outputs[2];
  for (const Search s : {Search::plain, Search::grid}) {
    TempDir dir;
    write_file(dir.file("inf.pdb"), pdb);
    const RunResult run = run_in_process(dir.path(), {"inf.pdb", "-NH", "1e40"}, s);
    ASSERT_EQ(run.status, 0) << run.err;
    outputs[static_cast<int>(s)] = run.out + masked_report(read_file(dir.file("inf_HB.out"))) +
                                   read_file(dir.file("inf_HB.pdb"));
  }
  EXPECT_NE(outputs[0].find("Heavy Atom Dist*****"), std::string::npos) << outputs[0];
  EXPECT_EQ(outputs[1], outputs[0]);
}

}  // namespace

// The index must keep its queries local whatever the extent of the set: one
// stray atom far from the rest may not turn every query into a pass over the
// whole set (the run would again grow with the product of the set sizes).
struct LocalityCase {
  const char* name;
  bool stray_atom;
};

void PrintTo(const LocalityCase& c, std::ostream* os) { *os << c.name; }

class SearchIndexLocality : public testing::TestWithParam<LocalityCase> {};

TEST_P(SearchIndexLocality, CandidatesStayNearTheQuery) {
  Rng r;
  hbond::AtomSet s;
  for (int k = 0; k < 4000; ++k)
    add_atom(s, "O4 ", "DT ", 'X', k + 1, r.uniform(0, 60), r.uniform(0, 60), r.uniform(0, 60));
  if (GetParam().stray_atom) add_atom(s, "O4 ", "DT ", 'X', 9999, 9999.0f, 9999.0f, 9999.0f);
  hbond::NeighbourIndex ix;
  ix.build(
      s, [](const hbond::Atom&) { return true; }, 3.5f, Search::grid);
  // 27 cells of 3.5 A hold about 22 atoms of this density; allow ten times
  // that, and no fewer than a quarter (each query lists its own atom at least).
  std::size_t total = 0;
  std::vector<int> out;
  for (int i = 1; i <= 100; ++i) {
    ix.candidates(s(i).x, s(i).y, s(i).z, out);
    EXPECT_NE(std::find(out.begin(), out.end(), i), out.end()) << "query " << i;
    total += out.size();
  }
  EXPECT_LT(total / 100, 220u) << "mean candidates of a query";
  EXPECT_GT(total / 100, 5u) << "mean candidates of a query";
}

INSTANTIATE_TEST_SUITE_P(Sets, SearchIndexLocality,
                         testing::Values(LocalityCase{"compact", false},
                                         LocalityCase{"one_stray_atom", true}),
                         [](const testing::TestParamInfo<LocalityCase>& info) {
                           return std::string(info.param.name);
                         });
