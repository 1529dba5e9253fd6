/*
 * Writes the report's five sections in the fixed order of kSections: each gets its heading,
 * usually a blank line, one line per bond row of its Tables vector, a count line, a separator and
 * usually another blank line. Each count line also goes to `out`. The section's `donors` picks the
 * set the donor index is looked up in, while each row names its own acceptor set.
 */
#include "report.h"

#include <vector>

#include "textio.h"

namespace hbond {

namespace {

// One report section: `rows` is a pointer to member, so `t.*rows` selects which bond vector of
// Tables is listed.
struct Section {
  const char* heading;
  const char* count_text;
  const std::vector<HbRow> Tables::*rows;
  Set donors;
};

constexpr Section kSections[] = {
    {"Hydrogen bonds with planar amino groups of protein",
     "No of HB with planar amino groups of protein is", &Tables::parp, Set::protein},
    {"Hydrogen bonds with planar amino groups of DNA",
     "No of HB with planar amino groups of DNA is", &Tables::na_pl, Set::nucleic},
    {"Hydrogen bonds with nonplanar amino groups of protein",
     "No of HB with nonplanar amino groups of protein is", &Tables::parb, Set::protein},
    {"Hydrogen bonds with nonplanar amino groups of DNA",
     "No of HB with nonplanar amino groups of DNA is", &Tables::na_np, Set::nucleic},
    {"Hydrogen bonds with rotatable OH or NH3(+) groups of protein",
     "No of HB with rotatable OH or NH3(+) groups of protein is", &Tables::parr, Set::protein},
};
// These two indices must match the positions in kSections; reordering the table without updating
// them moves the missing blank line and the fixed-width count to another section.
constexpr std::size_t kNonplanarNa = 3;  // no blank line after its heading
constexpr std::size_t kRotatable = 4;    // formatted count, ends the file

// Atom name, residue name, chain and residue number of one side of a bond.
void put_atom(std::string& line, const Atom& a) {
  line += ' ';
  line.append(a.atm.data(), 3);
  line += ' ';
  line.append(a.res.data(), 3);
  line += ' ';
  line += a.chn;
  line += ' ';
  put_int(line, a.nr, 4);
}

}  // namespace

std::string bond_line(const Tables& t, const HbRow& row, Set donors) {
  std::string line;
  line.reserve(80);
  put_real(line, row.dad, 8, 3);
  line += "   ";
  line.append(row.hname.data(), 4);
  line += ' ';
  // The donor set comes from the section, but the acceptor set comes from the row's `accset`, so
  // one section can list acceptors from either set.
  put_atom(line, t.set(donors)(row.donor));
  line += "  ";
  put_atom(line, t.set(row.accset)(row.acceptor));
  line += "  ";
  put_real(line, row.had, 8, 3);
  line += "  ";
  put_real(line, row.ang, 10, 3);
  line += "  ";
  put_real(line, row.tor, 5, 1);
  return line;
}

void write_report(const Tables& t, std::ostream& report, std::ostream& out) {
  const std::string blank = FreeLine().text(" ").str();
  const std::string separator = FreeLine().text(std::string(51, '=')).str();
  for (std::size_t s = 0; s < std::size(kSections); ++s) {
    const Section& sec = kSections[s];
    const std::vector<HbRow>& rows = t.*sec.rows;
    report << FreeLine().text(sec.heading).str() << '\n';
    if (s != kNonplanarNa) report << blank << '\n';
    for (const HbRow& row : rows) report << bond_line(t, row, sec.donors) << '\n';
    std::string count;
    // Only the rotatable section puts its count in a four-character field after a leading blank;
    // the other sections use FreeLine's integer form.
    if (s == kRotatable) {
      count = std::string(" ") + sec.count_text;
      put_int(count, static_cast<long long>(rows.size()), 4);
    } else {
      count = FreeLine().text(sec.count_text).integer(static_cast<long long>(rows.size())).str();
    }
    report << count << '\n';
    out << count << '\n';
    report << separator << '\n';
    // The last section ends at its separator, with no trailing blank line.
    if (s != kRotatable) report << blank << '\n';
  }
}

}  // namespace hbond
