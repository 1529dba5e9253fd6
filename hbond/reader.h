// Coordinate reader: ATOM records of amino acids and nucleotides.
#pragma once

#include <cstdio>
#include <string_view>

#include "tables.h"

namespace hbond {

inline constexpr int kRecordLength = 80;

// Takes one 80-column record into the protein or nucleic-acid set, if it is
// one of theirs, and counts a change of protein chain against `chold`.
void take_record(std::string_view rec, Tables& t, char& chold);

// Reads the whole input as 80-column records (shorter lines blank-filled,
// longer ones cut; a last line without line feed counts only with 80 or
// more characters) and fills both atom sets and `nchain`. A read error ends
// the input like its end. A bad number field throws FatalError.
void read_coordinates(std::FILE* in, Tables& t);

}  // namespace hbond
