// The model-file writer fed with hand-built tables: serial numbers, the place
// of every hydrogen line, and the fixed columns of both kinds of line.
#include "hbond/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "support.h"

using namespace testing_support;
using hbond::HbRow;
using hbond::Set;
using hbond::Tables;

namespace {

HbRow hydrogen(const char (&h)[5], int donor, float x, float y, float z) {
  HbRow r{};
  r.dad = 3.0f;
  r.had = 2.0f;
  r.ang = 150.0f;
  r.hname = hbond::name4(h);
  r.donor = donor;
  r.acceptor = 1;
  r.accset = Set::nucleic;
  r.x = x;
  r.y = y;
  r.z = z;
  return r;
}

std::string model(const Tables& t) {
  std::ostringstream s;
  hbond::write_model(t, s);
  return s.str();
}

}  // namespace

TEST(ModelFile, NoAtomsNoLines) {
  Tables t;
  EXPECT_EQ(model(t), "");
}

// Without non-planar or rotatable rows only atom lines are written, numbered
// through both sets; planar rows never give a hydrogen line.
TEST(ModelFile, AtomLinesOfBothSets) {
  Tables t;
  add_atom(t.prot, "N  ", "GLY", 'A', 1, 1.5f, -2.25f, 10.0f);
  add_atom(t.prot, "CA ", "GLY", 'A', 1, -11.477f, 12.376f, 56.873f);
  add_atom(t.prot, "ND2", "ASN", ' ', -5, 0.0f, 0.0f, 0.0f);
  add_atom(t.nucl, "N6 ", "DA ", 'B', 3, 7.0f, 8.0f, 9.0f);
  add_atom(t.nucl, "O2'", " U ", 'b', -73, 1.0f, 2.0f, 3.0f);
  t.parp.push_back(hydrogen("HD21", 3, 1, 1, 1));
  t.na_pl.push_back(hydrogen(" H61", 1, 1, 1, 1));
  EXPECT_EQ(model(t),
            "ATOM      1  N   GLY A   1       1.500  -2.250  10.000\n"
            "ATOM      2  CA  GLY A   1     -11.477  12.376  56.873\n"
            "ATOM      3  ND2 ASN    -5       0.000   0.000   0.000\n"
            "ATOM      4  N6  DA  B   3       7.000   8.000   9.000\n"
            "ATOM      5  O2'  U  b -73       1.000   2.000   3.000\n");
}

// Each donor's hydrogen lines stand right before its atom line: the
// non-planar rows first, then the rotatable rows, each in table order, even
// when rows of several donors are interleaved in the tables.
TEST(ModelFile, HydrogenLinesBeforeTheirDonor) {
  Tables t;
  add_atom(t.prot, "N  ", "ASN", 'A', 2, 0, 0, 0);
  add_atom(t.prot, "ND2", "ASN", 'A', 2, 0, 0, 0);
  add_atom(t.prot, "OG ", "SER", 'A', 3, 0, 0, 0);
  add_atom(t.prot, "N  ", "SER", 'A', 3, 0, 0, 0);
  add_atom(t.nucl, "N4 ", " C ", 'B', 7, 0, 0, 0);
  add_atom(t.nucl, "N6 ", "DA ", 'B', 8, 0, 0, 0);
  t.parb = {hydrogen(" HN ", 4, 40, -1.25f, 0.5f), hydrogen("HD21", 2, 21, -1.25f, 0.5f),
            hydrogen(" HN ", 1, 10, -1.25f, 0.5f), hydrogen("HD22", 2, 22, -1.25f, 0.5f),
            hydrogen("HD21", 2, 23, -1.25f, 0.5f)};
  // The rotatable row of atom 2 comes first in its table but after the
  // non-planar rows of that atom in the file.
  t.parr = {hydrogen(" HZ1", 2, 24, -1.25f, 0.5f), hydrogen(" HG1", 3, 30, -1.25f, 0.5f),
            hydrogen(" HG1", 3, 31, -1.25f, 0.5f)};
  t.parp = {hydrogen("HD21", 2, 99, 99, 99)};
  t.na_pl = {hydrogen(" H41", 1, 99, 99, 99)};
  t.na_np = {hydrogen(" H61", 2, 61, -1.25f, 0.5f), hydrogen(" H41", 1, 41, -1.25f, 0.5f),
             hydrogen(" H62", 2, 62, -1.25f, 0.5f), hydrogen(" H61", 2, 63, -1.25f, 0.5f)};
  const std::vector<std::string> expected = {
      "HETATM    1  HN  ASN A   2      10.000  -1.250   0.500",
      "ATOM      2  N   ASN A   2       0.000   0.000   0.000",
      "HETATM    3 HD21 ASN A   2      21.000  -1.250   0.500",
      "HETATM    4 HD22 ASN A   2      22.000  -1.250   0.500",
      "HETATM    5 HD21 ASN A   2      23.000  -1.250   0.500",
      "HETATM    6  HZ1 ASN A   2      24.000  -1.250   0.500",
      "ATOM      7  ND2 ASN A   2       0.000   0.000   0.000",
      "HETATM    8  HG1 SER A   3      30.000  -1.250   0.500",
      "HETATM    9  HG1 SER A   3      31.000  -1.250   0.500",
      "ATOM     10  OG  SER A   3       0.000   0.000   0.000",
      "HETATM   11  HN  SER A   3      40.000  -1.250   0.500",
      "ATOM     12  N   SER A   3       0.000   0.000   0.000",
      "HETATM   13  H41  C  B   7      41.000  -1.250   0.500",
      "ATOM     14  N4   C  B   7       0.000   0.000   0.000",
      "HETATM   15  H61 DA  B   8      61.000  -1.250   0.500",
      "HETATM   16  H62 DA  B   8      62.000  -1.250   0.500",
      "HETATM   17  H61 DA  B   8      63.000  -1.250   0.500",
      "ATOM     18  N6  DA  B   8       0.000   0.000   0.000",
  };
  const std::string text = model(t);
  EXPECT_EQ(split_lines(text), expected);
  EXPECT_EQ(text.back(), '\n');
  for (const std::string& line : expected) EXPECT_EQ(line.size(), 54u);
}

// Column 17 holds an atom's alternate location as read, and a hydrogen line
// its hydrogen's conformer, so that the two conformers of a residue read back
// apart; a donor without an alternate location may have a hydrogen of one.
TEST(ModelFile, AlternateLocationsStayInColumnSeventeen) {
  Tables t;
  add_atom(t.prot, "OG ", "SER", 'A', 4, 1, 2, 3);
  t.prot.atoms.back().alt = 'A';
  add_atom(t.prot, "OG ", "SER", 'A', 4, 4, 5, 6);
  t.prot.atoms.back().alt = 'B';
  add_atom(t.nucl, "N6 ", "DA ", 'B', 8, 7, 8, 9);
  t.nucl.atoms.back().alt = 'A';
  add_atom(t.prot, "N  ", "SER", 'A', 5, 7, 8, 9);
  t.parr = {hydrogen(" HG1", 2, 4.5f, 5, 6), hydrogen(" HG1", 1, 1.5f, 2, 3)};
  t.parr[0].alt = 'B';
  t.parr[1].alt = 'A';
  t.parb = {hydrogen(" HN ", 3, 7.5f, 8, 9)};
  t.parb[0].alt = 'B';
  t.na_np = {hydrogen(" H61", 1, 7.5f, 8, 9)};
  t.na_np[0].alt = 'A';
  EXPECT_EQ(split_lines(model(t)), (std::vector<std::string>{
                                       "HETATM    1  HG1ASER A   4       1.500   2.000   3.000",
                                       "ATOM      2  OG ASER A   4       1.000   2.000   3.000",
                                       "HETATM    3  HG1BSER A   4       4.500   5.000   6.000",
                                       "ATOM      4  OG BSER A   4       4.000   5.000   6.000",
                                       "HETATM    5  HN BSER A   5       7.500   8.000   9.000",
                                       "ATOM      6  N   SER A   5       7.000   8.000   9.000",
                                       "HETATM    7  H61ADA  B   8       7.500   8.000   9.000",
                                       "ATOM      8  N6 ADA  B   8       7.000   8.000   9.000",
                                   }));
}

TEST(ModelFile, CoordinateFields) {
  struct Case {
    float value;
    const char* text;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<Case> cases = {
      {-0.0004f, "   0.000"},      {0.5f, "   0.500"},      {-0.0005f, "  -0.001"},
      {0.0625f, "   0.062"},       {9999.999f, "9999.999"}, {-999.999f, "-999.999"},
      {10000.0f, "********"},      {-1000.0f, "********"},  {inf, "********"},
      {std::nanf(""), "********"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Tables t;
    add_atom(t.prot, "ND2", "ASN", 'A', 1, c.value, c.value, c.value);
    t.parb.push_back(hydrogen("HD21", 1, c.value, c.value, c.value));
    const std::vector<std::string> lines = split_lines(model(t));
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
      ASSERT_EQ(line.size(), 54u) << line;
      EXPECT_EQ(line.substr(30, 8), c.text) << line;
      EXPECT_EQ(line.substr(38, 8), c.text) << line;
      EXPECT_EQ(line.substr(46, 8), c.text) << line;
    }
  }
}

// Past 99999 the serial field fills with asterisks and the rest of the line
// is written in full, for atom lines and hydrogen lines of both sets.
TEST(ModelFile, SerialNumbersPast99999) {
  Tables t;
  for (int k = 0; k < 99998; ++k) add_atom(t.prot, "CA ", "GLY", 'A', 1, 1, 2, 3);
  t.parb.push_back(hydrogen(" HN ", 99998, 4, 5, 6));
  add_atom(t.nucl, "N6 ", "DA ", 'B', 3, 7, 8, 9);
  add_atom(t.nucl, "N4 ", " C ", 'B', 4, 1, 2, 3);
  t.na_np.push_back(hydrogen(" H41", 2, 4, 5, 6));
  const std::vector<std::string> lines = split_lines(model(t));
  ASSERT_EQ(lines.size(), 100002u);
  EXPECT_EQ(lines[99996], "ATOM  99997  CA  GLY A   1       1.000   2.000   3.000");
  EXPECT_EQ(lines[99997], "HETATM99998  HN  GLY A   1       4.000   5.000   6.000");
  EXPECT_EQ(lines[99998], "ATOM  99999  CA  GLY A   1       1.000   2.000   3.000");
  EXPECT_EQ(lines[99999], "ATOM  *****  N6  DA  B   3       7.000   8.000   9.000");
  EXPECT_EQ(lines[100000], "HETATM*****  H41  C  B   4       4.000   5.000   6.000");
  EXPECT_EQ(lines[100001], "ATOM  *****  N4   C  B   4       1.000   2.000   3.000");
}

// Through a whole run: a nucleotide read from input columns 19-21 is written
// to columns 18-20, one column to the left of where the input had it.
TEST(ModelFile, NucleotideNamesMoveOneColumnLeft) {
  TempDir dir;
  write_file(dir.file("x.pdb"), atom_line(1, " N6 ", " DA", 'B', 3, 7, 8, 9) + "\n" +
                                    atom_line(2, " N1 ", "  A", 'B', 3, 1, 2, 3) + "\n" +
                                    atom_line(3, " CA ", "GLY", 'A', 5, 4, 5, 6) + "\n");
  const RunResult r = run_in_process(dir.path(), {"x.pdb"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(dir.file("x_HB.pdb")),
            "ATOM      1  CA  GLY A   5       4.000   5.000   6.000\n"
            "ATOM      2  N6  DA  B   3       7.000   8.000   9.000\n"
            "ATOM      3  N1   A  B   3       1.000   2.000   3.000\n");
}
