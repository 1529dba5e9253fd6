// Placing a hydrogen, measuring it against acceptors, and keeping the best
// step of a scan.
#include "hbond/measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "support.h"

namespace {

using hbond::Atom;
using hbond::Best;
using hbond::Point;
using hbond::Set;
using hbond::Tables;
using testing_support::add_atom;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

Atom at(float x, float y, float z) {
  Atom a;
  a.x = x;
  a.y = y;
  a.z = z;
  return a;
}

// B at the origin, the donor C on +x, the torsion end A on the +y side. With
// this frame a hydrogen at bond angle `ang` and torsion t lies at
// C + dist * (cos(180 - ang), sin(180 - ang) cos t, sin(180 - ang) sin t):
// t = 0 is cis to A, 180 trans, and +90 is +z (seen from B toward C, A turns
// clockwise onto C-H).
Point expected_h(float cx, float ang, float tor, float dist) {
  const double rad = 3.14159265358979323846 / 180.0;
  const double c = std::cos((180.0 - ang) * rad), s = std::sin((180.0 - ang) * rad);
  return {static_cast<float>(cx + dist * c), static_cast<float>(dist * s * std::cos(tor * rad)),
          static_cast<float>(dist * s * std::sin(tor * rad))};
}

struct FixatmCase {
  int iset;
  float tor;
};

std::ostream& operator<<(std::ostream& os, const FixatmCase& c) {
  return os << "iset " << c.iset << " torsion " << c.tor;
}

class FixatmTest : public ::testing::TestWithParam<FixatmCase> {};

TEST_P(FixatmTest, PlacesFromTheChosenSetByTheTorsionConvention) {
  const FixatmCase& c = GetParam();
  Tables t;
  // The protein frame at the origin, the same frame 10 A along -x in the
  // nucleic-acid set: which set was read shows in the result.
  add_atom(t.prot, "CB ", "ASN", 'A', 1, -0.76f, 1.31636f, 0.0f);
  add_atom(t.prot, "CG ", "ASN", 'A', 1, 0.0f, 0.0f, 0.0f);
  add_atom(t.prot, "ND2", "ASN", 'A', 1, 1.33f, 0.0f, 0.0f);
  add_atom(t.nucl, "N3 ", " G ", 'B', 1, -10.76f, 1.31636f, 0.0f);
  add_atom(t.nucl, "C2 ", " G ", 'B', 1, -10.0f, 0.0f, 0.0f);
  add_atom(t.nucl, "N2 ", " G ", 'B', 1, -8.67f, 0.0f, 0.0f);
  const float shift = c.iset == 0 ? 0.0f : -10.0f;
  Point h{};
  hbond::fixatm(t, 1, 2, 3, 120.0f, c.tor, 1.0f, h, c.iset);
  const Point e = expected_h(1.33f, 120.0f, c.tor, 1.0f);
  EXPECT_NEAR(h[0], e[0] + shift, 1e-4);
  EXPECT_NEAR(h[1], e[1], 1e-4);
  EXPECT_NEAR(h[2], e[2], 1e-4);
}

INSTANTIATE_TEST_SUITE_P(SetsAndTorsions, FixatmTest,
                         ::testing::Values(FixatmCase{0, 0.0f}, FixatmCase{0, 180.0f},
                                           FixatmCase{0, 90.0f}, FixatmCase{0, -90.0f},
                                           FixatmCase{0, 30.0f}, FixatmCase{1, 0.0f},
                                           FixatmCase{1, 90.0f}, FixatmCase{2, 180.0f},
                                           FixatmCase{-1, -90.0f}));

struct MeasureCase {
  const char* what;
  Atom d, h, a;
  float dhlen;
  float dist, angle;
};

TEST(Measure, DistanceAndAngleAtTheHydrogen) {
  const float r2 = 1.41421356f;  // 2 * cos 45
  const std::vector<MeasureCase> cases = {
      {"collinear", at(0, 0, 0), at(1, 0, 0), at(3, 0, 0), 1.0f, 2.0f, 180.0f},
      {"right angle", at(0, 0, 0), at(1, 0, 0), at(1, 2, 0), 1.0f, 2.0f, 90.0f},
      {"135 degrees", at(0, 0, 0), at(1, 0, 0), at(1 + r2, r2, 0), 1.0f, 2.0f, 135.0f},
      // The angle comes out right only when the bond length used is the one
      // the hydrogen was placed with (1.0 would give about 133.6).
      {"short bond", at(0, 0, 0), at(0.976f, 0, 0), at(0.976f + r2, r2, 0), 0.976f, 2.0f, 135.0f},
      {"acceptor behind", at(0, 0, 0), at(1, 0, 0), at(0, 0, 0.0f), 1.0f, 1.0f, 0.0f},
  };
  for (const MeasureCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::ostringstream log;
    float dist = -1, ang = -1;
    hbond::measure(c.a, {c.h.x, c.h.y, c.h.z}, c.d, c.dhlen, dist, ang, log);
    EXPECT_NEAR(dist, c.dist, 1e-5);
    EXPECT_NEAR(ang, c.angle, 2e-3);
    EXPECT_EQ(log.str(), "");
  }
}

TEST(Measure, HydrogenOnTheAcceptorGivesZeroDistanceAndNoCrash) {
  std::ostringstream log;
  float dist = -1, ang = -1;
  hbond::measure(at(1, 0, 0), {1, 0, 0}, at(0, 0, 0), 1.0f, dist, ang, log);
  EXPECT_EQ(dist, 0.0f);
  // 0/0 is not a number: the guarded arc cosine says so and answers 0.
  EXPECT_EQ(ang, 0.0f);
  EXPECT_NE(log.str().find("Cos (Theta) is greater than 1 !"), std::string::npos);
}

TEST(Angdispro, EachEntryIsMeasuredAtTheAtomOfItsOwnSet) {
  Tables t;
  add_atom(t.prot, "OG ", "SER", 'A', 1, 0, 0, 0);  // the donor
  add_atom(t.prot, "O  ", "ALA", 'B', 7, 1, 2, 0);
  add_atom(t.nucl, "O4 ", " T ", 'C', 1, 3, 0, 0);
  t.dna = {{2.9f, 1, Set::nucleic}, {2.2f, 2, Set::protein}, {1.0f, 1, Set::protein}};
  const Point h{1, 0, 0};
  std::ostringstream log;
  std::vector<float> dispro(4, -7.0f), angle(4, -7.0f);
  hbond::angdispro(t, 3, h, 1, 1.0f, dispro, angle, log);
  EXPECT_NEAR(dispro[0], 2.0f, 1e-6);  // nucleic atom 1, straight ahead
  EXPECT_NEAR(angle[0], 180.0f, 1e-3);
  EXPECT_NEAR(dispro[1], 2.0f, 1e-6);  // protein atom 2, square to the bond
  EXPECT_NEAR(angle[1], 90.0f, 1e-3);
  EXPECT_NEAR(dispro[2], 1.0f, 1e-6);  // protein atom 1 is the donor itself
  EXPECT_NEAR(angle[2], 0.0f, 1e-3);
  EXPECT_EQ(dispro[3], -7.0f);  // beyond nacc: untouched
  EXPECT_EQ(angle[3], -7.0f);

  std::vector<float> d0(2, -7.0f), a0(2, -7.0f);
  hbond::angdispro(t, 0, h, 1, 1.0f, d0, a0, log);
  EXPECT_EQ(d0, std::vector<float>(2, -7.0f));
  EXPECT_EQ(a0, std::vector<float>(2, -7.0f));
}

TEST(Angdisdna, DonorFromTheNucleicSetAcceptorFromTheProteinSet) {
  Tables t;
  add_atom(t.prot, "O  ", "GLY", 'A', 1, 3, 0, 0);
  add_atom(t.nucl, "N2 ", " G ", 'B', 1, 0, 0, 0);
  std::ostringstream log;
  float dist = -1, ang = -1;
  hbond::angdisdna(t, 1, {1.01f, 0, 0}, 1, 1.01f, dist, ang, log);
  EXPECT_NEAR(dist, 1.99f, 1e-6);
  EXPECT_NEAR(ang, 180.0f, 1e-3);
}

// One scan step for one acceptor entry.
struct Step {
  float tor, angle, dist;
};

struct BestCase {
  const char* what;
  std::vector<Step> steps;
  int winner;  // index into steps of the step that must be kept, -1 for none
};

TEST(Bestfind, KeepsTheEarliestStepWithTheLargestAngleAtOrBeyondTheMinimum) {
  const float below = std::nextafter(hbond::kMinHDist, 0.0f);
  const std::vector<BestCase> cases = {
      {"strictly greater replaces", {{0, 100, 2.0f}, {2, 120, 2.5f}, {4, 110, 2.0f}}, 1},
      {"a tie keeps the earlier step", {{0, 100, 2.0f}, {2, 150, 2.1f}, {4, 150, 2.2f}}, 1},
      {"exactly 1.6 can win", {{0, 150, 1.6f}}, 0},
      {"just below 1.6 never wins", {{0, 170, below}, {2, 100, 2.0f}}, 1},
      {"all too close", {{0, 170, 1.5f}, {2, 175, 1.0f}}, -1},
      {"an angle of 0 does not beat the reset", {{0, 0.0f, 2.0f}}, -1},
      {"NaN angle", {{0, kNaN, 2.0f}, {2, 95, 2.0f}}, 1},
      {"NaN distance", {{0, 150, kNaN}}, -1},
      {"a smaller angle later does not replace", {{10, 140, 2.9f}, {12, 139.99f, 1.7f}}, 0},
  };
  for (const BestCase& c : cases) {
    SCOPED_TRACE(c.what);
    Best best;
    best.reset(1);
    // Stale values of an earlier scan must stay where no step wins.
    best.bestdst[0] = 9.0f;
    best.besttng[0] = 99.0f;
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
      const Step& s = c.steps[k];
      const Point xyz{s.tor, s.tor + 1, s.tor + 2};
      hbond::bestfind({s.angle}, {s.dist}, 1, xyz, best, s.tor);
    }
    if (c.winner < 0) {
      EXPECT_FALSE(best.won[0]);
      EXPECT_EQ(best.bestang[0], 0.0f);
      EXPECT_EQ(best.bestdst[0], 9.0f);
      EXPECT_EQ(best.besttng[0], 99.0f);
    } else {
      const Step& w = c.steps[static_cast<std::size_t>(c.winner)];
      EXPECT_TRUE(best.won[0]);
      EXPECT_EQ(best.bestang[0], w.angle);
      EXPECT_EQ(best.bestdst[0], w.dist);
      EXPECT_EQ(best.besttng[0], w.tor);
      EXPECT_EQ(best.pbx[0], w.tor);
      EXPECT_EQ(best.pby[0], w.tor + 1);
      EXPECT_EQ(best.pbz[0], w.tor + 2);
    }
  }
}

TEST(Bestfind, EntriesAreIndependentAndThoseBeyondNaccUntouched) {
  Best best;
  best.reset(3);
  hbond::bestfind({120, 100, 170}, {2.0f, 2.0f, 2.0f}, 2, {1, 1, 1}, best, 0.0f);
  hbond::bestfind({110, 130, 170}, {2.0f, 2.0f, 2.0f}, 2, {2, 2, 2}, best, 2.0f);
  EXPECT_EQ(best.besttng[0], 0.0f);
  EXPECT_EQ(best.besttng[1], 2.0f);
  EXPECT_FALSE(best.won[2]);
  EXPECT_EQ(best.bestang[2], 0.0f);

  // A new scan starts from angle 0 with no entry won.
  best.reset(3);
  for (int l = 0; l < 3; ++l) {
    EXPECT_EQ(best.bestang[static_cast<std::size_t>(l)], 0.0f);
    EXPECT_FALSE(best.won[static_cast<std::size_t>(l)]);
  }
}

TEST(Degenerate, NonFiniteHydrogensNeverWinCollinearReferencesKeepTheFirstStep) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Frame {
    const char* what;
    Atom a, b, c, acc;
    // Collinear references put the hydrogen on the bond line at every step:
    // the first step wins and equal angles never replace it. The other
    // frames give a hydrogen that is not a number, and a message per step.
    bool wins;
    std::size_t messages;
  };
  const std::vector<Frame> frames = {
      {"all coincident", at(0, 0, 0), at(0, 0, 0), at(0, 0, 0), at(0, 0, 0), false, 31},
      {"collinear references", at(-1, 0, 0), at(0, 0, 0), at(1.33f, 0, 0), at(4, 0, 0), true, 0},
      {"NaN coordinates", at(kNaN, 0, 0), at(0, kNaN, 0), at(1, 0, 0), at(3, 0, kNaN), false, 31},
      {"infinite coordinates", at(inf, 0, 0), at(0, 0, 0), at(1, -inf, 0), at(3, 0, 0), false, 31},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.what);
    Tables t;
    t.prot.atoms = {f.a, f.b, f.c};
    t.nucl.atoms = {f.acc};
    t.dna = {{2.0f, 1, Set::nucleic}};
    std::ostringstream log;
    Best best;
    best.reset(1);
    std::vector<float> dispro(1), angle(1);
    for (float tor = -30.0f; tor <= 30.0f; tor += 2.0f) {
      Point h{};
      hbond::fixatm(t, 1, 2, 3, 120.0f, tor, 1.0f, h, 0);
      hbond::angdispro(t, 1, h, 3, 1.0f, dispro, angle, log);
      hbond::bestfind(angle, dispro, 1, h, best, tor);
    }
    EXPECT_EQ(static_cast<bool>(best.won[0]), f.wins);
    if (f.wins) {
      EXPECT_EQ(best.besttng[0], -30.0f);
      EXPECT_GE(best.bestdst[0], hbond::kMinHDist);
      EXPECT_GT(best.bestang[0], 0.0f);
      EXPECT_FALSE(std::isnan(best.pbx[0]));
    } else {
      EXPECT_EQ(best.bestang[0], 0.0f);
    }
    const std::vector<std::string> lines = testing_support::split_lines(log.str());
    EXPECT_EQ(lines.size(), f.messages);
    for (const std::string& line : lines) EXPECT_EQ(line, geometry::kCosMessage);
  }
}

}  // namespace
