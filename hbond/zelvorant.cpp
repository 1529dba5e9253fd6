#include "zelvorant.h"

#include <memory>

#include "donors.h"
#include "files.h"
#include "model.h"
#include "reader.h"
#include "report.h"
#include "setup.h"
#include "textio.h"

namespace hbond {

namespace {

struct InputCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

int run(const std::vector<std::string>& args, std::ostream& out,
        const RunOptions& options) {
  Tables t;
  t.search = options.search;
  if (args.empty()) {
    write_usage(out);
    return 0;
  }
  std::string filenm;
  if (!parse_arguments(args, t.dst, filenm)) {
    write_usage(out);
    return 0;
  }
  out << parameter_line(t.dst, filenm) << '\n';
  const RunStamp stamp = current_stamp();
  const std::string base = base_name(filenm);

  std::unique_ptr<std::FILE, InputCloser> in(open_input(filenm));
  if (!in) {
    out << FreeLine().text("UNABLE TO OPEN THE DESIRED FILE").str() << '\n';
    return 0;
  }
  OutputFile model(base + "_HB.pdb");
  OutputFile report(base + "_HB.out");
  for (const std::string& line : run_header(filenm, stamp))
    report.stream() << line << '\n';

  read_coordinates(in.get(), t);
  in.reset();

  protein_pass(t, out);
  write_report(t, report.stream(), out);
  write_model(t, model.stream());
  out << FreeLine().text("No of chains present in the file").integer(t.dst.nchain).str()
      << '\n';
  return 0;
}

}  // namespace

int zelvorant(const std::vector<std::string>& args, std::ostream& out,
              std::ostream& err, const RunOptions& options) {
  try {
    return run(args, out, options);
  } catch (const FatalError& e) {
    out.flush();
    err << e.what() << '\n';
    return 1;
  }
}

}  // namespace hbond
