// The coordinate reader: which lines are taken, into which set, and how
// their columns are read.
#include "hbond/reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hbond/textio.h"
#include "support.h"

using hbond::Atom;
using hbond::FatalError;
using hbond::Tables;
using testing_support::atom_line;
using testing_support::TempDir;

namespace {

// Deleter for File, so a stream opened by a test is closed with fclose when its owner goes out of
// scope, including when a failed assertion or a thrown FatalError leaves the test early;
// unique_ptr never calls it for a null pointer.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Reads `bytes` as the whole input file.
Tables read_bytes(const std::string& bytes) {
  // std::tmpfile gives an anonymous file opened for update and removed on close, so the reader
  // gets a real stdio stream holding exactly the given bytes.
  File f(std::tmpfile());
  if (!f) throw std::runtime_error("tmpfile failed");
  // An empty string skips the write, so the empty-input case reaches the reader as a zero-length
  // file; a short write is reported rather than read as a shorter input.
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
    throw std::runtime_error("write failed");
  // After writing, the position is at the end of the file; without the rewind the reader would
  // find no bytes at all.
  std::rewind(f.get());
  Tables t;
  // Any FatalError from the reader passes to the calling test, and File still closes the stream.
  hbond::read_coordinates(f.get(), t);
  return t;
}

// Overwrites the line from 1-based column `col` on, blank-filling up to it.
std::string put(std::string line, std::size_t col, const std::string& text) {
  // Grows the line with blanks only when the text reaches past its end, so a field can be set
  // beyond a short line. For example, put(ca, 17, "B") on a 66-character line needs 16 + 1 = 17
  // characters, so it keeps the size and replaces index 16, which is column 17; col must be at
  // least 1.
  if (line.size() < col - 1 + text.size()) line.resize(col - 1 + text.size(), ' ');
  line.replace(col - 1, text.size(), text);
  return line;
}

// Cuts or fills the line to exactly width characters; the fill character lets the long-line cases
// tell padding apart from the record.
std::string padded(std::string line, std::size_t width, char fill = ' ') {
  line.resize(width, fill);
  return line;
}

// Takes all three characters, blanks and NUL bytes included, since the string is built from a
// length and not up to a terminator.
std::string str3(const hbond::Name3& n) { return std::string(n.data(), 3); }

// Floats are compared with exact equality, so each parsed coordinate must round to the same float
// as the literal, for instance 9999.999f.
void expect_atom(const Atom& a, const std::string& atm, const std::string& res, char chn, int nr,
                 float x, float y, float z) {
  EXPECT_EQ(str3(a.atm), atm);
  EXPECT_EQ(str3(a.res), res);
  EXPECT_EQ(a.chn, chn);
  EXPECT_EQ(a.nr, nr);
  EXPECT_EQ(a.x, x);
  EXPECT_EQ(a.y, y);
  EXPECT_EQ(a.z, z);
}

// Residue number equals the serial and the coordinates are 1, 2, 3; only the chain varies between
// calls, which the chain-count and line-handling tests lean on.
std::string gly(int serial, char chain) {
  return atom_line(serial, " CA ", "GLY", chain, serial, 1.0, 2.0, 3.0);
}

// ------------------------------------------------------------ the layouts

struct LayoutCase {
  // what names the case in the trace; for set '-' the line must give no atom in either set and the
  // remaining fields are not compared.
  std::string what;
  std::string line;
  char set;  // 'p' protein, 'n' nucleic acid, '-' neither
  std::string atm, res;
  char chn;
  int nr;
  float x, y, z;
};

TEST(Reader, RecordLayouts) {
  // Most put cases start from this line, so each differs from the plain protein case only in the
  // field it rewrites.
  const std::string ca = atom_line(1, " CA ", "GLY", 'A', 5, 1.5, -2.25, 3.125);
  // The real-field cases show the reading rules. A field without a decimal point has three implied
  // decimals, so "   12345" gives 12.345 and "      -5" gives -0.005. An exponent may be written
  // with E, d or a bare sign, so "1.5-2" gives 0.015. Blanks inside a field are passed over, so "
  // 1 2" gives residue 12 and "- 1. 5  " gives -1.5.
  const std::vector<LayoutCase> cases = {
      {"protein", ca, 'p', "CA ", "GLY", 'A', 5, 1.5f, -2.25f, 3.125f},
      {"last amino acid of the table", atom_line(1, " OE1", "GLU", 'z', 1001, -0.5, 0, 9999.999),
       'p', "OE1", "GLU", 'z', 1001, -0.5f, 0.0f, 9999.999f},
      {"smallest residue number", atom_line(1, " N  ", "ALA", ' ', -999, 0, 0, 0), 'p', "N  ",
       "ALA", ' ', -999, 0, 0, 0},
      {"alternate location taken", put(ca, 17, "B"), 'p', "CA ", "GLY", 'A', 5, 1.5f, -2.25f,
       3.125f},
      {"right-justified DNA name", atom_line(2, " N1 ", " DA", 'B', -12, 10, 20, 30), 'n', "N1 ",
       "DA ", 'B', -12, 10.0f, 20.0f, 30.0f},
      {"RNA adenosine", atom_line(3, " N6 ", "  A", 'C', 7, 1, 2, 3), 'n', "N6 ", " A ", 'C', 7,
       1.0f, 2.0f, 3.0f},
      {"uridine", atom_line(4, " O4 ", "  U", 'D', 8, 1, 2, 3), 'n', "O4 ", " U ", 'D', 8, 1.0f,
       2.0f, 3.0f},
      {"old thymidine", atom_line(5, " O2 ", "  T", 'E', 9, 1, 2, 3), 'n', "O2 ", " T ", 'E', 9,
       1.0f, 2.0f, 3.0f},
      {"deoxycytidine", atom_line(6, " N4 ", " DC", 'F', 10, 1, 2, 3), 'n', "N4 ", "DC ", 'F', 10,
       1.0f, 2.0f, 3.0f},
      // Implied decimals and the exponent forms of a real field.
      {"implied decimals", put(put(put(ca, 31, "   12345"), 39, "      -5"), 47, "  1.5E-2"), 'p',
       "CA ", "GLY", 'A', 5, 12.345f, -0.005f, 0.015f},
      {"sign exponent", put(put(ca, 31, "   1.5-2"), 39, " +1.5d+1"), 'p', "CA ", "GLY", 'A', 5,
       0.015f, 15.0f, 3.125f},
      {"blanks inside fields", put(put(ca, 23, " 1 2"), 31, "- 1. 5  "), 'p', "CA ", "GLY", 'A', 12,
       -1.5f, -2.25f, 3.125f},
      {"left-justified DNA name", atom_line(2, " N1 ", "DA ", 'B', 1, 0, 0, 0), '-', "", "", ' ', 0,
       0, 0, 0},
      {"water", atom_line(2, " O  ", "HOH", 'B', 1, 0, 0, 0), '-', "", "", ' ', 0, 0, 0, 0},
      {"lower-case residue", atom_line(2, " CA ", "gly", 'B', 1, 0, 0, 0), '-', "", "", ' ', 0, 0,
       0, 0},
      {"lower-case record", put(ca, 1, "atom"), '-', "", "", ' ', 0, 0, 0, 0},
      {"HETATM", put(ca, 1, "HETATM"), '-', "", "", ' ', 0, 0, 0, 0},
      {"insertion code", put(ca, 27, "A"), '-', "", "", ' ', 0, 0, 0, 0},
      {"DNA with insertion code", put(atom_line(2, " N1 ", " DA", 'B', 1, 0, 0, 0), 27, "B"), '-',
       "", "", ' ', 0, 0, 0, 0},
      // Short lines are blank-filled to 80 columns.
      {"ends after the residue name", "ATOM      1  N   ALA", 'p', "N  ", "ALA", ' ', 0, 0, 0, 0},
      {"ends after the residue number", "ATOM      1  N   ALA A  12", 'p', "N  ", "ALA", 'A', 12, 0,
       0, 0},
      {"ends inside the y field", "ATOM      1  N   ALA A  12       1.500  2", 'p', "N  ", "ALA",
       'A', 12, 1.5f, 0.002f, 0},
      {"DNA name cut by the line end", "ATOM      1  P    DA", 'n', "P  ", "DA ", ' ', 0, 0, 0, 0},
      {"too short for a residue", "ATOM      1  N   AL", '-', "", "", ' ', 0, 0, 0, 0},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Tables t = read_bytes(c.line + "\n");
    const hbond::AtomSet* set = nullptr;
    if (c.set == 'p') {
      EXPECT_EQ(t.nucl.count(), 0);
      set = &t.prot;
    } else if (c.set == 'n') {
      EXPECT_EQ(t.prot.count(), 0);
      set = &t.nucl;
    } else {
      EXPECT_EQ(t.prot.count(), 0);
      EXPECT_EQ(t.nucl.count(), 0);
      continue;
    }
    ASSERT_EQ(set->count(), 1);
    // Sets are indexed from 1, so (*set)(1) is the one atom read.
    expect_atom((*set)(1), c.atm, c.res, c.chn, c.nr, c.x, c.y, c.z);
  }
}

TEST(Reader, ColumnsThirteenAndSeventeenAreKeptApartFromTheName) {
  // The first line writes its four-character name from column 13, which the reader splits: column
  // 13 goes to col13 and columns 14-16 to atm, giving 'H' and "D21"; column 17 goes to alt in
  // either set.
  const Tables t = read_bytes(atom_line(1, "HD21", "ASN", 'A', 3, 0, 0, 0) + "\n" +
                              put(atom_line(2, " CA ", "ASN", 'A', 3, 0, 0, 0), 17, "B") + "\n" +
                              put(atom_line(3, " N6 ", " DA", 'C', 3, 0, 0, 0), 17, "A") + "\n");
  ASSERT_EQ(t.prot.count(), 2);
  ASSERT_EQ(t.nucl.count(), 1);
  EXPECT_EQ(str3(t.prot(1).atm), "D21");
  EXPECT_EQ(t.prot(1).col13, 'H');
  EXPECT_EQ(t.prot(1).alt, ' ');
  EXPECT_EQ(str3(t.prot(2).atm), "CA ");
  EXPECT_EQ(t.prot(2).col13, ' ');
  EXPECT_EQ(t.prot(2).alt, 'B');
  EXPECT_EQ(t.nucl(1).alt, 'A');
}

// The HETATM water between them is skipped, and each set keeps the file order of its atoms
// although protein and nucleic-acid lines alternate.
TEST(Reader, SetsKeepFileOrder) {
  const std::string text = atom_line(1, " N  ", "GLY", 'A', 1, 1, 0, 0) + "\n" +
                           atom_line(2, " P  ", " DG", 'B', 1, 2, 0, 0) + "\n" +
                           "HETATM    3  O   HOH W   1       0.000   0.000   0.000\n" +
                           atom_line(4, " CA ", "GLY", 'A', 1, 3, 0, 0) + "\n" +
                           atom_line(5, " N7 ", " DG", 'B', 1, 4, 0, 0) + "\n";
  const Tables t = read_bytes(text);
  ASSERT_EQ(t.prot.count(), 2);
  ASSERT_EQ(t.nucl.count(), 2);
  EXPECT_EQ(t.prot(1).x, 1.0f);
  EXPECT_EQ(t.prot(2).x, 3.0f);
  EXPECT_EQ(t.nucl(1).x, 2.0f);
  EXPECT_EQ(t.nucl(2).x, 4.0f);
}

// ----------------------------------------------------------- line handling

TEST(Reader, LongLinesAreCutAfterColumn80) {
  // What stands after column 80 is never a record of its own.
  const std::string tail = atom_line(2, " CA ", "ALA", 'B', 2, 0, 0, 0);
  // Each first line carries a whole chain-B atom line from column 81 on. Two atoms and a single
  // chain show that this tail was neither read as a record nor counted, and that reading resumes
  // at the next line feed whatever the line's length.
  for (std::size_t width : {81u, 200u, 10000u}) {
    SCOPED_TRACE(width);
    const std::string text = padded(padded(gly(1, 'A'), 80, 'x') + tail, width, 'y') + "\n" +
                             padded(gly(3, 'A'), width, 'z') + "\n";
    const Tables t = read_bytes(text);
    ASSERT_EQ(t.prot.count(), 2);
    EXPECT_EQ(t.prot(1).nr, 1);
    EXPECT_EQ(t.prot(2).nr, 3);
    EXPECT_EQ(t.dst.nchain, 1);
  }
}

TEST(Reader, RecordsAtAnyOffsetOfALargeFile) {
  // An atom line that starts at each offset near 64 KiB, whole or as the
  // last line without its line feed.
  const std::string atom = padded(gly(7, 'A'), 80);
  // head is offset bytes long, offset - 1 letters and a line feed, so the atom line starts at byte
  // offset; over the 84 offsets, byte 65536 falls everywhere from beyond the line's end to the
  // line feed just before it.
  for (std::size_t offset = 65536 - 82; offset <= 65536 + 1; ++offset) {
    SCOPED_TRACE(offset);
    const std::string head = std::string(offset - 1, 'R') + "\n";
    Tables t = read_bytes(head + atom + "\n");
    ASSERT_EQ(t.prot.count(), 1);
    expect_atom(t.prot(1), "CA ", "GLY", 'A', 7, 1.0f, 2.0f, 3.0f);
    // The same line as the file's last line, without its line feed and then cut after column 54,
    // where the z field ends, must still be taken.
    EXPECT_EQ(read_bytes(head + atom).prot.count(), 1);
    EXPECT_EQ(read_bytes(head + atom.substr(0, 54)).prot.count(), 1);
  }
}

TEST(Reader, LastLineWithoutLineFeed) {
  const std::string first = gly(1, 'A') + "\n";
  const std::string last = gly(2, 'A');  // 66 characters
  // Every case with the first line gives two atoms except the one whose last line is a single
  // blank. A last line too long, ending in a carriage return at column 67, or followed by empty
  // lines changes nothing.
  const std::vector<std::pair<std::string, int>> cases = {
      {first + last, 2},
      {first + last.substr(0, 54), 2},
      {first + padded(last, 79), 2},
      {first + padded(last, 80), 2},
      {first + padded(last, 81), 2},
      {first + padded(last, 5000, 'x'), 2},
      {first + last + "\r", 2},
      {first + last + "\n", 2},
      {first + last + "\n\n", 2},
      {padded(last, 80), 1},
      {padded(last, 79), 1},
      {"ATOM      1  N   ALA", 1},  // blank-filled like any short line
      {first + " ", 1},
  };
  for (const auto& [text, atoms] : cases) {
    SCOPED_TRACE(text.size());
    EXPECT_EQ(read_bytes(text).prot.count(), atoms);
  }
}

TEST(Reader, CarriageReturnIsAnOrdinaryCharacter) {
  // After column 54 it changes nothing.
  const Tables t = read_bytes(gly(1, 'A') + "\r\n" + atom_line(2, " P  ", " DT", 'B', 4, 5, 6, 7) +
                              "\r\n" + padded(gly(3, 'A'), 78) + "\r\n");
  // The carriage returns fall at column 67 of the 66-character lines and at column 79 of the
  // padded one, all past the z field, so these lines read as if they had none.
  ASSERT_EQ(t.prot.count(), 2);
  ASSERT_EQ(t.nucl.count(), 1);
  expect_atom(t.prot(1), "CA ", "GLY", 'A', 1, 1.0f, 2.0f, 3.0f);
  expect_atom(t.nucl(1), "P  ", "DT ", 'B', 4, 5.0f, 6.0f, 7.0f);
  EXPECT_EQ(t.prot(2).nr, 3);

  // In column 27 it is an insertion code: the line is passed over.
  EXPECT_EQ(read_bytes("ATOM      1  N   ALA A   1\r\n").prot.count(), 0);
  // In a number field it is a character no number holds.
  EXPECT_THROW(read_bytes("ATOM      1  N   ALA A   1       1.500\r\n"), FatalError);
}

TEST(Reader, WholeFileIsRead) {
  std::string text;
  text.reserve(800000);
  // 100000 six-character lines, 700000 bytes with their line feeds, come before the atoms; the
  // reserve keeps the string from growing step by step.
  for (int k = 0; k < 100000; ++k) text += "REMARK\n";
  text += gly(1, 'A') + "\n";  // line 100001
  text += gly(2, 'B') + "\n";
  const Tables t = read_bytes(text);
  ASSERT_EQ(t.prot.count(), 2);
  EXPECT_EQ(t.prot(1).chn, 'A');
  EXPECT_EQ(t.prot(2).chn, 'B');
  // Chains A then B give a count of two, so the chain count is also kept after the long prefix.
  EXPECT_EQ(t.dst.nchain, 2);
}

TEST(Reader, EmptyAndUnreadableInputs) {
  Tables t = read_bytes("");
  EXPECT_EQ(t.prot.count(), 0);
  EXPECT_EQ(t.nucl.count(), 0);
  EXPECT_EQ(t.dst.nchain, 0);

  // Binary bytes without any "ATOM" in them: nothing is taken, nothing fails.
  std::string junk;
  // Linear congruential sequence with a fixed seed, so the bytes are the same on every run; the
  // top byte of each state is taken.
  unsigned state = 12345;
  for (int k = 0; k < 200000; ++k) {
    state = state * 1103515245u + 12345u;
    junk += static_cast<char>(state >> 24);
  }
  // Checks the premise: if "ATOM" occurred in the bytes, the test would not show what it claims.
  ASSERT_EQ(junk.find("ATOM"), std::string::npos);
  t = read_bytes(junk);
  EXPECT_EQ(t.prot.count() + t.nucl.count(), 0);

  // Reading a directory fails: that is an error, not an empty file.
  TempDir dir;
  File f(std::fopen(dir.path().c_str(), "rb"));
  // Where opening a directory for reading already fails, the read error cannot be reached and the
  // case is skipped.
  if (!f) GTEST_SKIP() << "this system does not open a directory as a file";
  Tables u;
  try {
    hbond::read_coordinates(f.get(), u);
    ADD_FAILURE() << "no error";
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(), "read: Is a directory");
  }
}

// A stream that gives `data` and then fails with `error`.
struct FailingSource {
  // data is handed out once, in pieces no larger than the caller's buffer; error is the errno set
  // by every read after that; at counts the bytes already given.
  std::string data;
  int error;
  std::size_t at = 0;

  // Static with the fopencookie read signature, so one function serves every case through its
  // cookie; returning -1 with errno set is how a cookie read reports failure.
  static ssize_t read(void* cookie, char* buf, std::size_t size) {
    auto* s = static_cast<FailingSource*>(cookie);
    if (s->at == s->data.size()) {
      errno = s->error;
      return -1;
    }
    // With 70 bytes left and a buffer of 4096, n is 70, and the next call fails.
    const std::size_t n = std::min(size, s->data.size() - s->at);
    std::memcpy(buf, s->data.data() + s->at, n);
    s->at += n;
    return static_cast<ssize_t>(n);
  }
};

TEST(Reader, ReadErrorIsFatalWhereverItComes) {
  // The atoms before the error are never used: the run ends there.
  const std::string atoms = gly(1, 'A') + "\n" + gly(2, 'B') + "\n";
  // The error comes at the start, at the end of whole lines, inside a line, and after 200000 more
  // bytes. ENXIO beside EIO shows that the message follows the errno given, not a fixed text.
  const std::vector<std::pair<std::string, int>> cases = {
      {"", EIO},
      {atoms, EIO},
      {atoms.substr(0, 70), ENXIO},             // inside a line
      {atoms + std::string(200000, 'R'), EIO},  // after several full buffers
  };
  for (const auto& [data, error] : cases) {
    SCOPED_TRACE(data.size());
    FailingSource src{data, error};
    cookie_io_functions_t io{&FailingSource::read, nullptr, nullptr, nullptr};
    // src outlives the stream, which File closes at the end of each iteration.
    File f(fopencookie(&src, "r", io));
    ASSERT_TRUE(f);
    Tables t;
    try {
      hbond::read_coordinates(f.get(), t);
      ADD_FAILURE() << "no error";
    } catch (const FatalError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("read: ") + std::strerror(error));
    }
  }
}

TEST(Reader, OnlyTheFirstModelIsRead) {
  const std::string a = gly(1, 'A') + "\n", b = gly(2, 'B') + "\n";
  const std::string dna = atom_line(3, " P  ", " DA", 'C', 1, 0, 0, 0) + "\n";
  const std::string water = "HETATM    4  O   HOH W   1       0.000   0.000   0.000\n";
  const std::string hoh = atom_line(5, " O  ", "HOH", 'W', 1, 0, 0, 0) + "\n";
  struct Case {
    std::string what;
    std::string text;
    int prot, nucl;
  };
  // Only "ENDMDL" in upper case at columns 1-6 ends reading, and any later text on that line is
  // ignored. TER, END, a shorter word, a lower-case word or a shifted word do not stop it.
  const std::vector<Case> cases = {
      {"ENDMDL after an atom", a + "ENDMDL\n" + b, 1, 0},
      {"after a nucleic-acid atom", dna + "ENDMDL\n" + a, 0, 1},
      {"ENDMDL first", "ENDMDL\n" + a + "ENDMDL\n" + b, 1, 0},
      {"after lines not taken", water + hoh + "ENDMDL\n" + a + b, 2, 0},
      {"columns after 6 do not matter", a + "ENDMDL      2 x\n" + b, 1, 0},
      {"without its line feed", a + "ENDMDL", 1, 0},
      {"cut short", a + "ENDMD\n" + b, 2, 0},
      {"lower case", a + "endmdl\n" + b, 2, 0},
      {"not in column 1", a + " ENDMDL\n" + b, 2, 0},
      {"TER and END do not end it", a + "TER\nEND\n" + b, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Tables t = read_bytes(c.text);
    EXPECT_EQ(t.prot.count(), c.prot);
    EXPECT_EQ(t.nucl.count(), c.nucl);
  }
  // A later model's line with a bad field is never read.
  EXPECT_EQ(read_bytes(a + "ENDMDL\nATOM      1  N   ALA A   x\n").prot.count(), 1);
}

// ----------------------------------------------------------- chain count

TEST(Reader, ChainCount) {
  struct Case {
    std::string what;
    std::vector<std::string> lines;
    int nchain;
  };
  const std::string dna_b = atom_line(9, " P  ", " DA", 'B', 1, 0, 0, 0);
  // The count starts from a blank chain and grows each time a taken protein atom's chain differs
  // from the one before it. A B A gives 3, blank then A gives 1, A then blank gives 2, and a then
  // A gives 2 since case counts.
  const std::vector<Case> cases = {
      {"A", {gly(1, 'A'), gly(2, 'A')}, 1},
      {"A B", {gly(1, 'A'), gly(2, 'B')}, 2},
      {"A B A", {gly(1, 'A'), gly(2, 'B'), gly(3, 'A')}, 3},
      {"blank", {gly(1, ' '), gly(2, ' ')}, 0},
      {"blank A", {gly(1, ' '), gly(2, 'A')}, 1},
      {"A blank", {gly(1, 'A'), gly(2, ' ')}, 2},
      {"case counts", {gly(1, 'a'), gly(2, 'A')}, 2},
      {"nucleic-acid atoms play no part", {gly(1, 'A'), dna_b, gly(2, 'A')}, 1},
      {"nucleic acid only", {dna_b}, 0},
      {"lines not taken play no part",
       {gly(1, 'A'), put(gly(2, 'B'), 1, "HETATM"), put(gly(3, 'C'), 27, "X"), gly(4, 'A')},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text;
    for (const std::string& l : c.lines) text += l + "\n";
    EXPECT_EQ(read_bytes(text).dst.nchain, c.nchain);
  }
}

// ---------------------------------------------------------------- warnings

TEST(Reader, WarningsSayWhatWasPassedOverOrCannotGiveABond) {
  const std::string ca = gly(1, 'A'), ca_b = gly(2, 'B');
  const std::string dna = atom_line(3, " P  ", " DA", 'C', 1, 0, 0, 0);
  // Rewrites the residue name in columns 18-20 of the chain-A glycine line.
  auto res = [&](const std::string& name) { return put(ca, 18, name); };
  const std::string w = "warning: ";
  struct Case {
    std::string what;
    std::vector<std::string> lines;
    int ippflg;
    std::vector<std::string> warnings;
  };
  // Warnings come in a fixed order, as the multi-warning cases show. Names are listed once each,
  // yet every record counts: HID, CYX, HID, DT and phe make 5. In the blanks case, two blanks over
  // GLY leave "  Y", and such a line counts as an unread name whatever column 27 holds.
  const std::vector<Case> cases = {
      {"a clean protein-nucleic acid file", {ca, dna}, 0, {}},
      {"and in -PP mode", {ca, dna}, 1, {}},
      {"unread residue names, each once in order of first appearance",
       {ca, res("HID"), res("CYX"), res("HID"), put(dna, 18, "DT "), res("phe"), dna},
       0,
       {w + "5 ATOM records of unread residue names in x.pdb: \"HID\" \"CYX\" \"DT \" \"phe\""}},
      {"blanks kept, whatever column 27 holds",
       {ca, put(res("  "), 27, "A"), res("   "), dna},
       0,
       {w + "2 ATOM records of unread residue names in x.pdb: \"  Y\" \"   \""}},
      {"HETATM records and records after the first model are not counted",
       {ca, put(res("HOH"), 1, "HETATM"), dna, "ENDMDL", res("HID"), put(ca, 27, "A")},
       0,
       {}},
      {"insertion codes of known residues",
       {ca, put(ca, 27, "A"), put(dna, 27, "B"), put(ca, 27, " "), dna},
       0,
       {w + "2 ATOM records with an insertion code in x.pdb, not read"}},
      {"names from column 13, counted among the records taken",
       {put(ca, 13, "N   "), put(ca, 13, "CA  "), put(ca, 13, "HD21"), put(ca, 13, "1HD2"),
        put(dna, 13, "D5''"), put(dna, 13, "OP1 "), put(res("HID"), 13, "CA  "),
        put(put(ca, 13, "CA  "), 27, "A")},
       0,
       {w + "1 ATOM records of unread residue names in x.pdb: \"HID\"",
        w + "1 ATOM records with an insertion code in x.pdb, not read",
        w + "3 atom names begin in column 13 in x.pdb, read from column 14"}},
      {"no atom taken",
       {res("HID"), put(ca, 1, "HETATM")},
       0,
       {w + "1 ATOM records of unread residue names in x.pdb: \"HID\"",
        w + "no protein or nucleic-acid atom in x.pdb"}},
      {"no atom taken, -PP", {}, 1, {w + "no protein or nucleic-acid atom in x.pdb"}},
      {"protein only", {ca, ca_b}, 0, {w + "no nucleic-acid atom in x.pdb"}},
      {"protein of one chain, -PP",
       {ca, gly(2, 'A')},
       1,
       {w + "no nucleic-acid atom and one chain identifier in x.pdb"}},
      {"protein of one blank chain, -PP",
       {gly(1, ' '), gly(2, ' ')},
       1,
       {w + "no nucleic-acid atom and one chain identifier in x.pdb"}},
      {"protein of two chains, -PP", {ca, ca_b}, 1, {}},
      {"a blank chain and chain A, -PP", {gly(1, ' '), ca}, 1, {}},
      {"nucleic acid only", {dna}, 0, {}},
      {"nucleic acid only, -PP", {dna}, 1, {}},
      {"one protein chain and nucleic acid, -PP", {ca, dna}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text;
    for (const std::string& l : c.lines) text += l + "\n";
    Tables t = read_bytes(text);
    // ippflg is set after reading because the warnings read it from the tables. With 1, a protein
    // with a single chain identifier, blank or not, and no nucleic acid gives the chain warning.
    t.dst.ippflg = c.ippflg;
    EXPECT_EQ(hbond::reading_warnings(t, "x.pdb"), c.warnings);
  }
  // Control characters of the file and residue names are shown escaped.
  Tables t = read_bytes(res("\tA\x7f") + "\n" + dna + "\n");
  EXPECT_EQ(hbond::reading_warnings(t, "a\nb.pdb"),
            std::vector<std::string>{
                w + "1 ATOM records of unread residue names in a\\x0ab.pdb: \"\\x09A\\x7f\""});
}

// ---------------------------------------------------------- number fields

TEST(Reader, BadNumberFieldOfATakenLineIsFatal) {
  const std::string ca = gly(1, 'A');
  const std::string dna = atom_line(2, " P  ", "  G", 'B', 1, 0, 0, 0);
  // Each bad line stands between two good ones, and the message must begin with "fmt: read
  // unexpected character", which rfind from position 0 checks as a prefix. Tabs, commas, NUL
  // bytes, a bare exponent and a trailing sign are all rejected, in nucleic-acid lines too.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"residue number ABCD", put(ca, 23, "ABCD")},
      {"comma in the residue number", put(ca, 23, " 1,2")},
      {"comma in x", put(ca, 31, "   1,500")},
      {"NaN text", put(ca, 39, "     NaN")},
      {"NUL byte in z", put(ca, 47, std::string("  1.") + '\0' + "00")},
      {"tab in x", put(ca, 31, "\t  1.500")},
      {"exponent without digits", put(ca, 31, "    1.5E")},
      {"sign after an integer", put(ca, 23, "  5-")},
      {"bad field of a nucleic-acid line", put(dna, 23, "  x1")},
  };
  for (const auto& [what, line] : cases) {
    SCOPED_TRACE(what);
    try {
      read_bytes(gly(9, 'A') + "\n" + line + "\n" + gly(10, 'A') + "\n");
      ADD_FAILURE() << "no fatal error";
    } catch (const FatalError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("fmt: read unexpected character", 0), 0u) << e.what();
    }
  }
}

TEST(Reader, LinesNotTakenAreNotReadFieldByField) {
  // Both the residue number and x would fail if parsed. Each variant is not taken, for its record
  // name, insertion code, unknown residue or lower-case name, so reading it must not throw.
  const std::string bad = put(put(gly(1, 'A'), 23, "ABCD"), 31, "junk,NaN");
  const std::vector<std::string> lines = {put(bad, 1, "HETATM"), put(bad, 27, "A"),
                                          put(bad, 18, "HOH"), put(bad, 18, "Gly")};
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    Tables t;
    EXPECT_NO_THROW(t = read_bytes(line + "\n"));
    EXPECT_EQ(t.prot.count() + t.nucl.count(), 0);
  }
}

TEST(Reader, NulByteInANameFieldIsData) {
  std::string line = gly(1, 'A');
  // Column 15 lies inside the atom name in columns 14-16, so atm becomes "C", a NUL byte and a
  // blank, and the rest of the line, z included, is read as usual.
  line[14] = '\0';  // column 15, inside the atom name
  const Tables t = read_bytes(line + "\n");
  ASSERT_EQ(t.prot.count(), 1);
  EXPECT_EQ(str3(t.prot(1).atm), std::string("C\0 ", 3));
  EXPECT_EQ(t.prot(1).z, 3.0f);
}

TEST(Reader, CoordinatesBeyondSinglePrecisionAreInfinite) {
  // 1.0E+99 is far beyond the float range, so x becomes HUGE_VALF, which is positive infinity with
  // IEEE floats, while y on the same line keeps its value.
  const Tables t = read_bytes(put(put(gly(1, 'A'), 31, " 1.0E+99"), 39, "-999.999") + "\n");
  ASSERT_EQ(t.prot.count(), 1);
  EXPECT_EQ(t.prot(1).x, HUGE_VALF);
  EXPECT_EQ(t.prot(1).y, -999.999f);
}

}  // namespace
