// Helpers shared by the tests: temporary directories, whole runs of the
// built program, files, and the real structures of the shared data folder.
#pragma once

#include <string>
#include <vector>

#include "hbond/tables.h"

namespace testing_support {

// A fresh directory, removed with everything in it on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the built program with `args` in directory `dir`. Standard output is
// captured, or sent to `stdout_to` when that is given (and `out` stays empty).
RunResult run_program(const std::string& dir, const std::vector<std::string>& args,
                      const std::string& stdout_to = "");
// Runs the library's run function in-process, in directory `dir`.
RunResult run_in_process(const std::string& dir, const std::vector<std::string>& args,
                         hbond::Search search = hbond::Search::grid);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& text);
bool file_exists(const std::string& path);
std::vector<std::string> split_lines(const std::string& text);  // by '\n', no final empty

// The folder of the real structures and expected outputs, or "" when absent.
std::string shared_data_dir();

// An ATOM record in the columns the reader takes: atom name as 4 columns
// (13-16), residue name in 18-20, chain 22, residue number 23-26, x y z 31-54.
std::string atom_line(int serial, const std::string& name4, const std::string& res3,
                      char chain, int resnum, double x, double y, double z);

// Tables holding the given atoms, as the reader would store them.
void add_atom(hbond::AtomSet& set, const std::string& atm3, const std::string& res3,
              char chain, int nr, float x, float y, float z, char col13 = ' ');

}  // namespace testing_support
