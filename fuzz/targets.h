// What each fuzz target does with one input, shared by the libFuzzer mains
// and the regression test that replays every input that ever failed.
//
// Each entry point returns "" when the input ended in an outcome the program
// allows (a value, or the FatalError its reader is meant to throw), and a
// description of the fault otherwise. Crashes, hangs and sanitizer reports
// are left to the harness that calls it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hbond/reader.h"
#include "hbond/tables.h"
#include "hbond/textio.h"
#include "hbond/zelvorant.h"
#include "tests/support_core.h"

namespace fuzz_targets {

namespace detail {

inline bool digit(char c) { return c >= '0' && c <= '9'; }
inline bool sign(char c) { return c == '+' || c == '-'; }
inline bool exp_letter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

using testing_support::masked_report;
using testing_support::same_bits;
using testing_support::split_lines;
using testing_support::starts_with;

inline std::string show(std::string_view s) {
  std::string r = "\"";
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f && c != '"' && c != '\\') {
      r += c;
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      r += buf;
    }
  }
  return r + "\"";
}

inline std::string show(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

// The outcome of one read: a value (a float or an int, held exactly), or
// the message of the FatalError.
struct Outcome {
  bool fatal = false;
  std::string message;
  double value = 0.0;

  bool operator==(const Outcome& o) const {
    return fatal == o.fatal && (fatal ? message == o.message : same_bits(value, o.value));
  }
  std::string str() const { return fatal ? "FatalError(" + message + ")" : show(value); }
};

template <class F>
Outcome attempt(F f) {
  Outcome o;
  try {
    o.value = f();
  } catch (const hbond::FatalError& e) {
    o.fatal = true;
    o.message = e.what();
  }
  return o;
}

// An optional sign, then digits with at most one point (when `points`), from
// s[p] on; p is left at the first character that does not continue them.
struct Mantissa {
  std::string text;  // the digits and point
  bool neg = false;
  int digits = 0;
};
inline Mantissa scan_mantissa(std::string_view s, std::size_t& p, bool points) {
  Mantissa m;
  if (p < s.size() && sign(s[p])) m.neg = s[p++] == '-';
  bool point = false;
  for (; p < s.size(); ++p) {
    if (digit(s[p])) {
      ++m.digits;
      m.text += s[p];
    } else if (points && s[p] == '.' && !point) {
      point = true;
      m.text += '.';
    } else {
      break;
    }
  }
  return m;
}

// An independent reading of a fixed-column number field, for the fields that
// are short enough to check: blanks dropped, an optional sign, digits with at
// most one point (real fields only), and for a real an exponent after the
// digits (a letter E or D with an optional sign, or a sign alone) with at
// least one digit. Returns false for a field the reader must reject; `text`
// receives a strtod-ready spelling, or "" when the field reads as 0.
inline bool reference_field(std::string_view field, bool real, int implied, std::string& text,
                            bool& checkable) {
  std::string s;
  for (const char c : field)
    if (c != ' ') s += c;
  std::size_t p = 0;
  const Mantissa m = scan_mantissa(s, p, real);
  const std::string& mant = m.text;
  const bool neg = m.neg;
  const int digits = m.digits;
  std::string exp_digits;
  bool exp_neg = false;
  if (p < s.size()) {
    if (!real || digits == 0) return false;
    if (exp_letter(s[p])) {
      ++p;
      if (p < s.size() && sign(s[p])) exp_neg = s[p++] == '-';
    } else if (sign(s[p])) {
      exp_neg = s[p++] == '-';
    } else {
      return false;
    }
    if (p == s.size()) return false;
    for (; p < s.size(); ++p) {
      if (!digit(s[p])) return false;
      exp_digits += s[p];
    }
  }
  checkable = mant.size() <= 40 && exp_digits.size() <= 6;
  text.clear();
  if (digits == 0 || !checkable) return true;
  long e = exp_digits.empty() ? 0 : std::strtol(exp_digits.c_str(), nullptr, 10);
  if (exp_neg) e = -e;
  if (real && mant.find('.') == std::string::npos) e -= implied;
  text = (neg ? "-" : "") + mant + "e" + std::to_string(e);
  return true;
}

}  // namespace detail

// Input: byte 0 picks the reader (bit 0: real field) and the implied decimals
// (bits 1-2); the rest is the field.
inline std::string fields_input(const std::uint8_t* data, std::size_t size) {
  using namespace detail;
  if (size < 1) return "";
  const bool real = (data[0] & 1) != 0;
  const int implied = (data[0] >> 1) & 3;
  const std::string field(reinterpret_cast<const char*>(data) + 1, size - 1);
  auto read = [&](std::string_view f, int imp) {
    return attempt([&] {
      return real ? static_cast<double>(hbond::read_real_field(f, imp))
                  : static_cast<double>(hbond::read_int_field(f));
    });
  };
  const Outcome got = read(field, implied);
  const std::string what = std::string(real ? "read_real_field(" : "read_int_field(") +
                           show(field) + (real ? ", " + std::to_string(implied) : "") + ")";
  if (got.fatal && got.message != hbond::kFieldChar)
    return what + " threw an unexpected message: " + got.message;

  // Blanks anywhere in a field are passed over.
  std::string packed;
  for (const char c : field)
    if (c != ' ') packed += c;
  const Outcome without_blanks = read(packed, implied);
  if (!(without_blanks == got))
    return what + " gave " + got.str() + " but " + without_blanks.str() + " without its blanks";

  // A decimal point overrides the implied decimals.
  if (real && field.find('.') != std::string::npos) {
    const Outcome other = read(field, (implied + 1) & 3);
    if (!(other == got))
      return what + " gave " + got.str() + " but " + other.str() +
             " with other implied decimals, despite its point";
  }

  std::string text;
  bool checkable = false;
  const bool valid = reference_field(field, real, implied, text, checkable);
  if (valid == got.fatal)
    return what + " gave " + got.str() + " where the field is " +
           (valid ? "a number" : "not a number");
  if (!valid || !checkable) return "";
  double want = 0.0;
  if (!text.empty()) {
    if (real) {
      want = static_cast<float>(std::strtod(text.c_str(), nullptr));
    } else {
      const long long v = std::strtoll(text.c_str(), nullptr, 10);  // stops at 'e'
      if (v > 2147483647LL || v < -2147483647LL) return "";         // the reader saturates
      want = static_cast<double>(v);
    }
  }
  if (!same_bits(want, got.value)) return what + " gave " + got.str() + ", expected " + show(want);
  return "";
}

// Input: the value word itself. The parameter starts at 7.25.
inline std::string value_word_input(const std::uint8_t* data, std::size_t size) {
  using namespace detail;
  const std::string word(reinterpret_cast<const char*>(data), size);
  const std::string what = "read_value_word(" + show(word) + ")";
  const Outcome got = attempt([&] {
    float v = 7.25f;
    hbond::read_value_word(word, v);
    return static_cast<double>(v);
  });

  // The independent reading: blanks, then a comma or slash (nothing read), or
  // an optional repeat count "r*", a sign, digits with at most one point, an
  // optional exponent; the number ends at the first character that cannot
  // continue it.
  Outcome want;
  std::size_t p = 0;
  const std::size_t n = word.size();
  while (p < n && word[p] == ' ') ++p;
  auto fail = [&](const char* m) {
    want.fatal = true;
    want.message = m;
  };
  if (p == n) {
    fail(hbond::kListEnd);
  } else if (word[p] == ',' || word[p] == '/') {
    want.value = 7.25;
  } else {
    std::size_t q = p;
    while (q < n && digit(word[q])) ++q;
    bool null_value = false;
    if (q > p && q < n && word[q] == '*') {
      p = q + 1;
      null_value = p == n || word[p] == ' ' || word[p] == ',' || word[p] == '/';
    }
    if (null_value) {
      want.value = 7.25;
    } else {
      const Mantissa m = scan_mantissa(word, p, true);
      const std::string& mant = m.text;
      const bool neg = m.neg;
      const int digits = m.digits;
      std::string exp_digits;
      bool exp_neg = false;
      bool exp_bad = false;
      if (digits > 0 && p < n && (exp_letter(word[p]) || sign(word[p]))) {
        if (exp_letter(word[p])) ++p;
        if (p < n && sign(word[p])) exp_neg = word[p++] == '-';
        if (p == n || !digit(word[p])) exp_bad = true;
        for (; p < n && digit(word[p]); ++p) exp_digits += word[p];
      }
      if (digits == 0) {
        fail(hbond::kListNumber);
      } else if (exp_bad) {
        fail(hbond::kListExponent);
      } else if (mant.size() > 40 || exp_digits.size() > 6) {
        return got.fatal ? what + " gave " + got.str() + " for a number" : "";
      } else {
        long e = exp_digits.empty() ? 0 : std::strtol(exp_digits.c_str(), nullptr, 10);
        if (exp_neg) e = -e;
        const std::string text = (neg ? "-" : "") + mant + "e" + std::to_string(e);
        want.value = static_cast<float>(std::strtod(text.c_str(), nullptr));
      }
    }
  }
  if (!(want == got)) return what + " gave " + got.str() + ", expected " + want.str();
  return "";
}

namespace detail {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The bytes as a file to read, closed on every way out; null when none can
// be made.
inline File open_bytes(const std::uint8_t* data, std::size_t size) {
  if (size > 0) return File(fmemopen(const_cast<std::uint8_t*>(data), size, "rb"));
  return File(std::tmpfile());  // fmemopen refuses an empty buffer on some systems
}

inline bool same_atom(const hbond::Atom& a, const hbond::Atom& b) {
  return same_bits(a.x, b.x) && same_bits(a.y, b.y) && same_bits(a.z, b.z) && a.nr == b.nr &&
         a.res == b.res && a.atm == b.atm && a.chn == b.chn && a.col13 == b.col13 && a.alt == b.alt;
}

inline bool same_name(const hbond::Name3& n, const std::string& s) {
  return std::string_view(n.data(), n.size()) == s;
}

// Whether the atom holds the fields of the record the independent account
// took it from: the characters as they stand, the numbers as the field
// readers read those columns.
inline bool from_its_columns(const hbond::Atom& a, const testing_support::TakenAtom& t) {
  if (a.col13 != t.col13 || !same_name(a.atm, t.atm) || a.alt != t.alt ||
      !same_name(a.res, t.res) || a.chn != t.chn)
    return false;
  try {
    return a.nr == hbond::read_int_field(t.nr) && same_bits(a.x, hbond::read_real_field(t.x, 3)) &&
           same_bits(a.y, hbond::read_real_field(t.y, 3)) &&
           same_bits(a.z, hbond::read_real_field(t.z, 3));
  } catch (const hbond::FatalError&) {
    return false;  // the atom was read from other columns than these
  }
}

}  // namespace detail

// Input: a whole coordinate file. The reader's result is checked against
// reading it record by record, and that against an independent account of
// the records taken.
inline std::string reader_input(const std::uint8_t* data, std::size_t size) {
  using namespace detail;
  hbond::Tables got;
  bool got_fatal = false;
  {
    const File in = open_bytes(data, size);
    if (!in) return "";  // nothing to read from: not the reader's fault
    try {
      hbond::read_coordinates(in.get(), got);
    } catch (const hbond::FatalError& e) {
      got_fatal = true;
      if (std::string(e.what()) != hbond::kFieldChar)
        return std::string("read_coordinates threw an unexpected message: ") + e.what();
    }
  }

  const testing_support::TakenInput taken =
      testing_support::taken_input(std::string_view(reinterpret_cast<const char*>(data), size));
  hbond::Tables want;
  bool want_fatal = false;
  char chold = ' ';
  std::size_t nprot = 0, nnucl = 0;  // atoms the account takes up to the record in hand
  for (std::size_t k = 0; k < taken.records.size(); ++k) {
    const std::string& r = taken.records[k];
    if (nprot < taken.prot.size() && taken.prot[nprot].record == k) ++nprot;
    if (nnucl < taken.nucl.size() && taken.nucl[nnucl].record == k) ++nnucl;
    const bool ends = k == taken.endmdl;
    bool more = true;
    try {
      more = hbond::take_record(r, want, chold);
    } catch (const hbond::FatalError&) {
      want_fatal = true;
      break;
    }
    if (static_cast<std::size_t>(want.prot.count()) != nprot ||
        static_cast<std::size_t>(want.nucl.count()) != nnucl)
      return "take_record took " + show(r) + " wrongly";
    if (more == ends)
      return "take_record " + std::string(ends ? "read on after " : "stopped at ") + show(r);
    if (ends) break;
  }
  if (got_fatal != want_fatal)
    return std::string("read_coordinates ") + (got_fatal ? "threw" : "did not throw") +
           " where record by record it " + (want_fatal ? "throws" : "does not");
  if (got_fatal) return "";
  if (want.dst.nchain != taken.nchain)
    return "take_record counted " + std::to_string(want.dst.nchain) + " chains, expected " +
           std::to_string(taken.nchain);
  if (got.prot.count() != want.prot.count() || got.nucl.count() != want.nucl.count() ||
      got.dst.nchain != want.dst.nchain)
    return "read_coordinates stored " + std::to_string(got.prot.count()) + "+" +
           std::to_string(got.nucl.count()) + " atoms, " + std::to_string(got.dst.nchain) +
           " chains; record by record " + std::to_string(want.prot.count()) + "+" +
           std::to_string(want.nucl.count()) + ", " + std::to_string(want.dst.nchain);
  struct Sets {
    const char* name;
    const hbond::AtomSet &got, &want;
    const std::vector<testing_support::TakenAtom>& taken;
  };
  for (const Sets& set : {Sets{"protein", got.prot, want.prot, taken.prot},
                          Sets{"nucleic-acid", got.nucl, want.nucl, taken.nucl}}) {
    for (int i = 1; i <= set.want.count(); ++i) {
      const testing_support::TakenAtom& t = set.taken[static_cast<std::size_t>(i - 1)];
      if (!from_its_columns(set.want(i), t))
        return std::string(set.name) + " atom " + std::to_string(i) + " is not as its record " +
               show(taken.records[t.record]);
      if (!same_atom(set.got(i), set.want(i)))
        return std::string(set.name) + " atom " + std::to_string(i) + " differs from its record";
    }
  }
  return "";
}

namespace detail {

struct RunFiles : testing_support::RunResult {
  std::string report, model;
};

inline RunFiles run_once(const std::vector<std::string>& args, const std::string& dir,
                         hbond::Search search) {
  std::remove((dir + "/in_HB.out").c_str());
  std::remove((dir + "/in_HB.pdb").c_str());
  RunFiles r;
  static_cast<testing_support::RunResult&>(r) = testing_support::run_in_process(dir, args, search);
  r.report = testing_support::read_file(dir + "/in_HB.out");
  r.model = testing_support::read_file(dir + "/in_HB.pdb");
  return r;
}

}  // namespace detail

// Input: byte 0 picks the options (bit 0: -PP; bits 1-2: -NH; bits 3-4: -HB;
// bits 5-6: -HA; bit 7: also run the plain neighbour search and compare), the
// rest is the coordinate file, written as in.pdb into `dir`.
inline std::string run_input(const std::uint8_t* data, std::size_t size, const std::string& dir) {
  using namespace detail;
  if (size < 1) return "";
  const std::uint8_t opt = data[0];
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string path = dir + "/in.pdb";
  {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << input;
    if (!f) return "";  // the harness's own disk trouble
  }
  std::vector<std::string> args;
  static const char* const kNh[] = {nullptr, "0", "6", "1e40"};
  static const char* const kHb[] = {nullptr, "0.5", "5", "1e40"};
  static const char* const kHa[] = {nullptr, "0", "150", ","};
  if (const char* v = kNh[(opt >> 1) & 3]) args.insert(args.end(), {"-NH", v});
  if (const char* v = kHb[(opt >> 3) & 3]) args.insert(args.end(), {"-HB", v});
  if (const char* v = kHa[(opt >> 5) & 3]) args.insert(args.end(), {"-HA", v});
  args.push_back(path);
  if (opt & 1) args.push_back("-PP");
  std::string what = "run";
  for (const std::string& a : args) what += " " + a;

  const RunFiles r = run_once(args, dir, hbond::Search::grid);
  // With good options and a readable input, the only fatal error left is a
  // bad number field of the input.
  if (r.status == 1) {
    // The diagnostic's second line names the input and the line.
    const std::string head = std::string(hbond::kFieldChar) + "\n  input file: " + path + ", line ";
    if (r.err.compare(0, head.size(), head) != 0 || r.err.back() != '\n' ||
        std::count(r.err.begin(), r.err.end(), '\n') != 2)
      return what + ": status 1 with standard error " + show(r.err);
  } else if (r.status != 0 ||
             r.err != testing_support::expected_warnings(testing_support::taken_input(input), path,
                                                         (opt & 1) != 0)) {
    // A run that ends normally says only what it could not read.
    return what + ": status " + std::to_string(r.status) + " with standard error " + show(r.err);
  }

  if (r.status == 0) {
    // Every row the run filed is written: each count line matches its
    // section in the report, and the model file holds every atom read and
    // every modelled hydrogen of sections 3 to 5.
    const std::vector<std::string> out = split_lines(r.out);
    if (out.empty() || !starts_with(out.back(), " No of chains present in the file "))
      return what + ": standard output does not end with the chain-count line";
    const std::vector<std::string> rep = split_lines(r.report);
    long section_rows[5] = {0, 0, 0, 0, 0};
    int section = -1;
    for (std::size_t k = 5; k < rep.size(); ++k) {
      const std::string& l = rep[k];
      if (starts_with(l, " Hydrogen bonds with ")) {
        ++section;
      } else if (section >= 0 && section < 5 && l.size() == 77) {
        ++section_rows[section];
      }
    }
    if (section != 4) return what + ": the report has " + std::to_string(section + 1) + " sections";
    long total = 0;
    int counts_seen = 0;
    for (const std::string& l : out) {
      if (!starts_with(l, " No of HB with ")) continue;
      if (counts_seen >= 5) return what + ": more than five count lines";
      const std::size_t is = l.rfind("is");
      const std::string tail = l.substr(is + 2);
      const long rows = section_rows[counts_seen];
      if (tail.find('*') == std::string::npos) {
        if (std::strtol(tail.c_str(), nullptr, 10) != rows)
          return what + ": count line " + show(l) + " for " + std::to_string(rows) + " rows";
      } else if (rows <= 9999) {
        return what + ": count line " + show(l) + " for " + std::to_string(rows) + " rows";
      }
      total += rows;
      ++counts_seen;
    }
    if (counts_seen != 5) return what + ": " + std::to_string(counts_seen) + " count lines";
    if (static_cast<long>(rep.size()) != 28 + total)
      return what + ": the report has " + std::to_string(rep.size()) + " lines for " +
             std::to_string(total) + " rows";

    hbond::Tables read;
    if (const File in =
            open_bytes(reinterpret_cast<const std::uint8_t*>(input.data()), input.size())) {
      hbond::read_coordinates(in.get(), read);  // the run read it without a fatal error
      const long want = read.prot.count() + read.nucl.count() + section_rows[2] + section_rows[3] +
                        section_rows[4];
      const auto have = static_cast<long>(split_lines(r.model).size());
      if (have != want)
        return what + ": the model file has " + std::to_string(have) + " lines, expected " +
               std::to_string(want);
    }
  }

  if (opt & 0x80) {
    // The grid only narrows the candidates: the plain pass gives the same bytes.
    const RunFiles p = run_once(args, dir, hbond::Search::plain);
    if (p.status != r.status || p.out != r.out || p.err != r.err || p.model != r.model ||
        masked_report(p.report) != masked_report(r.report))
      return what + ": the plain neighbour search gives other output than the grid";
  }
  return "";
}

}  // namespace fuzz_targets
