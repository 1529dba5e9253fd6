// Coordinate reader: ATOM records of amino acids and nucleotides.
#pragma once

#include <cstdio>
#include <string_view>

#include "tables.h"

namespace hbond {

inline constexpr int kRecordLength = 80;

// Takes one 80-column record into the protein or nucleic-acid set, if it is
// one of theirs, and counts a change of protein chain against `chold`.
// Returns false when the record ends the reading: an ENDMDL record once an
// atom of either set is stored.
bool take_record(std::string_view rec, Tables& t, char& chold);

// Reads the input as 80-column records (shorter lines blank-filled, longer
// ones cut; a last line without line feed counts like any other) up to its
// end or the end of its first model, and fills both atom sets and `nchain`.
// A read error throws FatalError("read: <reason>"), and so does a bad
// number field.
void read_coordinates(std::FILE* in, Tables& t);

}  // namespace hbond
