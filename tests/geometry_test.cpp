// Geometry routines: guarded square root and arc cosine, the vector
// primitives, atom placement, the torsion angle, and the polar conversions.
//
// Results that are exact in float are compared exactly; elsewhere the
// tolerance is half a unit of the last quoted digit plus a float rounding
// step, tight enough to tell the degree factor 0.01745328 from pi/180.
#include "geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using geometry::Matrix;
using geometry::Point;

// Reference values in these tests use the true pi in double, independent of the degree factor the
// routines use.
constexpr double kPiDouble = 3.14159265358979323846;

// The exact line, newline included, that acosf writes to its log stream for each rejected
// argument.
const std::string kMessageLine = "  Cos (Theta) is greater than 1 !\n";

// Nine significant digits tell any two distinct floats apart, so failure messages show the real
// difference.
std::string describe(const Point& p) {
  std::ostringstream s;
  s.precision(9);
  s << "(" << p[0] << ", " << p[1] << ", " << p[2] << ")";
  return s.str();
}

// Absolute tolerance per component; a tol of 0 makes EXPECT_NEAR an exact comparison.
void expect_near_point(const Point& got, const Point& want, float tol, const std::string& what) {
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(got[k], want[k], tol) << what << " component " << k << ": got " << describe(got);
}

// ---------------------------------------------------------------- sqrtf

TEST(GuardedSqrt, NegativeGivesZeroOtherwiseCorrectlyRoundedRoot) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float x, want;
  };
  const std::vector<Case> cases = {
      {-4.0f, 0.0f},
      {-1e-30f, 0.0f},
      {-inf, 0.0f},
      {0.0f, 0.0f},
      {4.0f, 2.0f},
      {2.0f, 1.4142135f},  // the float nearest sqrt(2)
      {0.25f, 0.5f},
      // IEEE float square root is correctly rounded.
      {3.0f, std::sqrt(3.0f)},
      {1e-6f, std::sqrt(1e-6f)},
  };
  // Every negative input, down to -inf, must give 0 instead of NaN; non-negative inputs must match
  // the correctly rounded root bit for bit.
  for (const Case& c : cases) {
    const float got = geometry::sqrtf(c.x);
    // Checked separately so a NaN result is reported as such, not only as an unequal value.
    EXPECT_FALSE(std::isnan(got)) << "sqrtf(" << c.x << ")";
    EXPECT_EQ(got, c.want) << "sqrtf(" << c.x << ")";
  }
}

// ---------------------------------------------------------------- acosf

TEST(GuardedAcos, DegreesGuardAndMessage) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float just_above_one = std::nextafter(1.0f, 2.0f);  // 1 + 2^-23
  const float guard = 1.0f + 1.0f / 1048576.0f;             // 1 + 2^-20
  const float below_guard = std::nextafter(guard, 0.0f);
  // Stops the test if 1 + 2^-20 is not the float that the literal 1.000001 rounds to, since the
  // table's labels rely on that.
  ASSERT_EQ(guard, 1.000001f);
  struct Case {
    const char* label;
    float x, want;
    bool message;
  };
  // The table shows the guard: values past ±1 but below 1 + 2^-20 in magnitude are clamped
  // silently to 0 or 180; the guard itself, anything beyond it, and ±inf are clamped with one
  // message; NaN gives 0 with a message.
  const std::vector<Case> cases = {
      {"1", 1.0f, 0.0f, false},
      {"0", 0.0f, 90.0f, false},
      {"-0", -0.0f, 90.0f, false},
      {"0.5", 0.5f, 60.0f, false},
      {"-0.5", -0.5f, 120.0f, false},
      {"-1", -1.0f, 180.0f, false},
      // Radians times 180, rounded, then divided by pi: not one combined
      // factor (154.158051) and not the double result rounded once (150.458633).
      {"-0.9", -0.9f, 154.158066f, false},
      {"-0.87", -0.87f, 150.458649f, false},
      {"next float above 1", just_above_one, 0.0f, false},
      {"-(next float above 1)", -just_above_one, 180.0f, false},
      {"-1.0000008 (just below the guard)", -1.0000008f, 180.0f, false},
      {"float just below the guard", below_guard, 0.0f, false},
      {"the guard 1.000001", guard, 0.0f, true},
      {"minus the guard", -guard, 180.0f, true},
      {"-2", -2.0f, 180.0f, true},
      {"2", 2.0f, 0.0f, true},
      {"+inf", inf, 0.0f, true},
      {"-inf", -inf, 180.0f, true},
      {"NaN", nan, 0.0f, true},
  };
  for (const Case& c : cases) {
    std::ostringstream log;
    const float got = geometry::acosf(c.x, log);
    EXPECT_EQ(got, c.want) << c.label;
    EXPECT_EQ(log.str(), c.message ? kMessageLine : "") << c.label;
  }
}

// The log is appended to, never reset: text already in the stream survives, each rejected call
// adds one line in call order, and the in-range call adds nothing.
TEST(GuardedAcos, OneMessageLinePerCallInCallOrder) {
  std::ostringstream log;
  log << "before\n";
  const float big = 3.0f;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float fine = 0.5f;
  EXPECT_EQ(geometry::acosf(big, log), 0.0f);
  EXPECT_EQ(geometry::acosf(fine, log), 60.0f);
  EXPECT_EQ(geometry::acosf(nan, log), 0.0f);
  log << "after\n";
  EXPECT_EQ(log.str(), "before\n" + kMessageLine + kMessageLine + "after\n");
}

// Calls the global ::sqrtf and ::acosf by qualified name to show they behave differently, so the
// geometry versions cannot be swapped for them.
TEST(GuardedFunctions, AreNotTheMathLibraryOnes) {
  // The C library's sqrtf gives NaN for -4 and its acosf answers in radians.
  const float minus_four = -4.0f;
  const float r = geometry::sqrtf(minus_four);
  EXPECT_FALSE(std::isnan(r));
  EXPECT_EQ(r, 0.0f);
  EXPECT_TRUE(std::isnan(::sqrtf(minus_four)));

  std::ostringstream log;
  const float zero = 0.0f;
  EXPECT_EQ(geometry::acosf(zero, log), 90.0f);
  EXPECT_NEAR(::acosf(zero), 1.5707964f, 1e-6f);
  EXPECT_EQ(log.str(), "");
}

// ---------------------------------------------------------------- crs77

TEST(UnitVector, Crs77) {
  struct Case {
    float x, y, z;
    Point want;
  };
  // crs77 scales (x, y, z) to unit length; every case is compared exactly, so the expected values
  // are the floats the division produces.
  const std::vector<Case> cases = {
      // 1/5 = 0.2f; 3 * 0.2f rounds to 0.6f and 4 * 0.2f is exactly 0.8f.
      {3.0f, 0.0f, 4.0f, {0.6f, 0.0f, 0.8f}},
      {0.0f, -2.0f, 0.0f, {0.0f, -1.0f, 0.0f}},
      {0.0f, 0.0f, 0.5f, {0.0f, 0.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    Point u{};
    geometry::crs77(c.x, c.y, c.z, u);
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(u[k], c.want[k]) << "crs77(" << c.x << ", " << c.y << ", " << c.z
                                 << ") = " << describe(u);
  }
}

// ---------------------------------------------------------------- cr23a / unitv

TEST(CrossProductNormal, Cr23aAndUnitvIncludingDegenerateCases) {
  // cr23a and unitv both give the unit cross product of a and b; they differ only when the cross
  // product's length falls below 1e-5.
  struct Case {
    const char* label;
    Point a, b;
    Point want_cr23a, want_unitv;
    // Passed to expect_near_point, so 0 demands exact equality.
    float tol;  // 0 means exact
  };
  // Parallel and zero vectors give the zero vector from both routines; the last case is where they
  // part.
  const std::vector<Case> cases = {
      {"x cross y", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}, 0.0f},
      {"3x cross 2y", {3, 0, 0}, {0, 2, 0}, {0, 0, 1}, {0, 0, 1}, 0.0f},
      {"y cross x", {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, -1}, 0.0f},
      {"z cross x", {0, 0, 1}, {2, 0, 0}, {0, 1, 0}, {0, 1, 0}, 0.0f},
      {"parallel", {1, 0, 0}, {2, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0.0f},
      {"zero vector", {0, 0, 0}, {1, 2, 3}, {0, 0, 0}, {0, 0, 0}, 0.0f},
      // |a x b| = 3e-3: above the threshold although its square is below it.
      {"short but above threshold", {0.05f, 0, 0}, {0, 0.06f, 0}, {0, 0, 1}, {0, 0, 1}, 1e-6f},
      // |a x b| = 2e-5, still above 1e-5.
      {"just above threshold", {0.004f, 0, 0}, {0, 0.005f, 0}, {0, 0, 1}, {0, 0, 1}, 1e-6f},
      // |a x b| = 1e-6: cr23a scales by the length (1e-12), unitv gives zero.
      {"below threshold", {0.001f, 0, 0}, {0, 0.001f, 0}, {0, 0, 1e-12f}, {0, 0, 0}, 1e-17f},
  };
  for (const Case& c : cases) {
    // Prefilled with 9s so that any component a routine left unwritten shows up as a failure.
    Point got{9, 9, 9};
    geometry::cr23a(c.a[0], c.a[1], c.a[2], c.b[0], c.b[1], c.b[2], got[0], got[1], got[2]);
    expect_near_point(got, c.want_cr23a, c.tol, std::string("cr23a ") + c.label);
    got = {9, 9, 9};
    geometry::unitv(c.a[0], c.a[1], c.a[2], c.b[0], c.b[1], c.b[2], got[0], got[1], got[2]);
    expect_near_point(got, c.want_unitv, c.tol, std::string("unitv ") + c.label);
  }
}

// The scaled-down result keeps the sign of each cross-product component, here pointing along -z.
TEST(CrossProductNormal, Cr23aDegenerateResultKeepsDirectionOfCrossProduct) {
  // Cross product (0, 0, -1e-6): scaled by its length gives (0, 0, -1e-12).
  Point c{};
  geometry::cr23a(0.0f, 0.001f, 0.0f, 0.001f, 0.0f, 0.0f, c[0], c[1], c[2]);
  EXPECT_EQ(c[0], 0.0f);
  EXPECT_EQ(c[1], 0.0f);
  EXPECT_LT(c[2], 0.0f);
  EXPECT_NEAR(c[2], -1e-12f, 1e-17f);
}

// ---------------------------------------------------------------- crs63 / crs65

TEST(Rotation, Crs63AboutZBy90IsStoredByColumnsAndNotQuiteAQuarterTurn) {
  // r receives the rotation about (a, b, c) by ang degrees as nine floats stored column by column:
  // r[0..2] is the image of x, r[3..5] the image of y.
  Matrix r{};
  const float a = 0.0f, b = 0.0f, c = 1.0f, ang = 90.0f;
  geometry::crs63(a, b, c, ang, r);
  // cos(90 * 0.01745328) = 1.148e-6, not 0 (pi/180 would give -4.4e-8).
  const float t = r[0];
  // The leftover cosine, about 1.15e-6, stands where an exact quarter turn would have 0.
  EXPECT_NEAR(t, 1.15e-6f, 0.005e-6f);
  const Matrix want = {t,     1.0f, 0.0f,  // column 1
                       -1.0f, t,    0.0f,  // column 2
                       0.0f,  0.0f, 1.0f};
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(r[k], want[k], 1e-7f) << "element " << k;
  // Both diagonal entries come from the same cosine, so they match exactly.
  EXPECT_EQ(r[4], t);

  Point w{};
  // crs65 multiplies r by (1, 0, 0), so w must equal the first stored column exactly.
  geometry::crs65(r, 1.0f, 0.0f, 0.0f, w);
  EXPECT_EQ(w[0], t);
  EXPECT_EQ(w[1], 1.0f);
  EXPECT_EQ(w[2], 0.0f);
}

TEST(Rotation, Crs63ThenCrs65RotateRightHanded) {
  // The axis is rounded to float, so it is a unit vector only to float precision; the 120-degree
  // cases allow 1e-5 for that.
  const float inv_sqrt3 = static_cast<float>(1.0 / std::sqrt(3.0));
  struct Case {
    const char* label;
    Point axis;
    float ang;
    Point v, want;
    // Tolerances are per component because the 90-degree cases carry the 1.15e-6 cosine residue in
    // one coordinate only.
    Point tol;
  };
  const std::vector<Case> cases = {
      // cos(60 * 0.01745328) = 0.5000007.
      {"x axis by 60",
       {1, 0, 0},
       60.0f,
       {0, 1, 0},
       {0.0f, 0.5000007f, 0.866025f},
       {0.0f, 1e-7f, 1e-6f}},
      {"y axis by 90 takes z to x",
       {0, 1, 0},
       90.0f,
       {0, 0, 1},
       {1.0f, 0.0f, 1.15e-6f},
       {1e-7f, 0.0f, 0.01e-6f}},
      {"x axis by -90 takes y to -z",
       {1, 0, 0},
       -90.0f,
       {0, 1, 0},
       {0.0f, 1.15e-6f, -1.0f},
       {0.0f, 0.01e-6f, 1e-7f}},
      {"(1,1,1) by 120 takes x to y",
       {inv_sqrt3, inv_sqrt3, inv_sqrt3},
       120.0f,
       {1, 0, 0},
       {0.0f, 1.0f, 0.0f},
       {1e-5f, 1e-5f, 1e-5f}},
      {"(1,1,1) by 120 takes y to z",
       {inv_sqrt3, inv_sqrt3, inv_sqrt3},
       120.0f,
       {0, 1, 0},
       {0.0f, 0.0f, 1.0f},
       {1e-5f, 1e-5f, 1e-5f}},
  };
  for (const Case& c : cases) {
    Matrix r{};
    geometry::crs63(c.axis[0], c.axis[1], c.axis[2], c.ang, r);
    Point w{};
    geometry::crs65(r, c.v[0], c.v[1], c.v[2], w);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(w[k], c.want[k], c.tol[k])
          << c.label << " component " << k << ": " << describe(w);
  }
}

// ---------------------------------------------------------------- crs32 / toran

const Point kA{0, 1, 0}, kB{0, 0, 0}, kC{1, 0, 0};

// crs32 places D so that |CD| = dist, angle B-C-D = ang and torsion A-B-C-D = tor; toran then
// measures that torsion back from the four points.
TEST(AtomPlacement, WorkedExampleAndTorsionRoundTrip) {
  struct Case {
    float tor;
    Point want;
    // The torsion that toran measures back, when a precise value is known.
    bool has_measured;
    float measured, measured_tol;
  };
  // Where a precise value is listed, toran's answer is off from the requested torsion by up to
  // about 0.02 degrees, for instance -0.0198 for 0.
  const std::vector<Case> cases = {
      {0.0f, {1.5f, 0.8660f, 0.0f}, true, -0.0198f, 5e-5f},
      {60.0f, {1.5f, 0.4330f, 0.75f}, false, 0, 0},
      {90.0f, {1.5f, 0.0f, 0.8660f}, true, 89.99993f, 1e-5f},
      {180.0f, {1.5f, -0.8660f, 0.0f}, true, -179.9802f, 5e-5f},
      {-90.0f, {1.5f, 0.0f, -0.8660f}, false, 0, 0},
  };
  const float ang = 120.0f, dist = 1.0f;
  for (const Case& c : cases) {
    Point d{};
    geometry::crs32(kA, kB, kC, ang, c.tor, dist, d);
    expect_near_point(d, c.want, 6e-5f, "crs32 tor " + std::to_string(c.tor));

    std::ostringstream log;
    // Seeded with a value no case expects, so an unwritten output cannot pass.
    float measured = 12345.0f;
    geometry::toran(kA, kB, kC, d, measured, log);
    EXPECT_EQ(log.str(), "");
    // 180 and -180 are the same torsion.
    float diff = std::fabs(measured - c.tor);
    // Folds the difference into 0..180: requesting 180 and measuring -179.9802 gives 359.9802,
    // folded to 0.0198.
    if (diff > 180.0f) diff = 360.0f - diff;
    EXPECT_LE(diff, 0.02f) << "toran of the point placed with " << c.tor << " gave " << measured;
    if (c.has_measured) {
      EXPECT_NEAR(measured, c.measured, c.measured_tol) << "tor " << c.tor;
    }
  }
}

// Bond length and angle are recomputed in double from the returned point, independent of the
// routines under test.
TEST(AtomPlacement, BondLengthAndAngleHoldForAGeneralFrame) {
  const Point a{0.3f, 1.7f, -0.4f}, b{1.1f, 0.2f, 0.5f}, c{2.4f, 0.6f, 0.1f};
  const float ang = 109.5f, dist = 1.01f;
  for (const float tor : {-30.0f, 12.0f, 100.0f, 250.0f}) {
    Point d{};
    geometry::crs32(a, b, c, ang, tor, dist, d);
    double cd[3], cb[3], len = 0, lcb = 0, dot = 0;
    for (int k = 0; k < 3; ++k) {
      cd[k] = static_cast<double>(d[k]) - c[k];
      cb[k] = static_cast<double>(b[k]) - c[k];
      len += cd[k] * cd[k];
      lcb += cb[k] * cb[k];
      dot += cd[k] * cb[k];
    }
    len = std::sqrt(len);
    const double bond_angle = std::acos(dot / (len * std::sqrt(lcb))) * 180.0 / kPiDouble;
    EXPECT_NEAR(len, dist, 1e-5) << "tor " << tor;
    EXPECT_NEAR(bond_angle, ang, 1e-3) << "tor " << tor;
    std::ostringstream log;
    float measured = 0;
    geometry::toran(a, b, c, d, measured, log);
    // toran reports angles in -180..180, so a requested 250 is expected back as -110.
    const float want = tor > 180.0f ? tor - 360.0f : tor;
    EXPECT_NEAR(measured, want, 0.02f) << "tor " << tor;
  }
}

TEST(AtomPlacement, CollinearReferenceAtomsPutDOnTheBondLine) {
  // A on the line B-C: D = C + dist * cos(180 - ang) * (unit B->C), whatever
  // the torsion; cos(60 * 0.01745328) = 0.5000007.
  const Point a{-1, 0, 0}, b{0, 0, 0}, c{1, 0, 0};
  const float ang = 120.0f, dist = 1.0f;
  // 390 is included to show the torsion has no effect on the result when A lies on the B-C line.
  for (const float tor : {-30.0f, 0.0f, 45.0f, 90.0f, 180.0f, 390.0f}) {
    Point d{};
    geometry::crs32(a, b, c, ang, tor, dist, d);
    EXPECT_NEAR(d[0], 1.5000007f, 2e-7f) << "tor " << tor;
    EXPECT_EQ(d[1], 0.0f) << "tor " << tor;
    EXPECT_EQ(d[2], 0.0f) << "tor " << tor;
  }
}

TEST(AtomPlacement, TorsionAndTorsionPlus360PlaceTheSamePoint) {
  // 360 * 0.01745328 falls short of 2 pi by 4.5e-6 rad, hence the tolerance.
  const float ang = 120.0f, dist = 1.0f;
  for (const float tor : {-30.0f, 0.0f, 30.0f, 90.0f, 179.0f}) {
    Point d1{}, d2{};
    // Each torsion is paired with itself plus a full turn; both calls must place D within 2e-5 of
    // each other.
    const float tor360 = tor + 360.0f;
    geometry::crs32(kA, kB, kC, ang, tor, dist, d1);
    geometry::crs32(kA, kB, kC, ang, tor360, dist, d2);
    expect_near_point(d2, d1, 2e-5f, "tor " + std::to_string(tor) + " vs +360");
  }
}

// A point at x = 1.5 on the unit circle in the y-z plane, theta degrees from +y toward +z,
// computed in double and then rounded to float; from kA, kB and kC its torsion reads as theta.
Point on_circle(double theta_deg) {
  const double t = theta_deg * kPiDouble / 180.0;
  return {1.5f, static_cast<float>(std::cos(t)), static_cast<float>(std::sin(t))};
}

// Cases with tol 0 are exact: 179.99 rounds to 180 while 179.9999 gives -180, a trans point in a
// coordinate plane gives -180, and p4 on the bond line gives -90.
TEST(TorsionAngle, ToranTable) {
  struct Case {
    const char* label;
    Point p4;
    float want, tol;  // tol 0: exact
  };
  const std::vector<Case> cases = {
      {"cis", {1, 1, 0}, 0.0f, 0.0f},
      {"+90", {1, 0, 1}, 90.0f, 0.0f},
      {"-90", {1, 0, -1}, -90.0f, 0.0f},
      {"+45", {1, 1, 1}, 45.0f, 1e-4f},
      {"-45", {1, 1, -1}, -45.0f, 1e-4f},
      {"trans in a coordinate plane", {1, -1, 0}, -180.0f, 0.0f},
      {"p4 on the bond line", {2, 0, 0}, -90.0f, 0.0f},
      {"179.99 degrees", on_circle(179.99), 180.0f, 0.0f},
      {"-179.99 degrees", on_circle(-179.99), -180.0f, 0.0f},
      {"179.9999 degrees", on_circle(179.9999), -180.0f, 0.0f},
      {"120 degrees", on_circle(120.0), 120.0f, 1e-3f},
      {"-150 degrees", on_circle(-150.0), -150.0f, 1e-3f},
  };
  for (const Case& c : cases) {
    std::ostringstream log;
    // Seeded so that a routine failing to write tor cannot match any expected value.
    float tor = 12345.0f;
    geometry::toran(kA, kB, kC, c.p4, tor, log);
    if (c.tol == 0.0f) {
      EXPECT_EQ(tor, c.want) << c.label;
    } else {
      EXPECT_NEAR(tor, c.want, c.tol) << c.label;
    }
    EXPECT_EQ(log.str(), "") << c.label;
  }
}

TEST(TorsionAngle, CisGivesPlusZeroNotMinusZero) {
  std::ostringstream log;
  float tor = 1.0f;
  geometry::toran(kA, kB, kC, Point{1, 1, 0}, tor, log);
  EXPECT_EQ(tor, 0.0f);
  // EXPECT_EQ treats -0 and +0 as equal, so the sign bit is checked on its own.
  EXPECT_FALSE(std::signbit(tor));
}

// Each degenerate frame gives -90 and writes nothing to the log, unlike acosf's out-of-range
// cases.
TEST(TorsionAngle, CoincidentOrCollinearPointsGiveMinus90) {
  struct Case {
    const char* label;
    Point p1, p2, p3, p4;
  };
  const std::vector<Case> cases = {
      {"p1 on the line p2-p3", {-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}},
      {"p1 = p2", {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}},
      {"p2 = p3", {0, 1, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    std::ostringstream log;
    float tor = 0.0f;
    geometry::toran(c.p1, c.p2, c.p3, c.p4, tor, log);
    EXPECT_EQ(tor, -90.0f) << c.label;
    EXPECT_EQ(log.str(), "") << c.label;
  }
}

// ---------------------------------------------------------------- degrees, polar

TEST(DegreeTrigonometry, CosdSind) {
  // cosd and sind take their degree argument by const reference; the table shows the degree
  // factor's residue, such as cosd 90 giving 1.15e-6 while sind 90 is exactly 1.
  struct Case {
    const char* label;
    float (*fn)(const float&);
    float theta, want, tol;
  };
  const std::vector<Case> cases = {
      {"cosd 60", geometry::cosd, 60.0f, 0.5000007f, 6e-8f},
      {"sind 30", geometry::sind, 30.0f, 0.49999964f, 3e-8f},
      {"cosd 90", geometry::cosd, 90.0f, 1.15e-6f, 0.005e-6f},
      {"sind 90", geometry::sind, 90.0f, 1.0f, 0.0f},
      {"cosd 180", geometry::cosd, 180.0f, -1.0f, 0.0f},
      {"cosd 0", geometry::cosd, 0.0f, 1.0f, 0.0f},
      {"sind 0", geometry::sind, 0.0f, 0.0f, 0.0f},
      {"sind -90", geometry::sind, -90.0f, -1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    // The argument goes by reference: a copy the routine could write through.
    float theta = c.theta;
    const float got = c.fn(theta);
    if (c.tol == 0.0f) {
      EXPECT_EQ(got, c.want) << c.label;
    } else {
      EXPECT_NEAR(got, c.want, c.tol) << c.label;
    }
    // Confirms the routine did not write through the reference to its argument.
    EXPECT_EQ(theta, c.theta) << c.label;
  }
}

// cotran turns (r, theta degrees) into x = r cosd(theta), y = r sind(theta), so r = 2 at 90
// degrees leaves x at 2 × 1.15e-6 = 2.3e-6.
TEST(PolarConversion, Cotran) {
  struct Case {
    float r, theta, want_x, want_y, tol_x, tol_y;
  };
  const std::vector<Case> cases = {
      {1.0f, 30.0f, 0.8660256f, 0.49999964f, 6e-8f, 3e-8f},
      {2.0f, 90.0f, 2.3e-6f, 2.0f, 0.05e-6f, 0.0f},
      {1.0f, 180.0f, -1.0f, 2.3e-6f, 0.0f, 0.05e-6f},
      {3.0f, 0.0f, 3.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    // Both inputs go by reference: copies the routine could write through.
    float r = c.r, theta = c.theta;
    // Prefilled so that an unwritten output fails.
    float x = 99, y = 99;
    geometry::cotran(r, theta, x, y);
    EXPECT_NEAR(x, c.want_x, c.tol_x) << "cotran(" << c.r << ", " << c.theta << ") x";
    EXPECT_NEAR(y, c.want_y, c.tol_y) << "cotran(" << c.r << ", " << c.theta << ") y";
    EXPECT_EQ(r, c.r);
    EXPECT_EQ(theta, c.theta);
  }
}

// cortan returns the radius and the angle in degrees; r must match exactly in every case, while
// theta is exact only where tol_theta is 0.
TEST(PolarConversion, CortanQuadrantsAxisAndThreshold) {
  struct Case {
    float x, y, want_r, want_theta, tol_theta;  // tol 0: exact
  };
  // Once |x| is at 0.00005 or below the angle is exactly ±90 by the sign of y, and the origin
  // gives 90 with r 0; |x| = 0.0001 is already handled as off the axis.
  const std::vector<Case> cases = {
      // 57.2958 instead of 180/pi shows in the fifth decimal.
      {3.0f, 4.0f, 5.0f, 53.13012f, 6e-6f},
      {-3.0f, -4.0f, 5.0f, -126.86988f, 1.2e-5f},
      {1.0f, 1.0f, 1.4142135f, 45.000015f, 4e-6f},
      {-1.0f, 1.0f, 1.4142135f, 134.99998f, 1.2e-5f},
      {-1.0f, 0.0f, 1.0f, -180.0f, 0.0f},
      {0.0f, 0.0f, 0.0f, 90.0f, 0.0f},
      {0.0f, -2.0f, 2.0f, -90.0f, 0.0f},
      {0.0001f, 1.0f, 1.0f, 89.9943f, 6e-5f},
      {-0.0001f, 1.0f, 1.0f, 90.0057f, 6e-5f},
      {0.00005f, 0.0001f,
       static_cast<float>(std::sqrt(static_cast<double>(0.00005f * 0.00005f + 0.0001f * 0.0001f))),
       90.0f, 0.0f},
      {-0.00005f, -3.0f, 3.0f, -90.0f, 0.0f},
  };
  for (const Case& c : cases) {
    float r = -1, theta = -1;
    geometry::cortan(c.x, c.y, r, theta);
    EXPECT_EQ(r, c.want_r) << "cortan(" << c.x << ", " << c.y << ") r";
    if (c.tol_theta == 0.0f) {
      EXPECT_EQ(theta, c.want_theta) << "cortan(" << c.x << ", " << c.y << ") theta";
    } else {
      EXPECT_NEAR(theta, c.want_theta, c.tol_theta) << "cortan(" << c.x << ", " << c.y << ") theta";
    }
  }
}

// cotran followed by cortan gives r back as exactly 2, but theta comes back a little under 30,
// near 29.99999.
TEST(PolarConversion, RoundTripLosesAboutFourTenthsOfAMillionth) {
  float x = 0, y = 0, r = 0, theta = 0;
  geometry::cotran(2.0f, 30.0f, x, y);
  geometry::cortan(x, y, r, theta);
  EXPECT_EQ(r, 2.0f);
  EXPECT_NEAR(theta, 29.99999f, 6e-6f);
  EXPECT_LT(theta, 30.0f);
}

}  // namespace
