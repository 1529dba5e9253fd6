#include "references.h"

#include <algorithm>

namespace hbond {

bool coexist(const Atom& a, const Atom& b) {
  return a.alt == ' ' || b.alt == ' ' || a.alt == b.alt;
}

bool same_conformer(const Atom& d, const Atom& r) { return r.chn == d.chn && coexist(d, r); }

void find_references(const AtomSet& s, int donor, int window, const RefName* names, int n,
                     int* found) {
  std::fill(found, found + n, 0);
  const Atom& d = s(donor);
  const int lo = std::max(1, donor - window);
  const int hi = std::min(s.count(), donor + window);
  for (int j = lo; j <= hi; ++j) {
    const Atom& a = s(j);
    if (!same_conformer(d, a)) continue;
    // Each name is tested on its own, so the last match in the window wins.
    for (int k = 0; k < n; ++k)
      if (a.atm == names[k].atm && a.nr == d.nr + names[k].dres) found[k] = j;
  }
}

}  // namespace hbond
