// Vector primitives and the guarded functions.
#include <cmath>

#include "geometry.h"

namespace geometry {

// A NaN argument fails the test and comes back as NaN.
float sqrtf(const float& x) {
  if (x < 0.0f) return 0.0f;
  return static_cast<float>(std::sqrt(static_cast<double>(x)));
}

// In range, the radians are multiplied by 180 and then divided by kPi, each step rounded to float.
// A NaN fails both magnitude tests, so it is logged and returns 0, since x < 0 is false for it.
float acosf(const float& x, std::ostream& log) {
  const float mag = std::fabs(x);
  if (mag <= 1.0f) {
    const float rad = static_cast<float>(std::acos(static_cast<double>(x)));
    const float prod = rad * 180.0f;
    return prod / kPi;
  }
  if (mag < kCosGuard) return x > 0.0f ? 0.0f : 180.0f;
  log << kCosMessage << '\n';
  return x < 0.0f ? 180.0f : 0.0f;
}

void crs77(const float& x, const float& y, const float& z, Point& u) {
  const float s = (x * x + y * y) + z * z;
  const float n = sqrtf(s);
  const float f = 1.0f / n;
  u[0] = x * f;
  u[1] = y * f;
  u[2] = z * f;
}

namespace {

// Shared body of cr23a and unitv; `scaled` picks cr23a's degenerate result.
void normal_of(const float& a1, const float& a2, const float& a3, const float& b1, const float& b2,
               const float& b3, float& c1, float& c2, float& c3, bool scaled) {
  // The threshold applies to the length, not its square. Parallel or zero inputs give a zero p, so
  // both variants return zero components.
  const float p1 = a2 * b3 - a3 * b2;
  const float p2 = a3 * b1 - a1 * b3;
  const float p3 = a1 * b2 - a2 * b1;
  const float len2 = (p1 * p1 + p2 * p2) + p3 * p3;
  const float s = sqrtf(len2);
  float f;
  if (s > kDegenerate)
    f = 1.0f / s;
  else
    f = scaled ? s : 0.0f;
  c1 = p1 * f;
  c2 = p2 * f;
  c3 = p3 * f;
}

}  // namespace

void cr23a(const float& a1, const float& a2, const float& a3, const float& b1, const float& b2,
           const float& b3, float& c1, float& c2, float& c3) {
  normal_of(a1, a2, a3, b1, b2, b3, c1, c2, c3, true);
}

void unitv(const float& a1, const float& a2, const float& a3, const float& b1, const float& b2,
           const float& b3, float& c1, float& c2, float& c3) {
  normal_of(a1, a2, a3, b1, b2, b3, c1, c2, c3, false);
}

// Builds cos times I, plus (1 - cos) times axis times axis-transpose, plus sin times the
// cross-product matrix, in column order. For axis (0, 0, 1) and 90 degrees, r[1] is about 1 and
// r[3] about -1, so x maps to y.
void crs63(const float& a, const float& b, const float& c, const float& ang, Matrix& r) {
  const float theta = ang * kDegToRad;
  const float t = static_cast<float>(std::cos(static_cast<double>(theta)));
  const float s = static_cast<float>(std::sin(static_cast<double>(theta)));
  const float u = 1.0f - t;
  const float as = a * s;
  const float bs = b * s;
  const float cs = c * s;
  const float abu = (a * b) * u;
  const float bcu = (b * c) * u;
  const float cau = (c * a) * u;
  r[0] = (a * a) * u + t;
  r[4] = (b * b) * u + t;
  r[8] = (c * c) * u + t;
  r[1] = abu + cs;
  r[3] = abu - cs;
  r[2] = cau - bs;
  r[6] = cau + bs;
  r[5] = bcu + as;
  r[7] = bcu - as;
}

// Row i of the column-ordered matrix sits at i, i + 3 and i + 6, and each sum is taken left to
// right.
void crs65(const Matrix& r, const float& a, const float& b, const float& c, Point& w) {
  for (int i = 0; i < 3; ++i) w[i] = (r[i] * a + r[i + 3] * b) + r[i + 6] * c;
}

}  // namespace geometry
