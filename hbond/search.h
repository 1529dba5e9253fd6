// Candidate atoms near a point, for the neighbour search.
#pragma once

#include <cstdint>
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
    for (std::size_t k = 0; k < s.atoms.size(); ++k)
      if (keep(s.atoms[k])) kept_.push_back(static_cast<int>(k + 1));
    make_grid(s, reach, mode);
  }

  // Calls `visit(i)` for every candidate atom i of the point.
  template <class Visit>
  void for_each_candidate(float x, float y, float z, Visit visit) const {
    if (!grid_ || !inside(x, y, z)) {
      for (const int i : kept_) visit(i);
      return;
    }
    const long long cx = cell_of(x), cy = cell_of(y), cz = cell_of(z);
    for (long long k = cz - 1; k <= cz + 1; ++k)
      for (long long j = cy - 1; j <= cy + 1; ++j) {
        // The cells of row (k, j) from column cx - 1 to cx + 1 stand together,
        // and so do their atoms.
        const int* from;
        const int* to;
        row_span(k, j, cx, from, to);
        for (; from != to; ++from) visit(*from);
      }
    for (const int i : outliers_) visit(i);
  }

  // The candidates as a list, in no particular order.
  void candidates(float x, float y, float z, std::vector<int>& out) const;

 private:
  // An occupied cell of the grid; cells are sorted by key, that is by
  // (z, y, x), and its atoms are atoms_[first .. next cell's first).
  struct Cell {
    std::uint64_t key;
    int first;
  };

  void make_grid(const AtomSet& s, float reach, Search mode);
  static bool inside(float x, float y, float z);
  long long cell_of(float v) const;
  static std::uint64_t key_of(long long z, long long y, long long x);
  void row_span(long long z, long long y, long long cx, const int*& from, const int*& to) const;

  std::vector<int> kept_;  // every indexed atom, ascending
  bool grid_ = false;
  double edge_ = 0.0;
  std::vector<Cell> cells_;    // occupied cells, then one sentinel
  std::vector<int> atoms_;     // ascending within each cell
  std::vector<int> outliers_;  // non-finite or far-out atoms, tried always
};

}  // namespace hbond
