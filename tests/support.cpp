#include "support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "hbond/zelvorant.h"

namespace testing_support {

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base != nullptr && *base ? base : "/tmp") + "/zelvorant-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

TempDir::~TempDir() {
  std::error_code ignored;  // a leftover folder in the temporary area is harmless
  std::filesystem::remove_all(path_, ignored);
}

namespace {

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

 private:
  std::string old_;
};

}  // namespace

RunResult run_program(const std::string& dir, const std::vector<std::string>& args,
                      const std::string& stdout_to) {
  TempDir capture;
  std::string cmd = "cd " + quote(dir) + " && " + quote(ZELVORANT_EXE);
  for (const std::string& a : args) cmd += " " + quote(a);
  cmd += " >" + quote(stdout_to.empty() ? capture.file("out") : stdout_to) + " 2>" +
         quote(capture.file("err")) + " </dev/null";
  const int raw = std::system(cmd.c_str());
  RunResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = read_file(capture.file("out"));
  r.err = read_file(capture.file("err"));
  return r;
}

RunResult run_in_process(const std::string& dir, const std::vector<std::string>& args,
                         hbond::Search search) {
  InDirectory in(dir);
  std::ostringstream out, err;
  hbond::RunOptions options;
  options.search = search;
  RunResult r;
  r.status = hbond::zelvorant(args, out, err, options);
  r.out = out.str();
  r.err = err.str();
  return r;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool file_exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto lf = text.find('\n', start);
    if (lf == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
  return lines;
}

std::string shared_data_dir() {
  const std::string dir = std::string(ZELVORANT_SOURCE_DIR) + "/../shared/data";
  return file_exists(dir + "/pdb") && file_exists(dir + "/expected") ? dir : "";
}

std::string atom_line(int serial, const std::string& name4, const std::string& res3,
                      char chain, int resnum, double x, double y, double z) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "ATOM  %5d %-4.4s %-3.3s %c%4d    %8.3f%8.3f%8.3f  1.00  0.00",
                serial, name4.c_str(), res3.c_str(), chain, resnum, x, y, z);
  return buf;
}

void add_atom(hbond::AtomSet& set, const std::string& atm3, const std::string& res3,
              char chain, int nr, float x, float y, float z, char col13) {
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

}  // namespace testing_support
