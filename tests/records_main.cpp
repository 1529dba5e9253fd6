// zelvorant_records ARGUMENT...
//
// Writes to standard output the records (records.h) of a run with the
// program's own arguments, the input name taken from the working directory.
// tests/golden/regenerate calls it beside each run of the program.
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "records.h"

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
      std::cerr << "usage: zelvorant_records ARGUMENT...\n";
      return 2;
    }
    std::cout << testing_support::records_text(testing_support::record_tables(args, ""));
    std::cout.flush();
    if (!std::cout) throw std::runtime_error("write to standard output failed");
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "zelvorant_records: " << e.what() << '\n';
    return 1;
  }
}
