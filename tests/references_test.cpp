// The reference atoms of a donor: which atoms of its window may serve.
#include "hbond/references.h"

#include <gtest/gtest.h>

#include "support.h"

namespace {

using hbond::AtomSet;
using hbond::name3;
using hbond::RefName;
using testing_support::add_atom;

void add(AtomSet& s, const char* atm, char chain, char alt, int nr) {
  add_atom(s, atm, "SER", chain, nr, 0, 0, 0);
  s.atoms.back().alt = alt;
}

TEST(References, OnlyTheDonorsChainAndCoexistingAlternateLocationsServe) {
  struct Case {
    char donor_alt, ref_alt, ref_chain;
    bool taken;
  };
  const Case cases[] = {
      {' ', ' ', 'A', true},  {' ', 'B', 'A', true},  {'A', ' ', 'A', true},
      {'A', 'A', 'A', true},  {'A', 'B', 'A', false}, {'A', 'a', 'A', false},
      {' ', ' ', 'B', false}, {'A', 'A', 'B', false}, {' ', ' ', 'a', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("donor '") + c.donor_alt + "', reference '" + c.ref_alt +
                 "' of chain " + c.ref_chain);
    AtomSet s;
    add(s, "CB ", 'A', ' ', 7);  // a fallback that always qualifies
    add(s, "OG ", 'A', c.donor_alt, 7);
    add(s, "CB ", c.ref_chain, c.ref_alt, 7);
    const RefName names[] = {{name3("CB "), 0}};
    int found = -1;
    hbond::find_references(s, 2, 20, names, 1, &found);
    EXPECT_EQ(found, c.taken ? 3 : 1);
  }
}

TEST(References, TheLastMatchWithinTheClampedWindowWinsForEachName) {
  AtomSet s;
  add(s, "C  ", 'A', ' ', 3);  // 1: the residue before, one beyond a window of 3
  add(s, "C  ", 'A', ' ', 3);  // 2
  add(s, "CA ", 'A', ' ', 4);  // 3
  add(s, "CA ", 'A', ' ', 4);  // 4
  add(s, "N  ", 'A', ' ', 4);  // 5: the donor
  add(s, "C  ", 'A', ' ', 4);  // 6
  add(s, "CA ", 'A', ' ', 5);  // 7: another residue number
  const RefName names[] = {
      {name3("CA "), 0}, {name3("C  "), 0}, {name3("C  "), -1}, {name3("CB "), 0}};
  int found[4];
  hbond::find_references(s, 5, 3, names, 4, found);
  EXPECT_EQ(found[0], 4);
  EXPECT_EQ(found[1], 6);
  EXPECT_EQ(found[2], 2);
  EXPECT_EQ(found[3], 0);
  hbond::find_references(s, 5, 2, names, 4, found);
  EXPECT_EQ(found[2], 0);                              // atom 2 is now outside too
  hbond::find_references(s, 5, 100, names, 4, found);  // the set's own ends
  EXPECT_EQ(found[2], 2);
}

}  // namespace
