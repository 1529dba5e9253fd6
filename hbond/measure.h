// Placing a hydrogen and measuring it against acceptors.
#pragma once

#include <ostream>
#include <vector>

#include "geometry/geometry.h"
#include "tables.h"

namespace hbond {

using geometry::Point;

// An atom's position.
inline Point where(const Atom& a) { return {a.x, a.y, a.z}; }

// The hydrogen...acceptor distance needs at least this to count.
inline constexpr float kMinHDist = 1.6f;
// Torsion increment of every hydrogen scan, degrees.
inline constexpr float kScanStep = 2.0f;
// Steps of a scan from 30 degrees before to 30 after the planar position.
inline constexpr int kPlanarScanSteps = 31;

// Whether a hydrogen...acceptor distance `had` and a donor-hydrogen...acceptor
// angle `ang` make an accepted bond: the distance from 1.6 to hbcut, both
// included, and the angle strictly above hacut.
inline bool accepted(const Dst& dst, float had, float ang) {
  return had <= dst.hbcut && had >= kMinHDist && ang > dst.hacut;
}

// Whether a scan step replaces the best one so far: a strictly greater angle,
// so that the earliest of equal steps stays, at a hydrogen...acceptor
// distance of at least 1.6.
inline bool better_step(float ang, float had, float best_ang) {
  return ang > best_ang && had >= kMinHDist;
}

// The distance of two atoms, in single precision through the guarded root.
float distance(const Atom& p, const Atom& a);

// Places `xyz` bonded to atom `ic` at `dist`, with angle ib-ic-H `ang` and
// torsion ia-ib-ic-H `tor`; `iset` 0 takes the atoms from the protein set,
// any other value from the nucleic-acid set.
void fixatm(const Tables& t, const int& ia, const int& ib, const int& ic, const float& ang,
            const float& tor, const float& dist, Point& xyz, const int& iset);

// fixatm for every step of one torsion scan: the three atoms and the bond
// angle stay, only the torsion changes, so the placement frame is built once.
// The atoms are taken from `set`.
class ScanPlacement {
 public:
  ScanPlacement(const Tables& t, const int& ia, const int& ib, const int& ic, const float& ang,
                Set set);
  // The point fixatm(ia, ib, ic, ang, tor, dist, xyz, iset) gives, with iset
  // 0 for the protein set.
  void place(const float& tor, const float& dist, Point& xyz) const;

 private:
  geometry::Frame frame_;
  Point xc_;
};

// Hydrogen...acceptor distance and donor-hydrogen...acceptor angle of the
// hydrogen `h` bonded at `dhlen` to donor `d`, toward acceptor `a`.
void measure(const Atom& a, const Point& h, const Atom& d, const float& dhlen, float& dist,
             float& ang, std::ostream& log);

// Measures the protein donor's hydrogen against the first `nacc` entries of
// the acceptor list, each at the atom of its own set.
void angdispro(const Tables& t, const int& nacc, const Point& xyz, const int& idon,
               const float& dhlen, std::vector<float>& dispro, std::vector<float>& angle,
               std::ostream& log);

// Measures a nucleic-acid donor's hydrogen against protein atom `iacc`.
void angdisdna(const Tables& t, const int& iacc, const Point& xyz, const int& idon,
               const float& dhlen, float& disdna, float& angdna, std::ostream& log);

// The best scan step per acceptor-list entry so far, one element per entry.
struct Best {
  std::vector<float> bestang;        // its donor-hydrogen...acceptor angle; 0 at a scan's start
  std::vector<float> bestdst;        // its hydrogen...acceptor distance
  std::vector<float> besttng;        // its torsion
  std::vector<float> pbx, pby, pbz;  // its hydrogen position
  // Whether a step of the current scan has won for the entry: where none has,
  // bestdst, besttng and the position still hold an earlier scan's values.
  std::vector<char> won;

  // Starts a scan over `nacc` acceptors; nothing is allocated once the
  // vectors have grown to the largest list seen.
  void reset(int nacc);
};

// A step wins for an entry with a strictly greater angle and a
// hydrogen...acceptor distance of at least 1.6.
void bestfind(const std::vector<float>& angle, const std::vector<float>& dispro, const int& nacc,
              const Point& xyz, Best& best, const float& tor);

}  // namespace hbond
