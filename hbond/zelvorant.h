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
// goes to `out`; a fatal error's diagnostic (two lines: what failed, and the
// file, line or option it concerns) and the warning of a run that took no
// atom go to `err`. `out` is flushed and checked right after the parameter
// line, before any output file is opened, and again before the function
// returns: a loss there fails the run, but once the files are open only
// after both are complete. A lost write to the report or the model file is
// a fatal error. Returns the exit status: 0 at the normal end and at the
// usage banner asked for (no argument, -h, --help); 1 at the usage banner
// after an unknown option word, at the open failure, and after a fatal
// error (running out of memory included).
//
// What a caller in the same process must know:
// - The input name is taken relative to the working directory, and the two
//   outputs are written beside the input (<name up to its first '.'>_HB.out
//   and _HB.pdb), replacing files of those names. Two runs at once must
//   neither share an input base name nor change the working directory.
// - Everything the run keeps is its own: it uses no global state, and the
//   login name, date and error texts come from the re-entrant C library
//   calls, so that runs in several threads do not disturb each other.
// - The program itself first gives closed standard descriptors to /dev/null
//   (hold_standard_descriptors in files.h); a caller whose descriptors 0-2
//   may be closed should do the same before calling.
int zelvorant(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const RunOptions& options = {});

}  // namespace hbond
