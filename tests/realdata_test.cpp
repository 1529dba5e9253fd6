// Whole runs of the built program on every real structure of the shared data
// folder, in both modes, checking what must hold on any input: the layout of
// both output files, their line counts against the console counts and the
// input, and the geometry of every modelled hydrogen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "support.h"

using namespace testing_support;

namespace {

// ---------------------------------------------------------------------------
// Number fields read here on their own, to within the written digits.

double coordinate(std::string field) {
  field.erase(std::remove(field.begin(), field.end(), ' '), field.end());
  const double v = std::strtod(field.c_str(), nullptr);
  return field.find('.') == std::string::npos ? v / 1000.0 : v;  // implied decimals
}

int integer(const std::string& field) {
  return static_cast<int>(std::strtol(field.c_str(), nullptr, 10));
}

// ---------------------------------------------------------------------------
// Which atom carries a modelled hydrogen, and at what bond length.

struct Donor {
  bool protein;
  const char* hname;
  const char* residues;  // 3-character names run together; "" is any residue but PRO
  const char* atom;
  double length;
};

const Donor kDonors[] = {
    {true, "HD21", "ASN", "ND2", 1.0},      {true, "HD22", "ASN", "ND2", 1.0},
    {true, "HE21", "GLN", "NE2", 1.0},      {true, "HE22", "GLN", "NE2", 1.0},
    {true, "HH11", "ARG", "NH1", 1.0},      {true, "HH12", "ARG", "NH1", 1.0},
    {true, "HH21", "ARG", "NH2", 1.0},      {true, "HH22", "ARG", "NH2", 1.0},
    {true, " HE ", "ARG", "NE ", 1.0},      {true, " HD1", "HIS", "ND1", 1.0},
    {true, " HE2", "HIS", "NE2", 1.0},      {true, " HE1", "TRP", "NE1", 0.976},
    {true, " HG1", "SER", "OG ", 0.96},     {true, " HG1", "THR", "OG1", 0.96},
    {true, " HH ", "TYR", "OH ", 0.96},     {true, " HG1", "CYS", "SG ", 1.325},
    {true, " HZ1", "LYS", "NZ ", 1.0},      {true, " HN ", "", "N  ", 0.997},
    {false, " H21", " G DG ", "N2 ", 1.0},  {false, " H22", " G DG ", "N2 ", 1.0},
    {false, " H1 ", " G DG ", "N1 ", 1.01}, {false, " H3 ", " T DT  U ", "N3 ", 1.01},
    {false, " H41", " C DC ", "N4 ", 1.0},  {false, " H42", " C DC ", "N4 ", 1.0},
    {false, " H61", " A DA ", "N6 ", 1.0},  {false, " H62", " A DA ", "N6 ", 1.0},
};

bool listed(const std::string& names, const std::string& res) {
  if (names.empty()) return res != "PRO";
  for (std::size_t k = 0; k + 3 <= names.size(); k += 3)
    if (names.compare(k, 3, res) == 0) return true;
  return false;
}

const Donor* donor_of(bool protein, const std::string& hname, const std::string& res) {
  for (const Donor& d : kDonors)
    if (d.protein == protein && hname == d.hname && listed(d.residues, res)) return &d;
  return nullptr;
}

// ---------------------------------------------------------------------------
// The report's sections.

struct Section {
  const char* heading;
  const char* count_text;
  bool protein_donors;
};

const Section kSections[] = {
    {" Hydrogen bonds with planar amino groups of protein",
     " No of HB with planar amino groups of protein is", true},
    {" Hydrogen bonds with planar amino groups of DNA",
     " No of HB with planar amino groups of DNA is", false},
    {" Hydrogen bonds with nonplanar amino groups of protein",
     " No of HB with nonplanar amino groups of protein is", true},
    {" Hydrogen bonds with nonplanar amino groups of DNA",
     " No of HB with nonplanar amino groups of DNA is", false},
    {" Hydrogen bonds with rotatable OH or NH3(+) groups of protein",
     " No of HB with rotatable OH or NH3(+) groups of protein is", true},
};

const std::string kSeparator = " " + std::string(51, '=');

// Hydrogen name, residue name, chain and residue number of a modelled hydrogen.
using HydrogenKey = std::tuple<std::string, std::string, char, int>;

// Collects failures of one kind and reports only the first few.
class Failures {
 public:
  explicit Failures(const char* what) : what_(what) {}
  ~Failures() { EXPECT_EQ(count_, 0) << what_; }
  template <class F>
  void add(F message) {
    if (count_++ < 5) ADD_FAILURE() << what_ << ": " << message();
  }

 private:
  const char* what_;
  int count_ = 0;
};

void check_run(const std::string& pdb, const std::string& mode) {
  const std::string base = std::filesystem::path(pdb).stem().string();
  const std::string name = base + ".pdb";
  TempDir dir;
  const std::string input_text = read_file(pdb);
  write_file(dir.file(name), input_text);
  std::vector<std::string> args = {name};
  if (!mode.empty()) args.push_back(mode);
  const RunResult r = run_program(dir.path(), args);
  ASSERT_EQ(r.status, 0);
  const TakenInput in = taken_input(input_text);
  const std::size_t natp = in.prot.size(), natn = in.nucl.size();
  EXPECT_EQ(r.err, expected_warnings(in, name, !mode.empty()));

  // Standard output: parameter line, any acosf messages, five counts, chains.
  const std::vector<std::string> out = split_lines(r.out);
  ASSERT_GE(out.size(), 7u);
  EXPECT_EQ(out[0].substr(0, 9), " HB dist ");
  std::size_t o = 1;
  while (o < out.size() && out[o] == "  Cos (Theta) is greater than 1 !") ++o;
  ASSERT_EQ(out.size(), o + 6) << r.out;
  std::vector<long> count(5);
  std::size_t total = 0;
  for (std::size_t s = 0; s < 5; ++s) {
    const std::string& line = out[o + s];
    const std::string text = kSections[s].count_text;
    ASSERT_EQ(line.compare(0, text.size(), text), 0) << line;
    const std::string digits = line.substr(text.size());
    if (s == 4) {
      ASSERT_EQ(digits.size(), 4u) << line;
      ASSERT_NE(digits, "****") << "no file here has that many rotatable bonds";
    } else {
      ASSERT_GE(digits.size(), 2u) << line;
      EXPECT_EQ(digits[0], ' ') << line;
      EXPECT_NE(digits[1], ' ') << line;
    }
    count[s] = std::strtol(digits.c_str(), nullptr, 10);
    total += static_cast<std::size_t>(count[s]);
  }
  EXPECT_EQ(out[o + 5], " No of chains present in the file " + std::to_string(in.nchain));

  // Report file: run header, then the five sections laid out around the counts.
  const std::vector<std::string> report = split_lines(read_file(dir.file(base + "_HB.out")));
  ASSERT_EQ(report.size(), 28 + total);
  std::multiset<HydrogenKey> reported_protein, reported_nucleic;
  {
    Failures bad("report line");
    std::size_t k = 5;
    for (std::size_t s = 0; s < 5; ++s) {
      const Section& sec = kSections[s];
      // Every section but the fourth has a blank line after its heading.
      EXPECT_EQ(report[k], sec.heading);
      k += s == 3 ? 1 : 2;
      if (s != 3) {
        EXPECT_EQ(report[k - 1], "  ");
      }
      for (long n = 0; n < count[s]; ++n, ++k) {
        const std::string& line = report[k];
        if (line.size() != 77) {
          bad.add([&] { return "not 77 characters: '" + line + "'"; });
          continue;
        }
        const std::string hname = line.substr(11, 4), datm = line.substr(17, 3),
                          dres = line.substr(21, 3);
        const Donor* d = donor_of(sec.protein_donors, hname, dres);
        if (d == nullptr || datm != d->atom)
          bad.add([&] { return "hydrogen not of its donor: '" + line + "'"; });
        if (s >= 2) {
          const HydrogenKey key{hname, dres, line[25], integer(line.substr(27, 4))};
          (sec.protein_donors ? reported_protein : reported_nucleic).insert(key);
        }
      }
      EXPECT_EQ(report[k], out[o + s]);
      EXPECT_EQ(report[k + 1], kSeparator);
      // Every section but the last ends with a blank line.
      k += s == 4 ? 2 : 3;
      if (s != 4) {
        EXPECT_EQ(report[k - 1], "  ");
      }
    }
    EXPECT_EQ(k, report.size());
  }

  // Model file: every atom read, in set order, each after its hydrogens.
  const std::vector<std::string> model = split_lines(read_file(dir.file(base + "_HB.pdb")));
  const std::size_t hydrogens = static_cast<std::size_t>(count[2]) +
                                static_cast<std::size_t>(count[3]) +
                                static_cast<std::size_t>(count[4]);
  EXPECT_EQ(model.size(), natp + natn + hydrogens);
  std::multiset<HydrogenKey> modelled_protein, modelled_nucleic;
  std::size_t atoms = 0;
  Failures bad_length("model line length"), bad_atom("atom line"), bad_h("hydrogen line");
  for (std::size_t k = 0; k < model.size(); ++k) {
    const std::string& line = model[k];
    if (line.size() != 54) {
      bad_length.add([&] { return "'" + line + "'"; });
      continue;
    }
    if (line.compare(0, 6, "ATOM  ") == 0) {
      if (atoms >= natp + natn) {
        bad_atom.add([&] { return "more atom lines than atoms read: '" + line + "'"; });
        continue;
      }
      const TakenAtom& a = atoms < natp ? in.prot[atoms] : in.nucl[atoms - natp];
      ++atoms;
      if (line[11] != ' ' || line[12] != a.col13 || line[16] != a.alt || line[20] != ' ' ||
          line.compare(26, 4, "    ") != 0 || line.substr(13, 3) != a.atm ||
          line.substr(17, 3) != a.res || line[21] != a.chn ||
          integer(line.substr(22, 4)) != integer(a.nr) ||
          std::fabs(coordinate(line.substr(30, 8)) - coordinate(a.x)) > 0.0006 ||
          std::fabs(coordinate(line.substr(38, 8)) - coordinate(a.y)) > 0.0006 ||
          std::fabs(coordinate(line.substr(46, 8)) - coordinate(a.z)) > 0.0006)
        bad_atom.add(
            [&] { return "atom " + std::to_string(atoms) + " is not as read: '" + line + "'"; });
      continue;
    }
    if (line.compare(0, 6, "HETATM") != 0 || line[11] != ' ' || line[20] != ' ' ||
        line.compare(26, 4, "    ") != 0) {
      bad_h.add([&] { return "not a hydrogen line: '" + line + "'"; });
      continue;
    }
    // The donor is the atom line that ends this run of hydrogen lines.
    std::size_t next = k + 1;
    while (next < model.size() && model[next].compare(0, 6, "HETATM") == 0) ++next;
    const bool protein = atoms < natp;
    const std::string hname = line.substr(12, 4), res = line.substr(17, 3);
    const HydrogenKey key{hname, res, line[21], integer(line.substr(22, 4))};
    (protein ? modelled_protein : modelled_nucleic).insert(key);
    const Donor* d = donor_of(protein, hname, res);
    if (d == nullptr || next == model.size()) {
      bad_h.add([&] { return "no donor for '" + line + "'"; });
      continue;
    }
    const std::string& donor = model[next];
    // The hydrogen carries its donor's residue, chain and number, and the
    // donor's conformer; a donor without one lends its hydrogen the conformer
    // of the atoms it was placed from.
    const bool conformer = donor[16] == line[16] || donor[16] == ' ';
    if (donor.size() != 54 || donor.substr(13, 3) != d->atom || !conformer ||
        donor.substr(17, 10) != line.substr(17, 10)) {
      bad_h.add([&] { return "'" + line + "' is followed by '" + donor + "'"; });
      continue;
    }
    const double dx = coordinate(line.substr(30, 8)) - coordinate(donor.substr(30, 8));
    const double dy = coordinate(line.substr(38, 8)) - coordinate(donor.substr(38, 8));
    const double dz = coordinate(line.substr(46, 8)) - coordinate(donor.substr(46, 8));
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(std::fabs(length - d->length) <= 0.003))
      bad_h.add([&] {
        return "'" + line + "' lies " + std::to_string(length) + " from '" + donor + "'";
      });
  }
  EXPECT_EQ(atoms, natp + natn);
  // One hydrogen line per non-planar or rotatable row, in the set of its donor.
  EXPECT_EQ(modelled_protein.size(), static_cast<std::size_t>(count[2] + count[4]));
  EXPECT_EQ(modelled_nucleic.size(), static_cast<std::size_t>(count[3]));
  EXPECT_TRUE(modelled_protein == reported_protein);
  EXPECT_TRUE(modelled_nucleic == reported_nucleic);
}

// Backbone hydrogens written "HN  " from column 13, as programs that write
// minimised or simulated models do, take no part: the run is the one on the
// file as deposited, but for those names in the model file.
TEST(RealStructures, HydrogensNamedFromColumnThirteenChangeNoBond) {
  const std::string shared = shared_data_dir();
  if (shared.empty()) GTEST_SKIP() << "shared data folder absent";
  const std::string input = read_file(shared + "/pdb/6g99.pdb");
  std::string renamed;
  std::size_t changed = 0;
  for (std::string line : split_lines(input)) {
    if (line.compare(0, 4, "ATOM") == 0 && line.compare(12, 4, " H  ") == 0) {
      line.replace(12, 4, "HN  ");
      ++changed;
    }
    renamed += line + "\n";
  }
  ASSERT_EQ(changed, 700u);  // 35 in each of its 20 models
  TempDir plain, variant;
  write_file(plain.file("6g99.pdb"), input);
  write_file(variant.file("6g99.pdb"), renamed);
  const RunResult a = run_program(plain.path(), {"6g99.pdb"});
  const RunResult b = run_program(variant.path(), {"6g99.pdb"});
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(b.status, 0);
  EXPECT_EQ(b.out, a.out);
  EXPECT_EQ(b.err, a.err);
  EXPECT_EQ(masked_report(read_file(variant.file("6g99_HB.out"))),
            masked_report(read_file(plain.file("6g99_HB.out"))));
  std::string model;
  for (std::string line : split_lines(read_file(variant.file("6g99_HB.pdb")))) {
    if (line.compare(12, 4, "HN  ") == 0) line.replace(12, 4, " H  ");
    model += line + "\n";
  }
  EXPECT_EQ(model, read_file(plain.file("6g99_HB.pdb")));
}

std::vector<std::string> real_structures(const std::string& shared) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(shared + "/pdb"))
    if (entry.path().extension() == ".pdb") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

class RealStructures : public ::testing::TestWithParam<const char*> {};

TEST_P(RealStructures, OutputsHoldTogether) {
  const std::string shared = shared_data_dir();
  if (shared.empty()) GTEST_SKIP() << "shared data folder absent";
  const std::vector<std::string> files = real_structures(shared);
  ASSERT_FALSE(files.empty());
  for (const std::string& pdb : files) {
    SCOPED_TRACE(pdb + " " + GetParam());
    check_run(pdb, GetParam());
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, RealStructures, ::testing::Values("", "-PP"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).empty() ? "ProteinNucleic"
                                                                  : "ProteinProtein";
                         });

}  // namespace
