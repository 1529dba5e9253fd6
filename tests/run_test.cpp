// Whole runs of the built program in a temporary directory: every way a run
// ends, what it leaves on standard output, standard error and disk, and the
// bad inputs a user meets.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "hbond/setup.h"
#include "hbond/zelvorant.h"
#include "support.h"

using namespace testing_support;

namespace {

const std::string kUnable = " UNABLE TO OPEN THE DESIRED FILE";

// The parameter line with default cut-offs but for the HB dist field.
std::string params(const std::string& filenm, const std::string& hb_field = " 3.00") {
  std::string name = filenm;
  if (name.size() < 50) name.resize(50, ' ');
  return " HB dist" + hb_field + " HB angle  90.00 Heavy Atom Dist 3.50 Input File " + name;
}

std::string banner() {
  std::ostringstream out;
  hbond::write_usage(out);
  return out.str();
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// The five count lines of a run that accepts no bond.
const std::vector<std::string> kZeroCounts = {
    " No of HB with planar amino groups of protein is 0",
    " No of HB with planar amino groups of DNA is 0",
    " No of HB with nonplanar amino groups of protein is 0",
    " No of HB with nonplanar amino groups of DNA is 0",
    " No of HB with rotatable OH or NH3(+) groups of protein is   0",
};

// The report after its header when no bond is accepted.
std::vector<std::string> empty_sections() {
  const std::string sep = " " + std::string(51, '=');
  return {" Hydrogen bonds with planar amino groups of protein",
          "  ",
          kZeroCounts[0],
          sep,
          "  ",
          " Hydrogen bonds with planar amino groups of DNA",
          "  ",
          kZeroCounts[1],
          sep,
          "  ",
          " Hydrogen bonds with nonplanar amino groups of protein",
          "  ",
          kZeroCounts[2],
          sep,
          "  ",
          " Hydrogen bonds with nonplanar amino groups of DNA",
          kZeroCounts[3],
          sep,
          "  ",
          " Hydrogen bonds with rotatable OH or NH3(+) groups of protein",
          "  ",
          kZeroCounts[4],
          sep};
}

// Lines 1, 4 and 5 of the report; lines 2 and 3 hold user, host and date.
void expect_header(const std::vector<std::string>& lines, const std::string& filenm) {
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], " Calculation done for PDB-ID: " + filenm + " ");
  EXPECT_EQ(lines[3], " " + std::string(50, '='));
  EXPECT_EQ(lines[4], "  ");
}

// Files below `root` (paths relative to it), directories marked by a '/'.
std::set<std::string> tree(const std::string& root, const std::string& prefix = "") {
  std::set<std::string> names;
  DIR* d = opendir((root + "/" + prefix).c_str());
  if (d == nullptr) return names;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string rel = prefix + name;
    struct stat st;
    if (stat((root + "/" + rel).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      names.insert(rel + "/");
      const std::set<std::string> sub = tree(root, rel + "/");
      names.insert(sub.begin(), sub.end());
    } else {
      names.insert(rel);
    }
  }
  closedir(d);
  return names;
}

void make_dir(const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path; }

// Four atoms that make no hydrogen bond (no donor, no acceptor), in two
// protein chains and one nucleotide, with their lines in the model file.
const std::vector<std::string> kAtoms = {
    atom_line(1, " CA ", "GLY", 'A', 1, 1.0, 2.0, 3.0),
    atom_line(2, " CA ", "ALA", 'A', 2, 11.0, 2.0, 3.0),
    atom_line(3, " CA ", "LEU", 'B', 3, 21.0, -2.5, 3.0),
    atom_line(4, " C1'", " DA", 'C', 4, 31.0, 2.0, 3.0),
};
const std::vector<std::string> kModel = {
    "ATOM      1  CA  GLY A   1       1.000   2.000   3.000",
    "ATOM      2  CA  ALA A   2      11.000   2.000   3.000",
    "ATOM      3  CA  LEU B   3      21.000  -2.500   3.000",
    "ATOM      4  C1' DA  C   4      31.000   2.000   3.000",
};

// A run that reaches its normal end with no bond accepted, on input
// `filenm` whose outputs are `base`_HB.out and `base`_HB.pdb below `dir`.
// Standard error holds `warning`, or when no atom was taken (the model file
// empty) the warning that says so.
void expect_normal_run(const RunResult& r, const std::string& dir, const std::string& filenm,
                       const std::string& base, const std::vector<std::string>& model, int nchain,
                       const std::string& hb_field = " 3.00", const std::string& warning = "") {
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, model.empty() ? "warning: no protein or nucleic-acid atom in " + filenm + "\n"
                                 : warning);
  std::vector<std::string> out = {params(filenm, hb_field)};
  out.insert(out.end(), kZeroCounts.begin(), kZeroCounts.end());
  out.push_back(" No of chains present in the file " + std::to_string(nchain));
  EXPECT_EQ(r.out, joined(out));

  const std::string report = read_file(dir + "/" + base + "_HB.out");
  const std::vector<std::string> lines = split_lines(report);
  ASSERT_EQ(lines.size(), 5u + 23u);
  expect_header(lines, filenm);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()), empty_sections());
  EXPECT_EQ(report.back(), '\n');
  EXPECT_EQ(read_file(dir + "/" + base + "_HB.pdb"), joined(model));
}

// ------------------------------------------------------------- the banner

TEST(RunEnds, UsageBannerOnly) {
  // Status 0 only when the banner was asked for.
  const std::vector<std::pair<std::vector<std::string>, int>> cases = {
      {{}, 0},
      {{"-h"}, 0},
      {{"--help"}, 0},
      {{"x.pdb", "-h"}, 0},
      {{"-X"}, 1},
      {{"-HA", "-10", "x.pdb"}, 1},
      {{"-HB3", "x.pdb"}, 1},
      {{"x.pdb", "-HB", "2", "-pq"}, 1},
      {{"-help"}, 1},
  };
  for (const auto& [args, status] : cases) {
    SCOPED_TRACE(args.empty() ? "no argument" : args[0]);
    TempDir dir;
    write_file(dir.file("x.pdb"), joined(kAtoms));
    const RunResult r = run_program(dir.path(), args);
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.out, banner());
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(tree(dir.path()), std::set<std::string>{"x.pdb"});
  }
}

// ------------------------------------------------------- the open failure

TEST(RunEnds, OpenFailureFailsAndLeavesOldOutputsAlone) {
  struct Case {
    std::string what;
    std::vector<std::string> args;
    std::string shown_name;  // in the parameter line
    bool input_is_directory;
  };
  const std::vector<Case> cases = {
      {"missing input", {"x.pdb"}, "x.pdb", false},
      {"input in a missing folder", {"nowhere/x.pdb"}, "nowhere/x.pdb", false},
      {"input is a directory", {"x.pdb"}, "x.pdb", true},
      // The word after -PP is its value word: no file name at all.
      {"no file name", {"-PP", "x.pdb"}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    if (c.input_is_directory)
      make_dir(dir.file("x.pdb"));
    else if (c.args[0] == "-PP")
      write_file(dir.file("x.pdb"), joined(kAtoms));
    write_file(dir.file("x_HB.out"), "old report\n");
    write_file(dir.file("x_HB.pdb"), "old model\n");
    write_file(dir.file("_HB.out"), "old\n");
    const std::set<std::string> before = tree(dir.path());

    const RunResult r = run_program(dir.path(), c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, params(c.shown_name) + "\n" + kUnable + "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(tree(dir.path()), before);
    EXPECT_EQ(read_file(dir.file("x_HB.out")), "old report\n");
    EXPECT_EQ(read_file(dir.file("x_HB.pdb")), "old model\n");
    EXPECT_EQ(read_file(dir.file("_HB.out")), "old\n");
  }
}

// ---------------------------------------------------------- fatal errors

TEST(RunEnds, BadValueWordIsFatalBeforeAnyOutput) {
  // The diagnostic's second line names the option and its value word.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"-HB", "abc", "x.pdb"},
       "invalid number: incomprehensible list input\n  option -HB, value word \"abc\"\n"},
      {{"-HB", "-X", "x.pdb"},
       "invalid number: incomprehensible list input\n  option -HB, value word \"-X\"\n"},
      {{"x.pdb", "-hB"}, "list in: end of file\n  option -hB has no value word\n"},
      {{"-NH", "", "x.pdb"}, "list in: end of file\n  option -NH, value word \"\"\n"},
      {{"-HA", "1e+\t", "x.pdb"},
       "exponent field: incomprehensible list input\n  option -HA, value word \"1e+\\x09\"\n"},
  };
  for (const auto& [args, diagnostic] : cases) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    TempDir dir;
    write_file(dir.file("x.pdb"), joined(kAtoms));
    const RunResult r = run_program(dir.path(), args);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, diagnostic);
    EXPECT_EQ(tree(dir.path()), std::set<std::string>{"x.pdb"});
  }
}

TEST(RunEnds, OutputFileThatCannotBeCreatedIsFatal) {
  // The model file is opened first: when it fails the report is never made.
  {
    TempDir dir;
    write_file(dir.file("x.pdb"), joined(kAtoms));
    make_dir(dir.file("x_HB.pdb"));
    const RunResult r = run_program(dir.path(), {"x.pdb"});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, params("x.pdb") + "\n");
    EXPECT_EQ(r.err, "open: Is a directory\n  output file: x_HB.pdb\n");
    EXPECT_EQ(tree(dir.path()), (std::set<std::string>{"x.pdb", "x_HB.pdb/"}));
  }
  // When only the report fails, the model file was opened but not emptied:
  // an earlier one is left as it was, a new one stays, empty.
  for (const bool earlier : {true, false}) {
    SCOPED_TRACE(earlier ? "earlier model file" : "no model file");
    TempDir dir;
    write_file(dir.file("x.pdb"), joined(kAtoms));
    if (earlier) write_file(dir.file("x_HB.pdb"), "old model\n");
    make_dir(dir.file("x_HB.out"));
    const RunResult r = run_program(dir.path(), {"x.pdb"});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, params("x.pdb") + "\n");
    EXPECT_EQ(r.err, "open: Is a directory\n  output file: x_HB.out\n");
    EXPECT_EQ(tree(dir.path()), (std::set<std::string>{"x.pdb", "x_HB.out/", "x_HB.pdb"}));
    EXPECT_EQ(read_file(dir.file("x_HB.pdb")), earlier ? "old model\n" : "");
  }
}

TEST(RunEnds, AnOutputThatIsTheInputIsRefusedBeforeAnythingIsEmptied) {
  const std::string kInput = "open: the output is the input file\n  output file: ";
  const std::string kShared =
      "open: the two outputs are one file\n  output files: x_HB.pdb and x_HB.out\n";
  struct Case {
    const char* what;
    const char* link;    // made in the folder beside x.pdb
    const char* target;  // what it names
    bool hard;
    bool earlier_model;  // an earlier x_HB.pdb of its own
    std::string err;
    // The model file is new, and empty, after the run: it was created before
    // the open files showed the two to be one.
    bool new_model;
  };
  const std::vector<Case> cases = {
      {"model file a link to the input", "x_HB.pdb", "x.pdb", false, false, kInput + "x_HB.pdb\n",
       false},
      {"report a hard link of the input, earlier model file", "x_HB.out", "x.pdb", true, true,
       kInput + "x_HB.out\n", false},
      {"report a hard link of the input, no model file", "x_HB.out", "x.pdb", true, false,
       kInput + "x_HB.out\n", false},
      {"report a link to the earlier model file", "x_HB.out", "x_HB.pdb", false, true, kShared,
       false},
      {"report a dangling link to the model file's name", "x_HB.out", "x_HB.pdb", false, false,
       kShared, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string input = joined(kAtoms);
    write_file(dir.file("x.pdb"), input);
    if (c.earlier_model) write_file(dir.file("x_HB.pdb"), "old\n");
    if (c.hard) {
      ASSERT_EQ(link(dir.file(c.target).c_str(), dir.file(c.link).c_str()), 0);
    } else {
      ASSERT_EQ(symlink(c.target, dir.file(c.link).c_str()), 0);
    }
    std::set<std::string> files = tree(dir.path());
    if (c.new_model) files.insert("x_HB.pdb");
    const RunResult r = run_program(dir.path(), {"x.pdb"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, params("x.pdb") + "\n");
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(read_file(dir.file("x.pdb")), input);
    EXPECT_EQ(tree(dir.path()), files);
    if (c.earlier_model) {
      EXPECT_EQ(read_file(dir.file("x_HB.pdb")), "old\n");
    } else if (c.new_model) {
      EXPECT_EQ(read_file(dir.file("x_HB.pdb")), "");
    }
  }
}

TEST(RunEnds, BothOutputsOnTheNullDeviceRunToTheEnd) {
  // Only regular files can be one file: a user who wants the counts alone
  // sends both outputs to /dev/null.
  if (!file_exists("/dev/null")) GTEST_SKIP() << "no /dev/null";
  TempDir dir;
  write_file(dir.file("x.pdb"), joined(kAtoms));
  ASSERT_EQ(symlink("/dev/null", dir.file("x_HB.pdb").c_str()), 0);
  ASSERT_EQ(symlink("/dev/null", dir.file("x_HB.out").c_str()), 0);
  const RunResult r = run_program(dir.path(), {"x.pdb"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  std::vector<std::string> out = {params("x.pdb")};
  out.insert(out.end(), kZeroCounts.begin(), kZeroCounts.end());
  out.push_back(" No of chains present in the file 2");
  EXPECT_EQ(r.out, joined(out));
}

TEST(RunEnds, NoOutputFileTakesAClosedStandardDescriptor) {
  struct Case {
    const char* what;
    const char* redirections;
    int status;
    std::string err;
  };
  const std::vector<Case> cases = {
      // The run fails at the parameter line, before any output file is
      // opened: the earlier outputs stay as they were.
      {"standard input and output closed", "<&- >&- 2>err", 1,
       "write: Bad file descriptor\n  standard output\n"},
      {"standard input and error closed", "<&- >out 2>&-", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir.file("x.pdb"), joined(kAtoms));
    write_file(dir.file("x_HB.out"), "old report\n");
    write_file(dir.file("x_HB.pdb"), "old model\n");
    const std::string cmd =
        "cd '" + dir.path() + "' && '" + ZELVORANT_EXE + "' x.pdb " + c.redirections;
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), c.status);
    if (!c.err.empty()) {
      EXPECT_EQ(read_file(dir.file("err")), c.err);
    }
    if (c.status != 0) {
      EXPECT_EQ(read_file(dir.file("x_HB.out")), "old report\n");
      EXPECT_EQ(read_file(dir.file("x_HB.pdb")), "old model\n");
      continue;
    }
    const std::vector<std::string> report = split_lines(read_file(dir.file("x_HB.out")));
    EXPECT_EQ(report.size(), 5u + 23u);
    expect_header(report, "x.pdb");
    EXPECT_EQ(read_file(dir.file("x_HB.pdb")), joined(kModel));
  }
  // A fatal error with standard input and error closed: its diagnostic lands
  // in no output file.
  TempDir dir;
  write_file(dir.file("x.pdb"), joined({kAtoms[0].substr(0, 30) + "     NaN"}));
  const std::string cmd = "cd '" + dir.path() + "' && '" + ZELVORANT_EXE + "' x.pdb <&- >out 2>&-";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(read_file(dir.file("x_HB.pdb")), "");
  EXPECT_EQ(split_lines(read_file(dir.file("x_HB.out"))).size(), 5u);
}

TEST(RunEnds, BadNumberFieldIsFatalAndKeepsTheHeader) {
  std::string nul_field = kAtoms[1];
  nul_field[33] = '\0';  // column 34, inside x
  // The second line: the input, the line, the field's columns and text.
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"residue number ABCD", kAtoms[1].substr(0, 22) + "ABCD" + kAtoms[1].substr(26),
       "columns 23-26: \"ABCD\""},
      {"NUL byte in x", nul_field, "columns 31-38: \"  1\\x00.000\""},
      {"NaN text", kAtoms[1].substr(0, 30) + "     NaN" + kAtoms[1].substr(38),
       "columns 31-38: \"     NaN\""},
      {"comma in z", kAtoms[1].substr(0, 46) + "   3,000" + kAtoms[1].substr(54),
       "columns 47-54: \"   3,000\""},
  };
  for (const auto& [what, bad, where] : cases) {
    SCOPED_TRACE(what);
    TempDir dir;
    write_file(dir.file("x.pdb"), "REMARK\n" + joined({kAtoms[0], bad, kAtoms[2], kAtoms[3]}));
    const RunResult r = run_program(dir.path(), {"x.pdb"});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, params("x.pdb") + "\n");
    EXPECT_EQ(r.err,
              "fmt: read unexpected character\n  input file: x.pdb, line 3, " + where + "\n");
    const std::string report = read_file(dir.file("x_HB.out"));
    const std::vector<std::string> lines = split_lines(report);
    EXPECT_EQ(lines.size(), 5u);
    expect_header(lines, "x.pdb");
    EXPECT_EQ(report.back(), '\n');
    EXPECT_EQ(read_file(dir.file("x_HB.pdb")), "");
  }
}

TEST(RunEnds, AFileNameShowsItsControlCharactersEscapedOnStandardError) {
  // A newline cannot forge a second diagnostic, nor an escape sequence reach
  // the terminal; the parameter line and the report keep the name as given.
  const std::string name = "a\nwarning:\x1b[31mx.pdb";
  const std::string shown = "a\\x0awarning:\\x1b[31mx";
  struct Case {
    const char* what;
    std::string input;
    bool model_is_directory;
    int status;
    std::string err;
  };
  const std::vector<Case> cases = {
      {"the warning", "", false, 0,
       "warning: no protein or nucleic-acid atom in " + shown + ".pdb\n"},
      {"an input line", kAtoms[0].substr(0, 30) + "     NaN\n", false, 1,
       "fmt: read unexpected character\n  input file: " + shown +
           ".pdb, line 1, columns 31-38: \"     NaN\"\n"},
      {"an output file", joined(kAtoms), true, 1,
       "open: Is a directory\n  output file: " + shown + "_HB.pdb\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir.file(name), c.input);
    if (c.model_is_directory) make_dir(dir.file("a\nwarning:\x1b[31mx_HB.pdb"));
    const RunResult r = run_program(dir.path(), {name});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out.substr(0, params(name).size()), params(name));
    if (!c.model_is_directory) {
      const std::string report = read_file(dir.file("a\nwarning:\x1b[31mx_HB.out"));
      EXPECT_EQ(report.rfind(" Calculation done for PDB-ID: " + name + " \n", 0), 0u);
    }
  }
}

// ------------------------------------------------------ names and files

TEST(RunOutputs, OutputNamesFollowTheInputPath) {
  struct Case {
    std::string input;   // below the temporary directory
    std::string rundir;  // where the program runs, below it
    std::string arg;
    std::string base;  // of the outputs, below the temporary directory
  };
  const std::vector<Case> cases = {
      {"x.pdb", "", "x.pdb", "x"},
      {"data/1abc.pdb", "", "data/1abc.pdb", "data/1abc"},
      {"x.pdb", "sub", "../x.pdb", "x"},
      {"dir.old/x.y.pdb", "", "dir.old/x.y.pdb", "dir.old/x"},
      {"x", "", "x", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    TempDir dir;
    const auto slash = c.input.rfind('/');
    if (slash != std::string::npos) make_dir(dir.file(c.input.substr(0, slash)));
    if (!c.rundir.empty()) make_dir(dir.file(c.rundir));
    write_file(dir.file(c.input), joined(kAtoms));
    std::set<std::string> expected = tree(dir.path());
    expected.insert(c.base + "_HB.out");
    expected.insert(c.base + "_HB.pdb");

    const std::string rundir = c.rundir.empty() ? dir.path() : dir.file(c.rundir);
    const RunResult r = run_program(rundir, {c.arg});
    expect_normal_run(r, dir.path(), c.arg, c.base, kModel, 2);
    EXPECT_EQ(tree(dir.path()), expected);
  }
}

TEST(RunOutputs, SecondRunReplacesTheFirst) {
  TempDir dir;
  write_file(dir.file("x.pdb"), joined(kAtoms));
  expect_normal_run(run_program(dir.path(), {"x.pdb"}), dir.path(), "x.pdb", "x", kModel, 2);
  write_file(dir.file("x.pdb"), joined({kAtoms[2]}));
  const RunResult r = run_program(dir.path(), {"x.pdb"});
  expect_normal_run(r, dir.path(), "x.pdb", "x",
                    {"ATOM      1  CA  LEU B   3      21.000  -2.500   3.000"}, 1, " 3.00",
                    "warning: no nucleic-acid atom in x.pdb\n");
}

TEST(RunOutputs, InputGivenTwice) {
  TempDir dir;
  write_file(dir.file("x.pdb"), joined(kAtoms));
  expect_normal_run(run_program(dir.path(), {"x.pdb", "x.pdb"}), dir.path(), "x.pdb", "x", kModel,
                    2);
}

TEST(RunOutputs, ThousandArguments) {
  TempDir dir;
  write_file(dir.file("x.pdb"), joined(kAtoms));
  std::vector<std::string> args;
  for (int k = 0; k < 499; ++k) {
    args.push_back("-HB");
    args.push_back(k % 2 == 0 ? "2.0" : "4");
  }
  args.push_back("other.pdb");
  args.push_back("x.pdb");
  ASSERT_EQ(args.size(), 1000u);
  expect_normal_run(run_program(dir.path(), args), dir.path(), "x.pdb", "x", kModel, 2, " 2.00");
}

TEST(RunOutputs, ValueBeyondSinglePrecision) {
  TempDir dir;
  write_file(dir.file("x.pdb"), joined(kAtoms));
  expect_normal_run(run_program(dir.path(), {"-HB", "1e40", "x.pdb"}), dir.path(), "x.pdb", "x",
                    kModel, 2, "*****");
}

// ----------------------------------------------------------- lost writes

TEST(RunEnds, LostWriteIsFatal) {
  if (!file_exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const std::string kFull = "write: No space left on device";
  std::string counts;
  for (const std::string& c : kZeroCounts) counts += c + "\n";
  // The report when the model file fails: all of it, lines 2 and 3 masked.
  const std::string report =
      joined({" Calculation done for PDB-ID: x.pdb ", "(masked: user and host)", "(masked: date)",
              " " + std::string(50, '='), "  "}) +
      joined(empty_sections());
  struct Case {
    std::string full;   // the output file linked to /dev/full
    std::string out;    // standard output
    std::string other;  // the other output file, the report masked
  };
  const std::vector<Case> cases = {
      // Ends where the header is checked; the model file was opened but not written.
      {"x_HB.out", params("x.pdb") + "\n", ""},
      // Ends after the model file, before the chain-count line.
      {"x_HB.pdb", params("x.pdb") + "\n" + counts, report},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full);
    TempDir dir;
    write_file(dir.file("x.pdb"), joined(kAtoms));
    ASSERT_EQ(symlink("/dev/full", dir.file(c.full).c_str()), 0);
    const RunResult r = run_program(dir.path(), {"x.pdb"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, kFull + "\n  output file: " + c.full + "\n");
    EXPECT_EQ(r.out, c.out);
    if (c.full == "x_HB.out") {
      EXPECT_EQ(read_file(dir.file("x_HB.pdb")), c.other);
    } else {
      EXPECT_EQ(masked_report(read_file(dir.file("x_HB.out"))), c.other);
    }
  }
  // A full standard output fails the run before any output file is opened:
  // the earlier outputs stay as they were.
  const std::vector<std::pair<std::string, std::vector<std::string>>> stdout_cases = {
      {"a run", {"x.pdb"}},
      {"banner asked for", {"-h"}},
      {"missing input", {"y.pdb"}},
  };
  for (const auto& [what, args] : stdout_cases) {
    SCOPED_TRACE("standard output, " + what);
    TempDir dir;
    write_file(dir.file("x.pdb"), joined(kAtoms));
    write_file(dir.file("x_HB.out"), "old report\n");
    write_file(dir.file("x_HB.pdb"), "old model\n");
    const RunResult r = run_program(dir.path(), args, "/dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, kFull + "\n  standard output\n");
    EXPECT_EQ(read_file(dir.file("x_HB.out")), "old report\n");
    EXPECT_EQ(read_file(dir.file("x_HB.pdb")), "old model\n");
  }
}

TEST(RunEnds, StandardOutputLostLaterStillCompletesBothFiles) {
  // Standard output that takes the parameter line and loses everything after
  // it: both files are written to the end, then the run fails.
  class FirstLineOnly : public std::streambuf {
   protected:
    int overflow(int c) override {
      if (c == traits_type::eof()) return traits_type::not_eof(c);
      if (taken_) return traits_type::eof();
      taken_ = c == '\n';
      return c;
    }

   private:
    bool taken_ = false;
  } buf;
  TempDir dir;
  write_file(dir.file("x.pdb"), joined(kAtoms));
  std::ostream out(&buf);
  std::ostringstream err;
  int status;
  {
    detail::InDirectory in(dir.path());
    status = hbond::zelvorant({"x.pdb"}, out, err);
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err.str(), "write: Input/output error\n  standard output\n");
  const std::vector<std::string> report = split_lines(read_file(dir.file("x_HB.out")));
  ASSERT_EQ(report.size(), 5u + 23u);
  EXPECT_EQ(std::vector<std::string>(report.begin() + 5, report.end()), empty_sections());
  EXPECT_EQ(read_file(dir.file("x_HB.pdb")), joined(kModel));
}

// The program on `args` in `dir`, as a shell would start it: SIGPIPE and
// SIGXFSZ at their default action (which kills), whatever this process does
// with them, and at most `fsize` bytes per file when that is not 0. Standard
// error goes to `dir`/err. Standard output goes to /dev/null, or with
// `first_line` to a pipe read up to the end of its first line and then
// closed, as `| head -n 1` does; that line is returned there.
struct Spawned {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string first_line;
};
Spawned spawn(const std::string& dir, const std::vector<std::string>& args, bool first_line,
              rlim_t fsize = 0) {
  std::vector<std::string> words = {ZELVORANT_EXE};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const std::string err = dir + "/err";
  int fds[2] = {-1, -1};
  if (first_line && pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    std::signal(SIGPIPE, SIG_DFL);
    std::signal(SIGXFSZ, SIG_DFL);
    if (fsize != 0) {
      const rlimit lim{fsize, fsize};
      if (setrlimit(RLIMIT_FSIZE, &lim) != 0) _exit(126);
    }
    const int out = first_line ? fds[1] : open("/dev/null", O_WRONLY);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || e < 0 || dup2(out, 1) < 0 || dup2(e, 2) < 0 || chdir(dir.c_str()) != 0)
      _exit(126);
    if (first_line) close(fds[0]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Spawned r;
  if (first_line) {
    close(fds[1]);
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') r.first_line += c;
    close(fds[0]);
  }
  int raw = 0;
  waitpid(pid, &raw, 0);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
  return r;
}

TEST(RunEnds, ABrokenPipeOrTheFileSizeLimitIsAWriteError) {
  // Forty serines facing an oxygen at infinity, with -NH infinite: each of
  // their 181 scan steps writes the arc-cosine message, over 200 kB of
  // standard output, far beyond what a pipe holds. A water written as ATOM
  // gives a warning, which comes before the diagnostic.
  std::string text = atom_line(1, " O  ", "HOH", 'W', 1, 0, 0, 0) + "\n";
  for (int r = 0; r < 40; ++r) {
    const double x = 10.0 * r;
    text += atom_line(4 * r + 2, " N  ", "SER", 'A', r + 1, x, 0, 0) + "\n" +
            atom_line(4 * r + 3, " CA ", "SER", 'A', r + 1, x + 1.5, 0, 0) + "\n" +
            atom_line(4 * r + 4, " CB ", "SER", 'A', r + 1, x + 2.0, 1.4, 0) + "\n" +
            atom_line(4 * r + 5, " OG ", "SER", 'A', r + 1, x + 3.4, 1.5, 0) + "\n";
  }
  text += atom_line(200, " O4 ", "  U", 'B', 1, 0, 0, 0).replace(30, 8, "  1.0E99") + "\n";
  const std::vector<std::string> args = {"-NH", "1e40", "x.pdb"};
  const std::string warning = "warning: 1 ATOM records of unread residue names in x.pdb: \"HOH\"\n";

  // The outputs of the run undisturbed.
  TempDir whole;
  write_file(whole.file("x.pdb"), text);
  const RunResult full = run_program(whole.path(), args);
  ASSERT_EQ(full.status, 0);
  ASSERT_EQ(full.err, warning);
  ASSERT_GT(full.out.size(), 200000u);
  const std::string report = masked_report(read_file(whole.file("x_HB.out")));
  const std::string model = read_file(whole.file("x_HB.pdb"));
  constexpr rlim_t kLimit = 4096;
  ASSERT_LT(read_file(whole.file("x_HB.out")).size(), kLimit);
  ASSERT_GT(model.size(), kLimit);

  {
    SCOPED_TRACE("a reader that takes one line and goes");
    TempDir dir;
    write_file(dir.file("x.pdb"), text);
    const Spawned r = spawn(dir.path(), args, true);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.first_line, split_lines(full.out)[0]);
    EXPECT_EQ(read_file(dir.file("err")), warning + "write: Broken pipe\n  standard output\n");
    // Both files complete.
    EXPECT_EQ(masked_report(read_file(dir.file("x_HB.out"))), report);
    EXPECT_EQ(read_file(dir.file("x_HB.pdb")), model);
  }
  {
    SCOPED_TRACE("a file-size limit the model file passes");
    TempDir dir;
    write_file(dir.file("x.pdb"), text);
    const Spawned r = spawn(dir.path(), args, false, kLimit);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(read_file(dir.file("err")),
              warning + "write: File too large\n  output file: x_HB.pdb\n");
    // The report complete, the model file cut at the limit.
    EXPECT_EQ(masked_report(read_file(dir.file("x_HB.out"))), report);
    EXPECT_EQ(read_file(dir.file("x_HB.pdb")), model.substr(0, kLimit));
  }
}

TEST(RunEnds, ReadErrorIsFatal) {
  // /proc/self/mem opens as a file, and reading its first page fails.
  if (!file_exists("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem";
  TempDir dir;
  ASSERT_EQ(symlink("/proc/self/mem", dir.file("x.pdb").c_str()), 0);
  const RunResult r = run_program(dir.path(), {"x.pdb"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "read: Input/output error\n  input file: x.pdb\n");
  EXPECT_EQ(r.out, params("x.pdb") + "\n");
  const std::vector<std::string> report = split_lines(read_file(dir.file("x_HB.out")));
  EXPECT_EQ(report.size(), 5u);
  expect_header(report, "x.pdb");
  EXPECT_EQ(read_file(dir.file("x_HB.pdb")), "");
}

// ----------------------------------------------------------- bad inputs

TEST(RunInputs, EveryInputEndsNormally) {
  struct Case {
    std::string what;
    std::string bytes;
    std::vector<std::string> model;
    int nchain;
    std::string warning = "";
  };
  std::string junk;
  unsigned state = 2024;
  for (int k = 0; k < 100000; ++k) {
    state = state * 1103515245u + 12345u;
    junk += static_cast<char>(state >> 23);
  }
  std::string crlf, long_lines, nul_name = kAtoms[0];
  for (const std::string& a : kAtoms) {
    crlf += a + "\r\n";
    long_lines += std::string(10000, 'R') + "\n";
    std::string l = a;
    l.resize(10000, '9');
    long_lines += l + "\n";
  }
  nul_name[14] = '\0';  // column 15, inside the atom name
  const std::string plain = joined(kAtoms);
  // Infinite coordinates in both sets; the acceptor-only O gets a
  // neighbour search over the nucleic-acid oxygens.
  const std::string extreme =
      kAtoms[0].substr(0, 30) + " 1.0E+99" + kAtoms[0].substr(38) + "\n" + kAtoms[1].substr(0, 30) +
      "-999.999" + kAtoms[1].substr(38) + "\n" +
      atom_line(3, " O  ", "GLY", 'B', 5, 0.0, 0.0, 0.0) + "\n" +
      atom_line(4, " O4'", " DA", 'C', 4, 1.0, 0.0, 0.0).substr(0, 46) + "-1.0E+99\n" +
      atom_line(5, " OP1", " DA", 'C', 4, 0.0, 0.0, 0.0).substr(0, 30) + " 1.0E99 -999.999\n";
  // A gzipped one-atom PDB file, as a user might give it.
  const std::string gzipped(
      "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x73\x0c\xf1\xf7\x55\x00\x03\x43\x05\x05\x67"
      "\x47\x05\x05\x77\x9f\x48\x05\x47\x08\x17\x22\xac\x67\x60\x60\x00\xa4\x8d\xa0\xb4\x31"
      "\x84\x06\x09\x2b\x28\x18\x80\x49\x38\x70\xe6\x02\x00\x73\x6d\x80\xce\x4f\x00\x00\x00",
      63);
  std::string hetatm_only;
  for (const std::string& a : kAtoms) hetatm_only += "HETATM" + a.substr(6) + "\n";
  // Cases without any atom taken also expect the warning on standard error.
  const std::vector<Case> cases = {
      {"empty file", "", {}, 0},
      {"binary bytes", junk, {}, 0},
      {"gzipped file", gzipped, {}, 0},
      {"HETATM records only", hetatm_only, {}, 0},
      {"CRLF line ends", crlf, kModel, 2},
      {"lines of 10000 characters", long_lines, kModel, 2},
      {"no final line feed", plain.substr(0, plain.size() - 1), kModel, 2},
      {"last line of 54 columns without line feed",
       joined({kAtoms[0], kAtoms[1], kAtoms[2]}) + kAtoms[3].substr(0, 54), kModel, 2},
      {"NUL byte in an atom name",
       joined({nul_name, kAtoms[1]}),
       {std::string("ATOM      1  C") + '\0' + "  GLY A   1       1.000   2.000   3.000",
        kModel[1]},
       1,
       "warning: no nucleic-acid atom in x.pdb\n"},
      {"extreme coordinates",
       extreme,
       {"ATOM      1  CA  GLY A   1    ********   2.000   3.000",
        "ATOM      2  CA  ALA A   2    -999.999   2.000   3.000",
        "ATOM      3  O   GLY B   5       0.000   0.000   0.000",
        "ATOM      4  O4' DA  C   4       1.000   0.000********",
        "ATOM      5  OP1 DA  C   4    ********-999.999   0.000"},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.what == "binary bytes") {
      ASSERT_EQ(c.bytes.find("ATOM"), std::string::npos);
    }
    TempDir dir;
    write_file(dir.file("x.pdb"), c.bytes);
    expect_normal_run(run_program(dir.path(), {"x.pdb"}), dir.path(), "x.pdb", "x", c.model,
                      c.nchain, " 3.00", c.warning);
  }
}

TEST(RunModes, ProteinProteinModeSearchesTheOtherChainsWhateverTheChainCount) {
  // A serine of the first chain, whose hydrogen at torsion 0 points at the
  // O of an alanine of chain B. With a blank first chain the count of chain
  // changes is 1, yet there are two chains.
  const double c74 = std::cos(74 * 3.14159265358979323846 / 180),
               s74 = std::sin(74 * 3.14159265358979323846 / 180);
  struct Case {
    char first;
    const char* mode;
    int rotatable, nchain;
  };
  const Case cases[] = {{' ', "-PP", 1, 1}, {'A', "-PP", 1, 2}, {' ', "", 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("first chain '") + c.first + "' " + c.mode);
    TempDir dir;
    write_file(dir.file("x.pdb"),
               joined({atom_line(1, " CA ", "SER", c.first, 1, -0.76, 1.316, 0.0),
                       atom_line(2, " CB ", "SER", c.first, 1, 0.0, 0.0, 0.0),
                       atom_line(3, " OG ", "SER", c.first, 1, 1.4, 0.0, 0.0),
                       atom_line(4, " O  ", "ALA", 'B', 7, 1.4 + 2.9 * c74, 2.9 * s74, 0.0)}));
    std::vector<std::string> args = {"x.pdb"};
    if (*c.mode) args.push_back(c.mode);
    const RunResult r = run_program(dir.path(), args);
    EXPECT_EQ(r.status, 0);
    const std::vector<std::string> out = split_lines(r.out);
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out[5], " No of HB with rotatable OH or NH3(+) groups of protein is   " +
                          std::to_string(c.rotatable));
    EXPECT_EQ(out[6], " No of chains present in the file " + std::to_string(c.nchain));
  }
}

TEST(RunInputs, OnlyTheFirstModelIsRead) {
  const std::string het = "HETATM    9 ZN    ZN A 100       0.000   0.000   0.000\n";
  struct Case {
    std::string what;
    std::string bytes;
    std::vector<std::string> model;
    int nchain;
  };
  const std::vector<Case> cases = {
      {"two models",
       "MODEL        1\n" + joined({kAtoms[0], kAtoms[3]}) + "ENDMDL\nMODEL        2\n" +
           joined({kAtoms[1], kAtoms[2]}) + "ENDMDL\nEND\n",
       {kModel[0], "ATOM      2  C1' DA  C   4      31.000   2.000   3.000"},
       1},
      {"a first model of nucleic acid only",
       "MODEL        1\n" + joined({kAtoms[3]}) + "ENDMDL\n" + joined({kAtoms[0]}),
       {"ATOM      1  C1' DA  C   4      31.000   2.000   3.000"},
       0},
      // A bare model around HETATM lines before the atoms ends nothing.
      {"a model without ATOM records",
       "MODEL        1\n" + het + "ENDMDL\n" + joined(kAtoms) + "ENDMDL\n", kModel, 2},
      {"ENDMDL in lower case is no end",
       joined({kAtoms[0], kAtoms[1]}) + "endmdl\n" + joined({kAtoms[2], kAtoms[3]}), kModel, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir.file("x.pdb"), c.bytes);
    expect_normal_run(run_program(dir.path(), {"x.pdb"}), dir.path(), "x.pdb", "x", c.model,
                      c.nchain);
  }
}

TEST(RunOutputs, ModelFileKeepsColumnThirteen) {
  // An input hydrogen with a four-character name, and RNA's HO2', stay
  // hydrogens in the model file instead of turning into D21 and a second O2'.
  TempDir dir;
  write_file(dir.file("x.pdb"), joined({atom_line(1, "HD21", "ASN", 'A', 3, 1, 2, 3),
                                        atom_line(2, "HO2'", "  A", 'C', 4, 4, 5, 6),
                                        atom_line(3, " O2'", "  A", 'C', 4, 7, 8, 9)}));
  expect_normal_run(run_program(dir.path(), {"x.pdb"}), dir.path(), "x.pdb", "x",
                    {"ATOM      1 HD21 ASN A   3       1.000   2.000   3.000",
                     "ATOM      2 HO2'  A  C   4       4.000   5.000   6.000",
                     "ATOM      3  O2'  A  C   4       7.000   8.000   9.000"},
                    1);
}

// A real file with CRLF line ends reads as its LF copy does.
TEST(RunInputs, RealFileWithCarriageReturns) {
  const std::string data = shared_data_dir();
  if (data.empty()) GTEST_SKIP() << "no shared data folder";
  const std::string crlf = read_file(data + "/pdb/1kx5.pdb");
  ASSERT_NE(crlf.find("\r\n"), std::string::npos);
  std::string lf = crlf;
  lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());

  TempDir a, b;
  write_file(a.file("1kx5.pdb"), crlf);
  write_file(b.file("1kx5.pdb"), lf);
  const RunResult ra = run_program(a.path(), {"1kx5.pdb"});
  const RunResult rb = run_program(b.path(), {"1kx5.pdb"});
  EXPECT_EQ(ra.status, 0);
  // Its left-justified DNA names are not read, and the run says so.
  EXPECT_EQ(ra.err, expected_warnings(taken_input(lf), "1kx5.pdb", false));
  EXPECT_EQ(ra.err, rb.err);
  EXPECT_EQ(ra.out, rb.out);
  // Eight protein chains A-H; the left-justified DNA names are not read.
  EXPECT_NE(ra.out.find(" No of chains present in the file 8\n"), std::string::npos);
  const std::string model = read_file(a.file("1kx5_HB.pdb"));
  EXPECT_EQ(model, read_file(b.file("1kx5_HB.pdb")));
  EXPECT_EQ(model.find('\r'), std::string::npos);
  const std::string report = masked_report(read_file(a.file("1kx5_HB.out")));
  ASSERT_GE(split_lines(report).size(), 5u);
  EXPECT_EQ(report, masked_report(read_file(b.file("1kx5_HB.out"))));
}

}  // namespace
