/*
 * Handles the command line and the text around a run: the usage banner, option parsing into Dst
 * and the file name, the parameter line, the base name of the input, and the login, host and date
 * stamp with the header built from it. parse_arguments fills `dst` and `filenm` in place and
 * reports through Parsed whether to run, show help, or stop on an unknown option.
 */
#include "setup.h"

#include <unistd.h>

#include <cstring>
#include <ctime>

#include "textio.h"

namespace hbond {

namespace {

constexpr const char* kBanner[] = {
    "",
    " Program Zelvorant detects hydrogen bonds between protein and nucleic acid",
    " residues by modelling hydrogen atom positions of  amino groups considering",
    " pyramidal geometry.  Extent of amino  group non-planarity giving rise to",
    " best hydrogen bond geometry is accepted.",
    "",
    " Written and maintained by the Zelvorant developers.",
    " Source, documentation and examples: the Zelvorant project repository.",
    " Questions and reports of faults: the project's issue tracker.",
    "",
    " Version 1.0 released on 17.2.2005.",
    " ----------------------------------",
    "",
    "[USAGE]: Zelvorant [-flags] filename",
    "Flags [optional]:",
    "",
    " -HB [real]   Upper cut-off distance between modelled hydrogen atom and",
    "              hydrogen bond acceptor [DEFAULT = 3.0]",
    "",
    " -HA [real]   Lower cut-off angle between HB donor, modelled hydrogen",
    "              atom and HB acceptor [DEFAULT = 90.0]",
    "",
    " -NH [real]   Upper cut-off distance between HB donor (non-hydrogen)",
    "              and HB acceptor [DEFAULT = 3.5]",
    " -PP [bool] Whether   protein-protein interaction is requested",
};

constexpr std::size_t kOptionChars = 19;  // characters 2 to 20 of an argument
constexpr std::size_t kStampWidth = 30;

// Characters 2 to 20 of an option argument, blanks dropped at the end.
std::string option_word(const std::string& arg) {
  // For "-HB" this gives "HB". A lone "-" gives an empty word, and "--help" gives "-help".
  std::string w = arg.substr(1, kOptionChars);
  while (!w.empty() && w.back() == ' ') w.pop_back();
  return w;
}

// Two letters in either case, exactly.
bool is_option(const std::string& w, char a, char b) {
  // Each letter may be upper or lower case on its own, so "hB" also matches. A longer word such as
  // "HBX" does not match.
  return w.size() == 2 && (w[0] == a || w[0] == a + ('a' - 'A')) &&
         (w[1] == b || w[1] == b + ('a' - 'A'));
}

// Pads with blanks or cuts, so the result is always exactly `width` characters.
std::string fixed(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

// An item of the run header: the text up to and including its first blank,
// or the whole text when it has none.
std::string item(const std::string& s) {
  const auto blank = s.find(' ');
  return blank == std::string::npos ? s : s.substr(0, blank + 1);
}

}  // namespace

void write_usage(std::ostream& out) {
  for (const char* line : kBanner) out << line << '\n';
}

Parsed parse_arguments(const std::vector<std::string>& args, Dst& dst, std::string& filenm) {
  const std::size_t narg = args.size();
  for (std::size_t n = 0; n < narg; ++n) {
    const std::string& arg = args[n];
    // Any argument starting with '-' is an option. The one after it is read as its value word,
    // even for -PP, which takes no value.
    if (!arg.empty() && arg[0] == '-') {
      const std::string w = option_word(arg);
      // The last argument has no value word: read it as a blank one.
      const bool has_value = n + 1 < narg;
      const std::string value = has_value ? args[n + 1] : std::string();
      // A value word that is no number is told with its option.
      auto read = [&](float& parameter) {
        try {
          read_value_word(value, parameter);
        } catch (const FatalError& e) {
          // The error names only the first three characters of the argument, e.g. "option -HB".
          const std::string option = "option " + arg.substr(0, 3);
          throw FatalError(e.what(), has_value ? option + ", value word " + quoted(value)
                                               : option + " has no value word");
        }
      };
      // Any other option word stops the parsing at once: "h" or "-help" asks for help, and
      // anything else is unknown.
      if (is_option(w, 'H', 'B'))
        read(dst.hbcut);
      else if (is_option(w, 'H', 'A'))
        read(dst.hacut);
      else if (is_option(w, 'N', 'H'))
        read(dst.nhcut);
      else if (is_option(w, 'P', 'P'))
        dst.ippflg = 1;
      else
        return w == "h" || w == "-help" ? Parsed::help : Parsed::unknown;
    } else if (n == 0 || args[n - 1].empty() || args[n - 1][0] != '-') {
      // A word counts as the file name only when the argument before it is not an option, so a
      // value word is never taken for the name. When several words qualify, the last one wins.
      filenm = arg;
      while (!filenm.empty() && filenm.back() == ' ') filenm.pop_back();
    }
  }
  return Parsed::run;
}

std::string parameter_line(const Dst& dst, const std::string& filenm) {
  std::string line = " HB dist";
  put_real(line, dst.hbcut, 5, 2);
  line += " HB angle";
  put_real(line, dst.hacut, 7, 2);
  line += " Heavy Atom Dist";
  put_real(line, dst.nhcut, 5, 2);
  line += " Input File ";
  line += filenm;
  // Names shorter than 50 characters are padded to 50; longer ones are kept whole.
  if (filenm.size() < 50) line.append(50 - filenm.size(), ' ');
  return line;
}

std::string base_name(const std::string& filenm) {
  const auto slash = filenm.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  // Only the file part is searched for a dot, but the directory is kept: "dir/1abc.pdb" gives
  // "dir/1abc", and "a.b/c" stays whole.
  const auto dot = filenm.find('.', start);
  return dot == std::string::npos ? filenm : filenm.substr(0, dot);
}

RunStamp current_stamp() {
  // The re-entrant forms, which give the same texts without a buffer shared
  // by the process.
  RunStamp s;
  char login[256];
  // On failure the login is left empty and then padded to 30 blanks.
  if (getlogin_r(login, sizeof login) != 0) login[0] = '\0';
  s.login = fixed(std::string(login, strnlen(login, sizeof login)), kStampWidth);
  // A roomy buffer: a long host name still gives its first 30 characters.
  char host[256] = {};
  // The buffer is zeroed and one byte is held back, so a truncated host name still ends in a
  // terminator.
  if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  s.machine = fixed(std::string(host, strnlen(host, kStampWidth)), kStampWidth);
  const std::time_t now = std::time(nullptr);
  char date[64];  // ctime_r needs 26
  const char* text = ctime_r(&now, date);
  // The first 24 characters of the ctime text drop its trailing line feed.
  s.date = fixed(text != nullptr ? std::string(text, strnlen(text, 24)) : "", kStampWidth);
  return s;
}

std::vector<std::string> run_header(const std::string& filenm, const RunStamp& stamp) {
  const auto blank = filenm.find(' ');
  const std::string file_item =
      (blank == std::string::npos ? filenm : filenm.substr(0, blank)) + " ";
  std::vector<std::string> lines;
  lines.push_back(" Calculation done for PDB-ID: " + file_item);
  // The login and host are padded with blanks, so `item` gives each name followed by one blank; a
  // name filling all 30 characters has no blank and is kept whole.
  lines.push_back(" by user: " + item(stamp.login) + " on Computer: " + item(stamp.machine));
  lines.push_back(std::string(40, ' ') + stamp.date);
  lines.push_back(FreeLine().text(std::string(50, '=')).str());
  lines.push_back(FreeLine().text(" ").str());
  return lines;
}

}  // namespace hbond
