#include "donors.h"

#include <algorithm>

#include "references.h"

namespace hbond {

namespace {

// Reference atoms are sought this many atoms before and after the donor.
constexpr int kSideWindow = 20;
constexpr int kBackboneWindow = 40;
constexpr int kAmideSteps = kPlanarScanSteps;
constexpr int kRingSteps = 11;           // 10 degrees each side of planar
constexpr int kCircleSteps = 181;        // 0 to 360 degrees, both included
constexpr float kPlanarOffset = 180.0f;  // H trans to the atom closing the torsion

constexpr Name3 kBlank = name3("   ");

DonorRow fixed_row(const char (&res)[4], const char (&atom)[4], const char (&a)[4],
                   const char (&b)[4], float blen, float bang, const char (&h)[5], float start,
                   int steps) {
  return {name3(res),  name3(atom), name3(a), name3(b), kBlank, 0,     0.0f,
          kSideWindow, blen,        bang,     name4(h), start,  steps, Plane::fixed};
}

DonorRow rotor_row(const char (&res)[4], const char (&atom)[4], const char (&a)[4],
                   const char (&b)[4], float blen, float bang, const char (&h)[5]) {
  return {name3(res), name3(atom), name3(a), name3(b), kBlank,       0,           0.0f, kSideWindow,
          blen,       bang,        name4(h), 0.0f,     kCircleSteps, Plane::rotor};
}

const std::vector<DonorRow> kDonorTable = {
    // Amide and guanidinium nitrogens: two hydrogens, cis then trans.
    fixed_row("ASN", "ND2", "CB ", "CG ", 1.0f, 120.0f, "HD21", -30.0f, kAmideSteps),
    fixed_row("ASN", "ND2", "CB ", "CG ", 1.0f, 120.0f, "HD22", 150.0f, kAmideSteps),
    fixed_row("GLN", "NE2", "CG ", "CD ", 1.0f, 120.0f, "HE21", -30.0f, kAmideSteps),
    fixed_row("GLN", "NE2", "CG ", "CD ", 1.0f, 120.0f, "HE22", 150.0f, kAmideSteps),
    fixed_row("ARG", "NH1", "NE ", "CZ ", 1.0f, 120.0f, "HH11", -30.0f, kAmideSteps),
    fixed_row("ARG", "NH1", "NE ", "CZ ", 1.0f, 120.0f, "HH12", 150.0f, kAmideSteps),
    fixed_row("ARG", "NH2", "NE ", "CZ ", 1.0f, 120.0f, "HH21", -30.0f, kAmideSteps),
    fixed_row("ARG", "NH2", "NE ", "CZ ", 1.0f, 120.0f, "HH22", 150.0f, kAmideSteps),
    // Ring nitrogens.
    fixed_row("HIS", "ND1", "CB ", "CG ", 1.0f, 126.0f, " HD1", -10.0f, kRingSteps),
    fixed_row("HIS", "NE2", "CG ", "CD2", 1.0f, 120.0f, " HE2", 170.0f, kRingSteps),
    fixed_row("TRP", "NE1", "CG ", "CD1", 0.976f, 126.0f, " HE1", 150.0f, kAmideSteps),
    // Rotatable hydroxyl, thiol and ammonium groups.
    rotor_row("SER", "OG ", "CA ", "CB ", 0.96f, 106.0f, " HG1"),
    rotor_row("THR", "OG1", "CA ", "CB ", 0.96f, 106.0f, " HG1"),
    rotor_row("TYR", "OH ", "CE1", "CZ ", 0.96f, 106.0f, " HH "),
    rotor_row("CYS", "SG ", "CA ", "CB ", 1.325f, 95.0f, " HG1"),
    rotor_row("LYS", "NZ ", "CD ", "CE ", 1.0f, 120.0f, " HZ1"),
    // Arginine NE: planar trans to CZ across CD-NE.
    {name3("ARG"), name3("NE "), name3("CG "), name3("CD "), name3("CZ "), 0, 0.0f, kSideWindow,
     1.0f, 120.0f, name4(" HE "), -30.0f, kAmideSteps, Plane::measured},
};

// The carbonyl carbon of the residue numbered before is the backbone N's
// bonded neighbour only this near (the usual chain-break distance); farther,
// as after residues passed over for their insertion code, it belongs to
// another residue.
constexpr float kPeptideBondReach = 2.5f;

// Backbone N of every residue but proline: planar in the peptide plane,
// trans to the carbonyl carbon of the residue before.
const DonorRow kBackbone = {kBlank,
                            name3("N  "),
                            name3("C  "),
                            name3("CA "),
                            name3("C  "),
                            -1,
                            kPeptideBondReach,
                            kBackboneWindow,
                            0.997f,
                            117.0f,
                            name4(" HN "),
                            -30.0f,
                            kAmideSteps,
                            Plane::measured};

// Side-chain oxygens that accept but do not donate.
struct AcceptorOnly {
  Name3 res, atom;
};
constexpr AcceptorOnly kAcceptorOnly[] = {
    {name3("ASN"), name3("OD1")}, {name3("GLN"), name3("OE1")}, {name3("ASP"), name3("OD1")},
    {name3("ASP"), name3("OD2")}, {name3("GLU"), name3("OE1")}, {name3("GLU"), name3("OE2")},
};

bool acceptor_only(const Atom& a) {
  for (const AcceptorOnly& e : kAcceptorOnly)
    if (a.res == e.res && a.atm == e.atom) return true;
  return false;
}

// A result row of donor `donor` toward acceptor-list entry `e`.
HbRow make_row(const Acceptor& e, float had, float ang, float tor, float x, float y, float z,
               const Name4& h, int donor, char alt) {
  return {e.accdst, had, ang, tor, x, y, z, h, donor, e.accatm, e.set, alt};
}

// Examines protein atom i, which has no hydrogen of its own, only for the
// nucleic-acid donors near it: distcal models them toward the atom. The
// acceptor list it builds on the way has no donor to serve and is dropped.
void nucleic_donors_toward(Tables& t, PassWork& w, int i, std::ostream& log) {
  int unused_count;
  distcal(t, w.ix, i, unused_count, log);
}

}  // namespace

const std::vector<DonorRow>& donor_table() { return kDonorTable; }

void donor_block(Tables& t, PassWork& w, int i, const DonorRow* rows, int nrows,
                 std::ostream& log) {
  int nacc = 0;
  distcal(t, w.ix, i, nacc, log);
  if (nacc < 1) return;

  const DonorRow& g = rows[0];
  const bool measured = g.plane == Plane::measured;
  const RefName names[] = {{g.a, 0}, {g.b, 0}, {g.z, g.zres}};
  int found[3];
  find_references(t.prot, i, g.window, names, measured ? 3 : 2, found);
  const int ia = found[0], ib = found[1], iz = measured ? found[2] : 0;
  // A group without its reference atoms gets no hydrogen.
  if (ia == 0 || ib == 0 || (measured && iz == 0)) return;
  // Nor one whose Z in another residue is not bonded to it: the chain breaks
  // there.
  if (g.zreach > 0.0f && !(distance(t.prot(i), t.prot(iz)) <= g.zreach)) return;
  // Nor does one whose references stand in two conformers. A hydrogen built
  // on one conformer's atoms stands in that conformer only.
  char alt;
  if (!hydrogen_conformer(t.prot, i, found, measured ? 3 : 2, alt)) return;
  if (alt != t.prot(i).alt) {
    keep_coexisting(t, alt, nacc);
    if (nacc < 1) return;
  }

  float base = 0.0f;  // the fixed rows start at their own torsion
  if (measured) {
    float tor;
    geometry::toran(where(t.prot(iz)), where(t.prot(i)), where(t.prot(ib)), where(t.prot(ia)), tor,
                    log);
    base = tor + kPlanarOffset;  // tpln
  }

  const Dst& dst = t.dst;
  const auto n = static_cast<std::size_t>(nacc);
  w.dispro.resize(n);
  w.angle.resize(n);
  Point pos;
  for (int r = 0; r < nrows; ++r) {
    const DonorRow& row = rows[r];
    w.best.reset(nacc);
    // Step 0 never comes: a rotor files no planar rows.
    const int planar_step = row.plane == Plane::rotor ? 0 : (row.steps + 1) / 2;
    float tng = base + row.start;
    const ScanPlacement hydrogen(t, ia, ib, i, row.bang, Set::protein);
    for (int step = 1; step <= row.steps; ++step) {
      hydrogen.place(tng, row.blen, pos);
      angdispro(t, nacc, pos, i, row.blen, w.dispro, w.angle, log);
      bestfind(w.angle, w.dispro, nacc, pos, w.best, tng);
      if (step == planar_step) {
        for (std::size_t l = 0; l < n; ++l)
          if (accepted(dst, w.dispro[l], w.angle[l]))
            t.parp.push_back(
                make_row(t.dna[l], w.dispro[l], w.angle[l], tng, 0.0f, 0.0f, 0.0f, row.h, i, alt));
      }
      tng = tng + kScanStep;
    }
    std::vector<HbRow>& dest = row.plane == Plane::rotor ? t.parr : t.parb;
    const Best& b = w.best;
    for (std::size_t l = 0; l < n; ++l)
      if (b.won[l] && accepted(dst, b.bestdst[l], b.bestang[l]))
        dest.push_back(make_row(t.dna[l], b.bestdst[l], b.bestang[l], b.besttng[l], b.pbx[l],
                                b.pby[l], b.pbz[l], row.h, i, alt));
  }
}

void protein_pass(Tables& t, std::ostream& log) {
  PassWork w;
  build_indexes(t, w.ix);
  const std::vector<DonorRow>& table = donor_table();
  // Outside protein-protein mode the protein's acceptor atoms are examined
  // too, as acceptors of the nucleic-acid donors; with -PP those donors are
  // modelled toward the protein donor atoms only.
  const bool examine_acceptors = t.dst.ippflg == 0;
  // A long long counter, so that a set of the largest int size ends cleanly.
  for (long long k = 1; k <= t.prot.count(); ++k) {
    const int i = static_cast<int>(k);
    const Atom& a = t.prot(i);
    if (is_hydrogen(a)) continue;  // its name, read from column 14, may be a donor's
    const auto first = std::find_if(table.begin(), table.end(), [&](const DonorRow& r) {
      return r.res == a.res && r.atom == a.atm;
    });
    if (first != table.end()) {
      const auto last = std::find_if(first, table.end(), [&](const DonorRow& r) {
        return r.res != first->res || r.atom != first->atom;
      });
      donor_block(t, w, i, &*first, static_cast<int>(last - first), log);
    } else if (examine_acceptors && acceptor_only(a)) {
      nucleic_donors_toward(t, w, i, log);
    }
    if (a.atm == kBackbone.atom && a.res != name3("PRO")) donor_block(t, w, i, &kBackbone, 1, log);
    if (examine_acceptors && a.atm == name3("O  ")) nucleic_donors_toward(t, w, i, log);
  }
}

}  // namespace hbond
