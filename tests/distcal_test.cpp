// Neighbour search of one protein atom: which atoms are listed, in which
// order, and the nucleic-acid donors modelled toward the atom.
#include "hbond/distcal.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "hbond/measure.h"
#include "support.h"

namespace {

using hbond::Acceptor;
using hbond::HbRow;
using hbond::Search;
using hbond::Set;
using hbond::Tables;
using testing_support::add_atom;
using testing_support::expect_same_rows;
using testing_support::same_bits;

constexpr double kRad = 3.14159265358979323846 / 180.0;

struct Call {
  Tables t;
  int nfound = -1;
  std::string log;
};

Call call_once(const Tables& input, int iatom, Search search) {
  Call c{input, -1, ""};
  c.t.search = search;
  hbond::SearchIndexes ix;
  hbond::build_indexes(c.t, ix);
  std::ostringstream log;
  hbond::distcal(c.t, ix, iatom, c.nfound, log);
  c.log = log.str();
  return c;
}

// distcal of protein atom `iatom` with the plain pass and with the grid,
// which must agree in everything; the grid's result is returned.
Call call(const Tables& input, int iatom) {
  const Call plain = call_once(input, iatom, Search::plain);
  Call grid = call_once(input, iatom, Search::grid);
  EXPECT_EQ(plain.nfound, grid.nfound);
  EXPECT_EQ(plain.t.dna.size(), grid.t.dna.size());
  for (std::size_t k = 0; k < std::min(plain.t.dna.size(), grid.t.dna.size()); ++k) {
    EXPECT_TRUE(same_bits(plain.t.dna[k].accdst, grid.t.dna[k].accdst)) << k;
    EXPECT_EQ(plain.t.dna[k].accatm, grid.t.dna[k].accatm) << k;
    EXPECT_EQ(plain.t.dna[k].set, grid.t.dna[k].set) << k;
  }
  expect_same_rows(plain.t.na_pl, grid.t.na_pl, "na_pl");
  expect_same_rows(plain.t.na_np, grid.t.na_np, "na_np");
  EXPECT_EQ(plain.log, grid.log);
  return grid;
}

std::vector<int> indices(const std::vector<Acceptor>& list) {
  std::vector<int> v;
  for (const Acceptor& e : list) v.push_back(e.accatm);
  return v;
}

std::string name(const hbond::Name4& n) { return std::string(n.data(), 4); }

// ---------------------------------------------------------------------------
// The pass of swaps.

TEST(NearestFirst, OnlyTheFirstSlotIsSettled) {
  struct Case {
    std::vector<float> in;
    std::vector<float> out;
    std::vector<int> order;  // which input entry (1-based) ends in each slot
  };
  const std::vector<Case> cases = {
      {{5, 3, 4, 1, 2}, {1, 5, 4, 3, 2}, {4, 1, 3, 2, 5}},
      {{3, 2, 2}, {2, 3, 2}, {2, 1, 3}},  // the first of the two 2s goes first
      {{2, 2}, {2, 2}, {1, 2}},
      {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
      {{4}, {4}, {1}},
      {{}, {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<Acceptor> list;
    for (std::size_t k = 0; k < c.in.size(); ++k)
      list.push_back({c.in[k], static_cast<int>(k + 1), k % 2 ? Set::protein : Set::nucleic});
    hbond::nearest_first(list);
    ASSERT_EQ(list.size(), c.out.size());
    for (std::size_t k = 0; k < list.size(); ++k) {
      EXPECT_EQ(list[k].accdst, c.out[k]) << k;
      EXPECT_EQ(list[k].accatm, c.order[k]) << k;
      // The whole entry moves, its set included.
      const int from = c.order[k] - 1;
      EXPECT_EQ(list[k].set, from % 2 ? Set::protein : Set::nucleic) << k;
    }
  }
}

// ---------------------------------------------------------------------------
// Which nucleic-acid atoms are listed.

TEST(Distcal, NucleicAcidAtomsListedSkippedOrModelled) {
  struct Entry {
    const char* atm;
    const char* res;
    char col13;
    bool listed;
  };
  // Each atom in a residue of its own, so no donor finds its references and
  // nothing is modelled; the distances grow with the index so the list keeps
  // input order.
  const std::vector<Entry> entries = {
      {"P  ", " A ", ' ', false}, {"OP1", " A ", ' ', true},  {"C1'", " A ", ' ', false},
      {"O4'", "DA ", ' ', true},  {"H1'", " A ", ' ', false}, {"5''", " A ", 'H', false},
      {"O2'", " U ", 'H', false}, {"N7 ", " A ", ' ', true},  {"N6 ", " A ", ' ', false},
      {"N6 ", "DA ", ' ', false}, {"N2 ", " G ", ' ', false}, {"N2 ", "DG ", ' ', false},
      {"N1 ", " G ", ' ', false}, {"N1 ", "DG ", ' ', false}, {"N3 ", " G ", ' ', true},
      {"O6 ", "DG ", ' ', true},  {"N3 ", " T ", ' ', false}, {"N3 ", "DT ", ' ', false},
      {"N3 ", " U ", ' ', false}, {"O4 ", " T ", ' ', true},  {"N1 ", " U ", ' ', true},
      {"N4 ", " C ", ' ', false}, {"N4 ", "DC ", ' ', false}, {"N4 ", " A ", ' ', true},
      {"N1 ", "DA ", ' ', true},  {"N3 ", " C ", ' ', true},  {"MG ", " A ", ' ', true},
      {"N2 ", " A ", ' ', true},  {"O5'", " G ", ' ', true},  {"C5 ", " G ", ' ', false},
  };
  Tables t;
  add_atom(t.prot, "O  ", "GLY", 'A', 1, 0, 0, 0);
  std::vector<int> want;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const double d = 2.0 + 0.05 * static_cast<double>(k);
    const double a = 37.0 * static_cast<double>(k) * kRad;
    add_atom(t.nucl, entries[k].atm, entries[k].res, 'B', static_cast<int>(k + 1),
             static_cast<float>(d * std::cos(a)), static_cast<float>(d * std::sin(a)), 0.0f,
             entries[k].col13);
    if (entries[k].listed) want.push_back(static_cast<int>(k + 1));
  }
  const Call c = call(t, 1);
  EXPECT_EQ(c.nfound, static_cast<int>(want.size()));
  EXPECT_GT(c.nfound, 10);  // no ten-entry limit
  EXPECT_EQ(indices(c.t.dna), want);
  for (const Acceptor& e : c.t.dna) EXPECT_EQ(e.set, Set::nucleic);
  EXPECT_TRUE(c.t.na_pl.empty());
  EXPECT_TRUE(c.t.na_np.empty());
}

TEST(Distcal, TheCutoffIsInclusive) {
  struct Case {
    float nhcut;
    float x, y;
    bool listed;
  };
  const std::vector<Case> cases = {
      {3.5f, 3.5f, 0.0f, true},    {3.5f, 3.5001f, 0.0f, false}, {5.0f, 3.0f, 4.0f, true},
      {5.0f, 3.0f, 4.001f, false}, {2.25f, 0.0f, -2.25f, true},  {2.25f, 0.0f, -2.2501f, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.nhcut << " at " << k.x << "," << k.y);
    Tables t;
    t.dst.nhcut = k.nhcut;
    add_atom(t.prot, "O  ", "GLY", 'A', 1, 0, 0, 0);
    add_atom(t.nucl, "O4 ", " T ", 'B', 1, k.x, k.y, 0);
    const Call c = call(t, 1);
    EXPECT_EQ(c.nfound, k.listed ? 1 : 0);
  }
}

TEST(Distcal, ManyAcceptorsAreAllListedNearestFirst) {
  Tables t;
  add_atom(t.prot, "OG ", "SER", 'A', 1, 0, 0, 0);
  // Fifteen oxygens, farther and farther, then the nearest last: one swap
  // brings it to the front and sends the first to the back.
  for (int k = 1; k <= 15; ++k) {
    const double d = k == 15 ? 2.5 : 2.7 + 0.05 * k;
    const double a = 24.0 * k * kRad;
    add_atom(t.nucl, "OP1", "DA ", 'B', k, static_cast<float>(d * std::cos(a)),
             static_cast<float>(d * std::sin(a)), 0.0f);
  }
  const Call c = call(t, 1);
  ASSERT_EQ(c.nfound, 15);
  std::vector<int> want = {15};
  for (int k = 2; k <= 14; ++k) want.push_back(k);
  want.push_back(1);
  EXPECT_EQ(indices(c.t.dna), want);
  EXPECT_NEAR(c.t.dna[0].accdst, 2.5f, 1e-5);
}

// ---------------------------------------------------------------------------
// Protein-protein mode.

struct PpCase {
  int ippflg;
  char own;        // the chain of the atom examined and of its neighbours in it
  bool one_chain;  // every atom in that chain
  bool additions;
};

class ProteinProtein : public ::testing::TestWithParam<PpCase> {};

TEST_P(ProteinProtein, OtherChainsAcceptorsFollowTheNucleicAcidEntries) {
  const PpCase& p = GetParam();
  Tables t;
  t.dst.ippflg = p.ippflg;
  struct Entry {
    const char* atm;
    const char* res;
    char chain, col13;
    bool listed;
  };
  const std::vector<Entry> prot = {
      {"OG ", "SER", 'A', ' ', false},                                   // the atom examined
      {"O  ", "GLY", 'A', ' ', false}, {"SG ", "CYS", 'A', ' ', false},  // own chain
      {"ND1", "HIS", 'A', ' ', false}, {"O  ", "ALA", 'B', ' ', true},
      {"OG ", "SER", 'B', ' ', true},  {"SD ", "MET", 'B', ' ', true},
      {"NE2", "GLN", 'B', ' ', false}, {"NE2", "HIS", 'B', ' ', true},
      {"ND1", "HIS", 'B', ' ', true},  {"ND1", "ASN", 'C', ' ', true},
      {"N  ", "ALA", 'C', ' ', false}, {"NZ ", "LYS", 'C', ' ', false},
      {"CA ", "ALA", 'C', ' ', false}, {"OXT", "ALA", 'C', ' ', true},
      {"OG ", "SER", 'C', 'H', false},
  };
  char chold = ' ';  // the chain count as the reader makes it, which must not matter
  for (std::size_t k = 0; k < prot.size(); ++k) {
    const double d = k == 0 ? 0.0 : 2.2 + 0.08 * static_cast<double>(k);
    const double a = 23.0 * static_cast<double>(k) * kRad;
    // Behind a blank own chain the others are one chain B: one change counted.
    const char other = p.own == ' ' ? 'B' : prot[k].chain;
    const char chain = prot[k].chain == 'A' || p.one_chain ? p.own : other;
    add_atom(t.prot, prot[k].atm, prot[k].res, chain, static_cast<int>(k + 1),
             static_cast<float>(d * std::cos(a)), static_cast<float>(d * std::sin(a)), 0.0f,
             prot[k].col13);
    if (chain != chold) ++t.dst.nchain;
    chold = chain;
  }
  add_atom(t.nucl, "O4 ", " T ", 'D', 1, 0.0f, 0.0f, 2.1f);    // the nearest of all
  add_atom(t.nucl, "O2 ", " T ", 'D', 1, 0.0f, 0.0f, -3.45f);  // the farthest
  const Call c = call(t, 1);
  std::vector<int> want_idx = {1, 2};
  std::vector<Set> want_set = {Set::nucleic, Set::nucleic};
  if (p.additions) {
    for (std::size_t k = 0; k < prot.size(); ++k)
      if (prot[k].listed) {
        want_idx.push_back(static_cast<int>(k + 1));
        want_set.push_back(Set::protein);
      }
  }
  EXPECT_EQ(indices(c.t.dna), want_idx);
  ASSERT_EQ(c.t.dna.size(), want_set.size());
  for (std::size_t k = 0; k < want_set.size(); ++k) EXPECT_EQ(c.t.dna[k].set, want_set[k]) << k;
}

INSTANTIATE_TEST_SUITE_P(Modes, ProteinProtein,
                         ::testing::Values(PpCase{1, 'A', false, true},
                                           // A blank first chain: one change counted,
                                           // yet two chains.
                                           PpCase{1, ' ', false, true}, PpCase{1, 'A', true, false},
                                           PpCase{1, ' ', true, false},
                                           PpCase{0, 'A', false, false}));

TEST(Distcal, ANearerProteinEntryIsSwappedToTheFront) {
  Tables t;
  t.dst.ippflg = 1;
  t.dst.nchain = 2;
  add_atom(t.prot, "NZ ", "LYS", 'A', 1, 0, 0, 0);
  add_atom(t.prot, "OE1", "GLU", 'B', 2, 2.7f, 0, 0);
  add_atom(t.nucl, "OP1", " G ", 'C', 1, 0, 3.1f, 0);
  add_atom(t.nucl, "OP2", " G ", 'C', 1, 0, 0, 3.0f);
  const Call c = call(t, 1);
  ASSERT_EQ(c.nfound, 3);
  // Listed OP1 3.1, OP2 3.0, OE1 2.7: OP2 and then OE1 are swapped to the
  // front, each sending the entry before it to its own slot.
  EXPECT_EQ(indices(c.t.dna), (std::vector<int>{2, 1, 2}));
  EXPECT_EQ(c.t.dna[0].set, Set::protein);
  EXPECT_EQ(c.t.dna[1].set, Set::nucleic);
  EXPECT_EQ(c.t.dna[2].set, Set::nucleic);
}

// ---------------------------------------------------------------------------
// Nucleic-acid donors modelled toward the protein atom examined.

// A guanine edge in the xy-plane: C2 at the origin, N2 on +x, N3 and N1 at
// 120 and 240 degrees. " H22" (trans to N3, angle 121.5) points along -58.5
// degrees from N2, " H1 " (trans to N3 across C2-N1, angle 117) along -57
// degrees from N1.
struct Guanine {
  double c2[2] = {0.0, 0.0};
  double n2[2] = {1.34, 0.0};
  double n3[2] = {1.33 * std::cos(120 * kRad), 1.33 * std::sin(120 * kRad)};
  double n1[2] = {1.33 * std::cos(240 * kRad), 1.33 * std::sin(240 * kRad)};
  double h22[2] = {n2[0] + std::cos(-58.5 * kRad), n2[1] + std::sin(-58.5 * kRad)};
  double h1[2] = {n1[0] + 1.01 * std::cos(-57 * kRad), n1[1] + 1.01 * std::sin(-57 * kRad)};
};

// Adds the guanine atoms named in `atoms` (input order as given), residue
// number 1 unless `renumber` names one atom that gets residue 2.
void add_guanine(Tables& t, const std::vector<std::string>& atoms, const char* res = "DG ",
                 const std::string& renumber = "") {
  const Guanine g;
  for (const std::string& a : atoms) {
    const double* p = a == "N1 " ? g.n1 : a == "C2 " ? g.c2 : a == "N2 " ? g.n2 : g.n3;
    add_atom(t.nucl, a, res, 'B', a == renumber ? 2 : 1, static_cast<float>(p[0]),
             static_cast<float>(p[1]), 0.0f);
  }
}

// A point 2.6 A out from the middle of the N1-N2 edge, away from C2: 2.845 A
// from both nitrogens.
void edge_oxygen(double o[2]) {
  const Guanine g;
  const double ex = g.n2[0] - g.n1[0], ey = g.n2[1] - g.n1[1], e = std::hypot(ex, ey);
  o[0] = (g.n1[0] + g.n2[0]) / 2 + 2.6 * ey / e;
  o[1] = (g.n1[1] + g.n2[1]) / 2 - 2.6 * ex / e;
}

// Expected distance and angle D-H...A in the plane, from hand positions.
void expect_bond(const HbRow& r, const double d[2], const double h[2], const double a[2],
                 double dhlen) {
  const double ax = a[0] - h[0], ay = a[1] - h[1];
  const double had = std::hypot(ax, ay);
  const double dot = (d[0] - h[0]) * ax + (d[1] - h[1]) * ay;
  const double ang = std::acos(dot / (dhlen * had)) / kRad;
  EXPECT_NEAR(r.had, had, 1e-3);
  EXPECT_NEAR(r.ang, ang, 0.02);
  EXPECT_NEAR(r.dad, std::hypot(a[0] - d[0], a[1] - d[1]), 1e-4);
}

TEST(NucleicDonors, GuanineN1AndN2DonateToAProteinOxygen) {
  // The oxygen faces the N1-N2 edge, 2.845 A from both nitrogens: " H1 " and
  // " H22" point at it in the plane, " H21" points away.
  const Guanine g;
  double o[2];
  edge_oxygen(o);
  Tables t;
  add_atom(t.prot, "O  ", "GLY", 'A', 1, static_cast<float>(o[0]), static_cast<float>(o[1]), 0);
  add_guanine(t, {"N1 ", "C2 ", "N2 ", "N3 "});
  const Call c = call(t, 1);
  EXPECT_EQ(c.nfound, 0);  // N1 and N2 donate, C2 is a carbon, N3 is too far

  // Donor atoms in input order: N1 before N2; " H21" passes nothing.
  ASSERT_EQ(c.t.na_pl.size(), 2u);
  ASSERT_EQ(c.t.na_np.size(), 2u);
  const double* donors[2] = {g.n1, g.n2};
  const double* hyd[2] = {g.h1, g.h22};
  const double blen[2] = {1.01, 1.0};
  const char* names[2] = {" H1 ", " H22"};
  const int index[2] = {1, 3};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(names[k]);
    const HbRow& pl = c.t.na_pl[static_cast<std::size_t>(k)];
    const HbRow& np = c.t.na_np[static_cast<std::size_t>(k)];
    EXPECT_EQ(name(pl.hname), names[k]);
    EXPECT_EQ(pl.tor, 180.0f);
    EXPECT_EQ(pl.donor, index[k]);
    EXPECT_EQ(pl.acceptor, 1);
    EXPECT_EQ(pl.accset, Set::protein);
    expect_bond(pl, donors[k], hyd[k], o, blen[k]);
    // In-plane acceptor on the hydrogen's side: the planar step is the best.
    EXPECT_EQ(name(np.hname), names[k]);
    EXPECT_EQ(np.tor, 180.0f);
    EXPECT_EQ(np.had, pl.had);
    EXPECT_EQ(np.ang, pl.ang);
    EXPECT_EQ(np.dad, pl.dad);
    EXPECT_EQ(np.donor, index[k]);
    EXPECT_NEAR(np.x, hyd[k][0], 1e-3);
    EXPECT_NEAR(np.y, hyd[k][1], 1e-3);
    EXPECT_NEAR(np.z, 0.0, 1e-3);
    const double bl = std::sqrt(std::pow(np.x - donors[k][0], 2) +
                                std::pow(np.y - donors[k][1], 2) + std::pow(np.z, 2));
    EXPECT_NEAR(bl, blen[k], 0.003);
  }
}

// Every modelled nucleic-acid hydrogen, alone with its donor's two reference
// atoms.
struct NaCase {
  const char *res, *donor, *tref, *aref;
  float blen, bang;
  const char* h;
  float tplanar;  // 0: cis to the torsion reference; 180: trans
};

std::ostream& operator<<(std::ostream& os, const NaCase& c) {
  return os << c.res << " " << c.donor << " " << c.h;
}

const NaCase kNaCases[] = {
    {" G ", "N2 ", "N3 ", "C2 ", 1.0f, 121.5f, " H21", 0.0f},
    {"DG ", "N2 ", "N3 ", "C2 ", 1.0f, 121.5f, " H22", 180.0f},
    {" G ", "N1 ", "N3 ", "C2 ", 1.01f, 117.0f, " H1 ", 180.0f},
    {"DG ", "N1 ", "N3 ", "C2 ", 1.01f, 117.0f, " H1 ", 180.0f},
    {" T ", "N3 ", "N1 ", "C2 ", 1.01f, 115.4f, " H3 ", 180.0f},
    {"DT ", "N3 ", "N1 ", "C2 ", 1.01f, 115.4f, " H3 ", 180.0f},
    {" U ", "N3 ", "N1 ", "C2 ", 1.01f, 115.4f, " H3 ", 180.0f},
    {" C ", "N4 ", "N3 ", "C4 ", 1.0f, 121.5f, " H41", 0.0f},
    {"DC ", "N4 ", "N3 ", "C4 ", 1.0f, 121.5f, " H42", 180.0f},
    {" A ", "N6 ", "C5 ", "C6 ", 1.0f, 121.5f, " H61", 0.0f},
    {"DA ", "N6 ", "C5 ", "C6 ", 1.0f, 121.5f, " H62", 180.0f},
};

using P3 = std::array<double, 3>;

// Direction of the hydrogen at torsion `tor` in the frame of na_group.
P3 na_hydrogen_direction(const NaCase& c, double tor) {
  const double s = std::sin((180.0 - c.bang) * kRad);
  return {std::cos((180.0 - c.bang) * kRad), s * std::cos(tor * kRad), s * std::sin(tor * kRad)};
}

// The donor's torsion reference A, its angle reference B at the origin and
// the donor D 1.35 A along +x, in that order with `fillers` atoms of the same
// residue between B and D; A lies on the +y side at 120 degrees, so that the
// torsion A-B-D-H is 0 with H on A's side and grows toward +z. One protein
// oxygen sits on the line of the hydrogen at torsion `tor`, 2 A beyond it.
// Returns the index of D.
int na_group(Tables& t, const NaCase& c, double tor, int fillers = 0) {
  const P3 d{1.35, 0, 0}, u = na_hydrogen_direction(c, tor);
  const double r = c.blen + 2.0;
  add_atom(t.prot, "O  ", "GLY", 'A', 1, static_cast<float>(d[0] + r * u[0]),
           static_cast<float>(d[1] + r * u[1]), static_cast<float>(d[2] + r * u[2]));
  add_atom(t.nucl, c.tref, c.res, 'B', 4, static_cast<float>(1.33 * std::cos(120 * kRad)),
           static_cast<float>(1.33 * std::sin(120 * kRad)), 0.0f);
  add_atom(t.nucl, c.aref, c.res, 'B', 4, 0, 0, 0);
  for (int k = 0; k < fillers; ++k) add_atom(t.nucl, "XX ", c.res, 'B', 4, 0, 0, 50.0f + k);
  add_atom(t.nucl, c.donor, c.res, 'B', 4, static_cast<float>(d[0]), 0, 0);
  return t.nucl.count();
}

class OneNucleicDonor : public ::testing::TestWithParam<NaCase> {};

TEST_P(OneNucleicDonor, TheTargetedHydrogenBondIsFiledAtItsPlanarTorsion) {
  const NaCase& c = GetParam();
  Tables t;
  const int donor = na_group(t, c, c.tplanar);
  const Call k = call(t, 1);
  EXPECT_EQ(k.nfound, 0);
  ASSERT_EQ(k.t.na_pl.size(), 1u);
  ASSERT_EQ(k.t.na_np.size(), 1u);
  for (const HbRow* row : {&k.t.na_pl[0], &k.t.na_np[0]}) {
    EXPECT_EQ(name(row->hname), c.h);
    EXPECT_EQ(row->tor, c.tplanar);  // collinear at the planar step: also the best one
    EXPECT_EQ(row->donor, donor);
    EXPECT_EQ(row->acceptor, 1);
    EXPECT_EQ(row->accset, Set::protein);
    EXPECT_NEAR(row->dad, c.blen + 2.0, 1e-4);
    EXPECT_NEAR(row->had, 2.0, 1e-3);
    EXPECT_GT(row->ang, 179.0f);
  }
  // The kept hydrogen: at the donor's bond length and angle, on the line.
  const HbRow& best = k.t.na_np[0];
  const P3 u = na_hydrogen_direction(c, c.tplanar);
  EXPECT_NEAR(best.x, 1.35 + c.blen * u[0], 2e-3);
  EXPECT_NEAR(best.y, c.blen * u[1], 2e-3);
  EXPECT_NEAR(best.z, c.blen * u[2], 2e-3);
  const double hx = best.x - 1.35, bond = std::sqrt(hx * hx + best.y * best.y + best.z * best.z);
  EXPECT_NEAR(bond, c.blen, 0.003);
  EXPECT_NEAR(std::acos(-hx / bond) / kRad, c.bang, 0.05);
}

TEST_P(OneNucleicDonor, TheBestStepStopsAtTheEndsOfTheScan) {
  // A protein oxygen 20 degrees beyond either end of the 60-degree scan.
  const NaCase& c = GetParam();
  for (const int side : {-1, 1}) {
    SCOPED_TRACE(side < 0 ? "before the first step" : "after the last step");
    Tables t;
    na_group(t, c, c.tplanar + side * 50.0);
    const Call k = call(t, 1);
    std::vector<float> tors;
    for (const HbRow& row : k.t.na_np)
      if (name(row.hname) == c.h) tors.push_back(row.tor);
    ASSERT_EQ(tors.size(), 1u);
    EXPECT_EQ(tors[0], c.tplanar + static_cast<float>(side * 30));
  }
}

TEST_P(OneNucleicDonor, ReferencesAreFoundWithinThirtyAtomsAndNotBeyond) {
  const NaCase& c = GetParam();
  for (const int beyond : {0, 1}) {
    SCOPED_TRACE(beyond ? "one atom beyond the window" : "at the edge of the window");
    Tables t;
    const int donor = na_group(t, c, c.tplanar, 28 + beyond);  // A is atom 1
    ASSERT_EQ(donor - 1, 30 + beyond);
    const Call k = call(t, 1);
    EXPECT_EQ(k.t.na_pl.size(), beyond ? 0u : 1u);
    EXPECT_EQ(k.t.na_np.size(), beyond ? 0u : 1u);
  }
}

TEST_P(OneNucleicDonor, AnotherConformerOrChainLendsNoReferenceAtom) {
  // Copies of the two references after the donor in its window, with its
  // residue number: the torsion reference 5 A off, the angle reference
  // mirrored through the donor, so that a hydrogen placed from them points
  // away from the oxygen. Of another alternate location or of another chain
  // they are passed over; of no alternate location they stand with the donor
  // and, being later, are taken.
  const NaCase& c = GetParam();
  struct Variant {
    const char* what;
    char alt, decoy_alt, decoy_chain;
    bool own;
  };
  const Variant variants[] = {
      {"alternate locations A and B", 'A', 'B', 'B', true},
      {"another chain", ' ', ' ', 'C', true},
      {"references without alternate location", 'A', ' ', 'B', false},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.what);
    Tables t;
    const int donor = na_group(t, c, c.tplanar);
    for (hbond::Atom& a : t.nucl.atoms) a.alt = v.alt;
    for (int k = 1; k <= 2; ++k) {
      hbond::Atom decoy = t.nucl(k);
      if (k == 1)
        decoy.z += 5.0f;
      else
        decoy.x = 2.7f;
      decoy.alt = v.decoy_alt;
      decoy.chn = v.decoy_chain;
      t.nucl.atoms.push_back(decoy);
    }
    const Call k = call(t, 1);
    if (!v.own) {
      EXPECT_TRUE(k.t.na_pl.empty());
      continue;
    }
    ASSERT_EQ(k.t.na_pl.size(), 1u);
    ASSERT_EQ(k.t.na_np.size(), 1u);
    EXPECT_EQ(k.t.na_np[0].donor, donor);
    EXPECT_EQ(k.t.na_np[0].tor, c.tplanar);
    EXPECT_GT(k.t.na_np[0].ang, 179.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryRow, OneNucleicDonor, ::testing::ValuesIn(kNaCases));

// ---------------------------------------------------------------------------
// Alternate locations: a pair is made only of conformers that can coexist.

TEST(Distcal, AtomsOfExclusiveAlternateLocationsAreNeverPaired) {
  struct Locations {
    char examined, other;
    bool paired;
  };
  const Locations locations[] = {
      {'A', 'B', false}, {'B', 'A', false}, {'A', 'A', true},
      {' ', 'B', true},  {'A', ' ', true},  {' ', ' ', true},
  };
  for (const Locations& l : locations) {
    SCOPED_TRACE(std::string("examined '") + l.examined + "', other '" + l.other + "'");
    {
      SCOPED_TRACE("a nucleic-acid acceptor");
      Tables t;
      add_atom(t.prot, "OG ", "SER", 'A', 1, 0, 0, 0);
      add_atom(t.nucl, "OP1", " G ", 'B', 1, 2.8f, 0, 0);
      t.prot.atoms[0].alt = l.examined;
      t.nucl.atoms[0].alt = l.other;
      const Call c = call(t, 1);
      EXPECT_EQ(c.nfound, l.paired ? 1 : 0);
    }
    {
      SCOPED_TRACE("a nucleic-acid donor modelled toward the atom");
      const NaCase& row = kNaCases[0];
      Tables t;
      na_group(t, row, row.tplanar);
      t.prot.atoms[0].alt = l.examined;
      for (hbond::Atom& a : t.nucl.atoms) a.alt = l.other;
      const Call c = call(t, 1);
      EXPECT_EQ(c.t.na_pl.size(), l.paired ? 1u : 0u);
      EXPECT_EQ(c.t.na_np.size(), l.paired ? 1u : 0u);
    }
    {
      SCOPED_TRACE("another chain's acceptor in protein-protein mode");
      Tables t;
      t.dst.ippflg = 1;
      add_atom(t.prot, "NE2", "HIS", 'A', 785, 0, 0, 0);
      add_atom(t.prot, "OG ", "SER", 'B', 973, 2.4f, 0, 0);
      t.prot.atoms[0].alt = l.examined;
      t.prot.atoms[1].alt = l.other;
      const Call c = call(t, 1);
      EXPECT_EQ(c.nfound, l.paired ? 1 : 0);
      if (l.paired && c.nfound == 1) {
        EXPECT_EQ(c.t.dna[0].set, Set::protein);
      }
    }
  }
}

TEST(NucleicDonors, ABlankDonorStandsInTheConformerOfItsReferenceAtoms) {
  // A base donor without alternate location whose references have one: its
  // hydrogens stand in that conformer and are paired only with a protein atom
  // that can stand there too. References of two letters give no hydrogen.
  struct Case {
    char tref, aref, examined;
    char h;  // the records' conformer; '-' for none
  };
  const Case cases[] = {
      {' ', ' ', 'A', ' '}, {' ', 'B', 'B', 'B'}, {' ', 'B', 'A', '-'},
      {' ', 'B', ' ', 'B'}, {'A', ' ', 'B', '-'}, {'A', 'B', ' ', '-'},
  };
  const NaCase& row = kNaCases[0];
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string("references '") + k.tref + "' '" + k.aref + "', examined '" +
                 k.examined + "'");
    Tables t;
    na_group(t, row, row.tplanar);
    t.nucl.atoms[0].alt = k.tref;
    t.nucl.atoms[1].alt = k.aref;
    t.prot.atoms[0].alt = k.examined;
    const Call c = call(t, 1);
    const std::size_t want = k.h == '-' ? 0u : 1u;
    ASSERT_EQ(c.t.na_pl.size(), want);
    ASSERT_EQ(c.t.na_np.size(), want);
    if (want == 1) {
      EXPECT_EQ(c.t.na_pl[0].alt, k.h);
      EXPECT_EQ(c.t.na_np[0].alt, k.h);
    }
  }
}

TEST(NucleicDonors, ADonorWithoutItsReferencesIsSkipped) {
  struct Case {
    const char* what;
    std::vector<std::string> atoms;
    const char* res;
    std::string renumber;
    std::size_t records;  // planar records (" H1 " and " H22" when complete)
    int nfound;
  };
  const std::vector<Case> cases = {
      {"complete", {"N1 ", "C2 ", "N2 ", "N3 "}, "DG ", "", 2, 0},
      {"RNA guanine", {"N1 ", "C2 ", "N2 ", "N3 "}, " G ", "", 2, 0},
      {"no N3", {"N1 ", "C2 ", "N2 "}, "DG ", "", 0, 0},
      {"no C2", {"N1 ", "N2 ", "N3 "}, "DG ", "", 0, 0},
      {"N3 of another residue", {"N1 ", "C2 ", "N2 ", "N3 "}, "DG ", "N3 ", 0, 0},
      {"C2 of another residue", {"N1 ", "C2 ", "N2 ", "N3 "}, "DG ", "C2 ", 0, 0},
      // In an adenine these names are no donors: both are listed.
      {"not a guanine", {"N1 ", "C2 ", "N2 ", "N3 "}, "DA ", "", 0, 2},
  };
  double o[2];
  edge_oxygen(o);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Tables t;
    add_atom(t.prot, "O  ", "GLY", 'A', 1, static_cast<float>(o[0]), static_cast<float>(o[1]), 0);
    add_guanine(t, k.atoms, k.res, k.renumber);
    const Call c = call(t, 1);
    EXPECT_EQ(c.t.na_pl.size(), k.records);
    EXPECT_EQ(c.t.na_np.size(), k.records);
    EXPECT_EQ(c.nfound, k.nfound);
  }
}

// The protein atom in line with " H22" at `had` beyond the hydrogen, so that
// the planar step is collinear.
Tables guanine_facing(double had) {
  const Guanine g;
  const double ux = std::cos(-58.5 * kRad), uy = std::sin(-58.5 * kRad);
  Tables t;
  add_atom(t.prot, "O  ", "GLY", 'A', 1, static_cast<float>(g.h22[0] + had * ux),
           static_cast<float>(g.h22[1] + had * uy), 0);
  add_guanine(t, {"C2 ", "N2 ", "N3 "});
  return t;
}

// Moves protein atom 1 along the " H22" line until the program's own
// measurement at the planar step gives exactly `want` (or, with `below`, a
// value just under it). Returns false if no such position is found.
bool place_at_distance(Tables& t, float want, bool below) {
  std::ostringstream log;
  hbond::Point h{};
  hbond::fixatm(t, 3, 1, 2, 121.5f, 180.0f, 1.0f, h, 1);
  const double ux = std::cos(-58.5 * kRad), uy = std::sin(-58.5 * kRad);
  for (int k = -20000; k <= 20000; ++k) {
    const double s = want + 1e-9 * k;
    t.prot.atoms[0].x = static_cast<float>(h[0] + s * ux);
    t.prot.atoms[0].y = static_cast<float>(h[1] + s * uy);
    float d, a;
    hbond::angdisdna(t, 1, h, 2, 1.0f, d, a, log);
    if (below ? d < want && d >= want - 4e-7f : d == want) return true;
  }
  return false;
}

TEST(NucleicDonors, AcceptanceBoundsAtThePlanarStep) {
  // Values the program computes at the planar step of " H22" for an oxygen
  // 2.0 A beyond it.
  Tables base = guanine_facing(2.0);
  hbond::Point h{};
  hbond::fixatm(base, 3, 1, 2, 121.5f, 180.0f, 1.0f, h, 1);
  std::ostringstream log;
  float had, ang;
  hbond::angdisdna(base, 1, h, 2, 1.0f, had, ang, log);
  ASSERT_NEAR(had, 2.0f, 1e-4);

  struct Case {
    const char* what;
    float hbcut, hacut;
    bool filed;
  };
  const std::vector<Case> cases = {
      {"distance equal to hbcut is accepted", had, 90.0f, true},
      {"distance just beyond hbcut is rejected", std::nextafter(had, 0.0f), 90.0f, false},
      {"angle equal to hacut is rejected", 3.0f, ang, false},
      {"angle just above hacut is accepted", 3.0f, std::nextafter(ang, 0.0f), true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Tables t = base;
    t.dst.hbcut = k.hbcut;
    t.dst.hacut = k.hacut;
    const Call c = call(t, 1);
    // The collinear planar step is also the nearest and the best step, so
    // both records share its values.
    ASSERT_EQ(c.t.na_pl.size(), k.filed ? 1u : 0u);
    ASSERT_EQ(c.t.na_np.size(), k.filed ? 1u : 0u);
    if (k.filed) {
      EXPECT_EQ(c.t.na_pl[0].had, had);
      EXPECT_EQ(c.t.na_np[0].tor, 180.0f);
    }
  }
}

TEST(NucleicDonors, AHydrogenAcceptorDistanceOfExactly1Point6IsAccepted) {
  Tables at = guanine_facing(1.6);
  ASSERT_TRUE(place_at_distance(at, 1.6f, false));
  const Call c = call(at, 1);
  ASSERT_EQ(c.t.na_pl.size(), 1u);
  EXPECT_EQ(c.t.na_pl[0].had, 1.6f);
  ASSERT_EQ(c.t.na_np.size(), 1u);
  EXPECT_EQ(c.t.na_np[0].tor, 180.0f);
  EXPECT_EQ(c.t.na_np[0].had, 1.6f);

  // Just closer: the planar step fails and never becomes the best step,
  // however large its angle; a neighbouring step, a little farther, wins.
  Tables below = guanine_facing(1.6);
  ASSERT_TRUE(place_at_distance(below, 1.6f, true));
  const Call d = call(below, 1);
  EXPECT_TRUE(d.t.na_pl.empty());
  ASSERT_EQ(d.t.na_np.size(), 1u);
  EXPECT_TRUE(d.t.na_np[0].tor == 178.0f || d.t.na_np[0].tor == 182.0f) << d.t.na_np[0].tor;
  EXPECT_GE(d.t.na_np[0].had, 1.6f);
}

TEST(NucleicDonors, ANegativeAngleCutoffFilesOnlyStepsThatWon) {
  // The acceptor sits 0.3 A beyond the in-plane " H22" position: every step
  // of " H22" is closer than 1.6, while " H21" on the far side of the cone
  // stays about 2 A away and wins with a small angle.
  const Guanine g;
  const double cx = g.n2[0] + std::cos(58.5 * kRad), cy = -std::sin(58.5 * kRad) - 0.3;
  Tables t;
  t.dst.hacut = -10.0f;
  add_atom(t.prot, "O  ", "GLY", 'A', 1, static_cast<float>(cx), static_cast<float>(cy), 0);
  add_guanine(t, {"C2 ", "N2 ", "N3 "});
  const Call c = call(t, 1);
  ASSERT_EQ(c.t.na_pl.size(), 1u);
  EXPECT_EQ(name(c.t.na_pl[0].hname), " H21");
  EXPECT_EQ(c.t.na_pl[0].tor, 0.0f);
  EXPECT_LT(c.t.na_pl[0].ang, 90.0f);
  // No record of " H22" built from " H21"'s best step.
  ASSERT_EQ(c.t.na_np.size(), 1u);
  EXPECT_EQ(name(c.t.na_np[0].hname), " H21");
  EXPECT_GE(c.t.na_np[0].tor, -30.0f);
  EXPECT_LE(c.t.na_np[0].tor, 30.0f);
}

}  // namespace
