// Command line, parameter line, output names and the run header.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tables.h"

namespace hbond {

// The 25-line usage banner.
void write_usage(std::ostream& out);

// What the command line asks for.
enum class Parsed {
  run,      // a run on `filenm`
  help,     // the usage banner, asked for with -h or --help
  unknown,  // the usage banner, after an option word the program does not know
};

// Parses the arguments into `dst` and `filenm` (left empty when no argument
// names a file). The first option word that is not one of the four ends the
// parse. A value word is read when its option is met; a bad one throws
// FatalError.
Parsed parse_arguments(const std::vector<std::string>& args, Dst& dst, std::string& filenm);

// The parameter line of standard output.
std::string parameter_line(const Dst& dst, const std::string& filenm);

// The file name up to the first '.' of its last path component, with the
// directory part kept.
std::string base_name(const std::string& filenm);

// Who ran it where and when, each a fixed-width text.
struct RunStamp {
  std::string login;    // 30 characters
  std::string machine;  // 30 characters
  std::string date;     // 24-character ctime text and 6 blanks
};
RunStamp current_stamp();

// The five lines that open the report file.
std::vector<std::string> run_header(const std::string& filenm, const RunStamp& stamp);

}  // namespace hbond
