// Plane polar conversions and trigonometry in degrees.
#include <cmath>

#include "geometry.h"

namespace geometry {

// Because kDegToRad is not exactly pi/180, cosd(90) is about 1e-6 rather than 0.
float cosd(const float& theta) {
  const float t = theta * kDegToRad;
  return static_cast<float>(std::cos(static_cast<double>(t)));
}

float sind(const float& theta) {
  const float t = theta * kDegToRad;
  return static_cast<float>(std::sin(static_cast<double>(t)));
}

void cotran(const float& r, const float& theta, float& x, float& y) {
  x = r * cosd(theta);
  y = r * sind(theta);
}

// For x = -1, y = 0, y/x is -0, atan gives -0 and -0 >= 0 holds, so theta is -180; for x = -1, y =
// 1, atan gives -45 and theta becomes 135.
void cortan(const float& x, const float& y, float& r, float& theta) {
  const float sum = x * x + y * y;
  r = static_cast<float>(std::sqrt(static_cast<double>(sum)));
  if (std::fabs(x) >= kPolarAxis) {
    const float q = y / x;
    const float at = static_cast<float>(std::atan(static_cast<double>(q)));
    float t = kRadToDegPolar * at;
    if (x < 0.0f) t = (t >= 0.0f) ? t - 180.0f : t + 180.0f;
    theta = t;
  } else {
    // Near the y-axis only the sign of y decides, so the origin gives r 0 and theta 90.
    theta = (y >= 0.0f) ? 90.0f : -90.0f;
  }
}

}  // namespace geometry
