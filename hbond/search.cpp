#include "search.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hbond {

namespace {

// Coordinates beyond this are left out of the grid, and every such atom is
// simply tried for every query: cell numbers stay exact in double and fit
// in 21 bits each, so that a cell's three numbers make one 64-bit key.
constexpr double kFar = 1e6;
constexpr int kKeyBits = 21;
constexpr long long kKeyOffset = 1LL << (kKeyBits - 1);
// Cells a little wider than the reach, so that rounding in the float
// distance can never list an atom from beyond the neighbouring cells.
constexpr double kEdgeMargin = 1.001;
// A zero or tiny reach still gets cells of a sensible size (and no division
// by zero).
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

std::uint64_t NeighbourIndex::key_of(long long z, long long y, long long x) {
  auto part = [](long long c) { return static_cast<std::uint64_t>(c + kKeyOffset); };
  return (part(z) << (2 * kKeyBits)) | (part(y) << kKeyBits) | part(x);
}

void NeighbourIndex::make_grid(const AtomSet& s, float reach, Search mode) {
  grid_ = false;
  cells_.clear();
  atoms_.clear();
  outliers_.clear();
  const double r = reach;
  if (mode == Search::plain || !(r < kLargestReach)) return;
  edge_ = std::max(r * kEdgeMargin, kMinEdge);

  std::vector<std::pair<std::uint64_t, int>> entries;  // (cell key, atom)
  entries.reserve(kept_.size());
  for (const int i : kept_) {
    const Atom& a = s(i);
    if (inside(a.x, a.y, a.z))
      entries.emplace_back(key_of(cell_of(a.z), cell_of(a.y), cell_of(a.x)), i);
    else
      outliers_.push_back(i);
  }
  // Only occupied cells are kept, so a stray atom far from the rest costs
  // one cell, not a grid stretched over the empty space between.
  std::sort(entries.begin(), entries.end());
  atoms_.reserve(entries.size());
  for (std::size_t k = 0; k < entries.size(); ++k) {
    if (k == 0 || entries[k].first != entries[k - 1].first)
      cells_.push_back({entries[k].first, static_cast<int>(atoms_.size())});
    atoms_.push_back(entries[k].second);
  }
  cells_.push_back({~std::uint64_t{0}, static_cast<int>(atoms_.size())});
  grid_ = true;
}

void NeighbourIndex::row_span(long long z, long long y, long long cx, const int*& from,
                              const int*& to) const {
  // The sentinel's key is above every cell's, so both searches stop there.
  const std::uint64_t first = key_of(z, y, cx - 1), last = key_of(z, y, cx + 1);
  auto lo = std::lower_bound(cells_.begin(), cells_.end() - 1, first,
                             [](const Cell& c, std::uint64_t k) { return c.key < k; });
  auto hi = lo;
  while (hi->key <= last) ++hi;
  from = atoms_.data() + lo->first;
  to = atoms_.data() + hi->first;
}

void NeighbourIndex::candidates(float x, float y, float z, std::vector<int>& out) const {
  out.clear();
  for_each_candidate(x, y, z, [&out](int i) { out.push_back(i); });
}

}  // namespace hbond
