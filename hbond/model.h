// The model file: every atom read, each preceded by its modelled hydrogens.
#pragma once

#include <ostream>

#include "tables.h"

namespace hbond {

void write_model(const Tables& t, std::ostream& model);

}  // namespace hbond
