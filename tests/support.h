// Helpers shared by the tests: whole runs of the built program, files, the
// real structures of the shared data folder, and hand-made atoms; with
// those of support_core.h, which the fuzz targets share.
#pragma once

#include <string>
#include <vector>

#include "hbond/tables.h"
#include "support_core.h"

namespace testing_support {

// Runs the built program with `args` in directory `dir`. Standard output is
// captured, or sent to `stdout_to` when that is given (and `out` stays empty).
RunResult run_program(const std::string& dir, const std::vector<std::string>& args,
                      const std::string& stdout_to = "");

void write_file(const std::string& path, const std::string& text);
bool file_exists(const std::string& path);

// The folder of the real structures and expected outputs, or "" when absent.
std::string shared_data_dir();

// An ATOM record in the columns the reader takes: atom name as 4 columns
// (13-16), residue name in 18-20, chain 22, residue number 23-26, x y z 31-54.
std::string atom_line(int serial, const std::string& name4, const std::string& res3, char chain,
                      int resnum, double x, double y, double z);

// Tables holding the given atoms, as the reader would store them.
void add_atom(hbond::AtomSet& set, const std::string& atm3, const std::string& res3, char chain,
              int nr, float x, float y, float z, char col13 = ' ');

// A test failure unless both record tables hold the same rows bit for bit;
// the first few rows that differ are shown.
void expect_same_rows(const std::vector<hbond::HbRow>& a, const std::vector<hbond::HbRow>& b,
                      const std::string& table);

}  // namespace testing_support
