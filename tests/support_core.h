// The test helpers that need neither GoogleTest nor the paths of the build,
// so that the fuzz targets use the same ones: exact comparison of reals,
// files and temporary directories, the report with its run-dependent lines
// masked, an in-process run, and an account of the input that the
// coordinate reader must take, made without the reader.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "hbond/fatal.h"
#include "hbond/tables.h"
#include "hbond/zelvorant.h"

namespace testing_support {

// ---------------------------------------------------------------------------
// Reals compared by their bits: NaNs and the sign of zero count.

template <class Real, class = std::enable_if_t<std::is_floating_point_v<Real>>>
bool same_bits(Real a, Real b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

inline std::uint32_t bits(float v) {
  std::uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// Every field of a bond record, its reals as bit patterns: two records are
// the same exactly when their texts are.
inline std::string row_text(const hbond::HbRow& h) {
  std::string s;
  char buf[48];
  for (const float v : {h.dad, h.had, h.ang, h.tor, h.x, h.y, h.z}) {
    std::snprintf(buf, sizeof buf, "%08x ", static_cast<unsigned>(bits(v)));
    s += buf;
  }
  std::snprintf(buf, sizeof buf, "'%.4s' %d %d %d '%c'", h.hname.data(), h.donor, h.acceptor,
                static_cast<int>(h.accset), h.alt);
  return s + buf;
}

// ---------------------------------------------------------------------------
// Files and directories.

// A fresh directory, removed with everything in it on destruction.
class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base != nullptr && *base ? base : "/tmp") + "/zelvorant-XXXXXX";
    if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ignored;  // a leftover folder in the temporary area is harmless
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The whole file, or "" when it cannot be read.
inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// By '\n'; a last line without line feed is a line, nothing after the last
// line feed is none.
inline std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) lf = text.size();
    lines.emplace_back(text.substr(start, lf - start));
    start = lf + 1;
  }
  return lines;
}

inline bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// The report with its lines 2 and 3, user and host and the date, which no
// two runs share, replaced by the text tests/golden keeps there; every other
// byte, a missing last line feed too, stays as it was.
inline std::string masked_report(std::string_view report) {
  std::string masked(report);
  std::size_t start = masked.find('\n');
  for (const std::string_view mask : {"(masked: user and host)", "(masked: date)"}) {
    if (start == std::string::npos || start + 1 == masked.size()) break;
    ++start;
    std::size_t end = masked.find('\n', start);
    if (end == std::string::npos) end = masked.size();
    masked.replace(start, end - start, mask);
    start = masked.find('\n', start);
  }
  return masked;
}

// ---------------------------------------------------------------------------
// A run of the library's run function in this process.

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

namespace detail {

// Changes the working directory for the lifetime of the object.
class InDirectory {
 public:
  explicit InDirectory(const std::string& dir) {
    char buf[4096];
    if (getcwd(buf, sizeof buf) == nullptr) throw std::runtime_error("getcwd failed");
    old_ = buf;
    if (chdir(dir.c_str()) != 0) throw std::runtime_error("chdir failed: " + dir);
  }
  ~InDirectory() {
    if (chdir(old_.c_str()) != 0) std::abort();
  }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::string old_;
};

}  // namespace detail

// Runs the library's run function in directory `dir`.
inline RunResult run_in_process(const std::string& dir, const std::vector<std::string>& args,
                                hbond::Search search = hbond::Search::grid) {
  detail::InDirectory in(dir);
  std::ostringstream out, err;
  hbond::RunOptions options;
  options.search = search;
  RunResult r;
  r.status = hbond::zelvorant(args, out, err, options);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// ---------------------------------------------------------------------------
// The input as the coordinate reader must take it, restated from the record
// rules alone: ATOM records with a blank column 27 whose residue is one of
// the 20 amino acids (columns 18-20) or else one of the 9 nucleotides
// (columns 19-21), read up to an ENDMDL record once an atom is taken.

inline constexpr std::string_view kAminoAcids[] = {"GLY", "ALA", "VAL", "LEU", "ILE", "MET", "PRO",
                                                   "PHE", "TRP", "SER", "THR", "ASN", "GLN", "TYR",
                                                   "LYS", "CYS", "ARG", "HIS", "ASP", "GLU"};
inline constexpr std::string_view kNucleotides[] = {"DA ", " A ", "DT ", " T ", "DG ",
                                                    " G ", "DC ", " C ", " U "};

template <std::size_t N>
bool one_of(const std::string_view (&names)[N], std::string_view name3) {
  for (const std::string_view name : names)
    if (name3 == name) return true;
  return false;
}

// The text cut into 80-column records: every line, blank-filled or cut to 80.
inline std::vector<std::string> records(std::string_view text) {
  std::vector<std::string> out = split_lines(text);
  for (std::string& line : out) line.resize(80, ' ');
  return out;
}

// A taken atom's fields as they stand in its record. The number fields stay
// text, for the caller to read exactly or approximately.
struct TakenAtom {
  std::size_t record;   // index in TakenInput::records
  char col13;           // column 13
  std::string atm;      // columns 14-16
  char alt;             // column 17, the alternate location
  std::string res;      // columns 18-20 for an amino acid, 19-21 for a nucleotide
  char chn;             // column 22
  std::string nr;       // columns 23-26
  std::string x, y, z;  // columns 31-38, 39-46, 47-54
};

struct TakenInput {
  std::vector<std::string> records;   // all of the input
  std::vector<TakenAtom> prot, nucl;  // in input order
  int nchain = 0;                     // changes of the protein chain, from blank
  std::size_t endmdl = 0;             // the record that ends the reading; records.size() if none
};

inline TakenInput taken_input(std::string_view text) {
  TakenInput in;
  in.records = records(text);
  char chold = ' ';
  for (in.endmdl = 0; in.endmdl < in.records.size(); ++in.endmdl) {
    const std::string& r = in.records[in.endmdl];
    if (r.compare(0, 6, "ENDMDL") == 0 && !(in.prot.empty() && in.nucl.empty())) break;
    if (r.compare(0, 4, "ATOM") != 0 || r[26] != ' ') continue;
    TakenAtom a{in.endmdl, r[12],           r.substr(13, 3), r[16],           "",
                r[21],     r.substr(22, 4), r.substr(30, 8), r.substr(38, 8), r.substr(46, 8)};
    if (one_of(kAminoAcids, std::string_view(r).substr(17, 3))) {
      a.res = r.substr(17, 3);
      if (a.chn != chold) {
        ++in.nchain;
        chold = a.chn;
      }
      in.prot.push_back(std::move(a));
    } else if (one_of(kNucleotides, std::string_view(r).substr(18, 3))) {
      a.res = r.substr(18, 3);
      in.nucl.push_back(std::move(a));
    }
  }
  return in;
}

// The warnings a run on `in`, named `name`, writes on standard error, each
// line with its line feed; `pp` for -PP.
inline std::string expected_warnings(const TakenInput& in, const std::string& name, bool pp) {
  long long unread = 0, insertion = 0, col13 = 0;
  std::vector<std::string> names;
  for (std::size_t k = 0; k < in.endmdl; ++k) {
    const std::string& r = in.records[k];
    if (r.compare(0, 4, "ATOM") != 0) continue;
    const std::string_view v(r);
    if (!one_of(kAminoAcids, v.substr(17, 3)) && !one_of(kNucleotides, v.substr(18, 3))) {
      ++unread;
      if (std::find(names.begin(), names.end(), r.substr(17, 3)) == names.end())
        names.push_back(r.substr(17, 3));
    } else if (r[26] != ' ') {
      ++insertion;
    } else if (std::string_view(" HD0123456789").find(r[12]) == std::string_view::npos) {
      ++col13;
    }
  }
  std::string w;
  const std::string at = " in " + hbond::escaped(name);
  if (unread > 0) {
    w += "warning: " + std::to_string(unread) + " ATOM records of unread residue names" + at + ":";
    for (const std::string& n : names) w += " \"" + hbond::escaped(n) + "\"";
    w += "\n";
  }
  if (insertion > 0)
    w += "warning: " + std::to_string(insertion) + " ATOM records with an insertion code" + at +
         ", not read\n";
  if (col13 > 0)
    w += "warning: " + std::to_string(col13) + " atom names begin in column 13" + at +
         ", read from column 14\n";
  bool one_chain = true;
  for (const TakenAtom& a : in.prot) one_chain = one_chain && a.chn == in.prot.front().chn;
  if (in.prot.empty() && in.nucl.empty())
    w += "warning: no protein or nucleic-acid atom" + at + "\n";
  else if (in.nucl.empty() && !pp)
    w += "warning: no nucleic-acid atom" + at + "\n";
  else if (in.nucl.empty() && one_chain)
    w += "warning: no nucleic-acid atom and one chain identifier" + at + "\n";
  return w;
}

}  // namespace testing_support
