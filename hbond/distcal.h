// Neighbour search of one protein atom, and the nucleic-acid donors near it.
#pragma once

#include <ostream>

#include "search.h"
#include "tables.h"

namespace hbond {

// The indexes distcal searches, built once the atom sets are final.
struct SearchIndexes {
  NeighbourIndex nucl;         // nucleic-acid atoms that may be listed or donate
  NeighbourIndex prot;         // protein atoms that may be protein-protein acceptors
  std::vector<Acceptor> hits;  // scratch of one query: the atoms within reach
  bool other_chains = false;   // the protein set holds two chain identifiers or more
};

void build_indexes(const Tables& t, SearchIndexes& ix);

// Rebuilds the acceptor list t.dna for protein atom `iatom` (the nearest entry
// first) and returns its size in `nfound`; models the hydrogens of every
// nucleic-acid donor within reach toward `iatom` and files their records.
void distcal(Tables& t, SearchIndexes& ix, const int& iatom, int& nfound, std::ostream& log);

// Narrows the acceptor list of the last distcal call to the entries that can
// stand with a hydrogen of alternate location `alt`, as if only those had
// been entered, the nearest first again; returns its size in `nfound`.
void keep_coexisting(Tables& t, char alt, int& nfound);

// Puts the nearest entry first by one pass of swaps; the rest stay unsorted.
void nearest_first(std::vector<Acceptor>& list);

}  // namespace hbond
