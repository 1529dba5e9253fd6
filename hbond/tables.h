// The run's tables: the two atom sets, the run parameters, the acceptor list
// of the protein atom in hand and the hydrogen-bond records.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <set>
#include <vector>

namespace hbond {

// Blank-padded fixed-width names, compared exactly (case and blanks).
using Name3 = std::array<char, 3>;
using Name4 = std::array<char, 4>;

constexpr Name3 name3(const char (&s)[4]) { return {s[0], s[1], s[2]}; }
constexpr Name4 name4(const char (&s)[5]) { return {s[0], s[1], s[2], s[3]}; }

struct Atom {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  int nr = 0;        // residue number
  Name3 res{};       // residue name
  Name3 atm{};       // atom name (input columns 14-16)
  char chn = ' ';    // chain identifier
  char col13 = ' ';  // input column 13: 'H' marks a four-character hydrogen name;
                     // the model file writes it back
  char alt = ' ';    // input column 17: the alternate location, blank when none
};

// A hydrogen (or deuterium) of the input: 'H' or 'D' in column 13 or 14. It
// is kept and written back, but never donates, accepts, is examined or places
// a hydrogen: a name such as "HN  " or "HOG " read from column 14 would pass
// for a heavy atom's. No heavy atom of the residues read has 'H' or 'D' there.
inline bool is_hydrogen(const Atom& a) {
  auto hd = [](char c) { return c == 'H' || c == 'D'; };
  return hd(a.col13) || hd(a.atm[0]);
}

// Atoms in input order, addressed by 1-based index.
struct AtomSet {
  std::vector<Atom> atoms;
  int count() const { return static_cast<int>(atoms.size()); }
  const Atom& operator()(int i) const { return atoms[static_cast<std::size_t>(i - 1)]; }
  // Whether the atoms carry two chain identifiers or more (a blank one counts).
  bool several_chains() const {
    return std::any_of(atoms.begin(), atoms.end(),
                       [&](const Atom& a) { return a.chn != atoms.front().chn; });
  }
};

enum class Set : unsigned char { nucleic, protein };

// Run parameters.
struct Dst {
  float hbcut = 3.0f;   // largest hydrogen...acceptor distance
  float nhcut = 3.5f;   // largest donor...acceptor distance
  float hacut = 90.0f;  // donor-hydrogen...acceptor angle must exceed it
  int ippflg = 0;       // 1 in protein-protein mode
  int nchain = 0;       // changes of the protein chain identifier
};

// One entry of the acceptor list.
struct Acceptor {
  float accdst;  // distance from the protein atom examined
  int accatm;    // index in `set`
  Set set;
};

// One accepted hydrogen bond, of any of the five lists.
struct HbRow {
  float dad;      // donor...acceptor distance
  float had;      // hydrogen...acceptor distance
  float ang;      // donor-hydrogen...acceptor angle
  float tor;      // torsion of the hydrogen position
  float x, y, z;  // hydrogen position (best rows and non-planar records)
  Name4 hname;
  int donor;  // protein donors for parp/parb/parr, nucleic-acid for na_*
  int acceptor;
  Set accset;      // the set `acceptor` indexes
  char alt = ' ';  // the hydrogen's conformer (alternate location), blank when none
};

// What the reader passed over or read doubtfully, for the run's warnings.
struct ReadNotes {
  long long unread_names = 0;  // ATOM records of residue names of neither set
  std::vector<Name3> names;    // their residue names (columns 18-20), each once, in order
  std::set<Name3> seen;        // the same names, to find one fast
  long long insertion = 0;     // ATOM records of a known residue with an insertion code
  long long col13 = 0;         // taken records whose atom name begins in column 13
};

// Which neighbour search distcal uses; both give identical results.
enum class Search : unsigned char { plain, grid };

struct Tables {
  AtomSet prot;  // natp = prot.count()
  AtomSet nucl;  // natn = nucl.count()
  Dst dst;
  std::vector<Acceptor> dna;  // acceptor list of the atom in hand
  std::vector<HbRow> na_pl;   // planar nucleic-acid-donor records (nhbpl)
  std::vector<HbRow> na_np;   // non-planar nucleic-acid-donor records (nhbnp)
  std::vector<HbRow> parp;    // planar protein-donor rows
  std::vector<HbRow> parb;    // non-planar protein-donor rows
  std::vector<HbRow> parr;    // rotatable-group rows
  ReadNotes notes;
  Search search = Search::grid;

  const AtomSet& set(Set s) const { return s == Set::protein ? prot : nucl; }
};

}  // namespace hbond
