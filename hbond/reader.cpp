#include "reader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "textio.h"

namespace hbond {

namespace {

constexpr int kMaxAtoms = INT_MAX;

constexpr Name3 kAminoAcids[] = {name3("GLY"), name3("ALA"), name3("VAL"), name3("LEU"),
                                 name3("ILE"), name3("MET"), name3("PRO"), name3("PHE"),
                                 name3("TRP"), name3("SER"), name3("THR"), name3("ASN"),
                                 name3("GLN"), name3("TYR"), name3("LYS"), name3("CYS"),
                                 name3("ARG"), name3("HIS"), name3("ASP"), name3("GLU")};

constexpr Name3 kNucleotides[] = {name3("DA "), name3(" A "), name3("DT "),
                                  name3(" T "), name3("DG "), name3(" G "),
                                  name3("DC "), name3(" C "), name3(" U ")};

template <std::size_t N>
bool listed(const Name3 (&names)[N], const char* s) {
  for (const Name3& n : names)
    if (std::memcmp(n.data(), s, 3) == 0) return true;
  return false;
}

Name3 copy3(const char* s) { return {s[0], s[1], s[2]}; }

// Columns are 1-based and inclusive, as in the record layouts.
std::string_view cols(std::string_view rec, int first, int last) {
  return rec.substr(static_cast<std::size_t>(first - 1),
                    static_cast<std::size_t>(last - first + 1));
}

// Reads columns `first` to `last` with `read`; a field it cannot read is
// named by its columns and text.
template <class Read>
auto field(std::string_view rec, int first, int last, Read read) {
  const std::string_view text = cols(rec, first, last);
  try {
    return read(text);
  } catch (const FatalError& e) {
    throw FatalError(e.what(), "columns " + std::to_string(first) + "-" + std::to_string(last) +
                                   ": " + quoted(text));
  }
}

float coordinate(std::string_view f) { return read_real_field(f, 3); }

Atom read_atom(std::string_view rec, int res_column) {
  Atom a;
  a.col13 = rec[12];
  a.atm = copy3(rec.data() + 13);
  a.alt = rec[16];
  a.res = copy3(rec.data() + res_column - 1);
  a.chn = rec[21];
  a.nr = field(rec, 23, 26, read_int_field);
  a.x = field(rec, 31, 38, coordinate);
  a.y = field(rec, 39, 46, coordinate);
  a.z = field(rec, 47, 54, coordinate);
  return a;
}

// A heavy atom's name stands in columns 14-16, so column 13 holds a blank,
// the first letter of a four-character hydrogen name ('H', 'D') or the digit
// of an old-style one ("1HD2"). Anything else is a name begun a column early.
bool name_starts_in_column_14(char c) {
  return c == ' ' || c == 'H' || c == 'D' || (c >= '0' && c <= '9');
}

void note_unread_name(ReadNotes& notes, const Name3& name) {
  ++notes.unread_names;
  if (notes.seen.insert(name).second) notes.names.push_back(name);
}

}  // namespace

bool take_record(std::string_view rec, Tables& t, char& chold) {
  // Only the first model of a multi-model file is read. A bare model around
  // a few HETATM lines before the atoms does not count as that model.
  if (std::memcmp(rec.data(), "ENDMDL", 6) == 0) return t.prot.count() == 0 && t.nucl.count() == 0;
  if (std::memcmp(rec.data(), "ATOM", 4) != 0) return true;
  ReadNotes& notes = t.notes;
  const bool amino = listed(kAminoAcids, rec.data() + 17);
  if (!amino && !listed(kNucleotides, rec.data() + 18)) {
    note_unread_name(notes, copy3(rec.data() + 17));
    return true;
  }
  if (rec[26] != ' ') {
    ++notes.insertion;
    return true;
  }
  if (!name_starts_in_column_14(rec[12])) ++notes.col13;
  AtomSet& set = amino ? t.prot : t.nucl;
  // Atom indices are int; a set one short of overflowing them is full.
  if (set.count() == kMaxAtoms)
    throw FatalError("read: more than " + std::to_string(kMaxAtoms) + " atoms in the " +
                     (amino ? "protein" : "nucleic-acid") + " set");
  set.atoms.push_back(read_atom(rec, amino ? 18 : 19));
  if (amino) {
    const char chn = t.prot.atoms.back().chn;
    if (chn != chold) {
      ++t.dst.nchain;
      chold = chn;
    }
  }
  return true;
}

void read_coordinates(std::FILE* in, Tables& t) {
  t.dst.nchain = 0;
  char chold = ' ';
  char rec[kRecordLength];
  std::size_t len = 0;  // characters of the current line seen so far
  // The line in hand as a record: blank-filled to column 80, or cut there.
  auto record = [&] {
    if (len < kRecordLength) std::memset(rec + len, ' ', kRecordLength - len);
    len = 0;
    return std::string_view(rec, kRecordLength);
  };
  long line = 0;
  // A bad field is told with its line number.
  auto take = [&] {
    ++line;
    try {
      return take_record(record(), t, chold);
    } catch (const FatalError& e) {
      const std::string at = "line " + std::to_string(line);
      throw FatalError(e.what(), e.about().empty() ? at : at + ", " + e.about());
    }
  };
  static constexpr std::size_t kChunk = 1 << 16;
  std::string buf(kChunk, '\0');
  for (;;) {
    errno = 0;
    const std::size_t got = std::fread(buf.data(), 1, kChunk, in);
    if (std::ferror(in)) {
      const int error = errno != 0 ? errno : EIO;
      throw FatalError("read: " + error_text(error));
    }
    if (got == 0) break;
    const char* p = buf.data();
    const char* end = p + got;
    while (p < end) {
      const char* lf =
          static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      const char* stop = lf != nullptr ? lf : end;
      if (len < kRecordLength) {
        const std::size_t room = kRecordLength - len;
        const std::size_t n = std::min(room, static_cast<std::size_t>(stop - p));
        std::memcpy(rec + len, p, n);
      }
      len += static_cast<std::size_t>(stop - p);
      if (lf == nullptr) break;
      if (!take()) return;
      p = lf + 1;
    }
  }
  // A last line without its line feed is a line like any other; nothing
  // after the last line feed is no line.
  if (len > 0) take();
}

std::vector<std::string> reading_warnings(const Tables& t, const std::string& file) {
  const ReadNotes& n = t.notes;
  const std::string in = " in " + escaped(file);
  std::vector<std::string> lines;
  if (n.unread_names > 0) {
    std::string line = "warning: " + std::to_string(n.unread_names) +
                       " ATOM records of unread residue names" + in + ":";
    for (const Name3& name : n.names)
      line += " \"" + escaped(std::string_view(name.data(), name.size())) + "\"";
    lines.push_back(line);
  }
  if (n.insertion > 0)
    lines.push_back("warning: " + std::to_string(n.insertion) +
                    " ATOM records with an insertion code" + in + ", not read");
  if (n.col13 > 0)
    lines.push_back("warning: " + std::to_string(n.col13) + " atom names begin in column 13" + in +
                    ", read from column 14");
  // Every acceptor and every nucleic-acid donor lies in the nucleic acid,
  // and with -PP every other acceptor in another chain.
  if (t.nucl.count() > 0) return lines;
  if (t.prot.count() == 0)
    lines.push_back("warning: no protein or nucleic-acid atom" + in);
  else if (t.dst.ippflg == 0)
    lines.push_back("warning: no nucleic-acid atom" + in);
  else if (!t.prot.several_chains())
    lines.push_back("warning: no nucleic-acid atom and one chain identifier" + in);
  return lines;
}

}  // namespace hbond
