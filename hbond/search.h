// Candidate atoms near a point, for the neighbour search.
#pragma once

#include <vector>

#include "tables.h"

namespace hbond {

// Indexes the atoms of one set that may be listed. A query returns every
// indexed atom whose distance from the point can be within `reach` (and maybe
// a few more), in no particular order: the caller's own distance test
// decides, and the caller restores input order among the atoms that pass,
// so results are those of a plain pass over the set.
class NeighbourIndex {
 public:
  template <class Keep>
  void build(const AtomSet& s, Keep keep, float reach, Search mode) {
    kept_.clear();
    for (int i = 1; i <= s.count(); ++i)
      if (keep(s(i))) kept_.push_back(i);
    make_grid(s, reach, mode);
  }

  void candidates(float x, float y, float z, std::vector<int>& out) const;

 private:
  // An occupied cell of the grid; cells are sorted by (z, y, x), and its
  // atoms are atoms_[first .. next cell's first).
  struct Cell {
    long long z, y, x;
    int first;
  };

  void make_grid(const AtomSet& s, float reach, Search mode);

  std::vector<int> kept_;  // every indexed atom, ascending
  bool grid_ = false;
  double edge_ = 0.0;
  std::vector<Cell> cells_;    // occupied cells, then one sentinel
  std::vector<int> atoms_;     // ascending within each cell
  std::vector<int> outliers_;  // non-finite or far-out atoms, tried always
};

}  // namespace hbond
