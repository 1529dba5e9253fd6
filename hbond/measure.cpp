/*
 * Measures hydrogens against acceptor atoms and keeps each acceptor's best scan step.
 * ScanPlacement builds its frame once from three reference atoms, so a scan calls place() once per
 * torsion step without rebuilding it. angdispro measures every listed acceptor from the placed
 * hydrogen, and bestfind folds each step into a Best, which reset() must first size to the same
 * count.
 */
#include "measure.h"

#include <algorithm>

namespace hbond {

float distance(const Atom& p, const Atom& a) {
  const float dx = p.x - a.x;
  const float dy = p.y - a.y;
  const float dz = p.z - a.z;
  const float sq = (dx * dx + dy * dy) + dz * dz;
  return geometry::sqrtf(sq);
}

void fixatm(const Tables& t, const int& ia, const int& ib, const int& ic, const float& ang,
            const float& tor, const float& dist, Point& xyz, const int& iset) {
  // An iset of 0 picks the protein set; any other value picks the nucleic set.
  ScanPlacement(t, ia, ib, ic, ang, iset == 0 ? Set::protein : Set::nucleic).place(tor, dist, xyz);
}

ScanPlacement::ScanPlacement(const Tables& t, const int& ia, const int& ib, const int& ic,
                             const float& ang, Set set) {
  const AtomSet& s = t.set(set);
  xc_ = where(s(ic));
  geometry::crs32_frame(where(s(ia)), where(s(ib)), xc_, ang, frame_);
}

void ScanPlacement::place(const float& tor, const float& dist, Point& xyz) const {
  geometry::crs32_place(frame_, xc_, tor, dist, xyz);
}

void measure(const Atom& a, const Point& h, const Atom& d, const float& dhlen, float& dist,
             float& ang, std::ostream& log) {
  const float ax = a.x - h[0];
  const float ay = a.y - h[1];
  const float az = a.z - h[2];
  const float sq = (ax * ax + ay * ay) + az * az;
  dist = geometry::sqrtf(sq);
  const float dx = d.x - h[0];
  const float dy = d.y - h[1];
  const float dz = d.z - h[2];
  const float dot = (dx * ax + dy * ay) + dz * az;
  // The D-H length is taken as given, not measured. The cosine of the angle at the hydrogen
  // between H->D and H->A is their dot product over dhlen times the H-A distance.
  const float len = dhlen * dist;
  const float c = dot / len;
  ang = geometry::acosf(c, log);
}

void angdispro(const Tables& t, const int& nacc, const Point& xyz, const int& idon,
               const float& dhlen, std::vector<float>& dispro, std::vector<float>& angle,
               std::ostream& log) {
  const Atom& d = t.prot(idon);
  // dispro and angle must already hold nacc entries. Each entry's atom is read from the set it was
  // found in.
  for (int l = 0; l < nacc; ++l) {
    const Acceptor& e = t.dna[static_cast<std::size_t>(l)];
    measure(t.set(e.set)(e.accatm), xyz, d, dhlen, dispro[static_cast<std::size_t>(l)],
            angle[static_cast<std::size_t>(l)], log);
  }
}

void angdisdna(const Tables& t, const int& iacc, const Point& xyz, const int& idon,
               const float& dhlen, float& disdna, float& angdna, std::ostream& log) {
  measure(t.prot(iacc), xyz, t.nucl(idon), dhlen, disdna, angdna, log);
}

void Best::reset(int nacc) {
  const auto n = static_cast<std::size_t>(nacc);
  for (auto* v : {&bestang, &bestdst, &besttng, &pbx, &pby, &pbz}) v->resize(n);
  // Afterwards only won is reliable: the other arrays may keep an earlier donor's values, which
  // are read only where won is 1. bestang starts at 0 as the first value better_step compares
  // against.
  won.assign(n, 0);
  std::fill(bestang.begin(), bestang.end(), 0.0f);
}

void bestfind(const std::vector<float>& angle, const std::vector<float>& dispro, const int& nacc,
              const Point& xyz, Best& best, const float& tor) {
  for (std::size_t l = 0; l < static_cast<std::size_t>(nacc); ++l) {
    if (better_step(angle[l], dispro[l], best.bestang[l])) {
      best.bestang[l] = angle[l];
      best.bestdst[l] = dispro[l];
      best.besttng[l] = tor;
      best.pbx[l] = xyz[0];
      best.pby[l] = xyz[1];
      best.pbz[l] = xyz[2];
      best.won[l] = 1;
    }
  }
}

}  // namespace hbond
