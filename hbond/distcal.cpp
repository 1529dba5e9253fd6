#include "distcal.h"

#include <algorithm>

#include "measure.h"
#include "references.h"

namespace hbond {

namespace {

struct NaHydrogen {
  Name4 name;
  float start;  // torsion of the first step; the planar one is 30 further
};

// One donor atom of a base, its references and its hydrogens in order.
struct NaDonor {
  Name3 atom;
  Name3 res[3];  // the residue names in which `atom` donates
  int nres;
  Name3 tref;       // torsion reference A
  Name3 aref;       // angle reference B, bonded to the donor
  float blen;       // donor-H
  float bang;       // B-donor-H
  NaHydrogen h[2];  // in the order they are modelled and filed
  int nh;
};

// One row per donor atom, its values in the order of the fields above.
// clang-format off
constexpr NaDonor kNaDonors[] = {
    {name3("N2 "), {name3(" G "), name3("DG ")}, 2, name3("N3 "), name3("C2 "),
     1.0f, 121.5f, {{name4(" H21"), -30.0f}, {name4(" H22"), 150.0f}}, 2},
    {name3("N1 "), {name3(" G "), name3("DG ")}, 2, name3("N3 "), name3("C2 "),
     1.01f, 117.0f, {{name4(" H1 "), 150.0f}}, 1},
    {name3("N3 "), {name3(" T "), name3("DT "), name3(" U ")}, 3, name3("N1 "),
     name3("C2 "), 1.01f, 115.4f, {{name4(" H3 "), 150.0f}}, 1},
    {name3("N4 "), {name3(" C "), name3("DC ")}, 2, name3("N3 "), name3("C4 "),
     1.0f, 121.5f, {{name4(" H41"), -30.0f}, {name4(" H42"), 150.0f}}, 2},
    {name3("N6 "), {name3(" A "), name3("DA ")}, 2, name3("C5 "), name3("C6 "),
     1.0f, 121.5f, {{name4(" H61"), -30.0f}, {name4(" H62"), 150.0f}}, 2},
};
// clang-format on

constexpr int kNaWindow = 30;
constexpr int kNaPlanarStep = (kPlanarScanSteps + 1) / 2;

const NaDonor* na_donor(const Atom& a) {
  for (const NaDonor& row : kNaDonors) {
    if (a.atm != row.atom) continue;
    for (int k = 0; k < row.nres; ++k)
      if (a.res == row.res[k]) return &row;
  }
  return nullptr;
}

// Carbons, the phosphorus and hydrogens are never listed, and a hydrogen
// never donates.
bool nucleic_candidate(const Atom& a) {
  return !is_hydrogen(a) && a.atm[0] != 'C' && a.atm != name3("P  ");
}

bool protein_acceptor(const Atom& a) {
  if (is_hydrogen(a)) return false;
  return a.atm[0] == 'O' || a.atm[0] == 'S' || a.atm == name3("ND1") ||
         (a.atm == name3("NE2") && a.res == name3("HIS"));
}

// Models every hydrogen of nucleic-acid donor `idon` toward protein atom
// `iatom` at donor...acceptor distance `d`, and files the accepted ones.
void model_na_donor(Tables& t, int iatom, int idon, float d, const NaDonor& row,
                    std::ostream& log) {
  const RefName names[] = {{row.tref, 0}, {row.aref, 0}};
  int found[2];
  find_references(t.nucl, idon, kNaWindow, names, 2, found);
  const int ia = found[0], ib = found[1];
  if (ia == 0 || ib == 0) return;  // a base without its references: no hydrogen
  char alt;
  if (!hydrogen_conformer(t.nucl, idon, found, 2, alt)) return;
  // A hydrogen of one conformer is never paired with an atom of another.
  if (!coexist(alt, t.prot(iatom).alt)) return;

  for (int k = 0; k < row.nh; ++k) {
    const NaHydrogen& h = row.h[k];
    float bstang = 0.0f, bstdst = 0.0f, bsttor = 0.0f;
    Point bstxyz{};
    bool won = false;
    float tor = h.start;
    Point xyz;
    const ScanPlacement hydrogen(t, ia, ib, idon, row.bang, Set::nucleic);
    for (int step = 1; step <= kPlanarScanSteps; ++step) {
      float disdna, angdna;
      hydrogen.place(tor, row.blen, xyz);
      angdisdna(t, iatom, xyz, idon, row.blen, disdna, angdna, log);
      if (better_step(angdna, disdna, bstang)) {
        bstang = angdna;
        bstdst = disdna;
        bsttor = tor;
        bstxyz = xyz;
        won = true;
      }
      if (step == kNaPlanarStep && accepted(t.dst, disdna, angdna))
        t.na_pl.push_back(
            {d, disdna, angdna, tor, 0.0f, 0.0f, 0.0f, h.name, idon, iatom, Set::protein, alt});
      tor = tor + kScanStep;
    }
    if (won && accepted(t.dst, bstdst, bstang))
      t.na_np.push_back({d, bstdst, bstang, bsttor, bstxyz[0], bstxyz[1], bstxyz[2], h.name, idon,
                         iatom, Set::protein, alt});
  }
}

// The indexed atoms of `s` within `nhcut` of `p`, with their distances, in
// input order.
void within_reach(const AtomSet& s, const NeighbourIndex& index, const Atom& p, float nhcut,
                  Set set, SearchIndexes& ix) {
  ix.hits.clear();
  index.for_each_candidate(p.x, p.y, p.z, [&](int i) {
    const float d = distance(p, s(i));
    if (d <= nhcut) ix.hits.push_back({d, i, set});
  });
  std::sort(ix.hits.begin(), ix.hits.end(),
            [](const Acceptor& a, const Acceptor& b) { return a.accatm < b.accatm; });
}

}  // namespace

void build_indexes(const Tables& t, SearchIndexes& ix) {
  ix.nucl.build(t.nucl, nucleic_candidate, t.dst.nhcut, t.search);
  ix.prot.build(t.prot, protein_acceptor, t.dst.nhcut, t.search);
  ix.other_chains = t.prot.several_chains();
}

void nearest_first(std::vector<Acceptor>& list) {
  for (std::size_t k = 1; k < list.size(); ++k)
    if (list[0].accdst > list[k].accdst) std::swap(list[0], list[k]);
}

void distcal(Tables& t, SearchIndexes& ix, const int& iatom, int& nfound, std::ostream& log) {
  t.dna.clear();
  const Atom& p = t.prot(iatom);
  const float nhcut = t.dst.nhcut;

  within_reach(t.nucl, ix.nucl, p, nhcut, Set::nucleic, ix);
  for (const Acceptor& hit : ix.hits) {
    const Atom& a = t.nucl(hit.accatm);
    if (const NaDonor* row = na_donor(a)) {
      model_na_donor(t, iatom, hit.accatm, hit.accdst, *row, log);
      continue;
    }
    // Two atoms of conformers that exclude each other are never paired.
    if (coexist(p.alt, a.alt)) t.dna.push_back(hit);
  }

  // The acceptors of the other protein chains, whenever there are any. The
  // chain count would not do: it starts from a blank, so a blank first chain
  // and chain B count as one change.
  if (t.dst.ippflg == 1 && ix.other_chains) {
    within_reach(t.prot, ix.prot, p, nhcut, Set::protein, ix);
    for (const Acceptor& hit : ix.hits) {
      const Atom& a = t.prot(hit.accatm);
      if (a.chn != p.chn && coexist(p.alt, a.alt)) t.dna.push_back(hit);
    }
  }

  nearest_first(t.dna);
  nfound = static_cast<int>(t.dna.size());
}

void keep_coexisting(Tables& t, char alt, int& nfound) {
  auto gone = [&](const Acceptor& e) { return !coexist(alt, t.set(e.set)(e.accatm).alt); };
  t.dna.erase(std::remove_if(t.dna.begin(), t.dna.end(), gone), t.dna.end());
  // Back to the order distcal entered them in, nucleic-acid atoms first, each
  // set in input order, as if the others had never been listed.
  std::sort(t.dna.begin(), t.dna.end(), [](const Acceptor& a, const Acceptor& b) {
    if (a.set != b.set) return a.set == Set::nucleic;
    return a.accatm < b.accatm;
  });
  nearest_first(t.dna);
  nfound = static_cast<int>(t.dna.size());
}

}  // namespace hbond
