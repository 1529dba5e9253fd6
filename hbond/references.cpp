#include "references.h"

#include <algorithm>

namespace hbond {

bool coexist(char a, char b) { return a == ' ' || b == ' ' || a == b; }

bool same_conformer(const Atom& d, const Atom& r) {
  return r.chn == d.chn && coexist(d.alt, r.alt);
}

void find_references(const AtomSet& s, int donor, int window, const RefName* names, int n,
                     int* found) {
  std::fill(found, found + n, 0);
  const Atom& d = s(donor);
  // In long long, so that a window near the largest index does not overflow.
  const long long lo = std::max(1LL, static_cast<long long>(donor) - window);
  const long long hi = std::min<long long>(s.count(), static_cast<long long>(donor) + window);
  for (long long j = lo; j <= hi; ++j) {
    const Atom& a = s(static_cast<int>(j));
    // A hydrogen of the input places no hydrogen, whatever its name reads as.
    if (is_hydrogen(a) || !same_conformer(d, a)) continue;
    // Each name is tested on its own, so the last match in the window wins.
    for (int k = 0; k < n; ++k)
      if (a.atm == names[k].atm && a.nr == d.nr + names[k].dres) found[k] = static_cast<int>(j);
  }
}

bool hydrogen_conformer(const AtomSet& s, int donor, const int* refs, int n, char& alt) {
  alt = s(donor).alt;
  if (alt != ' ') return true;  // its references all stand with it
  for (int k = 0; k < n; ++k) {
    const char r = s(refs[k]).alt;
    if (r == ' ') continue;
    if (alt != ' ' && r != alt) return false;
    alt = r;
  }
  return true;
}

}  // namespace hbond
