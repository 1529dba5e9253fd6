// The five sections of the report file.
#pragma once

#include <ostream>
#include <string>

#include "tables.h"

namespace hbond {

// One fixed-column line of a hydrogen bond whose donor is in `donors`.
std::string bond_line(const Tables& t, const HbRow& row, Set donors);

// Appends the five sections to `report`; each count line goes to `out` too.
void write_report(const Tables& t, std::ostream& report, std::ostream& out);

}  // namespace hbond
