// One run of the program, from its arguments to its exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tables.h"

namespace hbond {

struct RunOptions {
  // The neighbour search; the plain pass is the reference for the index.
  Search search = Search::grid;
};

// Runs the whole job on `args` (the program name excluded): standard output
// goes to `out`, a fatal error's diagnostic to `err`. `out` is flushed and
// checked before the function returns; a lost write to it, to the report or
// to the model file is a fatal error. Returns the exit status: 0 at the
// normal end and at the usage banner asked for (no argument, -h, --help); 1
// at the usage banner after an unknown option word, at the open failure, and
// after a fatal error (running out of memory included).
int zelvorant(const std::vector<std::string>& args, std::ostream& out,
              std::ostream& err, const RunOptions& options = {});

}  // namespace hbond
