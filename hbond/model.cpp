#include "model.h"

#include <string>
#include <vector>

#include "textio.h"

namespace hbond {

namespace {

constexpr int kSerialWidth = 5;

void put_tail(std::string& line, const Atom& a, float x, float y, float z) {
  line.append(a.res.data(), 3);
  line += ' ';
  line += a.chn;
  put_int(line, a.nr, 4);
  line += "    ";
  put_real(line, x, 8, 3);
  put_real(line, y, 8, 3);
  put_real(line, z, 8, 3);
}

// The rows of `lists`, in list order and row order, grouped by donor index
// 1..ndonors; group i is order[first[i-1] .. first[i]).
struct ByDonor {
  std::vector<const HbRow*> order;
  std::vector<std::size_t> first;

  ByDonor(int ndonors, std::initializer_list<const std::vector<HbRow>*> lists)
      : first(static_cast<std::size_t>(ndonors) + 1, 0) {
    std::size_t total = 0;
    for (const auto* list : lists) {
      total += list->size();
      for (const HbRow& r : *list) ++first[static_cast<std::size_t>(r.donor)];
    }
    for (std::size_t i = 1; i < first.size(); ++i) first[i] += first[i - 1];
    order.resize(total);
    std::vector<std::size_t> fill(first.begin(), first.end() - 1);
    for (const auto* list : lists)
      for (const HbRow& r : *list) order[fill[static_cast<std::size_t>(r.donor) - 1]++] = &r;
  }
};

void write_set(const AtomSet& s, const ByDonor& rows, long long& natom,
               std::ostream& model) {
  std::string line;
  for (int i = 1; i <= s.count(); ++i) {
    const Atom& a = s(i);
    const auto k = static_cast<std::size_t>(i);
    for (std::size_t n = rows.first[k - 1]; n < rows.first[k]; ++n) {
      const HbRow& r = *rows.order[n];
      line = "HETATM";
      put_int(line, ++natom, kSerialWidth);
      line += ' ';
      line.append(r.hname.data(), 4);
      line += ' ';
      put_tail(line, a, r.x, r.y, r.z);
      model << line << '\n';
    }
    line = "ATOM  ";
    put_int(line, ++natom, kSerialWidth);
    line += "  ";
    line.append(a.atm.data(), 3);
    line += ' ';
    put_tail(line, a, a.x, a.y, a.z);
    model << line << '\n';
  }
}

}  // namespace

void write_model(const Tables& t, std::ostream& model) {
  long long natom = 0;
  write_set(t.prot, ByDonor(t.prot.count(), {&t.parb, &t.parr}), natom, model);
  write_set(t.nucl, ByDonor(t.nucl.count(), {&t.na_np}), natom, model);
}

}  // namespace hbond
