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
// goes to `out`, a fatal error's diagnostic to `err`. Returns the exit status:
// 0 at the usage banner, the open failure and the normal end, 1 after a fatal
// error.
int zelvorant(const std::vector<std::string>& args, std::ostream& out,
              std::ostream& err, const RunOptions& options = {});

}  // namespace hbond
