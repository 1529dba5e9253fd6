// The report writer fed with hand-built tables, so that every line of the
// five sections can be written down beforehand.
#include "hbond/report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support.h"

using namespace testing_support;
using hbond::HbRow;
using hbond::Set;
using hbond::Tables;

namespace {

// A space followed by 51 '=' characters, closing every section.
const std::string kSep = " ===================================================";  // 1 + 51

// Sets only the fields a bond line prints; r{} zeroes the rest. The parameter takes exactly a
// 4-character literal plus its terminator, so a shorter hydrogen name does not compile.
HbRow row(float dad, float had, float ang, float tor, const char (&h)[5], int donor, int acceptor,
          Set accset) {
  HbRow r{};
  r.dad = dad;
  r.had = had;
  r.ang = ang;
  r.tor = tor;
  r.hname = hbond::name4(h);
  r.donor = donor;
  r.acceptor = acceptor;
  r.accset = accset;
  return r;
}

// Protein atom k and nucleic-acid atom k differ for every k, so a line shows
// which set an index was looked up in.
Tables atoms() {
  // Indices in rows are 1-based: donor 1 is prot[0]. Residue number -5 appears in both sets, so
  // only the names show which set a line used. 1001 fills all four number columns, and " C " keeps
  // its leading blank.
  Tables t;
  add_atom(t.prot, "ND2", "ASN", 'A', 12, 0, 0, 0);
  add_atom(t.prot, "N  ", "GLY", ' ', -5, 0, 0, 0);
  add_atom(t.prot, "OG ", "SER", 'C', 1001, 0, 0, 0);
  add_atom(t.nucl, "O2 ", " C ", 'B', 7, 0, 0, 0);
  add_atom(t.nucl, "N6 ", "DA ", 'B', -5, 0, 0, 0);
  add_atom(t.nucl, "N4 ", " C ", 'B', 7, 0, 0, 0);
  return t;
}

struct Written {
  std::string report;
  std::string out;
};

// Reads the report stream and the console stream back as two separate texts.
Written write(const Tables& t) {
  std::ostringstream report, out;
  hbond::write_report(t, report, out);
  return {report.str(), out.str()};
}

}  // namespace

// With no rows, sections 1, 2, 3 and 5 hold four lines each (heading, blank, count, separator) and
// section 4 holds three; the four blank lines between sections bring the total to 23.
TEST(ReportFile, EmptyRunWritesTheFiveBareSections) {
  const Tables t = atoms();
  const Written w = write(t);
  const std::string expected =
      " Hydrogen bonds with planar amino groups of protein\n"
      "  \n"
      " No of HB with planar amino groups of protein is 0\n" +
      kSep + "\n" +
      "  \n"
      " Hydrogen bonds with planar amino groups of DNA\n"
      "  \n"
      " No of HB with planar amino groups of DNA is 0\n" +
      kSep + "\n" +
      "  \n"
      " Hydrogen bonds with nonplanar amino groups of protein\n"
      "  \n"
      " No of HB with nonplanar amino groups of protein is 0\n" +
      kSep + "\n" +
      "  \n"
      // No blank line after this heading.
      " Hydrogen bonds with nonplanar amino groups of DNA\n"
      " No of HB with nonplanar amino groups of DNA is 0\n" +
      kSep + "\n" +
      "  \n"
      " Hydrogen bonds with rotatable OH or NH3(+) groups of protein\n"
      "  \n"
      " No of HB with rotatable OH or NH3(+) groups of protein is   0\n" +
      kSep + "\n";  // the last line: no blank line after it
  EXPECT_EQ(w.report, expected);
  EXPECT_EQ(split_lines(w.report).size(), 23u);
  EXPECT_EQ(w.out,
            " No of HB with planar amino groups of protein is 0\n"
            " No of HB with planar amino groups of DNA is 0\n"
            " No of HB with nonplanar amino groups of protein is 0\n"
            " No of HB with nonplanar amino groups of DNA is 0\n"
            " No of HB with rotatable OH or NH3(+) groups of protein is   0\n");
}

// Rows keep their table order, so section 3 prints s3 first and then the copy of the parp row as
// s1 again.
TEST(ReportFile, OneBondInEverySection) {
  Tables t = atoms();
  t.parp.push_back(row(2.875f, 1.912f, 158.25f, 0.0f, "HD21", 1, 1, Set::nucleic));
  t.na_pl.push_back(row(3.0f, 2.0625f, 0.5f, 180.0f, " H61", 2, 2, Set::protein));
  t.parb.push_back(row(3.25f, 2.25f, 120.0f, -30.0f, " HN ", 2, 3, Set::protein));
  t.na_np.push_back(row(2.9f, 1.95f, 170.125f, 12.5f, " H41", 3, 3, Set::protein));
  t.parr.push_back(row(2.7f, 1.8f, 165.0f, 0.0f, " HG1", 3, 1, Set::nucleic));
  // Planar and non-planar rows of one donor stay apart, in their own sections.
  t.parb.push_back(row(2.875f, 1.912f, 158.25f, 0.0f, "HD21", 1, 1, Set::nucleic));
  const Written w = write(t);
  // s1 traced: dad 2.875 fills columns 1-8, HD21 is in 12-15, donor prot[0] is ND2 ASN A 12,
  // acceptor nucl[0] is O2 C B 7, then had 1.912, ang 158.250 and tor 0.0.
  const std::string s1 =
      "   2.875   HD21  ND2 ASN A   12   O2   C  B    7     1.912     158.250    0.0";
  // Section 2 looks its donor up in the nucleic set, giving N6 DA B -5, and its acceptor in the
  // protein set as the row's accset says, giving GLY N -5. had 2.0625 is an exact tie and prints
  // as 2.062.
  const std::string s2 =
      "   3.000    H61  N6  DA  B   -5   N   GLY     -5     2.062       0.500  180.0";
  const std::string s3 =
      "   3.250    HN   N   GLY     -5   OG  SER C 1001     2.250     120.000  -30.0";
  const std::string s4 =
      "   2.900    H41  N4   C  B    7   OG  SER C 1001     1.950     170.125   12.5";
  const std::string s5 =
      "   2.700    HG1  OG  SER C 1001   O2   C  B    7     1.800     165.000    0.0";
  const std::vector<std::string> expected = {
      " Hydrogen bonds with planar amino groups of protein",
      "  ",
      s1,
      " No of HB with planar amino groups of protein is 1",
      kSep,
      "  ",
      " Hydrogen bonds with planar amino groups of DNA",
      "  ",
      s2,
      " No of HB with planar amino groups of DNA is 1",
      kSep,
      "  ",
      " Hydrogen bonds with nonplanar amino groups of protein",
      "  ",
      s3,
      s1,
      " No of HB with nonplanar amino groups of protein is 2",
      kSep,
      "  ",
      " Hydrogen bonds with nonplanar amino groups of DNA",
      s4,  // directly after the heading
      " No of HB with nonplanar amino groups of DNA is 1",
      kSep,
      "  ",
      " Hydrogen bonds with rotatable OH or NH3(+) groups of protein",
      "  ",
      s5,
      " No of HB with rotatable OH or NH3(+) groups of protein is   1",
      kSep,
  };
  EXPECT_EQ(split_lines(w.report), expected);
  EXPECT_EQ(w.report.back(), '\n');
  EXPECT_EQ(w.out,
            " No of HB with planar amino groups of protein is 1\n"
            " No of HB with planar amino groups of DNA is 1\n"
            " No of HB with nonplanar amino groups of protein is 2\n"
            " No of HB with nonplanar amino groups of DNA is 1\n"
            " No of HB with rotatable OH or NH3(+) groups of protein is   1\n");
  for (const std::string& line : {s1, s2, s3, s4, s5}) EXPECT_EQ(line.size(), 77u);
}

// In every protein-donor section the acceptor comes from the set its row names,
// whatever the mode.
TEST(ReportFile, AcceptorColumnsComeFromTheRowsOwnSet) {
  // Under both values of ippflg, the acceptor set comes from each row's accset and never from the
  // mode flag.
  for (int ippflg : {0, 1}) {
    SCOPED_TRACE(ippflg);
    Tables t = atoms();
    t.dst.ippflg = ippflg;
    const HbRow to_protein = row(3.0f, 2.0f, 150.0f, 0.0f, " HG1", 3, 1, Set::protein);
    const HbRow to_nucleic = row(3.0f, 2.0f, 150.0f, 0.0f, " HG1", 3, 1, Set::nucleic);
    for (std::vector<HbRow>* rows : {&t.parp, &t.parb, &t.parr}) {
      rows->push_back(to_protein);
      rows->push_back(to_nucleic);
    }
    // Columns 34-48 hold the acceptor's name, residue, chain and number; acceptor index 1 gives
    // ND2 in the protein set and O2 in the nucleic set.
    EXPECT_EQ(hbond::bond_line(t, to_protein, Set::protein).substr(33, 15), " ND2 ASN A   12");
    EXPECT_EQ(hbond::bond_line(t, to_nucleic, Set::protein).substr(33, 15), " O2   C  B    7");
    int protein_lines = 0, nucleic_lines = 0;
    for (const std::string& line : split_lines(write(t).report)) {
      // Headings, count lines and separators have other lengths, so only bond lines are counted.
      if (line.size() != 77) continue;
      protein_lines += line.substr(33, 15) == " ND2 ASN A   12";
      nucleic_lines += line.substr(33, 15) == " O2   C  B    7";
    }
    // Each of the three protein-donor tables contributes one line of each kind.
    EXPECT_EQ(protein_lines, 3);
    EXPECT_EQ(nucleic_lines, 3);
  }
}

// Number fields of one line: distances 1-8 and 51-58, angle 61-70, torsion
// 73-77; residue numbers 28-31 and 45-48.
TEST(ReportFile, NumberFieldsOfABondLine) {
  struct Case {
    float value;
    int column;  // 1-based first column of the field
    int width;
    const char* text;
  };
  // The expected texts show the rules: a value that rounds to zero loses its minus sign (-0.04
  // gives "  0.0", while -0.05f gives " -0.1"). Exact ties 2.25 and 2.75 go to the even digit. A
  // value wider than its field becomes all '*' (1000 and -100 for torsions, 10000 for distances),
  // while 390 and 9999.999 still fit.
  const std::vector<Case> cases = {
      // Torsions, columns 73-77.
      {-0.04f, 73, 5, "  0.0"},
      {0.0f, 73, 5, "  0.0"},
      {180.0f, 73, 5, "180.0"},
      {-30.0f, 73, 5, "-30.0"},
      {390.0f, 73, 5, "390.0"},
      {-0.05f, 73, 5, " -0.1"},
      {2.25f, 73, 5, "  2.2"},
      {2.75f, 73, 5, "  2.8"},
      {1000.0f, 73, 5, "*****"},
      {-100.0f, 73, 5, "*****"},
      // Angles, columns 61-70.
      {0.5f, 61, 10, "     0.500"},
      {179.9996f, 61, 10, "   180.000"},
      // Distances, columns 1-8 and 51-58.
      {9999.999f, 1, 8, "9999.999"},
      {10000.0f, 1, 8, "********"},
      {-0.0004f, 51, 8, "   0.000"},
      {12345.0f, 51, 8, "********"},
  };
  const Tables t = atoms();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Only the field whose first column matches the case is replaced; the other three keep the
    // base values.
    HbRow r = row(3, 2, 150, 0, " HN ", 2, 1, Set::nucleic);
    if (c.column == 1) r.dad = c.value;
    if (c.column == 51) r.had = c.value;
    if (c.column == 61) r.ang = c.value;
    if (c.column == 73) r.tor = c.value;
    const std::string line = hbond::bond_line(t, r, Set::protein);
    ASSERT_EQ(line.size(), 77u);
    EXPECT_EQ(
        line.substr(static_cast<std::size_t>(c.column - 1), static_cast<std::size_t>(c.width)),
        c.text);
  }
}

// Names, residue and chain are printed exactly as stored, with no case folding. -999 fills all
// four number columns, sign included.
TEST(ReportFile, NamesNumbersAndChainsAsStored) {
  Tables t;
  add_atom(t.prot, "N  ", "GLY", ' ', -5, 0, 0, 0);
  add_atom(t.prot, "o1p", "lys", 'z', -999, 0, 0, 0);
  const std::string line =
      hbond::bond_line(t, row(3, 2, 150, 0, "HH12", 1, 2, Set::protein), Set::protein);
  ASSERT_EQ(line.size(), 77u);
  EXPECT_EQ(line.substr(11, 4), "HH12");
  EXPECT_EQ(line.substr(16, 15), " N   GLY     -5");  // blank chain in column 26
  EXPECT_EQ(line.substr(25, 1), " ");
  EXPECT_EQ(line.substr(33, 15), " o1p lys z -999");
  // 1-based columns that separate the fields and must hold blanks in every bond line.
  for (std::size_t col : {9u,  10u, 11u, 16u, 17u, 21u, 25u, 27u, 32u, 33u,
                          34u, 38u, 42u, 44u, 49u, 50u, 59u, 60u, 71u, 72u})
    EXPECT_EQ(line[col - 1], ' ') << "column " << col;
}

// Count lines: free-form in sections 1 to 4, a 4-column field in section 5.
// Every row is listed, even past what the count field can show.
TEST(ReportFile, CountLines) {
  struct Case {
    // Member pointer choosing which table receives n copies of the row.
    std::vector<HbRow> Tables::*rows;
    int section;  // 1-based
    int n;
    const char* count_line;
  };
  const std::vector<Case> cases = {
      {&Tables::parp, 1, 12, " No of HB with planar amino groups of protein is 12"},
      {&Tables::parp, 1, 1234, " No of HB with planar amino groups of protein is 1234"},
      {&Tables::parp, 1, 10000, " No of HB with planar amino groups of protein is 10000"},
      {&Tables::na_np, 4, 10000, " No of HB with nonplanar amino groups of DNA is 10000"},
      {&Tables::parr, 5, 12, " No of HB with rotatable OH or NH3(+) groups of protein is  12"},
      {&Tables::parr, 5, 1234, " No of HB with rotatable OH or NH3(+) groups of protein is1234"},
      {&Tables::parr, 5, 9999, " No of HB with rotatable OH or NH3(+) groups of protein is9999"},
      {&Tables::parr, 5, 10000, " No of HB with rotatable OH or NH3(+) groups of protein is****"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count_line);
    Tables t = atoms();
    // Sections 2 and 4 have nucleic donors. Their row points into the protein set (donor nucl[2]
    // N4, acceptor prot[0] ND2); the other sections use donor prot[2] OG with acceptor nucl[0] O2.
    const bool nucleic_donor = c.section == 2 || c.section == 4;
    const HbRow r =
        row(3.0f, 2.0f, 150.0f, 0.0f, " H41", 3, 1, nucleic_donor ? Set::protein : Set::nucleic);
    (t.*c.rows).assign(static_cast<std::size_t>(c.n), r);
    const std::string bond = hbond::bond_line(t, r, nucleic_donor ? Set::nucleic : Set::protein);
    const Written w = write(t);
    const std::vector<std::string> out = split_lines(w.out);
    ASSERT_EQ(out.size(), 5u);
    // Sections 1-4 print the count free-form at any width. Section 5 uses four columns, so 1234
    // touches "is" and 10000 becomes "****".
    EXPECT_EQ(out[static_cast<std::size_t>(c.section - 1)], c.count_line);
    const std::vector<std::string> lines = split_lines(w.report);
    // 23 fixed lines plus one per row, even when the count field shows stars.
    ASSERT_EQ(lines.size(), 23u + static_cast<std::size_t>(c.n));
    // Where the rows start: the sections before this one are empty (section
    // 4 has no blank line after its heading, so it holds 4 lines).
    const std::size_t starts[] = {0, 5, 10, 15, 19};
    // Section 4 has no blank line after its heading. For example, section 5 with n = 12 has rows
    // at 21-32, the count at 33 and the separator at 34, the last of 35 lines.
    const std::size_t first = starts[c.section - 1] + (c.section == 4 ? 1 : 2);
    int bonds = 0;
    for (std::size_t k = first; k < first + static_cast<std::size_t>(c.n); ++k)
      bonds += lines[k] == bond;
    EXPECT_EQ(bonds, c.n);
    EXPECT_EQ(lines[first + static_cast<std::size_t>(c.n)], c.count_line);
    EXPECT_EQ(lines[first + static_cast<std::size_t>(c.n) + 1], kSep);
  }
}
