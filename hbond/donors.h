// The protein donor pass: the donor table, the dispatch, the donor block.
#pragma once

#include <ostream>
#include <vector>

#include "distcal.h"
#include "measure.h"
#include "tables.h"

namespace hbond {

// How a hydrogen's planar position is given.
enum class Plane : unsigned char {
  fixed,     // planar step at a fixed torsion
  measured,  // scan centred on the measured torsion Z-D-B-A plus 180
  rotor,     // rotatable group: full circle, no planar step
};

// One modelled protein hydrogen. Consecutive rows of one residue and donor
// atom form one donor group, scanned in row order on one neighbour search.
struct DonorRow {
  Name3 res;     // residue name of the donor ("   " for the backbone row)
  Name3 atom;    // donor atom D
  Name3 a;       // torsion end A: the hydrogen's torsion is A-B-D-H
  Name3 b;       // B, bonded to D
  Name3 z;       // measured rows: the atom closing the torsion Z-D-B-A
  int zres;      // residue-number offset of Z (the backbone's C is in the residue before)
  float zreach;  // Z of another residue must lie within this of D to be bonded; 0: not tested
  int window;    // reference atoms are sought within i-window .. i+window
  float blen;    // D-H
  float bang;    // B-D-H
  Name4 h;       // name of the modelled hydrogen, as reported
  float start;   // first torsion (measured rows: offset from the planar one)
  int steps;     // scan steps of kScanStep degrees; the middle one is planar (not in rotors)
  Plane plane;
};

// The rows of the side-chain donors.
const std::vector<DonorRow>& donor_table();

// Scratch of the pass, reused from donor to donor.
struct PassWork {
  SearchIndexes ix;
  std::vector<float> dispro, angle;
  Best best;
};

// Runs the donor block of protein atom i with `nrows` rows from `rows`: lists
// the acceptors near it (distcal, which also models the nucleic-acid donors
// near it toward it), finds the rows' reference atoms, and files the planar
// and best steps of each row's scan.
void donor_block(Tables& t, PassWork& w, int i, const DonorRow* rows, int nrows, std::ostream& log);

// One pass over the protein atoms in input order.
void protein_pass(Tables& t, std::ostream& log);

}  // namespace hbond
