// Scale benchmark: reading alone, the whole run with the plain pass and with
// the cell index, the program as a process, and gemmi contact as a yardstick,
// on two real structures and a nucleosome array of growing size.
//
//   zelvorant_bench --data DIR --exe ZELVORANT [--gemmi PATH|none]
//                   [--plain-max COPIES] [--reps N]
//
// Exits 0 when every judged target is met, 1 when one is missed, 2 on a usage
// or set-up error. The targets are judged on what a user feels: the
// executable, which starts afresh at every size, its time against gemmi
// contact's, and its peak memory. The in-process figures (the library called
// over and over in this one process) are printed for information only.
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
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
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

// A failure to set up or run what is measured: no verdict can be given.
struct SetupError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// One read of the whole file into fresh tables; returns the atom counts.
std::pair<int, int> read_once(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
  if (!in) throw SetupError("cannot open " + path);
  hbond::Tables t;
  hbond::read_coordinates(in.get(), t);
  return {t.prot.count(), t.nucl.count()};
}

double cpu_now() {
  timespec ts{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) != 0)
    throw SetupError(std::string("cannot read the processor clock: ") + std::strerror(errno));
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double seconds(const timeval& tv) {
  return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 1e-6;
}

// Best wall time and best processor time (user + system) of some runs, -1
// before the first; the processor time is what other work on a shared
// machine disturbs least. Only runs that succeeded are added.
struct Timing {
  double wall = -1, cpu = -1;
  void add(double w, double c) {
    wall = wall < 0 ? w : std::min(wall, w);
    cpu = cpu < 0 ? c : std::min(cpu, c);
  }
  void merge(const Timing& o) {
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
    const double wall = seconds_since(t0), cpu = cpu_now() - c0;
    if (status != 0) throw SetupError("the run failed on " + path + ": " + err.str());
    r.add(wall, cpu);
  }
  return r;
}

std::vector<char*> c_argv(const std::vector<std::string>& argv) {
  std::vector<char*> v;
  for (const std::string& a : argv) v.push_back(const_cast<char*>(a.c_str()));
  v.push_back(nullptr);
  return v;
}

std::string command_line(const std::vector<std::string>& argv) {
  std::string s;
  for (const std::string& a : argv) s += (s.empty() ? "" : " ") + a;
  return "`" + s + "`";
}

// How a child ended, from its wait status: empty when it exited with status 0.
std::string failure(int status) {
  if (WIFEXITED(status))
    return WEXITSTATUS(status) == 0 ? ""
                                    : "exited with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "was killed by signal " + std::to_string(WTERMSIG(status));
  return "ended with wait status " + std::to_string(status);
}

// wait4, again when a signal interrupts it; the child's pid, or -1.
pid_t wait_for(pid_t pid, int& status, rusage& ru) {
  pid_t w;
  do w = wait4(pid, &status, 0, &ru);
  while (w < 0 && errno == EINTR);
  return w;
}

// The end of what a failed child wrote to its standard error, for the message.
std::string error_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  constexpr std::size_t kKeep = 2000;
  if (text.size() > kKeep) text = "..." + text.substr(text.size() - kKeep);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text.empty() ? "" : ":\n" + text;
}

// One run of `argv`, its output thrown away and its standard error kept in
// `err_file`. A run that cannot be started or waited for, or that does not
// exit with status 0, is a set-up error: no figure of it may count.
Timing time_process(const std::vector<std::string>& argv, const std::string& err_file) {
  std::vector<char*> cargv = c_argv(argv);
  posix_spawn_file_actions_t fa;
  if (posix_spawn_file_actions_init(&fa) != 0)
    throw SetupError("cannot prepare to start " + command_line(argv));
  const bool ready = posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0) == 0 &&
                     posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0) == 0 &&
                     posix_spawn_file_actions_addopen(&fa, 2, err_file.c_str(),
                                                      O_WRONLY | O_CREAT | O_TRUNC, 0644) == 0;
  if (!ready) {
    posix_spawn_file_actions_destroy(&fa);
    throw SetupError("cannot prepare to start " + command_line(argv));
  }
  pid_t pid = -1;
  const auto t0 = Clock::now();
  const int rc = posix_spawn(&pid, cargv[0], &fa, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) throw SetupError("cannot start " + command_line(argv) + ": " + std::strerror(rc));
  int status = 0;
  rusage ru{};
  if (wait_for(pid, status, ru) != pid) {
    const int e = errno;
    throw SetupError("cannot wait for " + command_line(argv) + ": " + std::strerror(e));
  }
  const double wall = seconds_since(t0);
  const std::string failed = failure(status);
  if (!failed.empty()) throw SetupError(command_line(argv) + " " + failed + error_text(err_file));
  Timing r;
  r.add(wall, seconds(ru.ru_utime) + seconds(ru.ru_stime));
  return r;
}

// A child's peak resident set is only its own when the process that forks it
// is small: Linux carries the forking process's resident set (or, through
// vfork, its high-water mark) into the child's ru_maxrss. So this helper,
// started fresh, forks the measured command itself. The command's standard
// error is the helper's, and so is the helper's own message on a failure.
int peak_rss_helper(const char* out_file, char** argv) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0 && dup2(null, 0) >= 0 && dup2(null, 1) >= 0) execv(argv[0], argv);
    std::fprintf(stderr, "peak-rss: cannot run %s: %s\n", argv[0], std::strerror(errno));
    _exit(127);
  }
  if (pid < 0) {
    std::perror("peak-rss: fork");
    return 2;
  }
  int status = 0;
  rusage ru{};
  if (wait_for(pid, status, ru) != pid) {
    std::perror("peak-rss: wait4");
    return 2;
  }
  const std::string failed = failure(status);
  if (!failed.empty()) {
    std::vector<std::string> cmd;
    for (char** a = argv; *a; ++a) cmd.emplace_back(*a);
    std::fprintf(stderr, "peak-rss: %s %s\n", command_line(cmd).c_str(), failed.c_str());
    return 2;
  }
  std::ofstream out(out_file);
  out << ru.ru_maxrss << '\n';
  out.close();
  if (!out) {
    std::fprintf(stderr, "peak-rss: cannot write %s\n", out_file);
    return 2;
  }
  return 0;
}

// Peak resident set (KB) of one run of `argv`, through the helper mode.
long peak_rss(const std::string& self, const std::string& scratch, const std::string& err_file,
              const std::vector<std::string>& argv) {
  std::vector<std::string> cmd{self, "peak-rss", scratch};
  cmd.insert(cmd.end(), argv.begin(), argv.end());
  // A figure left by the last measurement must not stand for this one.
  std::remove(scratch.c_str());
  time_process(cmd, err_file);
  long kb = -1;
  std::ifstream in(scratch);
  if (!(in >> kb) || kb <= 0)
    throw SetupError("no peak resident set of " + command_line(argv) + " in " + scratch);
  return kb;
}

// The lines of `path`; a file that cannot be read is a set-up error.
std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw SetupError("cannot open " + path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (in.bad()) throw SetupError("cannot read " + path);
  return lines;
}

// Closes an input written for the benchmark: a line lost is a set-up error.
void finish(std::ofstream& out, const std::string& path) {
  out.close();
  if (!out) throw SetupError("cannot write " + path);
}

// The nucleosome `copies` times side by side along x, `spacing` apart, its
// ATOM, HETATM and TER records unchanged but for x; one END.
void write_array(const std::string& src, const std::string& dst, int copies, double spacing) {
  std::vector<std::string> records;
  for (const std::string& line : lines_of(src))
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
  finish(out, dst);
}

// The nucleosome with one more nucleotide atom and one more protein atom far
// off, at a corner that the PDB columns still allow.
void write_with_far_atoms(const std::string& src, const std::string& dst) {
  const std::vector<std::string> lines = lines_of(src);
  std::ofstream out(dst);
  for (const std::string& line : lines)
    if (line.rfind("END", 0) != 0) out << line << '\n';
  out << "ATOM  99998  O   GLY Z 999    9999.0009999.0009999.000  1.00  0.00           O\n";
  out << "ATOM  99999  OP1  DA Y 999    9999.0009999.0009999.000  1.00  0.00           O\n";
  out << "END\n";
  finish(out, dst);
}

struct Row {
  std::string name;
  std::string path;
  int copies = 0;          // rows of the array: copies of the nucleosome; 0 otherwise
  bool gemmi_runs = true;  // whether gemmi contact is timed on it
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

double pick(const Timing& t, bool cpu) { return cpu ? t.cpu : t.wall; }

void print_table(const std::vector<Row>& rows, bool cpu, bool have_gemmi) {
  std::printf("%-16s %7s %7s %7s %9s %9s %9s %9s %9s %9s %9s\n", "input", "protein", "nucleic",
              "read", "run plain", "run index", "plain -PP", "index -PP", "process", "proc -PP",
              "gemmi");
  for (const Row& r : rows)
    std::printf("%-16s %7d %7d %7s %9s %9s %9s %9s %9s %9s %9s\n", r.name.c_str(), r.natp, r.natn,
                ms(pick(r.read, cpu)).c_str(), ms(pick(r.plain[0], cpu)).c_str(),
                ms(pick(r.grid[0], cpu)).c_str(), ms(pick(r.plain[1], cpu)).c_str(),
                ms(pick(r.grid[1], cpu)).c_str(), ms(pick(r.proc[0], cpu)).c_str(),
                ms(pick(r.proc[1], cpu)).c_str(),
                have_gemmi ? ms(pick(r.gemmi, cpu)).c_str() : "skipped");
}

// The targets. The scale targets are judged on the program as a process.
constexpr double kMaxDoubling = 2.3;   // time ratio from each array size to twice it
constexpr double kMaxExponent = 1.1;   // e of time ~ atoms^e, fitted from x1 to x16
constexpr double kMaxOverGemmi = 1.0;  // process time over gemmi contact's
constexpr double kMaxPeakOverRead = 3.0;
// Fewer runs leave the best of them too exposed to other work on the machine.
constexpr int kMinReps = 5;

// A derived figure that cannot be had because a measurement is missing (a
// missing time or size is -1).
const double kMissing = std::nan("");

double ratio(double a, double b) { return a > 0 && b > 0 ? a / b : kMissing; }

// The exponent e of y ~ x^e: the slope of the least-squares line of log y on
// log x.
double fitted_exponent(const std::vector<double>& x, const std::vector<double>& y) {
  if (x.size() < 2 || x.size() != y.size()) return kMissing;
  std::vector<double> lx, ly;
  for (std::size_t k = 0; k < x.size(); ++k) {
    if (!(x[k] > 0) || !(y[k] > 0)) return kMissing;
    lx.push_back(std::log(x[k]));
    ly.push_back(std::log(y[k]));
  }
  const double n = static_cast<double>(lx.size());
  double mx = 0, my = 0;
  for (std::size_t k = 0; k < lx.size(); ++k) {
    mx += lx[k] / n;
    my += ly[k] / n;
  }
  double sxy = 0, sxx = 0;
  for (std::size_t k = 0; k < lx.size(); ++k) {
    sxy += (lx[k] - mx) * (ly[k] - my);
    sxx += (lx[k] - mx) * (lx[k] - mx);
  }
  return sxx > 0 ? sxy / sxx : kMissing;
}

// "%5.2f", or "-" for a missing figure.
std::string fixed2(double q) {
  if (std::isnan(q)) return "    -";
  char b[32];
  std::snprintf(b, sizeof b, "%5.2f", q);
  return b;
}

// Counts the judged targets and the missed ones; a missing figure misses its
// target.
struct Verdicts {
  int judged = 0, missed = 0, unjudged = 0;
  const char* operator()(double q, double limit) {
    ++judged;
    const bool ok = q <= limit;  // false for a missing figure
    if (!ok) ++missed;
    return ok ? "met" : "MISSED";
  }
};

using TimingOf = const Timing& (*)(const Row&, int mode);

// Each doubling of the array, `of` giving the timing of a row in a mode:
// "x1  -> x2    1.55 [ 1.56]" lines, the verdict appended when `judge`.
void print_doublings(const std::vector<const Row*>& array, TimingOf of, Verdicts* judge) {
  for (int m = 0; m < 2; ++m)
    for (std::size_t k = 1; k < array.size(); ++k) {
      const Row &a = *array[k - 1], &b = *array[k];
      const double q = ratio(pick(of(b, m), true), pick(of(a, m), true));
      std::printf("  %-7s  x%-2d -> x%-2d  %s [%s]", kModeName[m], a.copies, b.copies,
                  fixed2(q).c_str(),
                  fixed2(ratio(pick(of(b, m), false), pick(of(a, m), false))).c_str());
      if (judge) std::printf("  %s", (*judge)(q, kMaxDoubling));
      std::printf("\n");
    }
}

// The fitted exponent of time against atom count over the array, per mode.
void print_exponents(const std::vector<const Row*>& array, TimingOf of, Verdicts* judge) {
  for (int m = 0; m < 2; ++m) {
    std::vector<double> atoms, cpu, wall;
    for (const Row* r : array) {
      atoms.push_back(r->natp + r->natn);
      cpu.push_back(pick(of(*r, m), true));
      wall.push_back(pick(of(*r, m), false));
    }
    const double e = fitted_exponent(atoms, cpu);
    std::printf("  %-7s  exponent %s [%s]", kModeName[m], fixed2(e).c_str(),
                fixed2(fitted_exponent(atoms, wall)).c_str());
    if (judge) std::printf("  %s", (*judge)(e, kMaxExponent));
    std::printf("\n");
  }
}

const Timing& process_of(const Row& r, int m) { return r.proc[m]; }
const Timing& index_of(const Row& r, int m) { return r.grid[m]; }
const Timing& plain_of(const Row& r, int m) { return r.plain[m]; }

// Prints every judged target with its verdict, then the figures shown for
// information only; returns the number of targets missed.
int print_targets(const std::vector<Row>& rows, bool have_gemmi, double total) {
  std::vector<const Row*> array;
  for (const Row& r : rows)
    if (r.copies > 0) array.push_back(&r);
  const Row& lsu = rows[1];
  const Row& largest = *std::max_element(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a.natp + a.natn < b.natp + b.natn;
  });
  const std::string sizes =
      "x" + std::to_string(array.front()->copies) + " to x" + std::to_string(array.back()->copies);

  Verdicts judge;
  std::printf(
      "\nJudged targets (processor time, user + system, of the best run; the same"
      " figure in wall time\nin brackets):\n");
  std::printf(
      "The program as a process: each doubling of the array takes at most %.1f times as"
      " long:\n",
      kMaxDoubling);
  print_doublings(array, process_of, &judge);
  std::printf(
      "The program as a process: its time grows at most as atoms^%.1f (least squares of"
      " log time on\nlog atoms, %s):\n",
      kMaxExponent, sizes.c_str());
  print_exponents(array, process_of, &judge);
  std::printf("The program as a process takes no longer than gemmi contact:\n");
  for (int k = 0; k < 2; ++k)
    for (int m = 0; m < 2; ++m) {
      const Row& r = rows[static_cast<std::size_t>(k)];
      if (!have_gemmi) {
        std::printf("  %-15s %-7s  gemmi not available: not judged\n", r.name.c_str(),
                    kModeName[m]);
        ++judge.unjudged;
        continue;
      }
      const double q = ratio(pick(r.proc[m], true), r.gemmi.cpu);
      std::printf("  %-15s %-7s  process/gemmi %s [%s]  %s\n", r.name.c_str(), kModeName[m],
                  fixed2(q).c_str(), fixed2(ratio(pick(r.proc[m], false), r.gemmi.wall)).c_str(),
                  judge(q, kMaxOverGemmi));
    }
  std::printf(
      "Peak memory of the whole run on the largest input within %.0f times reading"
      " alone:\n",
      kMaxPeakOverRead);
  for (int m = 0; m < 2; ++m) {
    const double q =
        ratio(static_cast<double>(largest.run_kb[m]), static_cast<double>(largest.read_kb));
    std::printf("  %-7s  %s: %ld KB / %ld KB = %s  %s\n", kModeName[m], largest.name.c_str(),
                largest.run_kb[m], largest.read_kb, fixed2(q).c_str(), judge(q, kMaxPeakOverRead));
  }

  std::printf("\nFor information only, not judged:\n");
  std::printf("The whole run in-process with the index, each doubling of the array:\n");
  print_doublings(array, index_of, nullptr);
  std::printf("The whole run in-process with the index, fitted exponent (%s):\n", sizes.c_str());
  print_exponents(array, index_of, nullptr);
  std::printf("The whole run in-process with the plain pass, each doubling of the array:\n");
  print_doublings(array, plain_of, nullptr);
  // The whole run also writes the model file and the report, so on a shared
  // machine its time swings with the kernel's write path more than with the
  // program.
  std::printf(
      "On 6zu5_lsu, the whole run in-process and the program as a process against reading"
      " alone\nin-process:\n");
  for (int m = 0; m < 2; ++m)
    std::printf("  %-7s  run/read %s [%s]  process/read %s [%s]\n", kModeName[m],
                fixed2(ratio(pick(lsu.grid[m], true), lsu.read.cpu)).c_str(),
                fixed2(ratio(pick(lsu.grid[m], false), lsu.read.wall)).c_str(),
                fixed2(ratio(pick(lsu.proc[m], true), lsu.read.cpu)).c_str(),
                fixed2(ratio(pick(lsu.proc[m], false), lsu.read.wall)).c_str());
  std::printf(
      "\"1kx5 + far atoms\": the nucleosome with one protein and one nucleotide atom"
      " added at\n(9999, 9999, 9999); gemmi contact is not timed on it, since it stops there"
      " with std::bad_alloc.\n");

  const std::string unjudged =
      judge.unjudged == 0 ? ""
                          : " (without gemmi, " + std::to_string(judge.unjudged) + " not judged)";
  if (judge.missed == 0)
    std::printf("\nAll %d judged targets met%s; measured in %.0f s.\n", judge.judged,
                unjudged.c_str(), total);
  else
    std::printf("\n%d of %d judged targets MISSED%s; measured in %.0f s.\n", judge.missed,
                judge.judged, unjudged.c_str(), total);
  return judge.missed;
}

// The inputs, copied or generated into `dir`: the two real structures, the
// nucleosome array, and the nucleosome with far atoms.
std::vector<Row> make_inputs(const fs::path& data, const fs::path& dir) {
  std::vector<Row> rows;
  for (const char* f : {"1kx5_gemmi.pdb", "6zu5_lsu.pdb"}) {
    Row r;
    r.name = f;
    r.path = (dir / f).string();
    fs::copy_file(data / f, r.path);
    rows.push_back(r);
  }
  const std::string nucleosome = (data / "1kx5_gemmi.pdb").string();
  for (int copies : {1, 2, 4, 8, 16}) {
    Row r;
    r.name = "1kx5 x" + std::to_string(copies);
    r.path = (dir / ("array" + std::to_string(copies) + ".pdb")).string();
    r.copies = copies;
    write_array(nucleosome, r.path, copies, 300.0);
    rows.push_back(r);
  }
  Row far;
  far.name = "1kx5 + far atoms";
  far.path = (dir / "far.pdb").string();
  far.gemmi_runs = false;
  write_with_far_atoms(nucleosome, far.path);
  rows.push_back(far);
  for (Row& r : rows) std::tie(r.natp, r.natn) = read_once(r.path);
  // The scale targets hold only if the array really grows with its copies.
  const Row& one = rows[2];
  for (const Row& r : rows) {
    const bool sized = r.copies == 0
                           ? r.natp > 0 && r.natn > 0
                           : r.natp == r.copies * one.natp && r.natn == r.copies * one.natn;
    if (!sized || one.natp == 0 || one.natn == 0)
      throw SetupError("unexpected atom counts in " + r.path + ": " + std::to_string(r.natp) +
                       " protein, " + std::to_string(r.natn) + " nucleic");
  }
  return rows;
}

struct Setup {
  std::string exe, self, gemmi, scratch, errors;
  int reps = kMinReps, plain_max = 16;
};

// Every measurement of every row.
void measure(std::vector<Row>& rows, const Setup& s) {
  const bool have_gemmi = s.gemmi != "none";
  const std::vector<std::string> mode_options[2] = {{}, {"-PP"}};
  auto command = [&](const Row& r, int m) {
    std::vector<std::string> cmd{s.exe, r.path};
    cmd.insert(cmd.end(), mode_options[m].begin(), mode_options[m].end());
    return cmd;
  };
  for (Row& r : rows) {
    r.read_kb = peak_rss(s.self, s.scratch, s.errors, {s.self, "read-once", r.path});
    for (int m = 0; m < 2; ++m) r.run_kb[m] = peak_rss(s.self, s.scratch, s.errors, command(r, m));
  }
  // Round after round over all inputs, so that a spell of other work on the
  // machine spoils one run of each input rather than all runs of one.
  for (int k = 0; k < s.reps; ++k) {
    std::fprintf(stderr, "  round %d of %d\n", k + 1, s.reps);
    for (Row& r : rows) {
      r.read.merge(time_read(r.path, 1));
      for (int m = 0; m < 2; ++m) {
        r.grid[m].merge(time_run(r.path, mode_options[m], hbond::Search::grid, 1));
        r.proc[m].merge(time_process(command(r, m), s.errors));
      }
      if (have_gemmi && r.gemmi_runs)
        r.gemmi.merge(time_process({s.gemmi, "contact", "-d", "3.5", "--nosym", r.path}, s.errors));
    }
  }
  // The plain pass grows with the product of the set sizes: fewer runs.
  std::fprintf(stderr, "  the plain pass\n");
  for (int k = 0; k < 3; ++k)
    for (Row& r : rows)
      if (r.copies <= s.plain_max && (k == 0 || r.natp + r.natn <= 50000))
        for (int m = 0; m < 2; ++m)
          r.plain[m].merge(time_run(r.path, mode_options[m], hbond::Search::plain, 1));
}

// A whole number from `lo` to a million, or false.
bool parse_count(const std::string& v, int lo, int& n) {
  if (v.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long x = std::strtol(v.c_str(), &end, 10);
  if (*end != '\0' || errno != 0 || x < lo || x > 1000000) return false;
  n = static_cast<int>(x);
  return true;
}

int usage() {
  std::cerr << "usage: zelvorant_bench --data DIR --exe ZELVORANT [--gemmi PATH|none]"
               " [--plain-max COPIES] [--reps N]   (N at least "
            << kMinReps << ")\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "read-once") == 0) {
    try {
      read_once(argv[2]);
    } catch (const std::exception& e) {
      std::cerr << e.what() << '\n';
      return 2;
    }
    return 0;
  }
  if (argc >= 4 && std::strcmp(argv[1], "peak-rss") == 0) return peak_rss_helper(argv[2], argv + 3);

  std::string data;
  Setup s;
  s.gemmi = "none";
  if (argc % 2 == 0) return usage();
  for (int k = 1; k + 1 < argc; k += 2) {
    const std::string o = argv[k], v = argv[k + 1];
    if (o == "--data")
      data = v;
    else if (o == "--exe")
      s.exe = v;
    else if (o == "--gemmi")
      s.gemmi = v;
    else if (o == "--plain-max") {
      if (!parse_count(v, 0, s.plain_max)) return usage();
    } else if (o == "--reps") {
      if (!parse_count(v, kMinReps, s.reps)) return usage();
    } else
      return usage();
  }
  if (data.empty() || s.exe.empty()) return usage();

  fs::path dir;
  int status = 2;
  try {
    s.exe = fs::absolute(s.exe).string();
    s.self = fs::canonical("/proc/self/exe").string();
    std::string tmpl = (fs::temp_directory_path() / "zelvorant-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr)
      throw SetupError(std::string("cannot make a temporary directory: ") + std::strerror(errno));
    dir = tmpl;
    s.scratch = (dir / "rss.txt").string();
    s.errors = (dir / "stderr.txt").string();

    std::vector<Row> rows = make_inputs(data, dir);
    const auto t_all = Clock::now();
    measure(rows, s);
    const double total = seconds_since(t_all);
    const bool have_gemmi = s.gemmi != "none";

    std::printf(
        "\nread = hbond::read_coordinates in-process; run = hbond::zelvorant in-process"
        " (reader, donor pass,\nboth writers), with the plain pass or the index;"
        " process = the zelvorant executable;\ngemmi = gemmi contact -d 3.5 --nosym."
        " Best of %d runs, taken in rounds over all inputs (the plain\npass: best of 3,"
        " of 1 above 50,000 atoms).\n",
        s.reps);
    if (s.plain_max < 16)
      std::printf("The plain pass was measured up to %d copies only.\n", s.plain_max);
    std::printf("\nProcessor time (user + system), ms:\n");
    print_table(rows, true, have_gemmi);
    std::printf("\nWall time, ms:\n");
    print_table(rows, false, have_gemmi);

    std::printf(
        "\nPeak resident set, KB (each a process of its own): reading alone; whole run;"
        " whole run -PP\n");
    for (const Row& r : rows)
      std::printf("%-16s %8ld %8ld %8ld\n", r.name.c_str(), r.read_kb, r.run_kb[0], r.run_kb[1]);

    status = print_targets(rows, have_gemmi, total) == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::cerr << "zelvorant_bench: " << e.what() << '\n';
  }
  // The verdict must have reached its reader.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::perror("zelvorant_bench: standard output");
    status = 2;
  }
  std::error_code ec;
  if (!dir.empty()) fs::remove_all(dir, ec);
  if (ec)
    std::cerr << "zelvorant_bench: cannot remove " << dir.string() << ": " << ec.message() << '\n';
  return status;
}
