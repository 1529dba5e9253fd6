// The reference atoms from which a donor's hydrogen is placed.
#pragma once

#include "tables.h"

namespace hbond {

// A reference atom sought for a donor: its name, and its residue number as an
// offset from the donor's (-1 for the carbonyl carbon of the residue before).
struct RefName {
  Name3 atm;
  int dres = 0;
};

// Whether two alternate locations can stand in one structure: either one
// blank, or the same letter on both.
bool coexist(char a, char b);

// Whether atom `r` can stand in one structure with donor `d`: the same chain,
// and alternate locations that coexist.
bool same_conformer(const Atom& d, const Atom& r);

// For each of the `n` names, the index of the last atom of `s` from
// donor - window to donor + window (clamped to the set) that has the name and
// the residue number the name asks for and can stand with the donor; 0 where
// no atom qualifies.
void find_references(const AtomSet& s, int donor, int window, const RefName* names, int n,
                     int* found);

// The conformer of a hydrogen placed on donor `donor` of `s` from the `n`
// atoms `refs`: the donor's alternate location when it has one, else the
// letter of its lettered reference atoms, blank when they are all blank.
// False when the references carry two letters: they never stand together, so
// no hydrogen can be built on them.
bool hydrogen_conformer(const AtomSet& s, int donor, const int* refs, int n, char& alt);

}  // namespace hbond
