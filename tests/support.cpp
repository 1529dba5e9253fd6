/*
 * Drives the built program through the shell and builds test inputs by hand. run_program composes
 * one command line, captures standard output and error in its own temporary directory and returns
 * them with the exit status; the rest write and probe files, format ATOM records, fill atom tables
 * and compare record tables.
 */
#include "support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace testing_support {

namespace {

// Single-quotes a word for the shell; each embedded quote closes, escapes and reopens, so it's
// becomes 'it'\''s'.
std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

}  // namespace

RunResult run_program(const std::string& dir, const std::vector<std::string>& args,
                      const std::string& stdout_to) {
  TempDir capture;
  std::string cmd = "cd " + quote(dir) + " && " + quote(ZELVORANT_EXE);
  for (const std::string& a : args) cmd += " " + quote(a);
  // Standard input is /dev/null so the program cannot wait for input; when stdout_to is given, no
  // out file exists and out reads as empty.
  cmd += " >" + quote(stdout_to.empty() ? capture.file("out") : stdout_to) + " 2>" +
         quote(capture.file("err")) + " </dev/null";
  const int raw = std::system(cmd.c_str());
  RunResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = read_file(capture.file("out"));
  r.err = read_file(capture.file("err"));
  return r;
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool file_exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

std::string shared_data_dir() {
  const std::string dir = std::string(ZELVORANT_SOURCE_DIR) + "/../shared/data";
  return file_exists(dir + "/pdb") && file_exists(dir + "/expected") ? dir : "";
}

std::string atom_line(int serial, const std::string& name4, const std::string& res3, char chain,
                      int resnum, double x, double y, double z) {
  char buf[128];
  // The precision in %-4.4s and %-3.3s cuts longer names, and the widths blank-pad shorter ones,
  // keeping every later field in its column.
  std::snprintf(buf, sizeof buf, "ATOM  %5d %-4.4s %-3.3s %c%4d    %8.3f%8.3f%8.3f  1.00  0.00",
                serial, name4.c_str(), res3.c_str(), chain, resnum, x, y, z);
  return buf;
}

void add_atom(hbond::AtomSet& set, const std::string& atm3, const std::string& res3, char chain,
              int nr, float x, float y, float z, char col13) {
  hbond::Atom a;
  a.x = x;
  a.y = y;
  a.z = z;
  a.nr = nr;
  for (int k = 0; k < 3; ++k) {
    a.atm[k] = k < static_cast<int>(atm3.size()) ? atm3[k] : ' ';
    a.res[k] = k < static_cast<int>(res3.size()) ? res3[k] : ' ';
  }
  a.chn = chain;
  a.col13 = col13;
  set.atoms.push_back(a);
}

void expect_same_rows(const std::vector<hbond::HbRow>& a, const std::vector<hbond::HbRow>& b,
                      const std::string& table) {
  // ASSERT returns at once on a size mismatch, so rows are paired only when the counts agree; at
  // most five differing rows are reported.
  ASSERT_EQ(a.size(), b.size()) << table;
  int shown = 0;
  for (std::size_t k = 0; k < a.size() && shown < 5; ++k) {
    const std::string x = row_text(a[k]), y = row_text(b[k]);
    if (x != y) {
      ADD_FAILURE() << table << " row " << k + 1 << "\n  " << x << "\n  " << y;
      ++shown;
    }
  }
}

}  // namespace testing_support
