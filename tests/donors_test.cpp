// The protein donor pass: the donor table, the dispatch of the protein atoms,
// and the hydrogens modelled for every donor group, on hand-made geometry.
#include "hbond/donors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "hbond/measure.h"
#include "hbond/model.h"
#include "records.h"
#include "support.h"

namespace {

using hbond::HbRow;
using hbond::Search;
using hbond::Set;
using hbond::Tables;
using testing_support::add_atom;
using testing_support::expect_same_rows;

constexpr double kRad = 3.14159265358979323846 / 180.0;

struct V {
  double x, y, z;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V operator*(double s, V a) { return {s * a.x, s * a.y, s * a.z}; }
double dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double len(V a) { return std::sqrt(dot(a, a)); }
V unit(V a) { return (1.0 / len(a)) * a; }
V polar(double deg) { return {std::cos(deg * kRad), std::sin(deg * kRad), 0.0}; }

void add(hbond::AtomSet& s, const char* atm, const char* res, char chain, int nr, V p,
         char col13 = ' ') {
  add_atom(s, atm, res, chain, nr, static_cast<float>(p.x), static_cast<float>(p.y),
           static_cast<float>(p.z), col13);
}

V point_of(const hbond::Atom& a) { return {a.x, a.y, a.z}; }
V point_of(const HbRow& r) { return {r.x, r.y, r.z}; }
std::string name(const hbond::Name4& n) { return std::string(n.data(), 4); }
std::string name(const hbond::Name3& n) { return std::string(n.data(), 3); }

struct PassResult {
  Tables t;
  std::string log;
};

PassResult run_once(const Tables& input, Search search) {
  PassResult r{input, ""};
  r.t.search = search;
  std::ostringstream log;
  hbond::protein_pass(r.t, log);
  r.log = log.str();
  return r;
}

// The pass with the plain search and with the grid: both must file the same
// records. The grid's run is returned.
PassResult run(const Tables& input) {
  const PassResult plain = run_once(input, Search::plain);
  PassResult grid = run_once(input, Search::grid);
  expect_same_rows(plain.t.parp, grid.t.parp, "parp");
  expect_same_rows(plain.t.parb, grid.t.parb, "parb");
  expect_same_rows(plain.t.parr, grid.t.parr, "parr");
  expect_same_rows(plain.t.na_pl, grid.t.na_pl, "na_pl");
  expect_same_rows(plain.t.na_np, grid.t.na_np, "na_np");
  EXPECT_EQ(plain.log, grid.log);
  return grid;
}

// Expected hydrogen...acceptor distance and angle of a hydrogen at h bonded
// to donor d, toward acceptor a.
struct Bond {
  double had, ang;
};
Bond bond(V d, V h, V a) {
  const V ah = a - h, dh = d - h;
  return {len(ah), std::acos(dot(dh, ah) / (len(dh) * len(ah))) / kRad};
}

double angle_at(V centre, V p, V q) {
  return std::acos(dot(p - centre, q - centre) / (len(p - centre) * len(q - centre))) / kRad;
}

// ---------------------------------------------------------------------------
// One donor group and one acceptor on the line of its modelled hydrogen.

enum class Kind { cis, trans, rotor, measured };

struct DonorCase {
  const char *res, *donor, *a, *b;
  const char* z;  // measured rows: the atom closing the torsion
  int zres;       // and its residue-number offset
  float blen, bang;
  const char* h;
  Kind kind;
  int window;   // reference atoms are found this many atoms either side of D
  double half;  // the scan runs this many degrees either side of planar (not rotors)
};

std::ostream& operator<<(std::ostream& os, const DonorCase& c) {
  return os << c.res << " " << c.donor << " " << c.h;
}

struct Group {
  int donor;  // protein index of D
  V d, b;
  V u;             // unit direction D->H of the targeted position
  double tplanar;  // the targeted torsion (measured rows: unused)
};

// Roles of the group's atoms, for leaving one out or moving it to another
// residue number.
enum class Role { none, a, b, z };

// Adds the group's atoms to the protein set.
// Fixed and rotatable rows: B at `o`, D 1.4 A along +x, A on the +y side of
// B at 120 degrees. A hydrogen at torsion t then points along
// (cos(180-bang), sin(180-bang) cos t, sin(180-bang) sin t): t = 0 cis to A,
// 180 trans, 90 along +z.
// Measured rows: D at `o`, B 1.46 A along -x, Z bonded to D on the +y side
// (angle B-D-Z 123), A bonded to B out of the plane. The planar hydrogen lies
// in the plane on the -y side, trans to Z.
Group add_group(Tables& t, const DonorCase& c, int nr, V o, Role drop = Role::none,
                Role renumber = Role::none, int shift = 1) {
  auto num = [&](Role r, int base) { return r == renumber ? base + shift : base; };
  const double s = std::sin((180.0 - c.bang) * kRad), co = std::cos((180.0 - c.bang) * kRad);
  Group g{};
  if (c.kind == Kind::measured) {
    g.d = o;
    g.b = o + V{-1.46, 0, 0};
    const V z = o + 1.33 * polar(57.0);
    const V a = g.b + 1.52 * unit({-0.5, 0.6, 1.3});
    const char* zres = c.zres == 0 ? c.res : "GLY";
    if (drop != Role::z) add(t.prot, c.z, zres, 'A', num(Role::z, nr + c.zres), z);
    g.donor = t.prot.count() + 1;
    add(t.prot, c.donor, c.res, 'A', nr, g.d);
    if (drop != Role::b) add(t.prot, c.b, c.res, 'A', num(Role::b, nr), g.b);
    if (drop != Role::a) add(t.prot, c.a, c.res, 'A', num(Role::a, nr), a);
    g.u = {co, -s, 0};
    return g;
  }
  g.b = o;
  g.d = o + V{1.4, 0, 0};
  const V a = o + 1.52 * polar(120.0);
  if (drop != Role::a) add(t.prot, c.a, c.res, 'A', num(Role::a, nr), a);
  if (drop != Role::b) add(t.prot, c.b, c.res, 'A', num(Role::b, nr), g.b);
  g.donor = t.prot.count() + 1;
  add(t.prot, c.donor, c.res, 'A', nr, g.d);
  g.tplanar = c.kind == Kind::cis ? 0.0 : c.kind == Kind::trans ? 180.0 : 90.0;
  g.u = {co, s * std::cos(g.tplanar * kRad), s * std::sin(g.tplanar * kRad)};
  return g;
}

// The torsion the pass measures for a measured row: Z-D-B-A plus 180.
float measured_tplanar(const Tables& t, const DonorCase& c, const Group& g) {
  auto find = [&](const char* atm, int nr) {
    for (const hbond::Atom& a : t.prot.atoms)
      if (name(a.atm) == atm && a.nr == nr) return geometry::Point{a.x, a.y, a.z};
    ADD_FAILURE() << "no " << atm;
    return geometry::Point{};
  };
  const int nr = t.prot(g.donor).nr;
  std::ostringstream log;
  float tor;
  geometry::toran(find(c.z, nr + c.zres), find(c.donor, nr), find(c.b, nr), find(c.a, nr), tor,
                  log);
  return tor + 180.0f;
}

// Every modelled protein hydrogen, the backbone's last.
const DonorCase kCases[] = {
    {"ASN", "ND2", "CB ", "CG ", "", 0, 1.0f, 120.0f, "HD21", Kind::cis, 20, 30},
    {"ASN", "ND2", "CB ", "CG ", "", 0, 1.0f, 120.0f, "HD22", Kind::trans, 20, 30},
    {"GLN", "NE2", "CG ", "CD ", "", 0, 1.0f, 120.0f, "HE21", Kind::cis, 20, 30},
    {"GLN", "NE2", "CG ", "CD ", "", 0, 1.0f, 120.0f, "HE22", Kind::trans, 20, 30},
    {"ARG", "NH1", "NE ", "CZ ", "", 0, 1.0f, 120.0f, "HH11", Kind::cis, 20, 30},
    {"ARG", "NH1", "NE ", "CZ ", "", 0, 1.0f, 120.0f, "HH12", Kind::trans, 20, 30},
    {"ARG", "NH2", "NE ", "CZ ", "", 0, 1.0f, 120.0f, "HH21", Kind::cis, 20, 30},
    {"ARG", "NH2", "NE ", "CZ ", "", 0, 1.0f, 120.0f, "HH22", Kind::trans, 20, 30},
    {"HIS", "ND1", "CB ", "CG ", "", 0, 1.0f, 126.0f, " HD1", Kind::cis, 20, 10},
    {"HIS", "NE2", "CG ", "CD2", "", 0, 1.0f, 120.0f, " HE2", Kind::trans, 20, 10},
    {"TRP", "NE1", "CG ", "CD1", "", 0, 0.976f, 126.0f, " HE1", Kind::trans, 20, 30},
    {"SER", "OG ", "CA ", "CB ", "", 0, 0.96f, 106.0f, " HG1", Kind::rotor, 20, 0},
    {"THR", "OG1", "CA ", "CB ", "", 0, 0.96f, 106.0f, " HG1", Kind::rotor, 20, 0},
    {"TYR", "OH ", "CE1", "CZ ", "", 0, 0.96f, 106.0f, " HH ", Kind::rotor, 20, 0},
    {"CYS", "SG ", "CA ", "CB ", "", 0, 1.325f, 95.0f, " HG1", Kind::rotor, 20, 0},
    {"LYS", "NZ ", "CD ", "CE ", "", 0, 1.0f, 120.0f, " HZ1", Kind::rotor, 20, 0},
    {"ARG", "NE ", "CG ", "CD ", "CZ ", 0, 1.0f, 120.0f, " HE ", Kind::measured, 20, 30},
    {"ALA", "N  ", "C  ", "CA ", "C  ", -1, 0.997f, 117.0f, " HN ", Kind::measured, 40, 30},
};

std::vector<DonorCase> cases_where(bool rotor) {
  std::vector<DonorCase> v;
  for (const DonorCase& c : kCases)
    if ((c.kind == Kind::rotor) == rotor) v.push_back(c);
  return v;
}

// Turns direction u about +x, the B->D axis of every group add_group builds:
// the torsion of a hydrogen along u grows by `deg`.
V turn(V u, double deg) {
  const double c = std::cos(deg * kRad), s = std::sin(deg * kRad);
  return {u.x, c * u.y - s * u.z, s * u.y + c * u.z};
}

// Rows filed for protein donor `donor` in any of the three protein tables.
std::size_t rows_of(const Tables& t, int donor) {
  std::size_t n = 0;
  for (const auto* rows : {&t.parp, &t.parb, &t.parr})
    for (const HbRow& row : *rows) n += row.donor == donor;
  return n;
}

// The kept hydrogen lies where the row places it: at its bond length from the
// donor, at its bond angle with B, on the targeted line.
void expect_hydrogen(const HbRow& r, const DonorCase& c, const Group& g) {
  const V h = point_of(r);
  EXPECT_NEAR(len(h - g.d), c.blen, 0.003);
  EXPECT_NEAR(angle_at(g.d, g.b, h), c.bang, 0.05);
  const V want = g.d + static_cast<double>(c.blen) * g.u;
  EXPECT_LT(len(h - want), 2e-3);
}

class OneDonor : public ::testing::TestWithParam<DonorCase> {};

TEST_P(OneDonor, TheTargetedHydrogenBondIsFiledAtItsTorsion) {
  const DonorCase& c = GetParam();
  Tables t;
  const Group g = add_group(t, c, 5, {0, 0, 0});
  const double dad = c.blen + 2.0;
  add(t.nucl, "O4 ", " T ", 'B', 1, g.d + dad * g.u);
  const PassResult r = run(t);
  EXPECT_TRUE(r.t.na_pl.empty());
  EXPECT_TRUE(r.t.na_np.empty());

  if (c.kind == Kind::rotor) {
    EXPECT_TRUE(r.t.parp.empty());
    EXPECT_TRUE(r.t.parb.empty());
    ASSERT_EQ(r.t.parr.size(), 1u);
    const HbRow& row = r.t.parr[0];
    EXPECT_EQ(name(row.hname), c.h);
    EXPECT_EQ(row.tor, 90.0f);
    EXPECT_EQ(row.donor, g.donor);
    EXPECT_EQ(row.acceptor, 1);
    EXPECT_EQ(row.accset, Set::nucleic);
    EXPECT_NEAR(row.dad, dad, 1e-4);
    EXPECT_NEAR(row.had, 2.0, 1e-3);
    EXPECT_GT(row.ang, 179.0f);
    expect_hydrogen(row, c, g);
    return;
  }

  EXPECT_TRUE(r.t.parr.empty());
  ASSERT_EQ(r.t.parp.size(), 1u);
  ASSERT_EQ(r.t.parb.size(), 1u);
  const HbRow& pl = r.t.parp[0];
  const float tplanar =
      c.kind == Kind::measured ? measured_tplanar(t, c, g) : static_cast<float>(g.tplanar);
  EXPECT_EQ(name(pl.hname), c.h);
  EXPECT_EQ(pl.tor, tplanar);
  EXPECT_EQ(pl.donor, g.donor);
  EXPECT_EQ(pl.acceptor, 1);
  EXPECT_EQ(pl.accset, Set::nucleic);
  EXPECT_NEAR(pl.dad, dad, 1e-4);
  EXPECT_NEAR(pl.had, 2.0, 1e-3);
  EXPECT_GT(pl.ang, 179.0f);
  // Collinear at the planar step: that step is also the best one.
  const HbRow& best = r.t.parb[0];
  EXPECT_EQ(name(best.hname), c.h);
  EXPECT_EQ(best.tor, pl.tor);
  EXPECT_EQ(best.had, pl.had);
  EXPECT_EQ(best.ang, pl.ang);
  EXPECT_EQ(best.dad, pl.dad);
  EXPECT_EQ(best.donor, g.donor);
  expect_hydrogen(best, c, g);
}

TEST_P(OneDonor, ReferencesAreFoundWithinTheWindowAndNotBeyond) {
  // add_group puts two atoms before the rest (A and B, or Z and D); filler
  // atoms of the donor's own residue inserted after them put the farthest
  // reference (A) at the window's edge, or one atom beyond it.
  const DonorCase& c = GetParam();
  for (const int beyond : {0, 1}) {
    SCOPED_TRACE(beyond ? "one atom beyond the window" : "at the edge of the window");
    Tables t;
    const Group g = add_group(t, c, 5, {0, 0, 0});
    add(t.nucl, "O4 ", " T ", 'B', 1, g.d + (c.blen + 2.0) * g.u);
    hbond::AtomSet fillers;
    for (int k = 0; k < c.window - 2 + beyond; ++k)
      add(fillers, "XX ", c.res, 'A', 5, {0, 0, 50.0 + k});
    t.prot.atoms.insert(t.prot.atoms.begin() + 2, fillers.atoms.begin(), fillers.atoms.end());
    int donor = 0, a = 0;
    for (int i = 1; i <= t.prot.count(); ++i) {
      if (name(t.prot(i).atm) == c.donor && t.prot(i).nr == 5) donor = i;
      if (name(t.prot(i).atm) == c.a && t.prot(i).nr == 5) a = i;
    }
    ASSERT_EQ(std::abs(a - donor), c.window + beyond);
    const PassResult r = run(t);
    EXPECT_EQ(rows_of(r.t, donor), beyond ? 0u : c.kind == Kind::rotor ? 1u : 2u);
  }
}

TEST_P(OneDonor, EachConformerAndChainIsBuiltOnItsOwnReferenceAtoms) {
  // The group twice, the second copy 5 A along the B-D axis, in the same
  // window with the same residue number: once as alternate locations A and B
  // of one chain, once as two chains. Each copy has an acceptor on the line
  // of its own targeted hydrogen, out of reach of the other copy's donor. A
  // hydrogen placed from the other copy's references misses it; a blank
  // alternate location in the second copy would stand with both donors and,
  // coming later, lend them its atoms.
  const DonorCase& c = GetParam();
  struct Variant {
    const char* what;
    char alt1, alt2, chain2;
    bool own;  // each donor's hydrogen comes from its own copy
  };
  const Variant variants[] = {
      {"alternate locations A and B", 'A', 'B', 'A', true},
      {"alternate locations B and A", 'B', 'A', 'A', true},
      {"chains A and B", ' ', ' ', 'B', true},
      {"a second copy without alternate location", 'A', ' ', 'A', false},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.what);
    Tables t;
    const Group g1 = add_group(t, c, 5, {0, 0, 0});
    for (hbond::Atom& a : t.prot.atoms) a.alt = v.alt1;
    const int first2 = t.prot.count() + 1;
    const Group g2 = add_group(t, c, 5, {5, 0, 0});
    for (int i = first2; i <= t.prot.count(); ++i) {
      t.prot.atoms[static_cast<std::size_t>(i - 1)].alt = v.alt2;
      t.prot.atoms[static_cast<std::size_t>(i - 1)].chn = v.chain2;
    }
    const double dad = c.blen + 2.0;
    add(t.nucl, "O4 ", " T ", 'C', 1, g1.d + dad * g1.u);
    add(t.nucl, "O4 ", " T ", 'C', 2, g2.d + dad * g2.u);
    const PassResult r = run(t);
    for (const Group* g : {&g1, &g2}) {
      SCOPED_TRACE(g == &g1 ? "first copy" : "second copy");
      std::vector<const HbRow*> best;
      for (const auto* rows : {&r.t.parb, &r.t.parr})
        for (const HbRow& row : *rows)
          if (row.donor == g->donor) best.push_back(&row);
      if (!v.own && g == &g1) {
        // Its references came from the second copy: its hydrogen is not where
        // its own atoms put it, so it makes no row there (whether it makes
        // one elsewhere depends on the row).
        const bool at_own = std::any_of(best.begin(), best.end(), [&](const HbRow* row) {
          return len(point_of(*row) - (g->d + c.blen * g->u)) <= 0.1;
        });
        EXPECT_FALSE(at_own);
        continue;
      }
      ASSERT_EQ(best.size(), 1u);
      EXPECT_EQ(best[0]->acceptor, g == &g1 ? 1 : 2);
      expect_hydrogen(*best[0], c, *g);
    }
  }
}

// The protein atom of the group with role `r`.
hbond::Atom& role_atom(Tables& t, const DonorCase& c, const Group& g, Role r) {
  const int nr = t.prot(g.donor).nr;
  const char* atm = r == Role::a ? c.a : r == Role::b ? c.b : c.z;
  const int want = r == Role::z ? nr + c.zres : nr;
  for (hbond::Atom& a : t.prot.atoms)
    if (name(a.atm) == atm && a.nr == want) return a;
  ADD_FAILURE() << "no " << atm;
  return t.prot.atoms.front();
}

// Column 17 of the model file's hydrogen lines.
std::string model_conformers(const Tables& t) {
  std::ostringstream model;
  hbond::write_model(t, model);
  std::string alts;
  std::istringstream lines(model.str());
  for (std::string line; std::getline(lines, line);)
    if (line.compare(0, 6, "HETATM") == 0) alts += line[16];
  return alts;
}

TEST_P(OneDonor, ABlankDonorStandsInTheConformerOfItsReferenceAtoms) {
  // The donor has no alternate location; its reference atoms may have one.
  // Its hydrogen then stands in their conformer: it is paired only with an
  // acceptor that can stand there too, and the model file says where it
  // stands. References of two conformers never stand together: no hydrogen.
  const DonorCase& c = GetParam();
  const bool measured = c.kind == Kind::measured;
  struct Variant {
    const char* what;
    char a, b, z;   // alternate locations of the references
    char acceptor;  // and of the acceptor
    char h;         // the hydrogen's conformer; '-' where it makes no row
  };
  const Variant variants[] = {
      {"all blank, a lettered acceptor", ' ', ' ', ' ', 'A', ' '},
      {"B lettered, an acceptor of its letter", ' ', 'B', ' ', 'B', 'B'},
      {"B lettered, an acceptor of another", ' ', 'B', ' ', 'A', '-'},
      {"B lettered, a blank acceptor", ' ', 'B', ' ', ' ', 'B'},
      {"A lettered, an acceptor of another", 'A', ' ', ' ', 'B', '-'},
      {"A lettered, a blank acceptor", 'A', ' ', ' ', ' ', 'A'},
      {"A and B of two letters", 'A', 'B', ' ', ' ', '-'},
      {"A and B of one letter", 'B', 'B', ' ', ' ', 'B'},
      // The atom closing a measured torsion places the hydrogen too.
      {"Z lettered, an acceptor of another", ' ', ' ', 'B', 'A', '-'},
      {"Z lettered, a blank acceptor", ' ', ' ', 'B', ' ', 'B'},
      {"A and Z of two letters", 'A', ' ', 'B', ' ', '-'},
  };
  for (const Variant& v : variants) {
    if (v.z != ' ' && !measured) continue;
    SCOPED_TRACE(v.what);
    Tables t;
    const Group g = add_group(t, c, 5, {0, 0, 0});
    role_atom(t, c, g, Role::a).alt = v.a;
    role_atom(t, c, g, Role::b).alt = v.b;
    if (measured) role_atom(t, c, g, Role::z).alt = v.z;
    add(t.nucl, "O4 ", " T ", 'B', 1, g.d + (c.blen + 2.0) * g.u);
    t.nucl.atoms.back().alt = v.acceptor;
    const PassResult r = run(t);
    if (v.h == '-') {
      EXPECT_EQ(rows_of(r.t, g.donor), 0u);
      continue;
    }
    ASSERT_EQ(rows_of(r.t, g.donor), c.kind == Kind::rotor ? 1u : 2u);
    for (const auto* rows : {&r.t.parp, &r.t.parb, &r.t.parr})
      for (const HbRow& row : *rows) {
        EXPECT_EQ(row.alt, v.h);
        if (rows != &r.t.parp) expect_hydrogen(row, c, g);
      }
    EXPECT_EQ(model_conformers(r.t), std::string(1, v.h));
  }
}

INSTANTIATE_TEST_SUITE_P(EveryRow, OneDonor, ::testing::ValuesIn(kCases));

class ScannedDonor : public ::testing::TestWithParam<DonorCase> {};

TEST_P(ScannedDonor, TheBestStepStopsAtTheEndsOfTheScan) {
  // An acceptor 20 degrees beyond either end of the scan: the end nearest to
  // it is the best step.
  const DonorCase& c = GetParam();
  for (const int side : {-1, 1}) {
    SCOPED_TRACE(side < 0 ? "before the first step" : "after the last step");
    Tables t;
    const Group g = add_group(t, c, 5, {0, 0, 0});
    const float tplanar =
        c.kind == Kind::measured ? measured_tplanar(t, c, g) : static_cast<float>(g.tplanar);
    add(t.nucl, "O4 ", " T ", 'B', 1, g.d + (c.blen + 2.0) * turn(g.u, side * (c.half + 20.0)));
    const PassResult r = run(t);
    std::vector<float> tors;
    for (const HbRow& row : r.t.parb)
      if (name(row.hname) == c.h) tors.push_back(row.tor);
    ASSERT_EQ(tors.size(), 1u);
    EXPECT_NEAR(tors[0], tplanar + side * c.half, 1e-3);
  }
}

INSTANTIATE_TEST_SUITE_P(PlanarRows, ScannedDonor, ::testing::ValuesIn(cases_where(false)));

class RotorDonor : public ::testing::TestWithParam<DonorCase> {};

TEST_P(RotorDonor, TheFullTurnEndsAtThreeHundredAndSixtyIncluded) {
  // The degree factor 0.01745328 leaves the step at 360 a little short of the
  // step at 0, so for an acceptor just short of a full turn the step at 360
  // may be the best one; never is a step farther off.
  const DonorCase& c = GetParam();
  int at_360 = 0;
  for (int k = 1; k <= 40; ++k) {
    Tables t;
    const Group g = add_group(t, c, 5, {0, 0, 0});  // g.u at torsion 90
    add(t.nucl, "O4 ", " T ", 'B', 1, g.d + (c.blen + 2.0) * turn(g.u, -90.0 - 0.01 * k));
    const PassResult r = run(t);
    ASSERT_EQ(r.t.parr.size(), 1u);
    const float tor = r.t.parr[0].tor;
    EXPECT_TRUE(tor == 0.0f || tor == 360.0f) << tor;
    at_360 += tor == 360.0f;
  }
  EXPECT_GT(at_360, 0);
}

INSTANTIATE_TEST_SUITE_P(RotatableRows, RotorDonor, ::testing::ValuesIn(cases_where(true)));

TEST(Conformers, AcceptorsOfAnotherConformerAreLeftOutBeforeTheNearestIsPutFirst) {
  // A serine whose CB stands at B, and four acceptors around its OG in input
  // order, the one at A among them: the rows follow the list that a pass over
  // the other three alone would give, the nearest of them first. Leaving the
  // one at A out of the list the pass of swaps made gives other orders.
  struct Acc {
    double dist;
    char alt;
  };
  struct Case {
    const char* what;
    Acc accs[4];
    std::vector<int> rows;  // the acceptors of the rows, in order
  };
  const Case cases[] = {
      {"the swaps bring a later one forward",
       {{3.0, ' '}, {2.5, 'A'}, {2.8, 'B'}, {2.9, ' '}},
       {3, 1, 4}},
      {"the first stays the nearest", {{2.8, ' '}, {2.9, ' '}, {3.0, 'B'}, {2.5, 'A'}}, {1, 2, 3}},
  };
  const DonorCase& c = kCases[11];
  ASSERT_STREQ(c.res, "SER");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Tables t;
    const Group g = add_group(t, c, 5, {0, 0, 0});
    role_atom(t, c, g, Role::b).alt = 'B';
    int nr = 1;
    for (const Acc& a : k.accs) {
      // Each in a direction of its own, a quarter turn from the one before.
      add(t.nucl, "OP1", " T ", 'B', nr, g.d + a.dist * turn(g.u, 90.0 * (nr - 1)));
      t.nucl.atoms.back().alt = a.alt;
      ++nr;
    }
    const PassResult r = run(t);
    std::vector<int> acceptors;
    for (const HbRow& row : r.t.parr) {
      acceptors.push_back(row.acceptor);
      EXPECT_EQ(row.alt, 'B');
    }
    EXPECT_EQ(acceptors, k.rows);
  }
}

TEST(Conformers, InProteinProteinModeTheOtherChainsAcceptorsComeBackAfterTheNucleicAcidOnes) {
  // -PP: a serine of chain A whose CB stands at B, with acceptors of a
  // nucleic acid and of chain C around its OG; the nearest, of chain C, stands
  // at A and is left out. The rows follow the list distcal would have entered
  // without it: nucleic-acid atoms, then protein atoms, each set by index, the
  // nearest then put first. Restoring protein atoms first, by distance, by
  // index across both sets, or dropping it from the list distcal's swaps made
  // each gives another order of rows.
  struct Acc {
    Set set;
    int index;
    double dist;
    char alt;
  };
  const Acc accs[] = {
      {Set::nucleic, 3, 3.0, ' '}, {Set::nucleic, 8, 2.7, ' '}, {Set::protein, 5, 2.8, ' '},
      {Set::protein, 6, 3.1, ' '}, {Set::protein, 8, 2.6, 'A'},
  };
  const std::vector<std::string> want = {"nucleic 8", "nucleic 3", "protein 5", "protein 6"};
  const DonorCase& c = kCases[11];
  ASSERT_STREQ(c.res, "SER");
  Tables t;
  t.dst.ippflg = 1;
  const Group g = add_group(t, c, 5, {0, 0, 0});
  ASSERT_EQ(g.donor, 3);
  role_atom(t, c, g, Role::b).alt = 'B';
  double tor = 0.0;
  for (const Acc& a : accs) {
    // Atoms out of reach, and never listed, fill the indexes up to the acceptor's.
    hbond::AtomSet& set = a.set == Set::protein ? t.prot : t.nucl;
    while (set.count() < a.index - 1) add(set, "C5 ", " T ", 'C', 1, {0, 0, 50.0 + set.count()});
    // Each in a direction of its own around the serine's axis.
    const V at = g.d + a.dist * turn(g.u, tor);
    tor += 72.0;
    if (a.set == Set::protein)
      add(t.prot, "O  ", "GLY", 'C', a.index, at);
    else
      add(t.nucl, "OP1", " T ", 'B', a.index, at);
    set.atoms.back().alt = a.alt;
    ASSERT_EQ(set.count(), a.index);
  }
  const PassResult r = run(t);
  std::vector<std::string> rows;
  for (const HbRow& row : r.t.parr) {
    rows.push_back((row.accset == Set::protein ? "protein " : "nucleic ") +
                   std::to_string(row.acceptor));
    EXPECT_EQ(row.alt, 'B');
  }
  EXPECT_EQ(rows, want);
}

// ---------------------------------------------------------------------------
// Small structures.

TEST(Scenes, ArginineGuanidiniumFacesGuanineO6AndN7) {
  // The guanidinium in the xy-plane around CZ; the trans hydrogens of NH1
  // and NH2 (HH12, HH22) are parallel, and O6 and N7 sit 2.9 A out along
  // them. Each acceptor is within reach of one nitrogen only.
  const V u = polar(-60.0);
  const V cz{0, 0, 0}, nh1 = 1.33 * polar(0), ne = 1.33 * polar(120), nh2 = 1.33 * polar(240);
  const V cd = ne + V{-1.46, 0, 0}, cg = cd + 1.52 * polar(120), cb = cg + V{-1.52, 0, 0};
  const V ca = cb + 1.52 * polar(120), n = ca + V{-1.46, 0, 0}, c = ca + 1.52 * polar(60);
  Tables t;
  add(t.prot, "N  ", "ARG", 'A', 1, n);
  add(t.prot, "CA ", "ARG", 'A', 1, ca);
  add(t.prot, "C  ", "ARG", 'A', 1, c);
  add(t.prot, "O  ", "ARG", 'A', 1, c + V{1.23, 0, 0});
  add(t.prot, "CB ", "ARG", 'A', 1, cb);
  add(t.prot, "CG ", "ARG", 'A', 1, cg);
  add(t.prot, "CD ", "ARG", 'A', 1, cd);
  add(t.prot, "NE ", "ARG", 'A', 1, ne);
  add(t.prot, "CZ ", "ARG", 'A', 1, cz);
  add(t.prot, "NH1", "ARG", 'A', 1, nh1);
  add(t.prot, "NH2", "ARG", 'A', 1, nh2);
  add(t.nucl, "O6 ", "DG ", 'B', 1, nh1 + 2.9 * u);
  add(t.nucl, "N7 ", "DG ", 'B', 1, nh2 + 2.9 * u);
  const PassResult r = run(t);

  struct Want {
    const char* h;
    int donor, acceptor;
  };
  const Want want[2] = {{"HH12", 10, 1}, {"HH22", 11, 2}};
  ASSERT_EQ(r.t.parp.size(), 2u);
  ASSERT_EQ(r.t.parb.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(want[k].h);
    for (const HbRow* row : {&r.t.parp[k], &r.t.parb[k]}) {
      EXPECT_EQ(name(row->hname), want[k].h);
      EXPECT_EQ(row->donor, want[k].donor);
      EXPECT_EQ(row->acceptor, want[k].acceptor);
      EXPECT_EQ(row->tor, 180.0f);
      EXPECT_NEAR(row->dad, 2.9, 1e-4);
      EXPECT_NEAR(row->had, 1.9, 1e-3);
      EXPECT_GT(row->ang, 179.0f);
    }
    EXPECT_EQ(r.t.parb[k].had, r.t.parp[k].had);
    EXPECT_EQ(r.t.parb[k].ang, r.t.parp[k].ang);
    const V donor = point_of(t.prot(want[k].donor));
    EXPECT_LT(len(point_of(r.t.parb[k]) - (donor + u)), 2e-3);
  }
  EXPECT_TRUE(r.t.parr.empty());
  EXPECT_TRUE(r.t.na_pl.empty());
  EXPECT_TRUE(r.t.na_np.empty());
}

TEST(Scenes, AsparagineAmideNearAPhosphateOxygen) {
  // OP1 lies 2.9 A from ND2, 5 degrees off the CG-ND2 axis toward the trans
  // side and 0.3 A above the amide plane: both planar hydrogens pass, and the
  // best steps are the scan ends nearest to the oxygen's side (+z is
  // positive torsion): 30.0 for HD21, 150.0 for HD22.
  const V cg{0, 0, 0}, nd2{1.33, 0, 0}, cb = 1.52 * polar(120), od1 = 1.23 * polar(240);
  const V ca = cb + V{-1.52, 0, 0};
  const V op1 = nd2 + V{2.889, -0.2527, 0.3}, p = op1 + V{1.5, 0, 0};
  Tables t;
  add(t.prot, "N  ", "ASN", 'A', 7, ca + 1.46 * polar(120));
  add(t.prot, "CA ", "ASN", 'A', 7, ca);
  add(t.prot, "C  ", "ASN", 'A', 7, ca + 1.52 * polar(240));
  add(t.prot, "O  ", "ASN", 'A', 7, ca + 1.52 * polar(240) + V{-1.23, 0, 0});
  add(t.prot, "CB ", "ASN", 'A', 7, cb);
  add(t.prot, "CG ", "ASN", 'A', 7, cg);
  add(t.prot, "OD1", "ASN", 'A', 7, od1);
  add(t.prot, "ND2", "ASN", 'A', 7, nd2);
  add(t.nucl, "P  ", "DA ", 'B', 3, p);
  add(t.nucl, "OP1", "DA ", 'B', 3, op1);
  add(t.nucl, "OP2", "DA ", 'B', 3, p + V{0.5, 1.4, 0});
  const PassResult r = run(t);

  auto h_at = [&](double tor) {
    return nd2 + V{0.5, std::sin(60 * kRad) * std::cos(tor * kRad),
                   std::sin(60 * kRad) * std::sin(tor * kRad)};
  };
  struct Want {
    const char* h;
    double tplanar, tbest;
  };
  const Want want[2] = {{"HD21", 0.0, 30.0}, {"HD22", 180.0, 150.0}};
  ASSERT_EQ(r.t.parp.size(), 2u);
  ASSERT_EQ(r.t.parb.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(want[k].h);
    const HbRow& pl = r.t.parp[k];
    const HbRow& np = r.t.parb[k];
    EXPECT_EQ(name(pl.hname), want[k].h);
    EXPECT_EQ(pl.tor, static_cast<float>(want[k].tplanar));
    const Bond bp = bond(nd2, h_at(want[k].tplanar), op1);
    EXPECT_NEAR(pl.had, bp.had, 1e-3);
    EXPECT_NEAR(pl.ang, bp.ang, 0.02);
    EXPECT_NEAR(pl.dad, len(op1 - nd2), 1e-4);
    EXPECT_EQ(pl.donor, 8);
    EXPECT_EQ(pl.acceptor, 2);
    EXPECT_EQ(name(np.hname), want[k].h);
    EXPECT_EQ(np.tor, static_cast<float>(want[k].tbest));
    const Bond bb = bond(nd2, h_at(want[k].tbest), op1);
    EXPECT_NEAR(np.had, bb.had, 1e-3);
    EXPECT_NEAR(np.ang, bb.ang, 0.02);
    EXPECT_GT(np.ang, pl.ang);
    EXPECT_LT(len(point_of(np) - h_at(want[k].tbest)), 2e-3);
  }
  EXPECT_TRUE(r.t.parr.empty());
}

TEST(Scenes, SerineHydroxylKeepsOneStepPerAcceptor) {
  // Three oxygens on the lines of the hydrogen at torsions 90, 270 and 180,
  // listed in that order at 3.0, 2.95 and 2.86 A. The pass of swaps puts the
  // third first and sends the first to its slot: rows follow that order.
  Tables t;
  add(t.prot, "N  ", "SER", 'A', 1, V{-2.9, 2.6, 0});
  add(t.prot, "CA ", "SER", 'A', 1, 1.52 * polar(120));
  add(t.prot, "C  ", "SER", 'A', 1, V{-1.5, -0.1, 0});
  add(t.prot, "O  ", "SER", 'A', 1, V{-2.7, -0.3, 0});
  add(t.prot, "CB ", "SER", 'A', 1, V{0, 0, 0});
  const V og{1.4, 0, 0};
  add(t.prot, "OG ", "SER", 'A', 1, og);
  auto u = [](double tor) {
    return V{std::cos(74 * kRad), std::sin(74 * kRad) * std::cos(tor * kRad),
             std::sin(74 * kRad) * std::sin(tor * kRad)};
  };
  add(t.nucl, "O4 ", " T ", 'B', 1, og + 3.0 * u(90));
  add(t.nucl, "O2 ", " T ", 'B', 1, og + 2.95 * u(270));
  add(t.nucl, "O4'", " T ", 'B', 1, og + 2.86 * u(180));
  const PassResult r = run(t);
  EXPECT_TRUE(r.t.parp.empty());
  EXPECT_TRUE(r.t.parb.empty());
  struct Want {
    int acceptor;
    float tor;
    double dad;
  };
  const Want want[3] = {{3, 180.0f, 2.86}, {1, 90.0f, 3.0}, {2, 270.0f, 2.95}};
  ASSERT_EQ(r.t.parr.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    const HbRow& row = r.t.parr[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(name(row.hname), " HG1");
    EXPECT_EQ(row.donor, 6);
    EXPECT_EQ(row.acceptor, want[k].acceptor);
    EXPECT_EQ(row.tor, want[k].tor);
    EXPECT_NEAR(row.dad, want[k].dad, 1e-4);
    EXPECT_NEAR(row.had, want[k].dad - 0.96, 1e-3);
    EXPECT_GT(row.ang, 179.0f);
    EXPECT_NEAR(len(point_of(row) - og), 0.96, 0.003);
    EXPECT_LT(len(point_of(row) - (og + 0.96 * u(want[k].tor))), 2e-3);
  }
}

TEST(Scenes, BackboneNhDonatesToABaseInThePeptidePlane) {
  // N of residue 2 at the origin, CA on +x, the C of residue 1 at 121.7
  // degrees in the xy-plane, the own C placed at phi = -60: the planar
  // torsion C-CA-N-H is about 120 and puts H in the plane, trans to C(-1).
  const V n2{0, 0, 0}, ca2{1.458, 0, 0}, c1 = 1.33 * polar(121.7);
  const V c2 = ca2 + 1.52 * V{std::cos(69 * kRad), std::sin(69 * kRad) * std::cos(60 * kRad),
                              -std::sin(69 * kRad) * std::sin(60 * kRad)};
  const V ca1 = c1 + 1.52 * polar(120);
  const V u = polar(-117.0);
  Tables t;
  add(t.prot, "N  ", "GLY", 'A', 1, ca1 + V{-1.46, 0, 0});
  add(t.prot, "CA ", "GLY", 'A', 1, ca1);
  add(t.prot, "C  ", "GLY", 'A', 1, c1);
  add(t.prot, "O  ", "GLY", 'A', 1, c1 + 1.23 * polar(60));
  add(t.prot, "N  ", "ALA", 'A', 2, n2);
  add(t.prot, "CA ", "ALA", 'A', 2, ca2);
  add(t.prot, "C  ", "ALA", 'A', 2, c2);
  add(t.prot, "O  ", "ALA", 'A', 2, c2 + V{0.6, 0.6, -0.8});
  add(t.nucl, "N7 ", "DA ", 'B', 4, n2 + 2.997 * u);
  const PassResult r = run(t);

  std::ostringstream log;
  float phi;
  geometry::toran({t.prot(3).x, t.prot(3).y, t.prot(3).z}, {0, 0, 0},
                  {t.prot(6).x, t.prot(6).y, t.prot(6).z}, {t.prot(7).x, t.prot(7).y, t.prot(7).z},
                  phi, log);
  const float tpln = phi + 180.0f;
  EXPECT_NEAR(tpln, 120.0f, 0.05f);
  ASSERT_EQ(r.t.parp.size(), 1u);
  ASSERT_EQ(r.t.parb.size(), 1u);
  for (const HbRow* row : {&r.t.parp[0], &r.t.parb[0]}) {
    EXPECT_EQ(name(row->hname), " HN ");
    EXPECT_EQ(row->donor, 5);
    EXPECT_EQ(row->acceptor, 1);
    EXPECT_EQ(row->tor, tpln);
    EXPECT_NEAR(row->dad, 2.997, 1e-4);
    EXPECT_NEAR(row->had, 2.0, 1e-3);
    EXPECT_GT(row->ang, 179.0f);
  }
  const V h = point_of(r.t.parb[0]);
  EXPECT_NEAR(len(h - n2), 0.997, 0.003);
  EXPECT_LT(len(h - 0.997 * u), 2e-3);
  EXPECT_TRUE(r.t.parr.empty());
}

TEST(Scenes, MoreThanTenAcceptorsAllGetTheirRow) {
  Tables t;
  const Group g = add_group(t, kCases[11], 1, {0, 0, 0});  // serine
  std::vector<double> tors;
  for (int k = 0; k < 12; ++k) {
    const double tor = 10.0 + 30.0 * k;
    const double s = std::sin(74 * kRad);
    const V u{std::cos(74 * kRad), s * std::cos(tor * kRad), s * std::sin(tor * kRad)};
    add(t.nucl, "OP1", "DA ", 'B', k + 1, g.d + (2.80 + 0.01 * k) * u);
    tors.push_back(tor);
  }
  const PassResult r = run(t);
  ASSERT_EQ(r.t.parr.size(), 12u);
  for (std::size_t k = 0; k < 12; ++k) {
    EXPECT_EQ(r.t.parr[k].acceptor, static_cast<int>(k + 1));
    EXPECT_EQ(r.t.parr[k].tor, static_cast<float>(tors[k]));
    EXPECT_GT(r.t.parr[k].ang, 179.0f);
  }
}

// ---------------------------------------------------------------------------
// Protein-protein mode.

struct PpMode {
  int ippflg;
  char other;  // the chain of the atoms around the donor's; 'A' is the donor's own
  bool additions;
};

class ProteinProteinPass : public ::testing::TestWithParam<PpMode> {};

TEST_P(ProteinProteinPass, OtherChainsAcceptorsFollowTheNucleicAcidOnesEachAtItsOwnSet) {
  const PpMode& m = GetParam();
  Tables t;
  t.dst.ippflg = m.ippflg;  // the chain count stays 0: the chains themselves decide
  const Group g = add_group(t, kCases[11], 1, {0, 0, 0});  // serine OG, index 3
  const double s = std::sin(74 * kRad);
  auto at = [&](double tor, double d) {
    return g.d + d * V{std::cos(74 * kRad), s * std::cos(tor * kRad), s * std::sin(tor * kRad)};
  };
  add(t.prot, "O  ", "GLY", 'A', 2, at(240, 2.9));  // own chain: never listed
  add(t.prot, "O  ", "ALA", m.other, 10, at(90, 2.86));
  add(t.prot, "NE2", "GLN", m.other, 11, at(180, 2.88));  // no acceptor in a glutamine
  add(t.prot, "ND1", "HIS", m.other, 12, at(330, 2.92));
  add(t.prot, "NE2", "HIS", m.other, 12, at(30, 2.94));
  add(t.prot, "SD ", "MET", m.other, 13, at(300, 2.96));
  add(t.nucl, "O4 ", " T ", 'C', 1, at(150, 2.84));
  const PassResult r = run(t);

  struct Want {
    int acceptor;
    Set set;
    float tor;
    double dad;
  };
  std::vector<Want> want = {{1, Set::nucleic, 150.0f, 2.84}};
  if (m.additions) {
    want.push_back({5, Set::protein, 90.0f, 2.86});
    want.push_back({7, Set::protein, 330.0f, 2.92});
    want.push_back({8, Set::protein, 30.0f, 2.94});
    want.push_back({9, Set::protein, 300.0f, 2.96});
  }
  EXPECT_TRUE(r.t.parp.empty());
  EXPECT_TRUE(r.t.parb.empty());
  ASSERT_EQ(r.t.parr.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    const HbRow& row = r.t.parr[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(row.donor, g.donor);
    EXPECT_EQ(row.acceptor, want[k].acceptor);
    EXPECT_EQ(row.accset, want[k].set);
    EXPECT_EQ(row.tor, want[k].tor);
    EXPECT_NEAR(row.dad, want[k].dad, 1e-4);
    EXPECT_NEAR(row.had, want[k].dad - 0.96, 1e-3);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ProteinProteinPass,
                         ::testing::Values(PpMode{1, 'B', true}, PpMode{1, 'A', false},
                                           PpMode{0, 'B', false}));

// ---------------------------------------------------------------------------
// Which protein atoms are examined.

// A guanine whose " H22" points in-plane at `target`, `had` beyond the
// hydrogen, lying on the -y side of the target.
void add_guanine_facing(Tables& t, V target, double had = 2.0) {
  const V u = polar(58.5);  // N2 -> H22 in this (mirrored) guanine
  const V n2 = target - (1.0 + had) * u;
  const V c2 = n2 + V{-1.34, 0, 0};
  add(t.nucl, "C2 ", "DG ", 'B', 1, c2);
  add(t.nucl, "N2 ", "DG ", 'B', 1, n2);
  add(t.nucl, "N3 ", "DG ", 'B', 1, c2 + 1.33 * polar(-120));
}

TEST(Dispatch, OnlyDonorAtomsAndOutsideProteinProteinModeAcceptorOnlyAtomsAreExamined) {
  struct Case {
    const char *res, *atm;
    int ippflg;
    bool examined;
  };
  const std::vector<Case> cases = {
      {"PRO", "N  ", 0, false}, {"ALA", "N  ", 0, true},  {"GLY", "N  ", 1, true},
      {"SER", "N  ", 0, true},  {"GLY", "O  ", 0, true},  {"GLY", "O  ", 1, false},
      {"SER", "O  ", 0, true},  {"PRO", "O  ", 0, true},  {"ALA", "OXT", 0, false},
      {"ASN", "OD1", 0, true},  {"ASN", "OD1", 1, false}, {"ASN", "OD2", 0, false},
      {"GLN", "OE1", 0, true},  {"GLN", "OE1", 1, false}, {"GLN", "OE2", 0, false},
      {"ASP", "OD1", 0, true},  {"ASP", "OD2", 0, true},  {"ASP", "OD2", 1, false},
      {"GLU", "OE1", 0, true},  {"GLU", "OE2", 0, true},  {"GLU", "OE2", 1, false},
      {"ASN", "ND2", 1, true},  {"GLN", "NE2", 1, true},  {"HIS", "NE2", 1, true},
      {"ARG", "NE2", 0, false}, {"HIS", "ND1", 1, true},  {"TRP", "ND1", 0, false},
      {"SER", "OG ", 1, true},  {"THR", "OG ", 0, false}, {"THR", "OG1", 1, true},
      {"SER", "OG1", 0, false}, {"TYR", "OH ", 1, true},  {"CYS", "SG ", 1, true},
      {"MET", "SD ", 0, false}, {"LYS", "NZ ", 1, true},  {"LYS", "NE ", 0, false},
      {"ARG", "NE ", 1, true},  {"ARG", "NH1", 1, true},  {"ARG", "NH2", 1, true},
      {"TRP", "NE1", 1, true},  {"HIS", "NE1", 0, false}, {"ALA", "CA ", 0, false},
      {"PHE", "OH ", 0, false}, {"asn", "OD1", 0, false}, {"SER", "og ", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.res) + " " + c.atm + (c.ippflg ? " -PP" : ""));
    Tables t;
    t.dst.ippflg = c.ippflg;
    add(t.prot, c.atm, c.res, 'A', 1, {0, 0, 0});
    add_guanine_facing(t, {0, 0, 0});
    const PassResult r = run(t);
    // An examined atom is examined once: one record of each kind.
    const std::size_t n = c.examined ? 1 : 0;
    ASSERT_EQ(r.t.na_pl.size(), n);
    ASSERT_EQ(r.t.na_np.size(), n);
    if (c.examined) {
      EXPECT_EQ(name(r.t.na_pl[0].hname), " H22");
      EXPECT_EQ(r.t.na_pl[0].acceptor, 1);
      EXPECT_EQ(r.t.na_pl[0].tor, 180.0f);
    }
    EXPECT_TRUE(r.t.parp.empty() && r.t.parb.empty() && r.t.parr.empty());
  }
}

TEST(Dispatch, NE2TakesTheAmideRowsInGlutamineAndTheRingRowInHistidine) {
  // The same atoms and one acceptor 3.0 A from NE2 on the line of a hydrogen
  // at torsion 160: the planar step (180) passes for both; the best step is
  // 160 itself within glutamine's HE22 scan (150..210), and the scan end 170
  // for histidine's HE2 (170..190).
  for (const char* res : {"GLN", "HIS"}) {
    SCOPED_TRACE(res);
    const bool gln = std::strcmp(res, "GLN") == 0;
    const DonorCase c{res,  "NE2",  "CG ", gln ? "CD " : "CD2", "", 0,
                      1.0f, 120.0f, "",    Kind::trans,         20, gln ? 30.0 : 10.0};
    Tables t;
    const Group g = add_group(t, c, 1, {0, 0, 0});
    const double sn = std::sin(60 * kRad);
    add(t.nucl, "O4 ", " T ", 'B', 1,
        g.d + 3.0 * V{0.5, sn * std::cos(160 * kRad), sn * std::sin(160 * kRad)});
    const PassResult r = run(t);
    ASSERT_EQ(r.t.parp.size(), 1u);
    ASSERT_EQ(r.t.parb.size(), 1u);
    EXPECT_EQ(name(r.t.parp[0].hname), gln ? "HE22" : " HE2");
    EXPECT_EQ(name(r.t.parb[0].hname), gln ? "HE22" : " HE2");
    EXPECT_EQ(r.t.parp[0].tor, 180.0f);
    EXPECT_EQ(r.t.parb[0].tor, gln ? 160.0f : 170.0f);
  }
}

// ---------------------------------------------------------------------------
// Reference atoms that are missing from the window.

TEST(MissingReference, NoHydrogenIsModelledButTheNeighbourSearchStillRuns) {
  struct Case {
    const char* what;
    DonorCase row;
    Role drop, renumber;
    int shift;
  };
  const DonorCase asn = kCases[1], his = kCases[8], arg_ne = kCases[16], bb = kCases[17];
  const std::vector<Case> cases = {
      {"asparagine without CB", asn, Role::a, Role::none, 0},
      {"asparagine without CG", asn, Role::b, Role::none, 0},
      {"asparagine with CB of the next residue", asn, Role::none, Role::a, 1},
      {"histidine without CB", his, Role::a, Role::none, 0},
      {"arginine NE without CZ", arg_ne, Role::z, Role::none, 0},
      {"arginine NE without CG", arg_ne, Role::a, Role::none, 0},
      {"first residue: no C before the N", bb, Role::z, Role::none, 0},
      {"after a gap in the numbering", bb, Role::none, Role::z, -2},
      {"backbone N without its own C", bb, Role::a, Role::none, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tables t;
    // The same group complete first, then the incomplete one 20 A away. Each
    // has an acceptor on the B-D axis beyond D, which any placement of the
    // hydrogen on its cone would reach: a hydrogen placed from a reference
    // left over by the first group would be filed.
    const Group full = add_group(t, c.row, 10, {0, 0, 0});
    add(t.nucl, "O4 ", " T ", 'B', 1, full.d + V{2.9, 0, 0});
    const Group part = add_group(t, c.row, 14, {20, 0, 0}, c.drop, c.renumber, c.shift);
    add(t.nucl, "O2 ", " T ", 'C', 2, part.d + V{2.9, 0, 0});
    add_guanine_facing(t, part.d);
    const PassResult r = run(t);
    auto count = [](const std::vector<HbRow>& rows, int donor) {
      std::size_t n = 0;
      for (const HbRow& row : rows) n += row.donor == donor;
      return n;
    };
    EXPECT_GE(count(r.t.parp, full.donor), 1u);
    EXPECT_GE(count(r.t.parb, full.donor), 1u);
    EXPECT_EQ(count(r.t.parp, part.donor), 0u);
    EXPECT_EQ(count(r.t.parb, part.donor), 0u);
    EXPECT_EQ(count(r.t.parr, part.donor), 0u);
    // Its neighbour search ran: the guanine's H22 bonds to it.
    ASSERT_EQ(r.t.na_pl.size(), 1u);
    EXPECT_EQ(r.t.na_pl[0].acceptor, part.donor);
  }
}

TEST(MissingReference, AChainContinuingTheNumberingGetsNoHnFromThePreviousChain) {
  // Chain A ends with residue 105, chain B starts with 106: the C of 105
  // stands in the window of the N of 106 with the residue number before it,
  // but in another chain, so that N has no C(-1).
  const DonorCase bb = kCases[17];
  Tables t;
  const Group last = add_group(t, bb, 105, {0, 0, 0});
  add(t.nucl, "O4 ", " T ", 'C', 1, last.d + V{2.9, 0, 0});
  const int first = t.prot.count() + 1;
  const Group next = add_group(t, bb, 106, {30, 0, 0}, Role::z);
  for (int i = first; i <= t.prot.count(); ++i)
    t.prot.atoms[static_cast<std::size_t>(i - 1)].chn = 'B';
  add(t.nucl, "O2 ", " T ", 'C', 2, next.d + V{2.9, 0, 0});
  const PassResult r = run(t);
  EXPECT_GE(rows_of(r.t, last.donor), 1u);
  EXPECT_EQ(rows_of(r.t, next.donor), 0u);
}

// ---------------------------------------------------------------------------
// Hydrogens of the input.

TEST(InputHydrogens, TakeNoPartWhateverTheirNamesReadAs) {
  // Three scenes, 20 A apart, each filing rows: a serine and a backbone N
  // donating to nucleic-acid oxygens, and a guanine donating to a glycine O.
  // An atom is added at the end of one set under a name that reads as a
  // donor's, an acceptor's or a reference atom's: as a hydrogen ('H' or 'D'
  // in column 13 or 14) it changes no row; as the heavy atom its name reads
  // as, it does.
  Tables base;
  const Group s = add_group(base, kCases[11], 1, {0, 0, 0});
  add(base.nucl, "O4 ", " T ", 'C', 1, s.d + 2.9 * s.u);
  const Group n = add_group(base, kCases[17], 5, {20, 0, 0});
  add(base.nucl, "O2 ", " T ", 'C', 1, n.d + 2.9 * n.u);
  add(base.prot, "O  ", "GLY", 'A', 9, {40, 0, 0});
  add_guanine_facing(base, {40, 0, 0});
  const V n2 = point_of(base.nucl(4)), n3 = point_of(base.nucl(5));
  ASSERT_EQ(name(base.nucl(4).atm), "N2 ");
  const V on_cone = s.d + 2.9 * turn(s.u, 120);  // another acceptor the serine reaches

  struct Case {
    const char* what;
    int ippflg;
    bool nucleic;       // the added atom's set
    const char* atm;    // as read, columns 14-16
    const char* heavy;  // the heavy atom's name
    const char* res;
    char chain;
    int nr;
    char col13;  // the hydrogen's column 13
    V at;
  };
  const V up{0, 0, 0.05};
  const std::vector<Case> cases = {
      {"HN  : a backbone N", 0, false, "N  ", "N  ", "ALA", 'A', 5, 'H', n.d + up},
      {"HOG : a serine OG", 0, false, "OG ", "OG ", "SER", 'A', 1, 'H', s.d + up},
      {"DOG : an acceptor of another chain, with -PP", 1, false, "OG ", "OG ", "SER", 'B', 1, 'D',
       on_cone},
      {"HN1 : a guanine donor", 0, true, "N1 ", "N1 ", "DG ", 'B', 1, 'H', n2 + up},
      {"HN3 : a guanine reference atom", 0, true, "N3 ", "N3 ", "DG ", 'B', 1, 'H',
       n3 + V{0, 0, 0.5}},
      {" D41: a nucleic-acid acceptor", 0, true, "D41", "O41", " C ", 'C', 1, ' ', on_cone},
      {"D5'': a nucleic-acid acceptor", 0, true, "5''", "5''", " C ", 'C', 1, 'D', on_cone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tables scene = base;
    scene.dst.ippflg = c.ippflg;
    const std::string want = testing_support::records_text(run(scene).t);
    for (const bool hydrogen : {true, false}) {
      SCOPED_TRACE(hydrogen ? "as a hydrogen" : "as a heavy atom");
      Tables t = scene;
      hbond::AtomSet& set = c.nucleic ? t.nucl : t.prot;
      add(set, hydrogen ? c.atm : c.heavy, c.res, c.chain, c.nr, c.at, hydrogen ? c.col13 : ' ');
      ASSERT_EQ(hbond::is_hydrogen(set.atoms.back()), hydrogen);
      const std::string got = testing_support::records_text(run(t).t);
      if (hydrogen) {
        EXPECT_EQ(got, want);
      } else {
        EXPECT_NE(got, want);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The backbone N and the carbon before it.

TEST(PeptideBond, TheBackboneNTakesTheCarbonBeforeItOnlyWithinBondingReach) {
  // C(-1) in the plane of N, CA and C's projection, at several distances:
  // the measured torsion is the same at every one, and the N gets its
  // hydrogen up to 2.5 A included. The nucleic-acid donors near the N are
  // modelled toward it whatever the distance.
  struct Case {
    const char* what;
    V z;  // C(-1), the N at the origin
    bool hydrogen;
  };
  const V dir = polar(57.0);
  const float beyond = std::nextafter(2.0f, 3.0f);
  const std::vector<Case> cases = {
      {"1.33 A", 1.33 * dir, true},
      {"2.4 A", 2.4 * dir, true},
      {"2.6 A", 2.6 * dir, false},
      {"exactly 2.5 A", {1.5, 2.0, 0}, true},
      {"the next float beyond 2.5 A", {1.5, beyond, 0}, false},
  };
  float bonded_tor = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tables t;
    const Group g = add_group(t, kCases[17], 5, {0, 0, 0}, Role::z);
    add(t.prot, "C  ", "GLY", 'A', 4, c.z);
    add(t.nucl, "O2 ", " T ", 'C', 1, g.d + 2.9 * g.u);
    add_guanine_facing(t, g.d);
    const float d = hbond::distance(t.prot(g.donor), t.prot(t.prot.count()));
    EXPECT_EQ(d <= 2.5f, c.hydrogen) << d;
    const PassResult r = run(t);
    // The rows toward the oxygen (the guanine's N3 may accept too).
    std::vector<HbRow> rows;
    for (const auto* table : {&r.t.parp, &r.t.parb})
      for (const HbRow& row : *table)
        if (row.accset == Set::nucleic && row.acceptor == 1) rows.push_back(row);
    ASSERT_EQ(rows.size(), c.hydrogen ? 2u : 0u);
    EXPECT_EQ(rows_of(r.t, g.donor), c.hydrogen ? r.t.parp.size() + r.t.parb.size() : 0u);
    if (c.hydrogen) {
      if (bonded_tor == 0.0f) bonded_tor = rows[0].tor;
      EXPECT_NEAR(rows[0].tor, bonded_tor, 1e-3);
    }
    ASSERT_EQ(r.t.na_pl.size(), 1u);
    EXPECT_EQ(r.t.na_pl[0].acceptor, g.donor);
  }
}

// ---------------------------------------------------------------------------
// Acceptance bounds and stale best values.

TEST(Bounds, DistanceBoundsAcceptedAngleBoundRejected) {
  // HD22 of an asparagine, collinear with an oxygen at the planar step.
  const DonorCase c = kCases[1];
  Tables base;
  const Group g = add_group(base, c, 1, {0, 0, 0});  // CB 1, CG 2, ND2 3
  add(base.nucl, "O4 ", " T ", 'B', 1, g.d + 3.0 * g.u);
  std::ostringstream log;
  geometry::Point h{};
  hbond::fixatm(base, 1, 2, 3, 120.0f, 180.0f, 1.0f, h, 0);
  float had, ang;
  hbond::measure(base.nucl(1), h, base.prot(3), 1.0f, had, ang, log);
  ASSERT_NEAR(had, 2.0f, 1e-4);

  // Moves the oxygen along the hydrogen's line until the planar step
  // measures exactly `want` (or just under it).
  auto place = [&](Tables& t, float want, bool below) {
    const V hv{h[0], h[1], h[2]};
    const V w = unit(hv - g.d);
    for (int k = -20000; k <= 20000; ++k) {
      const V p = hv + (want + 1e-9 * k) * w;
      t.nucl.atoms[0].x = static_cast<float>(p.x);
      t.nucl.atoms[0].y = static_cast<float>(p.y);
      t.nucl.atoms[0].z = static_cast<float>(p.z);
      float d, a;
      hbond::measure(t.nucl(1), h, t.prot(3), 1.0f, d, a, log);
      if (below ? d < want && d >= want - 4e-7f : d == want) return true;
    }
    return false;
  };

  struct Case {
    const char* what;
    float hbcut, hacut, at;  // at: exact planar distance wanted, 0 to keep 2.0
    bool below;
    bool planar;
    std::vector<float> best_tors;  // allowed torsions of the one best row; empty: none
  };
  const std::vector<Case> cases = {
      {"distance equal to hbcut", had, 90.0f, 0, false, true, {180.0f}},
      {"distance just beyond hbcut", std::nextafter(had, 0.0f), 90.0f, 0, false, false, {}},
      {"angle equal to hacut", 3.0f, ang, 0, false, false, {}},
      {"angle just above hacut", 3.0f, std::nextafter(ang, 0.0f), 0, false, true, {180.0f}},
      {"distance exactly 1.6", 3.0f, 90.0f, 1.6f, false, true, {180.0f}},
      {"distance just below 1.6", 3.0f, 90.0f, 1.6f, true, false, {178.0f, 182.0f}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Tables t = base;
    t.dst.hbcut = k.hbcut;
    t.dst.hacut = k.hacut;
    if (k.at > 0) {
      ASSERT_TRUE(place(t, k.at, k.below));
    }
    const PassResult r = run(t);
    ASSERT_EQ(r.t.parp.size(), k.planar ? 1u : 0u);
    if (k.planar) {
      EXPECT_EQ(name(r.t.parp[0].hname), "HD22");
      if (k.at > 0) {
        EXPECT_EQ(r.t.parp[0].had, k.at);
      }
    }
    ASSERT_EQ(r.t.parb.size(), k.best_tors.empty() ? 0u : 1u);
    if (!k.best_tors.empty()) {
      const float tor = r.t.parb[0].tor;
      EXPECT_TRUE(tor == k.best_tors.front() || tor == k.best_tors.back()) << tor;
      EXPECT_GE(r.t.parb[0].had, 1.6f);
    }
  }
}

TEST(Bounds, ANegativeAngleCutoffNeverFilesStaleBestValues) {
  // Two groups of one kind; the second one's acceptor is so close on the
  // B-D axis that every step of its scan is under 1.6 A. Nothing may be
  // filed for it, whatever the first group left in the best arrays.
  for (const DonorCase& c : {kCases[11], kCases[1], kCases[17]}) {
    SCOPED_TRACE(c);
    Tables t;
    t.dst.hacut = -10.0f;
    const Group first = add_group(t, c, 1, {0, 0, 0});
    add(t.nucl, "O4 ", " T ", 'B', 1, first.d + (c.blen + 2.0) * first.u);
    const Group second = add_group(t, c, 3, {20, 0, 0});
    add(t.nucl, "O4 ", " T ", 'C', 2, second.d + V{1.2, 0, 0});
    const PassResult r = run(t);
    std::size_t n_first = 0;
    for (const auto* rows : {&r.t.parp, &r.t.parb, &r.t.parr})
      for (const HbRow& row : *rows) {
        EXPECT_NE(row.donor, second.donor) << name(row.hname) << " " << row.tor;
        n_first += row.donor == first.donor;
        EXPECT_GE(row.had, 1.6f);
      }
    EXPECT_GE(n_first, 1u);
  }

  // Within one amide: an oxygen 0.3 A beyond the in-plane HD22 position
  // keeps every HD22 step under 1.6 A while HD21, across the cone, wins.
  Tables t;
  t.dst.hacut = -10.0f;
  const Group g = add_group(t, kCases[1], 1, {0, 0, 0});
  add(t.nucl, "O4 ", " T ", 'B', 1, g.d + g.u + 0.3 * V{0, -1, 0});
  const PassResult r = run(t);
  for (const auto* rows : {&r.t.parp, &r.t.parb}) {
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(name((*rows)[0].hname), "HD21");
    EXPECT_LT((*rows)[0].ang, 90.0f);
  }
}

// ---------------------------------------------------------------------------
// Degenerate input.

TEST(Degenerate, NoInputMakesThePassMisbehave) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::vector<V> prot;  // CB, CG, ND2 of an asparagine, N, CA, C of an alanine
    V acc;
    std::size_t parp, parb;  // rows filed; never a rotatable or nucleic-acid one
    std::size_t messages;    // arc-cosine messages
  };
  // A hydrogen that is not a number gives one message at each of the 31
  // steps of the three scans (HD21, HD22, HN), and a backbone torsion that is
  // not a number one more. Collinear references put each amide hydrogen on
  // the bond line at every step: the planar step passes and the first step
  // stays the best; the C far off does the same to the backbone hydrogen.
  const V cb = 1.52 * polar(120), cg{0, 0, 0}, nd2{1.4, 0, 0};
  const V n{5, 0, 0}, ca{6.46, 0, 0}, c{7, 1.2, 0.5};
  const std::vector<Case> cases = {
      {"coincident atoms", {cg, cg, cg, cg, cg, cg}, cg, 0, 0, 93},
      {"collinear references",
       {{-1.5, 0, 0}, cg, nd2, {3.5, 0, 0}, n, {6.5, 0, 0}},
       {4.3, 0, 0},
       2,
       2,
       0},
      {"acceptor on the donor", {cb, cg, nd2, n, ca, c}, nd2, 0, 0, 0},
      {"NaN reference", {{nan, 0, 0}, cg, nd2, n, {0, nan, 0}, c}, {4.3, 0, 0}, 0, 0, 94},
      {"NaN acceptor", {cb, cg, nd2, n, ca, c}, {nan, nan, nan}, 0, 0, 0},
      {"infinite atoms", {{inf, 0, 0}, cg, nd2, n, ca, {-inf, 0, inf}}, {4.3, 0, 0}, 0, 0, 94},
      {"far atoms", {{1e30, 0, 0}, cg, nd2, n, ca, {0, -1e30, 0}}, {2.0, 0, 0}, 1, 1, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Tables t;
    const char* names[6] = {"CB ", "CG ", "ND2", "N  ", "CA ", "C  "};
    const char* res[6] = {"ASN", "ASN", "ASN", "ALA", "ALA", "ALA"};
    for (int j = 0; j < 6; ++j) add(t.prot, names[j], res[j], 'A', j < 3 ? 1 : 2, k.prot[j]);
    // The C before the N, bonded to it.
    add(t.prot, "C  ", "GLY", 'A', 1, k.prot[3] + V{-1.1, 0.5, 0});
    add(t.nucl, "O4 ", " T ", 'B', 1, k.acc);
    add(t.nucl, "N3 ", " T ", 'B', 1, k.acc + V{0.8, -0.8, 0});
    const PassResult r = run(t);
    EXPECT_EQ(r.t.parp.size(), k.parp);
    EXPECT_EQ(r.t.parb.size(), k.parb);
    EXPECT_TRUE(r.t.parr.empty());
    EXPECT_TRUE(r.t.na_pl.empty() && r.t.na_np.empty());
    EXPECT_EQ(testing_support::split_lines(r.log).size(), k.messages);
    for (const std::string& line : testing_support::split_lines(r.log))
      EXPECT_EQ(line, geometry::kCosMessage);
    for (const auto* rows : {&r.t.parp, &r.t.parb, &r.t.parr})
      for (const HbRow& row : *rows) {
        EXPECT_GE(row.had, 1.6f);
        EXPECT_LE(row.had, t.dst.hbcut);
        EXPECT_GT(row.ang, t.dst.hacut);
        EXPECT_LE(row.dad, t.dst.nhcut);
      }
  }
}

// ---------------------------------------------------------------------------
// Whole runs of the program.

std::string pdb_text(const Tables& t) {
  std::string text;
  int serial = 0;
  for (const hbond::Atom& a : t.prot.atoms)
    text += testing_support::atom_line(++serial, std::string(1, a.col13) + name(a.atm), name(a.res),
                                       a.chn, a.nr, a.x, a.y, a.z) +
            "\n";
  for (const hbond::Atom& a : t.nucl.atoms)
    text += testing_support::atom_line(++serial, std::string(1, a.col13) + name(a.atm),
                                       " " + name(a.res).substr(0, 2), a.chn, a.nr, a.x, a.y, a.z) +
            "\n";
  return text + "END\n";
}

std::vector<std::string> count_lines(const std::string& out) {
  std::vector<std::string> lines;
  for (const std::string& l : testing_support::split_lines(out))
    if (l.find("No of HB") != std::string::npos) lines.push_back(l);
  return lines;
}

TEST(WholeRun, FourCharacterHydrogenNamesAreNeverAcceptors) {
  // A serine hydroxyl with two nucleotide atoms on the lines of its hydrogen
  // at torsions 90 and 270: as the oxygens O5' and O2' they give two rows; as
  // the hydrogens H5'' and HO2' (stored as "5''" and "O2'") none.
  struct Case {
    const char *first, *second;
    const char* rotatable;
  };
  const std::vector<Case> cases = {
      {" O5'", " O2'", "   2"},
      {"H5''", "HO2'", "   0"},
      {"H5''", " O2'", "   1"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.first);
    Tables t;
    const Group g = add_group(t, kCases[11], 1, {0, 0, 0});
    const double s = std::sin(74 * kRad);
    auto at = [&](double tor) {
      return g.d + 2.9 * V{std::cos(74 * kRad), s * std::cos(tor * kRad), s * std::sin(tor * kRad)};
    };
    std::string text = pdb_text(t);
    text.erase(text.size() - 4);  // "END\n"
    const V p = at(90), q = at(270);
    text += testing_support::atom_line(10, k.first, " DA", 'B', 1, p.x, p.y, p.z) + "\n";
    text += testing_support::atom_line(11, k.second, " DA", 'B', 1, q.x, q.y, q.z) + "\n";
    testing_support::TempDir dir;
    testing_support::write_file(dir.file("ser.pdb"), text);
    for (const Search s : {Search::plain, Search::grid}) {
      const testing_support::RunResult r =
          testing_support::run_in_process(dir.path(), {"ser.pdb"}, s);
      EXPECT_EQ(r.status, 0);
      const std::vector<std::string> counts = count_lines(r.out);
      ASSERT_EQ(counts.size(), 5u) << r.out;
      EXPECT_EQ(
          counts[4],
          std::string(" No of HB with rotatable OH or NH3(+) groups of protein is") + k.rotatable);
    }
  }
}

TEST(WholeRun, ArginineFacingGuanineThroughTheProgram) {
  // The arginine-guanine scene as a coordinate file, through the built
  // program: two planar and two best rows, HH12 before HH22.
  const V u = polar(-60.0);
  const V nh1 = 1.33 * polar(0), ne = 1.33 * polar(120), nh2 = 1.33 * polar(240);
  const V cd = ne + V{-1.46, 0, 0}, cg = cd + 1.52 * polar(120);
  Tables t;
  add(t.prot, "CG ", "ARG", 'A', 1, cg);
  add(t.prot, "CD ", "ARG", 'A', 1, cd);
  add(t.prot, "NE ", "ARG", 'A', 1, ne);
  add(t.prot, "CZ ", "ARG", 'A', 1, {0, 0, 0});
  add(t.prot, "NH1", "ARG", 'A', 1, nh1);
  add(t.prot, "NH2", "ARG", 'A', 1, nh2);
  add(t.nucl, "O6 ", "DG ", 'B', 1, nh1 + 2.9 * u);
  add(t.nucl, "N7 ", "DG ", 'B', 1, nh2 + 2.9 * u);
  testing_support::TempDir dir;
  testing_support::write_file(dir.file("argdg.pdb"), pdb_text(t));
  const testing_support::RunResult r = testing_support::run_program(dir.path(), {"argdg.pdb"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> counts = count_lines(r.out);
  const std::vector<std::string> want = {
      " No of HB with planar amino groups of protein is 2",
      " No of HB with planar amino groups of DNA is 0",
      " No of HB with nonplanar amino groups of protein is 2",
      " No of HB with nonplanar amino groups of DNA is 0",
      " No of HB with rotatable OH or NH3(+) groups of protein is   0",
  };
  EXPECT_EQ(counts, want);
  std::vector<std::string> bonds;
  for (const std::string& l :
       testing_support::split_lines(testing_support::read_file(dir.file("argdg_HB.out"))))
    if (l.find("  NH1 ARG A") != std::string::npos || l.find("  NH2 ARG A") != std::string::npos)
      bonds.push_back(l);
  ASSERT_EQ(bonds.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    const bool first = k % 2 == 0;
    EXPECT_NE(bonds[k].find(first ? "HH12  NH1 ARG" : "HH22  NH2 ARG"), std::string::npos)
        << bonds[k];
    EXPECT_NE(bonds[k].find(first ? "O6  DG" : "N7  DG"), std::string::npos) << bonds[k];
    EXPECT_NE(bonds[k].find("180.0"), std::string::npos) << bonds[k];
  }
}

TEST(WholeRun, AResidueAfterOnePassedOverForItsInsertionCodeGetsNoBackboneHydrogen) {
  // ALA 53's N faces a thymine oxygen; its C(-1) is bonded to it. Numbered
  // 52A, the residue of that carbon is passed over, and the C of 52 before
  // it, 3.8 A away, is no peptide-bond partner: no HN. Numbered 52, with the
  // earlier residue as 51, the same atoms give the bond.
  Tables t;
  const Group g = add_group(t, kCases[17], 53, {0, 0, 0});  // C of 52, then N, CA, C of 53
  add(t.nucl, "O2 ", " T ", 'C', 1, g.d + 2.9 * g.u);
  const V bonded = point_of(t.prot(1));
  const V far = bonded + 2.5 * polar(60.0);
  ASSERT_GT(len(far - g.d), 3.6);
  std::string body;
  for (int k = 2; k <= t.prot.count(); ++k) {
    const hbond::Atom& a = t.prot(k);
    body += testing_support::atom_line(k + 1, " " + name(a.atm), name(a.res), 'A', a.nr, a.x, a.y,
                                       a.z) +
            "\n";
  }
  body +=
      testing_support::atom_line(9, " O2 ", "  T", 'C', 1, t.nucl(1).x, t.nucl(1).y, t.nucl(1).z) +
      "\n";
  struct Case {
    const char* what;
    int earlier, carbon;
    char code;
    const char* planar;
  };
  const std::vector<Case> cases = {{"52, 52A, 53", 52, 52, 'A', "0"},
                                   {"51, 52, 53", 51, 52, ' ', "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string carbon =
        testing_support::atom_line(2, " C  ", "SER", 'A', c.carbon, bonded.x, bonded.y, bonded.z);
    carbon[26] = c.code;
    const std::string text =
        testing_support::atom_line(1, " C  ", "GLY", 'A', c.earlier, far.x, far.y, far.z) + "\n" +
        carbon + "\n" + body;
    testing_support::TempDir dir;
    testing_support::write_file(dir.file("ins.pdb"), text);
    const testing_support::RunResult r = testing_support::run_program(dir.path(), {"ins.pdb"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, c.code == ' ' ? ""
                                   : "warning: 1 ATOM records with an insertion code in ins.pdb, "
                                     "not read\n");
    const std::vector<std::string> counts = count_lines(r.out);
    ASSERT_EQ(counts.size(), 5u);
    EXPECT_EQ(counts[0],
              std::string(" No of HB with planar amino groups of protein is ") + c.planar);
    EXPECT_EQ(counts[2],
              std::string(" No of HB with nonplanar amino groups of protein is ") + c.planar);
  }
}

}  // namespace
