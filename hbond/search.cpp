#include "search.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace hbond {

namespace {

// Coordinates beyond this are left out of the grid: cell numbers stay exact
// in double and every such atom is simply tried for every query.
constexpr double kFar = 1e7;
// Cells a little wider than the reach, so that rounding in the float
// distance can never list an atom from beyond the neighbouring cells.
constexpr double kEdgeMargin = 1.001;
constexpr double kMinEdge = 1.0;
// Reaches from here on gain nothing from a grid.
constexpr double kLargestReach = 1e6;

}  // namespace

bool NeighbourIndex::inside(float x, float y, float z) {
  return std::fabs(x) <= kFar && std::fabs(y) <= kFar && std::fabs(z) <= kFar;
}

long long NeighbourIndex::cell_of(float v) const {
  return static_cast<long long>(std::floor(static_cast<double>(v) / edge_));
}

void NeighbourIndex::make_grid(const AtomSet& s, float reach, Search mode) {
  grid_ = false;
  cells_.clear();
  atoms_.clear();
  outliers_.clear();
  const double r = reach;
  if (mode == Search::plain || !(r < kLargestReach)) return;
  edge_ = std::max(r * kEdgeMargin, kMinEdge);

  struct Entry {
    long long z, y, x;
    int atom;
  };
  std::vector<Entry> entries;
  entries.reserve(kept_.size());
  for (const int i : kept_) {
    const Atom& a = s(i);
    if (inside(a.x, a.y, a.z))
      entries.push_back({cell_of(a.z), cell_of(a.y), cell_of(a.x), i});
    else
      outliers_.push_back(i);
  }
  // Only occupied cells are kept, so a stray atom far from the rest costs
  // one cell, not a grid stretched over the empty space between.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.z, a.y, a.x, a.atom) < std::tie(b.z, b.y, b.x, b.atom);
  });
  atoms_.reserve(entries.size());
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const Entry& e = entries[k];
    if (k == 0 || e.z != entries[k - 1].z || e.y != entries[k - 1].y || e.x != entries[k - 1].x)
      cells_.push_back({e.z, e.y, e.x, static_cast<int>(atoms_.size())});
    atoms_.push_back(e.atom);
  }
  cells_.push_back({0, 0, 0, static_cast<int>(atoms_.size())});
  grid_ = true;
}

void NeighbourIndex::row_span(long long z, long long y, long long cx, const int*& from,
                              const int*& to) const {
  const auto end = cells_.end() - 1;  // the sentinel
  auto c = std::lower_bound(cells_.begin(), end, Cell{z, y, cx - 1, 0},
                            [](const Cell& a, const Cell& b) {
                              return std::tie(a.z, a.y, a.x) < std::tie(b.z, b.y, b.x);
                            });
  from = atoms_.data() + c->first;
  while (c != end && c->z == z && c->y == y && c->x <= cx + 1) ++c;
  to = atoms_.data() + c->first;
}

void NeighbourIndex::candidates(float x, float y, float z, std::vector<int>& out) const {
  out.clear();
  for_each_candidate(x, y, z, [&out](int i) { out.push_back(i); });
}

}  // namespace hbond
