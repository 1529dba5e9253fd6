// Single-precision geometry of internal coordinates.
//
// Every intermediate is rounded to float in the order written; cos, sin,
// acos, atan and sqrt are evaluated in double on the float argument and the
// result rounded to float. Results are bit-reproducible only when the build
// forbids contraction (-ffp-contract=off).
#pragma once

#include <array>
#include <cfloat>
#include <ostream>

// Every float operation must round to float as it goes, not to a wider type.
static_assert(FLT_EVAL_METHOD == 0,
              "float arithmetic must be evaluated in float (FLT_EVAL_METHOD 0)");

namespace geometry {

using Point = std::array<float, 3>;
// A 3x3 matrix stored column by column: element k (0-based) is row k % 3,
// column k / 3.
using Matrix = std::array<float, 9>;

// Degrees to radians. Deliberately not pi/180: every placement and every
// published number of the method rests on this exact factor.
inline constexpr float kDegToRad = 0.01745328f;
// Arc-cosine guard, 1 + 2^-20 in float.
inline constexpr float kCosGuard = 1.000001f;
// Below this length a cross product counts as zero.
inline constexpr float kDegenerate = 1e-5f;
// pi in float: acosf turns radians into degrees with it.
inline constexpr float kPi = 3.1415927f;
// Radians to degrees in the polar conversion (not 180/pi).
inline constexpr float kRadToDegPolar = 57.2958f;
// cortan puts a point with |x| below this on the y-axis.
inline constexpr float kPolarAxis = 1e-4f;

// The message written for an arc-cosine argument at or beyond the guard.
inline constexpr const char* kCosMessage = "  Cos (Theta) is greater than 1 !";

// Square root; 0 for a negative argument.
float sqrtf(const float& x);
// Arc cosine in degrees, 0..180. Arguments just beyond 1 (rounding) give 0 or
// 180 silently; from the guard on, and for NaN, the message goes to `log`.
float acosf(const float& x, std::ostream& log);

// u = unit vector of (x, y, z). The zero vector gives NaN components.
void crs77(const float& x, const float& y, const float& z, Point& u);
// c = unit vector of a x b; a (nearly) zero cross product p gives p*|p|.
void cr23a(const float& a1, const float& a2, const float& a3, const float& b1, const float& b2,
           const float& b3, float& c1, float& c2, float& c3);
// c = unit vector of a x b; a (nearly) zero cross product gives (0, 0, 0).
void unitv(const float& a1, const float& a2, const float& a3, const float& b1, const float& b2,
           const float& b3, float& c1, float& c2, float& c3);
// r = right-handed rotation by ang degrees about the unit axis (a, b, c).
void crs63(const float& a, const float& b, const float& c, const float& ang, Matrix& r);
// w = r * (a, b, c).
void crs65(const Matrix& r, const float& a, const float& b, const float& c, Point& w);

// Places D from A, B, C with bond length C-D `dist`, bond angle B-C-D `ang`
// and torsion A-B-C-D `tor` (degrees).
void crs32(const Point& xa, const Point& xb, const Point& xc, const float& ang, const float& tor,
           const float& dist, Point& xd);

// crs32 in its two halves, for a scan of torsions about one bond: the frame
// depends on A, B, C and the bond angle only, so a scan builds it once.
// crs32_place(crs32_frame(...)) gives crs32's point, bit for bit.
struct Frame {
  Point almn2;  // unit vector from B toward C
  Point v4;     // direction from C toward D before the torsion
};
void crs32_frame(const Point& xa, const Point& xb, const Point& xc, const float& ang, Frame& f);
void crs32_place(const Frame& f, const Point& xc, const float& tor, const float& dist, Point& xd);
// Torsion p1-p2-p3-p4 in degrees, -180..180 (IUPAC sign). May write the
// arc-cosine message to `log`.
void toran(const Point& p1, const Point& p2, const Point& p3, const Point& p4, float& tor,
           std::ostream& log);

// Cosine and sine of an angle in degrees.
float cosd(const float& theta);
float sind(const float& theta);
// Plane polar (r, theta degrees) to Cartesian.
void cotran(const float& r, const float& theta, float& x, float& y);
// Cartesian to plane polar; theta in -180..180, -180 on the negative x-axis.
void cortan(const float& x, const float& y, float& r, float& theta);

}  // namespace geometry
