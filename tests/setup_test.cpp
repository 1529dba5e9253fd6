// The command line, the parameter line, the output names, the run header and
// the usage banner.
#include "hbond/setup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "hbond/textio.h"
#include "support.h"

using hbond::Dst;
using hbond::FatalError;
using hbond::Parsed;
using testing_support::split_lines;

namespace {

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// A fixed-width text of the run stamp.
std::string padded(const std::string& s, std::size_t width) {
  std::string p = s;
  p.resize(width, ' ');
  return p;
}

std::string joined(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s += "[" + a + "]";
  return s;
}

// ---------------------------------------------------------------- parsing

struct ParseCase {
  std::vector<std::string> args;
  float hbcut, hacut, nhcut;
  int ippflg;
  std::string filenm;
};

TEST(ParseArguments, ParametersAndFileName) {
  const std::string long_name = std::string(60, 'a') + ".pdb";
  const std::vector<ParseCase> cases = {
      {{"x.pdb"}, 3.0f, 90.0f, 3.5f, 0, "x.pdb"},
      {{"-hb", "2.5", "-Ha", "100", "-nH", "4", "x.pdb"}, 2.5f, 100.0f, 4.0f, 0, "x.pdb"},
      {{"x.pdb", "-PP"}, 3.0f, 90.0f, 3.5f, 1, "x.pdb"},
      // The word after -PP is passed over as its value word.
      {{"-PP", "x.pdb"}, 3.0f, 90.0f, 3.5f, 1, ""},
      {{"-PP", "1", "x.pdb"}, 3.0f, 90.0f, 3.5f, 1, "x.pdb"},
      // A value word is never the file name, wherever it stands.
      {{"x.pdb", "-HB", "2.5"}, 2.5f, 90.0f, 3.5f, 0, "x.pdb"},
      {{"-NH", "4", "-HA", "120"}, 3.0f, 120.0f, 4.0f, 0, ""},
      // The last of several file names and of several values wins.
      {{"a.pdb", "b.pdb"}, 3.0f, 90.0f, 3.5f, 0, "b.pdb"},
      {{"a.pdb", "-HB", "2", "b.pdb", "-HB", "4", "c.pdb"}, 4.0f, 90.0f, 3.5f, 0, "c.pdb"},
      // Value words: the number ends at the first character that cannot
      // continue it; a leading comma keeps the default.
      {{"-HB", "2.5abc", "x.pdb"}, 2.5f, 90.0f, 3.5f, 0, "x.pdb"},
      {{"-HB", ",", "x.pdb"}, 3.0f, 90.0f, 3.5f, 0, "x.pdb"},
      {{"-HB", "1e1", "x.pdb"}, 10.0f, 90.0f, 3.5f, 0, "x.pdb"},
      {{"-HA", "5+1", "x.pdb"}, 3.0f, 50.0f, 3.5f, 0, "x.pdb"},
      // Characters 2 to 20 form the option word; the rest takes no part.
      {{"-HB ", "2", "x.pdb"}, 2.0f, 90.0f, 3.5f, 0, "x.pdb"},
      {{"-hb" + blanks(17) + "zz", "2", "x.pdb"}, 2.0f, 90.0f, 3.5f, 0, "x.pdb"},
      // File names are kept whole but for their trailing blanks.
      {{long_name}, 3.0f, 90.0f, 3.5f, 0, long_name},
      {{"x.pdb   "}, 3.0f, 90.0f, 3.5f, 0, "x.pdb"},
      {{" my file.pdb "}, 3.0f, 90.0f, 3.5f, 0, " my file.pdb"},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(joined(c.args));
    Dst dst;
    std::string filenm;
    ASSERT_EQ(hbond::parse_arguments(c.args, dst, filenm), Parsed::run);
    EXPECT_EQ(dst.hbcut, c.hbcut);
    EXPECT_EQ(dst.hacut, c.hacut);
    EXPECT_EQ(dst.nhcut, c.nhcut);
    EXPECT_EQ(dst.ippflg, c.ippflg);
    EXPECT_EQ(filenm, c.filenm);
  }
}

TEST(ParseArguments, EveryCaseOfTheFourOptionWords) {
  const std::string words[] = {"HB", "HA", "NH", "PP"};
  for (const std::string& w : words) {
    for (int mask = 0; mask < 4; ++mask) {
      std::string spelled = w;
      for (int k = 0; k < 2; ++k)
        if (mask & (1 << k)) spelled[k] = static_cast<char>(spelled[k] - 'A' + 'a');
      SCOPED_TRACE(spelled);
      Dst dst;
      std::string filenm;
      ASSERT_EQ(hbond::parse_arguments({"-" + spelled, "7", "x.pdb"}, dst, filenm), Parsed::run);
      EXPECT_EQ(dst.hbcut, w == "HB" ? 7.0f : 3.0f);
      EXPECT_EQ(dst.hacut, w == "HA" ? 7.0f : 90.0f);
      EXPECT_EQ(dst.nhcut, w == "NH" ? 7.0f : 3.5f);
      EXPECT_EQ(dst.ippflg, w == "PP" ? 1 : 0);
      EXPECT_EQ(filenm, "x.pdb");
    }
  }
}

TEST(ParseArguments, UnknownOptionWordCallsForTheBanner) {
  // The banner is asked for only by -h and --help; any other word it does
  // not know is a mistake of the caller.
  const Parsed H = Parsed::help, U = Parsed::unknown;
  const std::vector<std::pair<std::vector<std::string>, Parsed>> cases = {
      {{"-X"}, U},
      {{"-HA", "-10", "x.pdb"}, U},  // -10 is read as a value, then met as an option word
      {{"-HB3", "x.pdb"}, U},
      {{"-", "x.pdb"}, U},
      {{"--HB", "2", "x.pdb"}, U},
      {{"-HBB", "2", "x.pdb"}, U},
      {{"-H", "x.pdb"}, U},
      {{"-hb" + blanks(16) + "z", "2", "x.pdb"}, U},  // column 20 is part of the word
      {{"x.pdb", "-HB", "2", "-pq"}, U},
      // The banner comes as soon as the word is met, before later values are read.
      {{"x.pdb", "-X", "-HB", "abc"}, U},
      {{"-h"}, H},
      {{"--help"}, H},
      {{"x.pdb", "-h"}, H},
      {{"-HB", "2", "--help", "x.pdb"}, H},
      {{"-h", "-X"}, H},
      {{"-X", "-h"}, U},
      {{"-help"}, U},
      {{"--h"}, U},
      {{"--HELP"}, U},
      {{"---help"}, U},
  };
  for (const auto& [args, want] : cases) {
    SCOPED_TRACE(joined(args));
    Dst dst;
    std::string filenm;
    EXPECT_EQ(hbond::parse_arguments(args, dst, filenm), want);
  }
}

TEST(ParseArguments, BadValueWordIsFatal) {
  struct Case {
    std::vector<std::string> args;
    std::string diagnostic;
  };
  const std::vector<Case> cases = {
      {{"-HB"}, "list in: end of file"},
      {{"x.pdb", "-NH"}, "list in: end of file"},
      {{"x.pdb", "-HA"}, "list in: end of file"},
      {{"-HB", "", "x.pdb"}, "list in: end of file"},
      {{"-HB", "   ", "x.pdb"}, "list in: end of file"},
      {{"-HB", "abc", "x.pdb"}, "invalid number: incomprehensible list input"},
      // Read when met: the word after -HB is a value, not an option word.
      {{"-HB", "-X", "x.pdb"}, "invalid number: incomprehensible list input"},
      {{"-HA", "-1e", "x.pdb"}, "exponent field: incomprehensible list input"},
      // Only the space character is a blank.
      {{"-HB", "\t2", "x.pdb"}, "invalid number: incomprehensible list input"},
      // A bad value before an unknown option word ends the run first.
      {{"-NH", "x", "-X"}, "invalid number: incomprehensible list input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(joined(c.args));
    Dst dst;
    std::string filenm;
    try {
      hbond::parse_arguments(c.args, dst, filenm);
      ADD_FAILURE() << "no fatal error";
    } catch (const FatalError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.diagnostic, 0), 0u) << e.what();
    }
  }
}

TEST(ParseArguments, ManyArguments) {
  std::vector<std::string> args;
  for (int k = 0; k < 500; ++k) {
    args.push_back(k % 2 == 0 ? "-hb" : "-NH");
    args.push_back(std::to_string(k));
  }
  args.push_back("a.pdb");
  args.push_back("last.pdb");
  Dst dst;
  std::string filenm;
  ASSERT_EQ(hbond::parse_arguments(args, dst, filenm), Parsed::run);
  EXPECT_EQ(dst.hbcut, 498.0f);
  EXPECT_EQ(dst.nhcut, 499.0f);
  EXPECT_EQ(filenm, "last.pdb");
}

// ----------------------------------------------------------- parameter line

TEST(ParameterLine, Layout) {
  struct Case {
    float hb, ha, nh;
    std::string filenm;
    std::string expected;
  };
  const std::string long_name = "dir/" + std::string(56, 'y') + ".pdb";
  const std::vector<Case> cases = {
      {3.0f, 90.0f, 3.5f, "x.pdb",
       " HB dist 3.00 HB angle  90.00 Heavy Atom Dist 3.50 Input File x.pdb" + blanks(45)},
      {2.5f, 100.0f, 4.0f, "x.pdb",
       " HB dist 2.50 HB angle 100.00 Heavy Atom Dist 4.00 Input File x.pdb" + blanks(45)},
      // Too wide for the field: asterisks (infinity too); a small value keeps its 0.
      {100.0f, 90.0f, 0.5f, "x.pdb",
       " HB dist***** HB angle  90.00 Heavy Atom Dist 0.50 Input File x.pdb" + blanks(45)},
      {99.99f, 10000.0f, -1.0f, "x.pdb",
       " HB dist99.99 HB angle******* Heavy Atom Dist-1.00 Input File x.pdb" + blanks(45)},
      {3.0f, 9999.99f, -10.0f, "x.pdb",
       " HB dist 3.00 HB angle9999.99 Heavy Atom Dist***** Input File x.pdb" + blanks(45)},
      {HUGE_VALF, -0.001f, 3.5f, "x.pdb",
       " HB dist***** HB angle   0.00 Heavy Atom Dist 3.50 Input File x.pdb" + blanks(45)},
      // No file name: the field is 50 blanks; a longer name is written whole.
      {3.0f, 90.0f, 3.5f, "",
       " HB dist 3.00 HB angle  90.00 Heavy Atom Dist 3.50 Input File " + blanks(50)},
      {3.0f, 90.0f, 3.5f, std::string(50, 'n'),
       " HB dist 3.00 HB angle  90.00 Heavy Atom Dist 3.50 Input File " + std::string(50, 'n')},
      {3.0f, 90.0f, 3.5f, long_name,
       " HB dist 3.00 HB angle  90.00 Heavy Atom Dist 3.50 Input File " + long_name},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Dst dst;
    dst.hbcut = c.hb;
    dst.hacut = c.ha;
    dst.nhcut = c.nh;
    EXPECT_EQ(hbond::parameter_line(dst, c.filenm), c.expected);
  }
}

TEST(ParameterLine, FromTheCommandLine) {
  Dst dst;
  std::string filenm;
  ASSERT_EQ(hbond::parse_arguments({"-PP", "x.pdb"}, dst, filenm), Parsed::run);
  const std::string line = hbond::parameter_line(dst, filenm);
  EXPECT_EQ(line.size(), 112u);
  EXPECT_EQ(line, " HB dist 3.00 HB angle  90.00 Heavy Atom Dist 3.50 Input File " + blanks(50));
}

// --------------------------------------------------------------- base name

TEST(BaseName, UpToTheFirstDotOfTheLastComponent) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"x.pdb", "x"},
      {"x.y.pdb", "x"},
      {"dir.old/x.pdb", "dir.old/x"},
      {"../x.pdb", "../x"},
      {"./x.pdb", "./x"},
      {"data/1abc.pdb", "data/1abc"},
      {"/abs/path.d/1abc.ent.gz", "/abs/path.d/1abc"},
      {"x", "x"},
      {"a.b/c", "a.b/c"},
      {"dir/.x.pdb", "dir/"},
      {"my file.pdb", "my file"},
  };
  for (const auto& [filenm, base] : cases) EXPECT_EQ(hbond::base_name(filenm), base) << filenm;
}

// -------------------------------------------------------------- run header

TEST(RunHeader, FiveLines) {
  hbond::RunStamp stamp;
  stamp.login = padded("alice", 30);
  stamp.machine = padded("node1", 30);
  stamp.date = padded("Thu Feb 17 10:20:30 2005", 30);
  const std::vector<std::string> lines = hbond::run_header("x.pdb", stamp);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], " Calculation done for PDB-ID: x.pdb ");
  EXPECT_EQ(lines[0].find("x.pdb"), 30u);  // column 31
  EXPECT_EQ(lines[1], " by user: alice  on Computer: node1 ");
  EXPECT_EQ(lines[2], blanks(40) + "Thu Feb 17 10:20:30 2005" + blanks(6));
  EXPECT_EQ(lines[3], " " + std::string(50, '='));
  EXPECT_EQ(lines[4], "  ");
}

TEST(RunHeader, Items) {
  struct Case {
    std::string filenm, login, machine;
    std::string line1, line2;
  };
  const std::string long_name = "data/" + std::string(60, 'q') + ".pdb";
  const std::string long_login(30, 'L');
  const std::vector<Case> cases = {
      // No login name: the item is one blank.
      {"x.pdb", "", "node1", " Calculation done for PDB-ID: x.pdb ",
       " by user:   on Computer: node1 "},
      // A text without a blank is written whole, with no blank after it.
      {long_name, long_login, std::string(30, 'h'),
       " Calculation done for PDB-ID: " + long_name + " ",
       " by user: " + long_login + " on Computer: " + std::string(30, 'h')},
      // The file item ends at the name's first blank.
      {"my file.pdb", "bob", "", " Calculation done for PDB-ID: my ",
       " by user: bob  on Computer:  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filenm);
    hbond::RunStamp stamp;
    stamp.login = padded(c.login, 30);
    stamp.machine = padded(c.machine, 30);
    stamp.date = blanks(30);
    const std::vector<std::string> lines = hbond::run_header(c.filenm, stamp);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], c.line1);
    EXPECT_EQ(lines[1], c.line2);
  }
}

TEST(RunStamp, FixedWidths) {
  const hbond::RunStamp s = hbond::current_stamp();
  EXPECT_EQ(s.login.size(), 30u);
  EXPECT_EQ(s.machine.size(), 30u);
  ASSERT_EQ(s.date.size(), 30u);
  // The ctime text "Www Mmm dd hh:mm:ss yyyy", then six blanks.
  EXPECT_EQ(s.date.substr(24), blanks(6));
  EXPECT_EQ(s.date[3], ' ');
  EXPECT_EQ(s.date[13], ':');
  EXPECT_EQ(s.date[16], ':');
  EXPECT_EQ(s.date[19], ' ');
}

// ------------------------------------------------------------ usage banner

TEST(UsageBanner, Text) {
  std::ostringstream out;
  hbond::write_usage(out);
  const std::string text = out.str();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  const std::vector<std::string> lines = split_lines(text);
  ASSERT_EQ(lines.size(), 25u);
  const std::string indent = blanks(14);
  const std::vector<std::string> expected = {
      "",
      " Program Zelvorant detects hydrogen bonds between protein and nucleic acid",
      " residues by modelling hydrogen atom positions of  amino groups considering",
      " pyramidal geometry.  Extent of amino  group non-planarity giving rise to",
      " best hydrogen bond geometry is accepted.",
      "",
      "(author)",
      "(address)",
      "(contact)",
      "",
      " Version 1.0 released on 17.2.2005.",
      " " + std::string(34, '-'),
      "",
      "[USAGE]: Zelvorant [-flags] filename",
      "Flags [optional]:",
      "",
      " -HB [real]   Upper cut-off distance between modelled hydrogen atom and",
      indent + "hydrogen bond acceptor [DEFAULT = 3.0]",
      "",
      " -HA [real]   Lower cut-off angle between HB donor, modelled hydrogen",
      indent + "atom and HB acceptor [DEFAULT = 90.0]",
      "",
      " -NH [real]   Upper cut-off distance between HB donor (non-hydrogen)",
      indent + "and HB acceptor [DEFAULT = 3.5]",
      " -PP [bool] Whether   protein-protein interaction is requested",
  };
  for (std::size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE("line " + std::to_string(k + 1));
    if (k >= 6 && k <= 8) {
      // Author, address and contact: free text after one blank.
      ASSERT_GE(lines[k].size(), 2u);
      EXPECT_EQ(lines[k][0], ' ');
      EXPECT_NE(lines[k][1], ' ');
    } else {
      EXPECT_EQ(lines[k], expected[k]);
    }
  }
}

}  // namespace
