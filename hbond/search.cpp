#include "search.h"

#include <algorithm>
#include <cmath>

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

bool inside(float x, float y, float z) {
  return std::fabs(x) <= kFar && std::fabs(y) <= kFar && std::fabs(z) <= kFar;
}

long long cell_of(double v, double v0, double edge) {
  return static_cast<long long>(std::floor((v - v0) / edge));
}

}  // namespace

void NeighbourIndex::make_grid(const AtomSet& s, float reach, Search mode) {
  grid_ = false;
  start_.clear();
  atoms_.clear();
  outliers_.clear();
  const double r = reach;
  if (mode == Search::plain || !(r < kLargestReach) || kept_.empty()) return;

  double lo[3] = {kFar, kFar, kFar}, hi[3] = {-kFar, -kFar, -kFar};
  std::vector<int> inner;
  inner.reserve(kept_.size());
  for (int i : kept_) {
    const Atom& a = s(i);
    if (!inside(a.x, a.y, a.z)) {
      outliers_.push_back(i);
      continue;
    }
    inner.push_back(i);
    const double p[3] = {a.x, a.y, a.z};
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], p[k]);
      hi[k] = std::max(hi[k], p[k]);
    }
  }
  if (inner.empty()) return;

  // Widen the cells until the grid holds no more cells than a few per atom.
  const double limit = 8.0 * static_cast<double>(inner.size()) + 64.0;
  double edge = std::max(r * kEdgeMargin, kMinEdge);
  long long n[3];
  for (;;) {
    double cells = 1.0;
    for (int k = 0; k < 3; ++k) {
      n[k] = cell_of(hi[k], lo[k], edge) + 1;
      cells *= static_cast<double>(n[k]);
    }
    if (cells <= limit) break;
    edge *= 2.0;
  }
  edge_ = edge;
  x0_ = lo[0];
  y0_ = lo[1];
  z0_ = lo[2];
  nx_ = n[0];
  ny_ = n[1];
  nz_ = n[2];

  const auto ncell = static_cast<std::size_t>(nx_ * ny_ * nz_);
  std::vector<long long> cell(inner.size());
  start_.assign(ncell + 1, 0);
  for (std::size_t k = 0; k < inner.size(); ++k) {
    const Atom& a = s(inner[k]);
    const long long cx = std::clamp(cell_of(a.x, x0_, edge_), 0LL, nx_ - 1);
    const long long cy = std::clamp(cell_of(a.y, y0_, edge_), 0LL, ny_ - 1);
    const long long cz = std::clamp(cell_of(a.z, z0_, edge_), 0LL, nz_ - 1);
    cell[k] = (cz * ny_ + cy) * nx_ + cx;
    ++start_[static_cast<std::size_t>(cell[k]) + 1];
  }
  for (std::size_t c = 0; c < ncell; ++c) start_[c + 1] += start_[c];
  atoms_.resize(inner.size());
  std::vector<int> fill(start_.begin(), start_.end() - 1);
  // Atoms go in ascending order, so each cell's list is ascending.
  for (std::size_t k = 0; k < inner.size(); ++k)
    atoms_[static_cast<std::size_t>(fill[static_cast<std::size_t>(cell[k])]++)] = inner[k];
  grid_ = true;
}

void NeighbourIndex::candidates(float x, float y, float z,
                                std::vector<int>& out) const {
  out.clear();
  if (!grid_ || !inside(x, y, z)) {
    out.assign(kept_.begin(), kept_.end());
    return;
  }
  const long long cx = cell_of(x, x0_, edge_);
  const long long cy = cell_of(y, y0_, edge_);
  const long long cz = cell_of(z, z0_, edge_);
  for (long long k = std::max(cz - 1, 0LL); k <= std::min(cz + 1, nz_ - 1); ++k)
    for (long long j = std::max(cy - 1, 0LL); j <= std::min(cy + 1, ny_ - 1); ++j)
      for (long long i = std::max(cx - 1, 0LL); i <= std::min(cx + 1, nx_ - 1); ++i) {
        const auto c = static_cast<std::size_t>((k * ny_ + j) * nx_ + i);
        out.insert(out.end(), atoms_.begin() + start_[c], atoms_.begin() + start_[c + 1]);
      }
  out.insert(out.end(), outliers_.begin(), outliers_.end());
  std::sort(out.begin(), out.end());
}

}  // namespace hbond
