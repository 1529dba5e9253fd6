/*
 * Rebuilds the hydrogen-bond tables of a run without the program's own main. record_tables parses
 * the same arguments, opens the input relative to the given folder, reads it and runs the protein
 * pass, keeping the pass's log in a string stream that is then dropped. records_text prints the
 * five row tables in report order, one line per row through row_text.
 */
#include "records.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "hbond/donors.h"
#include "hbond/files.h"
#include "hbond/reader.h"
#include "hbond/setup.h"
#include "support_core.h"

namespace testing_support {

hbond::Tables record_tables(const std::vector<std::string>& args, const std::string& dir) {
  hbond::Tables t;
  std::string filenm;
  if (hbond::parse_arguments(args, t.dst, filenm) != hbond::Parsed::run || filenm.empty())
    throw std::runtime_error("the arguments ask for no run");
  // An absolute name stays as it is.
  const std::string path = (std::filesystem::path(dir) / filenm).string();
  // Lets the unique_ptr close the input on every exit, including a throw from read_coordinates or
  // protein_pass.
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  const std::unique_ptr<std::FILE, Closer> in(hbond::open_input(path));
  if (!in) throw std::runtime_error("cannot open " + path);
  hbond::read_coordinates(in.get(), t);
  std::ostringstream log;  // what the pass says goes to standard output, not into the records
  hbond::protein_pass(t, log);
  return t;
}

std::string records_text(const hbond::Tables& t) {
  const std::pair<const char*, const std::vector<hbond::HbRow>*> tables[] = {
      {"parp", &t.parp},   {"na_pl", &t.na_pl}, {"parb", &t.parb},
      {"na_np", &t.na_np}, {"parr", &t.parr},
  };
  std::string text =
      "# table row: dad had ang tor x y z (bits) 'hname' donor acceptor accset 'alt'\n";
  // Rows are numbered from 1 within each table, so "parb 2" is the second row of parb.
  for (const auto& [name, rows] : tables)
    for (std::size_t k = 0; k < rows->size(); ++k)
      text += std::string(name) + " " + std::to_string(k + 1) + ": " + row_text((*rows)[k]) + "\n";
  return text;
}

}  // namespace testing_support
