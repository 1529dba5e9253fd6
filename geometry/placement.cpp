// Atom placement from internal coordinates, and the torsion of four points.
#include "geometry.h"

namespace geometry {

// Rotates the unit B-to-C direction about the normal of the C-B and A-B plane by 180 - ang, so v4
// makes angle ang with the C-to-B direction; ang 180 gives s 0 and v4 equal to almn2, a straight
// continuation of B-C.
void crs32_frame(const Point& xa, const Point& xb, const Point& xc, const float& ang, Frame& f) {
  const float s = 180.0f - ang;
  Point v1, v2;
  for (int k = 0; k < 3; ++k) {
    v1[k] = xc[k] - xb[k];
    v2[k] = xa[k] - xb[k];
  }
  Point almn1;
  cr23a(v1[0], v1[1], v1[2], v2[0], v2[1], v2[2], almn1[0], almn1[1], almn1[2]);
  crs77(v1[0], v1[1], v1[2], f.almn2);
  Matrix r;
  crs63(almn1[0], almn1[1], almn1[2], s, r);
  crs65(r, f.almn2[0], f.almn2[1], f.almn2[2], f.v4);
}

// Turns v4 about the B-to-C axis by tor, then steps dist from C along the result; both vectors are
// unit length for a sound frame, so dist becomes the C-D length.
void crs32_place(const Frame& f, const Point& xc, const float& tor, const float& dist, Point& xd) {
  Matrix r;
  Point v5;
  crs63(f.almn2[0], f.almn2[1], f.almn2[2], tor, r);
  crs65(r, f.v4[0], f.v4[1], f.v4[2], v5);
  for (int k = 0; k < 3; ++k) {
    const float step = v5[k] * dist;
    xd[k] = xc[k] + step;
  }
}

void crs32(const Point& xa, const Point& xb, const Point& xc, const float& ang, const float& tor,
           const float& dist, Point& xd) {
  Frame f;
  crs32_frame(xa, xb, xc, ang, f);
  crs32_place(f, xc, tor, dist, xd);
}

void toran(const Point& p1, const Point& p2, const Point& p3, const Point& p4, float& tor,
           std::ostream& log) {
  Point wx, wy, wz;
  for (int k = 0; k < 3; ++k) {
    wx[k] = p1[k] - p2[k];
    wy[k] = p3[k] - p2[k];
    wz[k] = p4[k] - p2[k];
  }
  Point na, nb, ns;
  unitv(wx[0], wx[1], wx[2], wy[0], wy[1], wy[2], na[0], na[1], na[2]);
  unitv(wz[0], wz[1], wz[2], wy[0], wy[1], wy[2], nb[0], nb[1], nb[2]);
  // Collinear points make unitv return a zero normal, so c is 0 and acosf gives 90; ns is then
  // zero, e is 0, and the torsion comes out -90.
  const float c = (na[0] * nb[0] + na[1] * nb[1]) + na[2] * nb[2];
  tor = acosf(c, log);
  unitv(nb[0], nb[1], nb[2], na[0], na[1], na[2], ns[0], ns[1], ns[2]);
  const float e = (ns[0] * wy[0] + ns[1] * wy[1]) + ns[2] * wy[2];
  // Zero sense vector (normals parallel) falls here too: never positive.
  if (!(e < 0.0f)) tor = 0.0f - tor;
}

}  // namespace geometry
