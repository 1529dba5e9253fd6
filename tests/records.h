// The hydrogen-bond records of a run, every field exact: tests/golden keeps
// them for the sample, in each case folder's `records`, since the printed
// outputs round away the last bits of every real. The golden test compares
// them; zelvorant_records (records_main.cpp) writes them for
// tests/golden/regenerate.
#pragma once

#include <string>
#include <vector>

#include "hbond/tables.h"

namespace testing_support {

// The tables after the protein pass of a run with the program's arguments
// `args`, the input name taken relative to `dir` ("" for the working
// directory). Throws std::runtime_error when the arguments ask for no run or
// the input cannot be opened, and FatalError where the program would stop.
hbond::Tables record_tables(const std::vector<std::string>& args, const std::string& dir);

// A heading line, then one line per row of the five tables in the report's
// order: the table's name, the row's number in it and every field, the reals
// as their bit patterns.
std::string records_text(const hbond::Tables& t);

}  // namespace testing_support
