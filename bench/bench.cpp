// Scale benchmark: reading alone, the whole run with the plain pass and with
// the cell index, the program as a process, and gemmi contact as a yardstick,
// on two real structures and a nucleosome array of growing size.
//
//   zelvorant_bench --data DIR --exe ZELVORANT [--gemmi PATH|none]
//                   [--plain-max COPIES] [--reps N]
//
// Helper modes, run as child processes by the benchmark itself:
//   zelvorant_bench read-once FILE    reads FILE with the program's reader
//   zelvorant_bench peak-rss OUT CMD...
//                                     runs CMD and writes its peak resident
//                                     set (KB) to OUT
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "hbond/reader.h"
#include "hbond/tables.h"
#include "hbond/zelvorant.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// One read of the whole file into fresh tables; returns the atom counts.
std::pair<int, int> read_once(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
  if (!in) {
    std::cerr << "cannot open " << path << '\n';
    std::exit(2);
  }
  hbond::Tables t;
  hbond::read_coordinates(in.get(), t);
  return {t.prot.count(), t.nucl.count()};
}

double cpu_now() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double seconds(const timeval& tv) {
  return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 1e-6;
}

// Best wall time and best processor time (user + system) of some runs; the
// processor time is what other work on a shared machine disturbs least.
struct Timing {
  double wall = -1, cpu = -1;
  bool ok = true;
  void add(double w, double c) {
    wall = wall < 0 ? w : std::min(wall, w);
    cpu = cpu < 0 ? c : std::min(cpu, c);
  }
  void merge(const Timing& o) {
    if (!o.ok) ok = false;
    if (o.wall >= 0) add(o.wall, o.cpu);
  }
};

Timing time_read(const std::string& path, int reps) {
  Timing r;
  for (int k = 0; k < reps; ++k) {
    const auto t0 = Clock::now();
    const double c0 = cpu_now();
    read_once(path);
    r.add(seconds_since(t0), cpu_now() - c0);
  }
  return r;
}

// The whole run in-process, outputs beside the input.
Timing time_run(const std::string& path, const std::vector<std::string>& options,
                hbond::Search search, int reps) {
  std::vector<std::string> args{path};
  args.insert(args.end(), options.begin(), options.end());
  hbond::RunOptions opt;
  opt.search = search;
  Timing r;
  for (int k = 0; k < reps; ++k) {
    std::ostringstream out, err;
    const auto t0 = Clock::now();
    const double c0 = cpu_now();
    const int status = hbond::zelvorant(args, out, err, opt);
    r.add(seconds_since(t0), cpu_now() - c0);
    if (status != 0) {
      std::cerr << "run failed on " << path << ": " << err.str();
      std::exit(2);
    }
  }
  return r;
}

std::vector<char*> c_argv(const std::vector<std::string>& argv) {
  std::vector<char*> v;
  for (const std::string& a : argv) v.push_back(const_cast<char*>(a.c_str()));
  v.push_back(nullptr);
  return v;
}

// Runs `argv` `reps` times with its output thrown away.
Timing time_process(const std::vector<std::string>& argv, int reps) {
  Timing r;
  std::vector<char*> cargv = c_argv(argv);
  for (int k = 0; k < reps; ++k) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const auto t0 = Clock::now();
    const int rc = posix_spawn(&pid, cargv[0], &fa, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
      r.ok = false;
      return r;
    }
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    r.add(seconds_since(t0), seconds(ru.ru_utime) + seconds(ru.ru_stime));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) r.ok = false;
  }
  return r;
}

// A child's peak resident set is only its own when the process that forks it
// is small: Linux carries the forking process's resident set (or, through
// vfork, its high-water mark) into the child's ru_maxrss. So this helper,
// started fresh, forks the measured command itself.
int peak_rss_helper(const char* out_file, char** argv) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    execv(argv[0], argv);
    _exit(127);
  }
  int status = 0;
  rusage ru{};
  if (pid < 0 || wait4(pid, &status, 0, &ru) < 0) return 2;
  std::ofstream(out_file) << ru.ru_maxrss << '\n';
  return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

// Peak resident set (KB) of one run of `argv`, through the helper mode; -1
// if it failed.
long peak_rss(const std::string& self, const std::string& scratch,
              const std::vector<std::string>& argv) {
  std::vector<std::string> cmd{self, "peak-rss", scratch};
  cmd.insert(cmd.end(), argv.begin(), argv.end());
  if (!time_process(cmd, 1).ok) return -1;
  long kb = -1;
  std::ifstream(scratch) >> kb;
  return kb;
}

// The nucleosome `copies` times side by side along x, `spacing` apart, its
// ATOM, HETATM and TER records unchanged but for x; one END.
void write_array(const std::string& src, const std::string& dst, int copies, double spacing) {
  std::ifstream in(src);
  std::vector<std::string> records;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("ATOM", 0) == 0 || line.rfind("HETATM", 0) == 0 || line.rfind("TER", 0) == 0)
      records.push_back(line);
  std::ofstream out(dst);
  for (int c = 0; c < copies; ++c)
    for (std::string line : records) {
      if (c > 0 && line.size() >= 38 && line.rfind("TER", 0) != 0) {
        const double x = std::strtod(line.substr(30, 8).c_str(), nullptr) + spacing * c;
        char field[32];
        std::snprintf(field, sizeof field, "%8.3f", x);
        line.replace(30, 8, field);
      }
      out << line << '\n';
    }
  out << "END\n";
}

// The nucleosome with one more nucleotide atom and one more protein atom far
// off, at a corner that the PDB columns still allow.
void write_with_far_atoms(const std::string& src, const std::string& dst) {
  std::ifstream in(src);
  std::ofstream out(dst);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("END", 0) != 0) out << line << '\n';
  out << "ATOM  99998  O   GLY Z 999    9999.0009999.0009999.000  1.00  0.00           O\n";
  out << "ATOM  99999  OP1  DA Y 999    9999.0009999.0009999.000  1.00  0.00           O\n";
  out << "END\n";
}

struct Row {
  std::string name;
  std::string path;
  int copies = 0;  // rows of the array: copies of the nucleosome; 0 otherwise
  int natp = 0, natn = 0;
  Timing read;
  Timing plain[2], grid[2], proc[2];  // [0] default mode, [1] -PP
  Timing gemmi;
  long read_kb = -1, run_kb[2] = {-1, -1};
};

const char* const kModeName[2] = {"default", "-PP"};

std::string ms(double s) {
  if (s < 0) return "-";
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", s * 1e3);
  return b;
}

double pick(const Timing& t, bool cpu) { return !t.ok ? -1 : cpu ? t.cpu : t.wall; }

void print_table(const std::vector<Row>& rows, bool cpu, bool have_gemmi) {
  std::printf("%-16s %7s %7s %7s %9s %9s %9s %9s %9s %9s %9s\n", "input", "protein", "nucleic",
              "read", "run plain", "run index", "plain -PP", "index -PP", "process", "proc -PP",
              "gemmi");
  for (const Row& r : rows)
    std::printf("%-16s %7d %7d %7s %9s %9s %9s %9s %9s %9s %9s\n", r.name.c_str(), r.natp,
                r.natn, ms(pick(r.read, cpu)).c_str(), ms(pick(r.plain[0], cpu)).c_str(),
                ms(pick(r.grid[0], cpu)).c_str(), ms(pick(r.plain[1], cpu)).c_str(),
                ms(pick(r.grid[1], cpu)).c_str(), ms(pick(r.proc[0], cpu)).c_str(),
                ms(pick(r.proc[1], cpu)).c_str(),
                have_gemmi ? ms(pick(r.gemmi, cpu)).c_str() : "skipped");
}

int usage() {
  std::cerr << "usage: zelvorant_bench --data DIR --exe ZELVORANT [--gemmi PATH|none]"
               " [--plain-max COPIES] [--reps N]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "read-once") == 0) {
    read_once(argv[2]);
    return 0;
  }
  if (argc >= 4 && std::strcmp(argv[1], "peak-rss") == 0) return peak_rss_helper(argv[2], argv + 3);

  std::string data, exe, gemmi = "none";
  int plain_max = 16, reps = 5;
  if (argc % 2 == 0) return usage();
  for (int k = 1; k + 1 < argc; k += 2) {
    const std::string o = argv[k], v = argv[k + 1];
    if (o == "--data") data = v;
    else if (o == "--exe") exe = v;
    else if (o == "--gemmi") gemmi = v;
    else if (o == "--plain-max") plain_max = std::atoi(v.c_str());
    else if (o == "--reps") reps = std::max(1, std::atoi(v.c_str()));
    else return usage();
  }
  if (data.empty() || exe.empty()) return usage();
  exe = fs::absolute(exe).string();
  const std::string self = fs::canonical("/proc/self/exe").string();
  const bool have_gemmi = gemmi != "none";

  std::string tmpl = (fs::temp_directory_path() / "zelvorant-bench-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) {
    std::perror("mkdtemp");
    return 2;
  }
  const fs::path dir = tmpl;
  const std::string scratch = (dir / "rss.txt").string();

  std::vector<Row> rows;
  for (const char* f : {"1kx5_gemmi.pdb", "6zu5_lsu.pdb"}) {
    Row r;
    r.name = f;
    r.path = (dir / f).string();
    fs::copy_file(fs::path(data) / f, r.path);
    rows.push_back(r);
  }
  const std::string nucleosome = (fs::path(data) / "1kx5_gemmi.pdb").string();
  for (int copies : {1, 2, 4, 8, 16}) {
    Row r;
    r.name = "1kx5 x" + std::to_string(copies);
    r.path = (dir / ("array" + std::to_string(copies) + ".pdb")).string();
    r.copies = copies;
    write_array(nucleosome, r.path, copies, 300.0);
    rows.push_back(r);
  }
  {
    Row r;
    r.name = "1kx5 + far atoms";
    r.path = (dir / "far.pdb").string();
    write_with_far_atoms(nucleosome, r.path);
    rows.push_back(r);
  }

  const std::vector<std::string> mode_options[2] = {{}, {"-PP"}};
  const auto t_all = Clock::now();
  for (Row& r : rows) {
    std::tie(r.natp, r.natn) = read_once(r.path);
    r.read_kb = peak_rss(self, scratch, {self, "read-once", r.path});
    for (int m = 0; m < 2; ++m) {
      std::vector<std::string> cmd{exe, r.path};
      cmd.insert(cmd.end(), mode_options[m].begin(), mode_options[m].end());
      r.run_kb[m] = peak_rss(self, scratch, cmd);
    }
  }
  // Round after round over all inputs, so that a spell of other work on the
  // machine spoils one run of each input rather than all runs of one.
  for (int k = 0; k < reps; ++k) {
    std::fprintf(stderr, "  round %d of %d\n", k + 1, reps);
    for (Row& r : rows) {
      r.read.merge(time_read(r.path, 1));
      for (int m = 0; m < 2; ++m) {
        r.grid[m].merge(time_run(r.path, mode_options[m], hbond::Search::grid, 1));
        std::vector<std::string> cmd{exe, r.path};
        cmd.insert(cmd.end(), mode_options[m].begin(), mode_options[m].end());
        r.proc[m].merge(time_process(cmd, 1));
      }
      if (have_gemmi)
        r.gemmi.merge(time_process({gemmi, "contact", "-d", "3.5", "--nosym", r.path}, 1));
    }
  }
  // The plain pass grows with the product of the set sizes: fewer runs.
  std::fprintf(stderr, "  the plain pass\n");
  for (int k = 0; k < 3; ++k)
    for (Row& r : rows)
      if (r.copies <= plain_max && (k == 0 || r.natp + r.natn <= 50000))
        for (int m = 0; m < 2; ++m)
          r.plain[m].merge(time_run(r.path, mode_options[m], hbond::Search::plain, 1));
  const double total = seconds_since(t_all);

  std::printf("\nread = hbond::read_coordinates in-process; run = hbond::zelvorant in-process"
              " (reader, donor pass,\nboth writers), with the plain pass or the index;"
              " process = the zelvorant executable;\ngemmi = gemmi contact -d 3.5 --nosym."
              " Best of %d runs, taken in rounds over all inputs (the plain\npass: best of 3, of 1 above 50,000 atoms).\n",
              reps);
  if (plain_max < 16) std::printf("The plain pass was measured up to %d copies only.\n", plain_max);
  std::printf("\nProcessor time (user + system), ms:\n");
  print_table(rows, true, have_gemmi);
  std::printf("\nWall time, ms:\n");
  print_table(rows, false, have_gemmi);

  std::printf("\nPeak resident set, KB (each a process of its own): reading alone; whole run;"
              " whole run -PP\n");
  for (const Row& r : rows)
    std::printf("%-16s %8ld %8ld %8ld\n", r.name.c_str(), r.read_kb, r.run_kb[0], r.run_kb[1]);

  int missed = 0;
  auto verdict = [&](bool ok) {
    if (!ok) ++missed;
    return ok ? "met" : "MISSED";
  };
  auto ratio = [](double a, double b) { return a > 0 && b > 0 ? a / b : -1.0; };
  std::printf("\nTargets (judged on processor time; the wall-time ratio in brackets)\n");
  std::printf("Each doubling of the array multiplies the whole run (index) by at most 2.3:\n");
  for (int m = 0; m < 2; ++m)
    for (std::size_t k = 1; k < rows.size(); ++k)
      if (rows[k].copies > 1 && rows[k - 1].copies * 2 == rows[k].copies) {
        const Row &a = rows[k - 1], &b = rows[k];
        const double q = ratio(b.grid[m].cpu, a.grid[m].cpu);
        const double qp = ratio(b.plain[m].cpu, a.plain[m].cpu);
        std::printf("  %-7s x%-2d -> x%-2d  %5.2f [%5.2f]  (plain pass %s)  %s\n", kModeName[m],
                    a.copies, b.copies, q, ratio(b.grid[m].wall, a.grid[m].wall),
                    qp < 0 ? "-" : std::to_string(qp).substr(0, 4).c_str(),
                    verdict(q > 0 && q <= 2.3));
      }
  std::printf("The program as a process takes no longer than gemmi contact:\n");
  for (int k = 0; k < 2; ++k)
    for (int m = 0; m < 2; ++m) {
      const Row& r = rows[static_cast<std::size_t>(k)];
      if (!have_gemmi || !r.gemmi.ok) {
        std::printf("  %-15s %-7s  gemmi not available: skipped\n", r.name.c_str(), kModeName[m]);
        continue;
      }
      const double q = ratio(pick(r.proc[m], true), r.gemmi.cpu);
      std::printf("  %-15s %-7s  process/gemmi %5.2f [%5.2f]  %s\n", r.name.c_str(), kModeName[m],
                  q, ratio(pick(r.proc[m], false), r.gemmi.wall), verdict(q > 0 && q <= 1.0));
    }
  std::printf("On 6zu5_lsu the whole run takes at most 3 times as long as reading alone:\n");
  for (int m = 0; m < 2; ++m) {
    const Row& r = rows[1];
    const double q = ratio(r.grid[m].cpu, r.read.cpu);
    std::printf("  %-7s  run/read %5.2f [%5.2f]  process/read %5.2f [%5.2f]  %s\n", kModeName[m],
                q, ratio(r.grid[m].wall, r.read.wall), ratio(pick(r.proc[m], true), r.read.cpu),
                ratio(pick(r.proc[m], false), r.read.wall), verdict(q > 0 && q <= 3.0));
  }
  std::printf("Peak memory of the whole run on the largest input within 3 times reading alone:\n");
  const Row& largest = *std::max_element(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a.natp + a.natn < b.natp + b.natn;
  });
  for (int m = 0; m < 2; ++m) {
    const double q = ratio(static_cast<double>(largest.run_kb[m]), static_cast<double>(largest.read_kb));
    std::printf("  %-7s  %s: %ld KB / %ld KB = %5.2f  %s\n", kModeName[m], largest.name.c_str(),
                largest.run_kb[m], largest.read_kb, q, verdict(q > 0 && q <= 3.0));
  }
  std::printf("(\"1kx5 + far atoms\", for information only: the nucleosome with one protein and one"
              " nucleotide atom\nadded at (9999, 9999, 9999).)\n");
  std::printf("\n%d target(s) missed; measured in %.0f s.\n", missed, total);

  std::error_code ec;
  fs::remove_all(dir, ec);
  return missed == 0 ? 0 : 1;
}
