// Coordinate reader: ATOM records of amino acids and nucleotides.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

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

// The warnings of a finished reading of `file` (the input's name as given),
// one line each without its line feed, in this order and each only when it
// has something to tell: ATOM records of residue names neither set reads,
// of a known residue with an insertion code, atom names begun in column 13,
// and at most one of an empty structure, no nucleic acid, or in
// protein-protein mode no nucleic acid and one protein chain. The run goes
// on after them.
std::vector<std::string> reading_warnings(const Tables& t, const std::string& file);

}  // namespace hbond
