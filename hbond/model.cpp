#include "model.h"

#include <cstring>
#include <vector>

#include "textio.h"

namespace hbond {

namespace {

constexpr int kSerialWidth = 5;
constexpr std::size_t kLineLength = 54;

char* put_chars(char* out, const char* text, std::size_t n) {
  std::memcpy(out, text, n);
  return out + n;
}

// Columns 18-54: residue name, chain, residue number and x, y, z.
char* put_tail(char* out, const Atom& a, float x, float y, float z) {
  out = put_chars(out, a.res.data(), 3);
  *out++ = ' ';
  *out++ = a.chn;
  out = format_int(out, a.nr, 4);
  out = put_chars(out, "    ", 4);
  out = format_real(out, x, 8, 3);
  out = format_real(out, y, 8, 3);
  return format_real(out, z, 8, 3);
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

// Lines are gathered in one buffer and handed to the stream in large pieces.
class Lines {
 public:
  explicit Lines(std::ostream& out) : out_(out), buf_(kFlushAt + 2 * kLineLength) {}
  ~Lines() { flush(); }
  // Room for one more line; `end_line` takes it up to `end`.
  char* next() { return buf_.data() + used_; }
  void end_line(char* end) {
    *end++ = '\n';
    used_ = static_cast<std::size_t>(end - buf_.data());
    if (used_ >= kFlushAt) flush();
  }

 private:
  static constexpr std::size_t kFlushAt = 1 << 16;
  void flush() {
    out_.write(buf_.data(), static_cast<std::streamsize>(used_));
    used_ = 0;
  }
  std::ostream& out_;
  std::vector<char> buf_;
  std::size_t used_ = 0;
};

void write_set(const AtomSet& s, const ByDonor& rows, long long& natom, Lines& out) {
  for (std::size_t k = 1; k <= s.atoms.size(); ++k) {
    const Atom& a = s.atoms[k - 1];
    for (std::size_t n = rows.first[k - 1]; n < rows.first[k]; ++n) {
      const HbRow& r = *rows.order[n];
      char* p = put_chars(out.next(), "HETATM", 6);
      p = format_int(p, ++natom, kSerialWidth);
      *p++ = ' ';
      p = put_chars(p, r.hname.data(), 4);
      *p++ = r.alt;  // the hydrogen's conformer
      out.end_line(put_tail(p, a, r.x, r.y, r.z));
    }
    char* p = put_chars(out.next(), "ATOM  ", 6);
    p = format_int(p, ++natom, kSerialWidth);
    // Column 13 as read, so that a four-character name such as HD21 stays whole.
    *p++ = ' ';
    *p++ = a.col13;
    p = put_chars(p, a.atm.data(), 3);
    *p++ = a.alt;  // so that alternate locations read back as such
    out.end_line(put_tail(p, a, a.x, a.y, a.z));
  }
}

}  // namespace

void write_model(const Tables& t, std::ostream& model) {
  long long natom = 0;
  Lines out(model);
  write_set(t.prot, ByDonor(t.prot.count(), {&t.parb, &t.parr}), natom, out);
  write_set(t.nucl, ByDonor(t.nucl.count(), {&t.na_np}), natom, out);
}

}  // namespace hbond
